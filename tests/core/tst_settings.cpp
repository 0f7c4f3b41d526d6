/*
 * Tests the settings layer with Qt Test: the key table, AppSettings loading and saving UTF-16 INI
 * files, the window-size and column-width rules, static dialog-key access, remembered file-dialog
 * folders, text histories and colour text. Most tests write a file through one object and check it
 * with an independent TIniFile or a fresh AppSettings, so both the file layout and the round trip
 * are covered. Every file lives in one temporary directory and is removed by freshPath before use,
 * so no test or data row sees another's leftovers. Each `_data` slot feeds rows to the test of the
 * same name through QFETCH and QTEST.
 */
#include "settings/appsettings.h"
#include "settings/colourtext.h"
#include "settings/filedialogmemory.h"
#include "settings/settingskeys.h"
#include "settings/texthistory.h"
#include "settings/tinifile.h"

#include "../testsupport.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using testsupport::dataPath;
using testsupport::readFile;
using testsupport::utf16File;
using testsupport::writeFile;

namespace {

// Builds "section/name" for each key the main window owns, in the same form the save test
// assembles from the written file, so the two lists can be compared once both are sorted.
QStringList mainWindowKeys()
{
    QStringList names;
    for (const KeyInfo &info : settingsKeys())
        if (info.owner == KeyOwner::MainWindow)
            names << info.section + u'/' + info.name;
    return names;
}

} // namespace

// Every private slot is one test case; a slot ending in `_data` supplies the rows for the slot of
// the same name without the suffix.
class TestSettings : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so all files written by the tests share one directory that
    // QTemporaryDir removes at the end.
    QTemporaryDir dir_;
    // Deletes any file of that name before returning its path, because several tests and data rows
    // reuse one name, such as the three rows of windowKeysFollowTheWindowState on window.ini.
    QString freshPath(const QString &name)
    {
        const QString path = dir_.filePath(name);
        QFile::remove(path);
        return path;
    }

private slots:
    // Checks the table's rules: entry i holds key i, keyInfo hands back that very entry,
    // section/name pairs are unique ignoring case, lookup ignores case, and each default has the
    // type its KeyType demands.
    void keyTableIsConsistent()
    {
        QSet<QString> seen;
        for (int i = 0; i < settingsKeyCount(); ++i) {
            const KeyInfo &info = settingsKeys()[std::size_t(i)];
            QCOMPARE(int(info.key), i);
            // Comparing addresses proves keyInfo returns a reference into the table rather than a
            // copy.
            QCOMPARE(&keyInfo(info.key), &info);
            // Lower-cased so two entries differing only in letter case count as duplicates,
            // matching the case-insensitive lookup checked below.
            const QString where = (info.section + u'/' + info.name).toLower();
            QVERIFY2(!seen.contains(where),
                     qPrintable(where + QStringLiteral(" is in the table twice")));
            seen.insert(where);
            // Section upper-cased and name lower-cased, so the key is only found if
            // findSettingsKey ignores case on both parts.
            QCOMPARE(findSettingsKey(info.section.toUpper(), info.name.toLower()), info.key);
            // String and Colour keys both map to QString, so colour defaults are held as text,
            // which the next check requires to parse.
            const int expectedType = info.type == KeyType::Bool  ? QMetaType::Bool
                                     : info.type == KeyType::Int ? QMetaType::Int
                                                                 : QMetaType::QString;
            QVERIFY2(info.defaultValue.typeId() == expectedType, qPrintable(where));
            if (info.type == KeyType::Colour)
                QVERIFY2(colourFromText(info.defaultValue.toString()).has_value(), qPrintable(where));
        }
        // A name absent from the table yields nullopt rather than any key.
        QCOMPARE(findSettingsKey(QStringLiteral("options"), QStringLiteral("nosuchkey")), std::nullopt);
    }

    // A missing file gives every default and is not created by load; save then writes the full
    // main-window key set in a fixed layout.
    void firstStartGivesDefaultsAndSaveCreatesTheFile()
    {
        const QString ini = freshPath(QStringLiteral("first.ini"));
        AppSettings settings;
        settings.load(ini);
        QVERIFY2(!QFile::exists(ini), "reading the settings must not create the file");
        for (const KeyInfo &info : settingsKeys()) {
            // Width is skipped because load adjusts it, as the check below shows.
            if (info.key == Key::Width)
                continue;
            QVERIFY2(settings.value(info.key) == info.defaultValue, qPrintable(info.name));
        }
        // The side panel's default width 200 asks for the wider window.
        QCOMPARE(settings.intValue(Key::Width), 1000);
        QCOMPARE(settings.stringValue(Key::sep), QStringLiteral(","));
        // colourValue parses the default's colour text into an int.
        QCOMPARE(settings.colourValue(Key::BGColor), 0x00E1FFFF);

        // The expected bytes fix the section order (Window first, fixedf last), the key order
        // within them and CRLF line ends.
        settings.save(ini);
        const QByteArray bytes = readFile(ini);
        QVERIFY(bytes.startsWith(
            utf16File(QStringLiteral("[Window]\r\nsplitter001=200\r\nWidth=1000\r\n"))));
        QVERIFY(bytes.endsWith(
            utf16File(QStringLiteral("[fixedf]\r\nfile=\r\nFieldWidth=1\r\nFieldWidth2=1\r\n")).mid(2)));
        // A separate TIniFile reads the file back, so the check does not depend on AppSettings'
        // own reader.
        const TIniFile file(ini);
        QCOMPARE(file.ReadString(QStringLiteral("options"), QStringLiteral("cDialFilter"), QString()),
                 QStringLiteral("CSV Text Files (*.csv;*.txt)|*.csv;*.txt|CSV Files (*.csv)|*.csv|"
                                "Text Files (*.txt)|*.txt|All Files (*.*)|*.*"));
        // Every main-window key is there, once; no dialog key is written by the main window.
        QStringList written;
        // Only keys actually present under these five sections are collected; any extra or missing
        // key makes the lists differ.
        for (const QString &section :
             {QStringLiteral("Window"), QStringLiteral("options"), QStringLiteral("colwidth"),
              QStringLiteral("xml"), QStringLiteral("fixedf")})
            for (const QString &key : file.ReadSection(section))
                written << section + u'/' + key;
        QStringList expected = mainWindowKeys();
        // The table spells this key's section "Options", while the written list uses the spelling
        // passed to ReadSection, so the expected entry is respelled to match.
        expected.replaceInStrings(QStringLiteral("Options/zGroot"), QStringLiteral("options/zGroot"));
        // Sorting ignores case so file order does not matter, but QCOMPARE still compares the
        // strings exactly.
        written.sort(Qt::CaseInsensitive);
        expected.sort(Qt::CaseInsensitive);
        QCOMPARE(written, expected);
    }

    // Values stored with sections and names in other letter case must still reach the right keys.
    void storedValuesWhateverTheLetterCase()
    {
        AppSettings settings;
        settings.load(dataPath(QStringLiteral("settings/mixed_case.ini")));
        QCOMPARE(settings.stringValue(Key::sep), QStringLiteral(";"));
        QCOMPARE(settings.stringValue(Key::LastUsedFile),
                 QStringLiteral("/data/with spaces/kunden.csv"));
        QCOMPARE(settings.boolValue(Key::showhint), false);
        QCOMPARE(settings.intValue(Key::tabpos), 2);
        // Negative integers survive reading.
        QCOMPARE(settings.intValue(Key::fontLVH), -15);
        QCOMPARE(settings.colourValue(Key::OColor), 0x0000FFFF);
        QCOMPARE(settings.boolValue(Key::lcolwidth), true);
        QCOMPARE(settings.intValue(Key::splitter001), 5);
        // A narrow side panel allows 850; the stored 700 is raised to it.
        QCOMPARE(settings.intValue(Key::Width), 850);
        QCOMPARE(settings.intValue(Key::Height), 480);
    }

    // Only State 1 takes the stored size: the normal row keeps Width 1200 and Top 33, every other
    // state, including the unknown 9, leaves Width 1000 and Top 10.
    void windowSizeIsReadOnlyForANormalWindow_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("top");
        QTest::newRow("normal") << 1 << 1200 << 33;
        QTest::newRow("minimised") << 2 << 1000 << 10;
        QTest::newRow("maximised") << 3 << 1000 << 10;
        QTest::newRow("unknown") << 9 << 1000 << 10;
    }
    void windowSizeIsReadOnlyForANormalWindow()
    {
        QFETCH(int, state);
        const QString ini = freshPath(QStringLiteral("state.ini"));
        // 1200 is above the 1000 that the default side panel asks for, so the normal row keeps it
        // unchanged.
        QVERIFY(writeFile(
            ini, utf16File(QStringLiteral("[Window]\r\nState=%1\r\nWidth=1200\r\nHeight=700\r\n"
                                          "Top=33\r\nLeft=44\r\n")
                               .arg(state))));
        AppSettings settings;
        settings.load(ini);
        // State itself is read as stored, even the unknown 9.
        QCOMPARE(settings.intValue(Key::State), state);
        QTEST(settings.intValue(Key::Width), "width");
        QTEST(settings.intValue(Key::Top), "top");
    }

    // Size and position keys are written only for a normal window; the two splitter keys and State
    // are always written, in this order.
    void windowKeysFollowTheWindowState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("window");
        QTest::newRow("normal") << 1 << QStringList{"splitter001=200", "Width=1111", "Height=600",
                                                    "Top=10",          "Left=10",    "State=1",
                                                    "splitter002=270"};
        QTest::newRow("minimised") << 2 << QStringList{"splitter001=200", "State=2", "splitter002=270"};
        QTest::newRow("maximised") << 3 << QStringList{"splitter001=200", "State=3", "splitter002=270"};
    }
    void windowKeysFollowTheWindowState()
    {
        QFETCH(int, state);
        const QString ini = freshPath(QStringLiteral("window.ini"));
        AppSettings settings;
        settings.setValue(Key::Width, 1111);
        // The row's int becomes the enum value; the later check shows Maximised stores 3.
        settings.setWindowState(AppSettings::WindowState(state));
        settings.save(ini);
        // ReadSectionValues gives "name=value" in file order, so the list order is part of the
        // check.
        QTEST(TIniFile(ini).ReadSectionValues(QStringLiteral("Window")), "window");

        // A later save from a maximised window leaves the normal size of the last normal run.
        settings.setWindowState(AppSettings::WindowState::Maximised);
        settings.setValue(Key::Width, 1500);
        // Saving onto the existing file keeps keys this save does not write: after a normal row
        // Width stays 1111 rather than 1500, after the other rows it was never written and
        // ReadInteger returns -1.
        settings.save(ini);
        AppSettings back;
        back.load(ini);
        QCOMPARE(back.intValue(Key::State), 3);
        QCOMPARE(TIniFile(ini).ReadInteger(QStringLiteral("Window"), QStringLiteral("Width"), -1),
                 state == 1 ? 1111 : -1);
    }

    // Every main-window boolean is written as "1" or "0", whatever its value.
    void booleansAreStoredAsOneAndZero()
    {
        const QString ini = freshPath(QStringLiteral("bools.ini"));
        AppSettings settings;
        settings.setValue(Key::GL, false);
        settings.setValue(Key::DQ, true);
        settings.save(ini);
        const TIniFile file(ini);
        for (const KeyInfo &info : settingsKeys()) {
            // Dialog keys are skipped because save writes only keys the main window owns.
            if (info.owner != KeyOwner::MainWindow || info.type != KeyType::Bool)
                continue;
            const QString stored = file.ReadString(info.section, info.name, QString());
            QVERIFY2(stored == u"1" || stored == u"0", qPrintable(info.name + u'=' + stored));
        }
        QCOMPARE(file.ReadString(QStringLiteral("options"), QStringLiteral("GL"), QString()),
                 QStringLiteral("0"));
        QCOMPARE(file.ReadString(QStringLiteral("options"), QStringLiteral("DQ"), QString()),
                 QStringLiteral("1"));
    }

    void charsetKeepsTheFontCharacterSet()
    {
        const QString ini = freshPath(QStringLiteral("charset.ini"));
        AppSettings settings;
        // Only the second index is kept: charset becomes 7 and the first value, 3, is not visible
        // afterwards.
        settings.setCharsetIndexes(3, 7);
        QCOMPARE(settings.intValue(Key::charset), 7);
        settings.save(ini);
        QCOMPARE(TIniFile(ini).ReadInteger(QStringLiteral("options"), QStringLiteral("charset"), -1), 7);
        AppSettings back;
        back.load(ini);
        // Both lists start from the one stored index.
        QCOMPARE(back.intValue(Key::charset), 7);
        QCOMPARE(back.wordDelimiterIndex(), 7);
        // The XML page's own "charset" is another key.
        QCOMPARE(back.intValue(Key::xml_charset), 0);
    }

    // Only with lcolwidth on and the view browsing are the widths replaced; otherwise the loaded
    // widths stay, while lcolwidth, lsetcolwidth and iCW are always written.
    void columnWidthsAreRewrittenOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("saveWidths");
        QTest::addColumn<bool>("browse");
        QTest::addColumn<QStringList>("section");
        // In the kept rows width5 survives from the file; the replacing row lacks it and has
        // count=2, so the section is cleared before new widths are written. "%1" is filled with
        // the row's lcolwidth.
        const QStringList kept{"lcolwidth=%1", "count=6",        "width0=11",
                               "width5=55",    "lsetcolwidth=1", "iCW=100"};
        QTest::newRow("on, Browse") << true << true
                                    << QStringList{"lcolwidth=1", "count=2",        "width0=90",
                                                   "width1=140",  "lsetcolwidth=1", "iCW=100"};
        QTest::newRow("on, busy") << true << false << kept;
        QTest::newRow("off, Browse") << false << true << kept;
    }
    void columnWidthsAreRewrittenOnlyWhenAsked()
    {
        QFETCH(bool, saveWidths);
        QFETCH(bool, browse);
        QFETCH(QStringList, section);
        const QString ini = freshPath(QStringLiteral("widths.ini"));
        QVERIFY(writeFile(
            ini, utf16File(QStringLiteral("[colwidth]\r\nlcolwidth=1\r\ncount=6\r\nwidth0=11\r\n"
                                          "width5=55\r\n"))));
        AppSettings settings;
        settings.load(ini);
        settings.setValue(Key::lcolwidth, saveWidths);
        settings.setValue(Key::lsetcolwidth, true);
        // Offers two widths, 90 and 140; the browse flag and lcolwidth decide at save time whether
        // they are written.
        settings.setColumnWidthsToSave({90, 140}, browse);
        settings.save(ini);
        const TIniFile file(ini);
        QCOMPARE(file.ReadSectionValues(QStringLiteral("colwidth")),
                 section.replaceInStrings(QStringLiteral("%1"),
                                          saveWidths ? QStringLiteral("1") : QStringLiteral("0")));
        // Column 1 with fallback 150: the replacing row stored width1=140; the kept rows have no
        // width1, so 150 comes back.
        QCOMPARE(AppSettings::readColumnWidth(file, 1, 150), browse && saveWidths ? 140 : 150);
    }

    // Sets every main-window key away from its default and expects a reload to give the same
    // values back.
    void everyMainWindowKeySurvivesARestart()
    {
        const QString ini = freshPath(QStringLiteral("roundtrip.ini"));
        AppSettings settings;
        for (const KeyInfo &info : settingsKeys()) {
            if (info.owner != KeyOwner::MainWindow)
                continue;
            switch (info.type) {
            case KeyType::Bool:
                settings.setValue(info.key, !info.defaultValue.toBool());
                break;
            case KeyType::Int:
                // Adding 1007 makes each integer differ from its default.
                settings.setValue(info.key, info.defaultValue.toInt() + 1007);
                break;
            case KeyType::String:
                settings.setValue(info.key,
                                  QStringLiteral("x ") + info.name + QStringLiteral(" \u00e9\u20ac"));
                break;
            case KeyType::Colour:
                // Adding the key's index gives each colour key its own value, so swapped keys
                // would be noticed.
                settings.setColour(info.key, 0x00123456 + int(info.key));
                break;
            }
        }
        // Normal state is needed for the size keys to be written at all; the charset call then
        // replaces the charset value set in the loop with 12.
        settings.setWindowState(AppSettings::WindowState::Normal);
        settings.setCharsetIndexes(4, 12);
        settings.save(ini);

        AppSettings back;
        back.load(ini);
        for (const KeyInfo &info : settingsKeys())
            if (info.owner == KeyOwner::MainWindow)
                QVERIFY2(back.value(info.key) == settings.value(info.key), qPrintable(info.name));
        QCOMPARE(back.colourValue(Key::EColor), 0x00123456 + int(Key::EColor));
    }

    // setValue converts to the key's type: true becomes 1 for an Int key, 25 becomes "25" for a
    // String key.
    void valuesTakeTheKeysType()
    {
        AppSettings settings;
        settings.setValue(Key::tabpos, true);
        QCOMPARE(settings.value(Key::tabpos), QVariant(1));
        settings.setValue(Key::nls, 25);
        QCOMPARE(settings.value(Key::nls), QVariant(QStringLiteral("25")));
        settings.setValue(Key::sep, "|");
        QCOMPARE(settings.stringValue(Key::sep), QStringLiteral("|"));
        // setColour stores the constant's name when the value has one.
        settings.setColour(Key::OColor, 0x00FFFF);
        QCOMPARE(settings.stringValue(Key::OColor), QStringLiteral("clYellow"));
        settings.setValue(Key::OColor, "not a colour");
        // colourValue does not fail on unparsable colour text; here it yields 0x00C1FFFF.
        QCOMPARE(settings.colourValue(Key::OColor), 0x00C1FFFF);
    }

    // The static readKey and writeKey use the same table for keys no AppSettings instance saves; a
    // missing file gives the table defaults.
    void dialogKeysGoThroughTheTable()
    {
        const QString ini = freshPath(QStringLiteral("dialogs.ini"));
        QCOMPARE(AppSettings::readKey(ini, Key::SepTop), QVariant(5));
        QCOMPARE(AppSettings::readKey(ini, Key::NewSep), QVariant(QStringLiteral(",")));
        QCOMPARE(AppSettings::readKey(ini, Key::cbWordWrap), QVariant(true));
        QCOMPARE(AppSettings::readKey(ini, Key::EFont), QVariant(QStringLiteral("Courier")));
        QCOMPARE(AppSettings::readKey(ini, Key::EWindow_Width), QVariant(760));
        // Reading alone must not create the file.
        QVERIFY(!QFile::exists(ini));

        AppSettings::writeKey(ini, Key::EncTop, 120);
        AppSettings::writeKey(ini, Key::NewCountField, QStringLiteral("12"));
        AppSettings::writeKey(ini, Key::BtnShowSpecChars, true);
        {
            TIniFile file(ini);
            AppSettings::writeKey(file, Key::AEWindow_Left, 77);
            AppSettings::writeKey(file, Key::AEWindow_Top, 88);
        }
        const TIniFile file(ini);
        // Only two of the five writes land in "options", in write order; the other keys belong to
        // other sections in the table.
        QCOMPARE(file.ReadSectionValues(QStringLiteral("options")),
                 (QStringList{QStringLiteral("EncTop=120"), QStringLiteral("BtnShowSpecChars=1")}));
        // The key written as the text "12" reads back as the integer 12.
        QCOMPARE(AppSettings::readInt(file, Key::NewCountField), 12);
        QCOMPARE(AppSettings::readBool(file, Key::BtnShowSpecChars), true);
        QCOMPARE(AppSettings::readInt(file, Key::AEWindow_Top), 88);
        // Another window's "Top" is another key.
        QCOMPARE(AppSettings::readInt(file, Key::seWindow_Top), 10);
    }

    void fileDialogMemory_data()
    {
        // A null row means no key is written, unlike the empty row, which writes an empty value.
        QTest::addColumn<QString>("stored"); // null: no key at all
        QTest::addColumn<QString>("folder");
        // "[none]", an empty value or no key all fall back to the default folder with a slash
        // appended.
        QTest::newRow("nothing remembered") << QString() << "/opt/tabvou/";
        QTest::newRow("[none]") << "[none]"
                                << "/opt/tabvou/";
        QTest::newRow("empty") << ""
                               << "/opt/tabvou/";
        QTest::newRow("a folder") << "/data/in/"
                                  << "/data/in/";
        QTest::newRow("a folder without slash") << "/data/in"
                                                << "/data/in/";
    }
    void fileDialogMemory()
    {
        QFETCH(QString, stored);
        const QString ini = freshPath(QStringLiteral("files.ini"));
        if (!stored.isNull())
            TIniFile(ini).WriteString(QStringLiteral("Files"), QStringLiteral("LOPnew"), stored);
        // Open with the suffix "new" reads the key "LOPnew"; the default folder is passed without
        // a trailing slash.
        const auto entry = FileDialogMemory::read(ini, FileDialogMemory::Kind::Open,
                                                  QStringLiteral("new"), QStringLiteral("/opt/tabvou"));
        QTEST(entry.folder, "folder");
        // Neither file name nor filter index was stored, so they come back empty and 0.
        QCOMPARE(entry.fileName, QString());
        QCOMPARE(entry.filterIndex, 0);
    }

    // write splits a path into folder (with trailing slash) and file name; Save keys get an extra
    // leading "S" (SLOP, SLFN, SFI) that Open keys lack.
    void fileDialogMemoryKeys()
    {
        const QString ini = freshPath(QStringLiteral("files2.ini"));
        FileDialogMemory::write(ini, FileDialogMemory::Kind::Save, QStringLiteral("new"),
                                QStringLiteral("/data/out/kunden 2.csv"), 2);
        FileDialogMemory::write(ini, FileDialogMemory::Kind::Open, QStringLiteral("newap"),
                                QStringLiteral("/data/in/a.txt"), 1);
        QCOMPARE(TIniFile(ini).ReadSectionValues(QStringLiteral("Files")),
                 (QStringList{"SLOPnew=/data/out/", "SLFNnew=kunden 2.csv", "SFInew=2",
                              "LOPnewap=/data/in/", "LFNnewap=a.txt", "FInewap=1"}));
        const auto entry = FileDialogMemory::read(ini, FileDialogMemory::Kind::Save,
                                                  QStringLiteral("new"), QStringLiteral("/x"));
        QCOMPARE(entry.folder, QStringLiteral("/data/out/"));
        QCOMPARE(entry.fileName, QStringLiteral("kunden 2.csv"));
        QCOMPARE(entry.filterIndex, 2);
    }

    // add puts the text on top, removes an exact earlier copy and trims to capacity: {"b","c","d"}
    // plus "a" at capacity 3 gives {"a","b","c"}.
    void textHistoryAdd_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("new text on top")
            << QStringList{"b", "c"} << "a" << 9 << QStringList{"a", "b", "c"};
        QTest::newRow("known text moves up")
            << QStringList{"b", "a", "c"} << "a" << 9 << QStringList{"a", "b", "c"};
        // "A" stays because only an exact match counts as a copy.
        QTest::newRow("case counts") << QStringList{"b", "A"} << "a" << 9 << QStringList{"a", "b", "A"};
        QTest::newRow("oldest drops out")
            << QStringList{"b", "c", "d"} << "a" << 3 << QStringList{"a", "b", "c"};
    }
    void textHistoryAdd()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, text);
        QFETCH(int, capacity);
        // add changes the list in place.
        TextHistory::add(before, text, capacity);
        QTEST(before, "after");
    }

    // Writing a section again removes it and appends it at the end, which is why Filter_Text ends
    // up after LV_Search_Items. Each section holds Count, DefaultText (the first item) and the
    // items under the prefix, "Hist" unless one is given.
    void textHistoryFile()
    {
        const QString dat = freshPath(QStringLiteral("tabvou.dat"));
        TextHistory::write(dat, QStringLiteral("Filter_Text"),
                           {QStringLiteral("b"), QStringLiteral("a")});
        TextHistory::write(dat, QStringLiteral("LV_Search_Items"), {QStringLiteral("s")},
                           QStringLiteral("S"));
        TextHistory::write(dat, QStringLiteral("Filter_Text"),
                           {QStringLiteral("c"), QStringLiteral("b")});
        QCOMPARE(readFile(dat),
                 utf16File(QStringLiteral("[LV_Search_Items]\r\nCount=1\r\nDefaultText=s\r\nS0=s\r\n"
                                          "[Filter_Text]\r\nCount=2\r\nDefaultText=c\r\nHist0=c\r\n"
                                          "Hist1=b\r\n")));
        // The lower-case name still finds "Filter_Text".
        const TextHistory::List list = TextHistory::read(dat, QStringLiteral("filter_text"), 20);
        QCOMPARE(list.items, (QStringList{QStringLiteral("c"), QStringLiteral("b")}));
        QCOMPARE(list.defaultText, QStringLiteral("c"));
        // The same prefix "S" must be given to read what was written with it.
        QCOMPARE(
            TextHistory::read(dat, QStringLiteral("LV_Search_Items"), 15, QStringLiteral("S")).items,
            QStringList{QStringLiteral("s")});

        // Without "Count" the capacity is read; an empty entry ends the list.
        QVERIFY(writeFile(
            dat, utf16File(QStringLiteral("[Find_text]\r\nDefaultText=x\r\nHist0=1\r\nHist1=2\r\n"
                                          "Hist2=3\r\nHist3=\r\nHist4=5\r\n"
                                          "[Column_name]\r\nCount=3\r\nDefaultText=q\r\nHist0=\r\n"))));
        // Capacity 2 stops after two items; with 9 the empty Hist3 ends the list, so Hist4 is
        // never read.
        QCOMPARE(TextHistory::read(dat, QStringLiteral("Find_text"), 2).items,
                 (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(TextHistory::read(dat, QStringLiteral("Find_text"), 9).items,
                 (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        // Count=3 but Hist0 is empty, so the list is empty and defaultText comes back empty even
        // though DefaultText=q is stored.
        const TextHistory::List empty = TextHistory::read(dat, QStringLiteral("Column_name"), 20);
        QVERIFY(empty.items.isEmpty());
        QCOMPARE(empty.defaultText, QString());
    }

    void colourText_data()
    {
        QTest::addColumn<QString>("text");
        // value_or(-1) turns "no colour" into -1 so one int column covers both outcomes.
        QTest::addColumn<int>("colour"); // -1: no colour
        QTest::newRow("hexadecimal") << "$00E1FFFF" << 0x00E1FFFF;
        QTest::newRow("lower case hex") << "$00c1ffff" << 0x00C1FFFF;
        QTest::newRow("constant") << "clYellow" << 0x0000FFFF;
        QTest::newRow("constant, other case") << "CLRED" << 0x000000FF;
        QTest::newRow("decimal") << "65535" << 65535;
        // A value with the high byte FF is kept whole; as int it is negative.
        QTest::newRow("system colour") << "$FF00000F" << int(0xFF00000F);
        QTest::newRow("not hex") << "$00E1FFFG" << -1;
        QTest::newRow("unknown name") << "clBrownish" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void colourText()
    {
        QFETCH(QString, text);
        QFETCH(int, colour);
        QCOMPARE(colourFromText(text).value_or(-1), colour);
    }

    // colourToText writes a constant's name when the value has one, otherwise "$" and eight
    // upper-case hex digits with leading zeros, so 0x000A0B0C gives "$000A0B0C".
    void colourTextWritesNamesForConstants()
    {
        QCOMPARE(colourToText(0x00FFFF), QStringLiteral("clYellow"));
        QCOMPARE(colourToText(0xFFFFFF), QStringLiteral("clWhite"));
        QCOMPARE(colourToText(0x00E1FFFF), QStringLiteral("$00E1FFFF"));
        QCOMPARE(colourToText(0x000A0B0C), QStringLiteral("$000A0B0C"));
    }
};

// Builds a main that runs the tests without a GUI application; the moc include below is needed
// because TestSettings declares Q_OBJECT in this .cpp file.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
