/*
 * Exercises TIniFile, a settings store kept as UTF-16 text with CRLF line ends, through its read,
 * write, section and save calls. Each slot builds its own file in the shared temporary folder,
 * either by writing raw bytes, copying a fixture, or starting from no file, and then checks both
 * the values the store returns and the exact bytes on disk. A second TIniFile opened on the same
 * path shows what a write saved. Names compare without case and are trimmed, values are trimmed
 * and lose one quote at each end, and typed reads fall back to the caller's default on any text
 * they cannot parse.
 */
#include "settings/tinifile.h"

#include "../testsupport.h"

#include <QDir>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using testsupport::dataPath;
using testsupport::readFile;
using testsupport::utf16File;
using testsupport::writeFile;

class TestIniFile : public QObject
{
    Q_OBJECT

private:
    // Every slot and data row shares this folder, so files outlive the slot that made them; tests
    // that care first remove or overwrite their file.
    QTemporaryDir dir_;
    QString path(const QString &name) const { return dir_.filePath(name); }
    // A fresh copy of a fixture to change.
    QString copyOf(const QString &fixture)
    {
        const QString target = path(QFileInfo(fixture).fileName());
        // QFile::copy will not replace an existing file, so any copy left from an earlier row is
        // removed first.
        QFile::remove(target);
        QFile::copy(dataPath(QStringLiteral("settings/") + fixture), target);
        // Owner read and write rights let later writes to the copy succeed, whatever rights the
        // copied file came with.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }

private slots:
    void firstWriteCreatesUtf16FileWithCrLf()
    {
        const QString file = path(QStringLiteral("new.ini"));
        {
            TIniFile ini(file);
            QVERIFY(ini.Lines().isEmpty());
            QCOMPARE(
                ini.ReadString(QStringLiteral("options"), QStringLiteral("sep"), QStringLiteral(",")),
                QStringLiteral(","));
        }
        QVERIFY2(!QFile::exists(file), "a store that was only read from must not create its file");

        TIniFile ini(file);
        // Blanks around the section and key names are dropped: " options " and " sep " are stored
        // as [options] and sep, and the file is saved on this first write.
        ini.WriteString(QStringLiteral(" options "), QStringLiteral(" sep "), QStringLiteral(";"));
        QVERIFY(ini.LastSaveSucceeded());
        QCOMPARE(readFile(file), utf16File(QStringLiteral("[options]\r\nsep=;\r\n")));
        // A key added to an existing section goes after its last entry, and a new section goes at
        // the end of the file.
        ini.WriteBool(QStringLiteral("options"), QStringLiteral("DQ"), true);
        ini.WriteInteger(QStringLiteral("Window"), QStringLiteral("State"), 3);
        QCOMPARE(readFile(file),
                 utf16File(QStringLiteral("[options]\r\nsep=;\r\nDQ=1\r\n[Window]\r\nState=3\r\n")));
    }

    void newKeysGoToTheEndOfTheirSection()
    {
        const QString file = copyOf(QStringLiteral("insert_order.ini"));
        TIniFile ini(file);
        ini.WriteString(QStringLiteral("options"), QStringLiteral("sep"), QStringLiteral(";"));
        // "OPTIONS" and "window" name existing sections in other case, so their keys join those
        // sections and do not start new ones.
        ini.WriteBool(QStringLiteral("OPTIONS"), QStringLiteral("DQ"), true);
        ini.WriteInteger(QStringLiteral("window"), QStringLiteral("State"), 3);
        ini.WriteInteger(QStringLiteral("Window"), QStringLiteral("splitter001"), 200);
        // An empty value still adds a key, into the xml section.
        ini.WriteString(QStringLiteral("xml"), QStringLiteral("file"), QString());
        ini.WriteString(QStringLiteral("newfile"), QStringLiteral("NewSep"), QStringLiteral("|"));
        QCOMPARE(readFile(file),
                 readFile(dataPath(QStringLiteral("settings/insert_order_expected.ini"))));
    }

    void namesCompareWithoutCase_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::newRow("as written elsewhere") << "options"
                                              << "sep";
        QTest::newRow("as in the file") << "OPTIONS"
                                        << "Sep";
        QTest::newRow("mixed, with blanks") << "  Options "
                                            << " SEP ";
    }
    void namesCompareWithoutCase()
    {
        // All three rows name the same entry in mixed_case.ini, whose value is ";", through other
        // case and surrounding blanks.
        QFETCH(QString, section);
        QFETCH(QString, key);
        const QString file = copyOf(QStringLiteral("mixed_case.ini"));
        TIniFile ini(file);
        QCOMPARE(ini.ReadString(section, key, QStringLiteral(",")), QStringLiteral(";"));
        QVERIFY(ini.SectionExists(section));

        // A write finds the same entry instead of adding a second section or key.
        const qsizetype lines = ini.Lines().size();
        ini.WriteString(section, key, QStringLiteral("|"));
        // An equal line count shows that the write replaced the entry in place.
        QCOMPARE(ini.Lines().size(), lines);
        // A fresh store reads the disk, which shows that the write was saved at once.
        QCOMPARE(TIniFile(file).ReadString(QStringLiteral("options"), QStringLiteral("sep"), QString()),
                 QStringLiteral("|"));
        const QStringList keys = ini.ReadSection(QStringLiteral("options"));
        QCOMPARE(
            std::count_if(keys.begin(), keys.end(),
                          [](const QString &k) { return k.compare(u"sep", Qt::CaseInsensitive) == 0; }),
            1);
    }

    void readStringStripsOneQuoteAtEachEnd_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both ends") << "\"/data/kunden.csv\""
                                   << "/data/kunden.csv";
        QTest::newRow("leading only") << "\"abc"
                                      << "abc";
        QTest::newRow("trailing only") << "abc\""
                                       << "abc";
        // Only the outer quote at each end goes: ""abc"" loses one quote per side and reads as
        // "abc" with its quotes.
        QTest::newRow("one pair of two") << "\"\"abc\"\""
                                         << "\"abc\"";
        QTest::newRow("a lone quote") << "\""
                                      << "";
        QTest::newRow("an empty pair") << "\"\""
                                       << "";
        // The entry is trimmed before the quotes are taken off, but blanks inside the quotes stay.
        QTest::newRow("blanks outside the quotes") << "   \"x y\"   "
                                                   << "x y";
        QTest::newRow("blanks inside the quotes") << "\" x \""
                                                  << " x ";
        QTest::newRow("quote inside") << "a\"b"
                                      << "a\"b";
    }
    void readStringStripsOneQuoteAtEachEnd()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        const QString file = path(QStringLiteral("quotes.ini"));
        QVERIFY(writeFile(file, utf16File(QStringLiteral("[options]\r\nLastUsedFile=") + stored +
                                          QStringLiteral("\r\n"))));
        TIniFile ini(file);
        QCOMPARE(ini.ReadString(QStringLiteral("options"), QStringLiteral("LastUsedFile"),
                                QStringLiteral("-")),
                 expected);
    }

    void readIntegerFallsBackOnBadText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << "42" << 42;
        QTest::newRow("blanks") << "  42  " << 42;
        QTest::newRow("negative") << "-13" << -13;
        QTest::newRow("quoted") << "\"7\"" << 7;
        // Leading and trailing blanks and one quote per end are removed first, and then all of the
        // rest must be a decimal integer; anything else gives the default.
        QTest::newRow("trailing letters") << "12x" << -1;
        QTest::newRow("empty") << "" << -1;
        // This number does not fit in an int, so the default is returned.
        QTest::newRow("too large") << "99999999999" << -1;
        QTest::newRow("hexadecimal") << "0x10" << -1;
        QTest::newRow("fraction") << "4.5" << -1;
    }
    void readIntegerFallsBackOnBadText()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        const QString file = path(QStringLiteral("int.ini"));
        QVERIFY(writeFile(
            file, utf16File(QStringLiteral("[options]\r\ntabpos=") + stored + QStringLiteral("\r\n"))));
        const TIniFile ini(file);
        QCOMPARE(ini.ReadInteger(QStringLiteral("options"), QStringLiteral("tabpos"), -1), expected);
        // A missing key and a missing section each give the caller's default.
        QCOMPARE(ini.ReadInteger(QStringLiteral("options"), QStringLiteral("missing"), 99), 99);
        QCOMPARE(ini.ReadInteger(QStringLiteral("nosection"), QStringLiteral("tabpos"), 98), 98);
    }

    void readBoolKnowsOnlyOneAndZero_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected"); // 1 true, 0 false, -1 the default
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("blanks") << " 1 " << 1;
        QTest::newRow("quoted") << "\"0\"" << 0;
        QTest::newRow("true") << "true" << -1;
        QTest::newRow("yes") << "yes" << -1;
        QTest::newRow("two") << "2" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void readBoolKnowsOnlyOneAndZero()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        const QString file = path(QStringLiteral("bool.ini"));
        QVERIFY(writeFile(
            file, utf16File(QStringLiteral("[options]\r\nGL=") + stored + QStringLiteral("\r\n"))));
        const TIniFile ini(file);
        // Reading with both defaults tells a parsed value from a fallback: for "true" the result
        // follows the default, false then true, while "0" stays false both times.
        for (bool def : {false, true}) {
            const bool want = expected < 0 ? def : expected == 1;
            QCOMPARE(ini.ReadBool(QStringLiteral("options"), QStringLiteral("GL"), def), want);
            QCOMPARE(ini.ReadBool(QStringLiteral("options"), QStringLiteral("missing"), def), def);
        }
    }

    void fontText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("colour");
        QTest::addColumn<int>("charset");
        QTest::newRow("font") << "Arial,10,255,1"
                              << ""
                              << "Arial" << 10 << 255 << 1;
        // Parts are trimmed, so the name is "Courier New" and the sizes parse despite the blanks.
        QTest::newRow("blanks") << " Courier New , 9 , 0 , 0 "
                                << ""
                                << "Courier New" << 9 << 0 << 0;
        // The last three comma parts are the numbers and the rest is the name, so "Foo, Bar" keeps
        // its comma.
        QTest::newRow("comma in the name") << "Foo, Bar,12,0,238"
                                           << ""
                                           << "Foo, Bar" << 12 << 0 << 238;
        // When the stored text cannot be parsed and the default text is empty, the result is
        // Tahoma, 8, 0, 0.
        QTest::newRow("three parts") << "Arial,10,255"
                                     << ""
                                     << "Tahoma" << 8 << 0 << 0;
        QTest::newRow("size not a number") << "Arial,big,0,0"
                                           << ""
                                           << "Tahoma" << 8 << 0 << 0;
        QTest::newRow("no name") << ",10,0,0"
                                 << ""
                                 << "Tahoma" << 8 << 0 << 0;
        // With no entry, the default text is parsed in the same format.
        QTest::newRow("missing, default given") << QString() << "Verdana,7,16711680,0"
                                                << "Verdana" << 7 << 16711680 << 0;
        QTest::newRow("missing, no default") << QString() << ""
                                             << "Tahoma" << 8 << 0 << 0;
    }
    void fontText()
    {
        QFETCH(QString, stored);
        QFETCH(QString, defaultText);
        const QString file = path(QStringLiteral("font.ini"));
        // The file is removed so that rows with a null stored value read from no file at all.
        QFile::remove(file);
        // A null stored value writes nothing, whereas an empty default is still a string; the two
        // cases stay apart.
        if (!stored.isNull())
            QVERIFY(writeFile(file, utf16File(QStringLiteral("[options]\r\nfont=") + stored +
                                              QStringLiteral("\r\n"))));
        const TIniFile ini(file);
        const IniFont font =
            ini.ReadFont(QStringLiteral("options"), QStringLiteral("font"), defaultText);
        QTEST(font.name, "name");
        QTEST(font.size, "size");
        QTEST(font.colour, "colour");
        QTEST(font.charset, "charset");
    }

    void writeFontWritesFourNumbers()
    {
        const QString file = path(QStringLiteral("writefont.ini"));
        TIniFile ini(file);
        const IniFont font{QStringLiteral("Courier New"), 11, 0x00FF00, 204};
        ini.WriteFont(QStringLiteral("options"), QStringLiteral("font"), font);
        // The colour is written as a decimal number, so 0x00FF00 is stored as 65280.
        QCOMPARE(ini.Lines().last(), QStringLiteral("font=Courier New,11,65280,204"));
        // The font read back from a fresh store compares equal to the one that was written.
        QCOMPARE(TIniFile(file).ReadFont(QStringLiteral("options"), QStringLiteral("font")), font);
    }

    void floatsAndDatesUseTheUsersFormat()
    {
        const QLocale previous;
        // A German default locale makes the decimal separator a comma and dates day first, which
        // shows that floats and dates follow the locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString file = path(QStringLiteral("float.ini"));
        {
            TIniFile ini(file);
            ini.WriteFloat(QStringLiteral("o"), QStringLiteral("f"), 1234.5);
            QCOMPARE(ini.ReadString(QStringLiteral("o"), QStringLiteral("f"), QString()),
                     QStringLiteral("1234,5"));
            QCOMPARE(ini.ReadFloat(QStringLiteral("o"), QStringLiteral("f"), 0), 1234.5);
            ini.WriteString(QStringLiteral("o"), QStringLiteral("bad"), QStringLiteral("1x"));
            // "1x" is not a whole number in the locale's format, so the default -2.5 is returned.
            QCOMPARE(ini.ReadFloat(QStringLiteral("o"), QStringLiteral("bad"), -2.5), -2.5);

            // A year of the last century keeps its century (the short format writes two digits).
            const QDateTime when(QDate(1999, 12, 31), QTime(23, 58, 7));
            ini.WriteDate(QStringLiteral("o"), QStringLiteral("d"), when);
            QCOMPARE(ini.ReadDate(QStringLiteral("o"), QStringLiteral("d"), QDateTime()), when);
            // In this locale "03.02.2031" reads day first, as 3 February 2031 at midnight.
            ini.WriteString(QStringLiteral("o"), QStringLiteral("day"), QStringLiteral("03.02.2031"));
            QCOMPARE(ini.ReadDate(QStringLiteral("o"), QStringLiteral("day"), QDateTime()),
                     QDateTime(QDate(2031, 2, 3), QTime(0, 0)));
            const QDateTime fallback(QDate(2000, 1, 1), QTime(1, 2, 3));
            QCOMPARE(ini.ReadDate(QStringLiteral("o"), QStringLiteral("bad"), fallback), fallback);
        }
        QLocale::setDefault(previous);
    }

    void sectionOperations()
    {
        const QString file = path(QStringLiteral("sections.ini"));
        // Section a appears twice (as [a] and [A]), b holds a line without "=", and a blank line
        // closes the first part of a.
        QVERIFY(
            writeFile(file, utf16File(QStringLiteral("[a]\r\nx=1\r\ny = 2\r\n\r\n[b]\r\nz=3\r\nbare\r\n"
                                                     "[A]\r\nw=4\r\nx=5\r\n[c]\r\nv=6\r\n"))));
        TIniFile ini(file);
        // A repeated section counts as one: its parts in file order.
        QCOMPARE(ini.ReadSection(QStringLiteral("a")),
                 (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"),
                              QStringLiteral("x")}));
        // The section name matches without case; an entry without "=" is returned as it stands,
        // and the blank line belongs to no section's values.
        QCOMPARE(ini.ReadSectionValues(QStringLiteral("B")),
                 (QStringList{QStringLiteral("z=3"), QStringLiteral("bare")}));
        QCOMPARE(ini.ReadString(QStringLiteral("a"), QStringLiteral("w"), QString()),
                 QStringLiteral("4"));
        // With x in both parts of a, reading returns the first one, 1 and not 5.
        QCOMPARE(ini.ReadString(QStringLiteral("a"), QStringLiteral("x"), QString()),
                 QStringLiteral("1"));
        QVERIFY(ini.SectionExists(QStringLiteral("C")));
        QVERIFY(!ini.SectionExists(QStringLiteral("d")));

        // After DeleteKey, x reads as the default, so both x entries, one in each part of a, are
        // gone.
        ini.DeleteKey(QStringLiteral("A"), QStringLiteral("X"));
        QCOMPARE(ini.ReadString(QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("gone")),
                 QStringLiteral("gone"));

        // Erasing a removes both of its parts together with the blank line, and the file is saved
        // at once.
        ini.EraseSection(QStringLiteral("a"));
        QCOMPARE(readFile(file), utf16File(QStringLiteral("[b]\r\nz=3\r\nbare\r\n[c]\r\nv=6\r\n")));

        // Writing a section's strings replaces b, moves it to the end of the file and trims each
        // entry.
        ini.WriteSectionStrings(QStringLiteral("b"),
                                {QStringLiteral("  k1=one "), QStringLiteral("k2=two")});
        QCOMPARE(readFile(file), utf16File(QStringLiteral("[c]\r\nv=6\r\n[b]\r\nk1=one\r\nk2=two\r\n")));
    }

    void valueWithLineBreaksStaysOneEntry()
    {
        const QString file = path(QStringLiteral("breaks.ini"));
        QFile::remove(file);
        TIniFile ini(file);
        ini.WriteString(QStringLiteral("options"), QStringLiteral("sep"), QStringLiteral(","));
        // Each CR, LF or CRLF in a value becomes one space, so "10\r\n[evil]\nsep=|\rend" is
        // stored as "10 [evil] sep=| end" on one line and adds no section or key.
        ini.WriteString(QStringLiteral("options"), QStringLiteral("nls"),
                        QStringLiteral("10\r\n[evil]\nsep=|\rend"));
        const TIniFile back(file);
        QVERIFY(!back.SectionExists(QStringLiteral("evil")));
        QCOMPARE(back.ReadString(QStringLiteral("options"), QStringLiteral("sep"), QString()),
                 QStringLiteral(","));
        QCOMPARE(back.ReadString(QStringLiteral("options"), QStringLiteral("nls"), QString()),
                 QStringLiteral("10 [evil] sep=| end"));
    }

    // Whatever a value holds, it reads back as it was written: a value that begins or ends
    // with a blank or a double quote is stored between double quotes, since reading trims
    // the entry and takes a quote off each end.
    void valuesReadBackAsWritten_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored"); // the entry's text in the file
        QTest::newRow("plain") << "abc" << "abc";
        QTest::newRow("quote inside") << "a\"b" << "a\"b";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks around") << "  x y " << "\"  x y \"";
        QTest::newRow("quoted") << "\"q\"" << "\"\"q\"\"";
        QTest::newRow("leading quote") << "\"abc" << "\"\"abc\"";
        // A tab counts as a blank, so this value is quoted too, and its trailing quote is doubled
        // by the added one.
        QTest::newRow("trailing quote, tab before") << "\tabc\"" << "\"\tabc\"\"";
    }
    void valuesReadBackAsWritten()
    {
        QFETCH(QString, value);
        QFETCH(QString, stored);
        const QString file = path(QStringLiteral("values.ini"));
        QFile::remove(file);
        TIniFile(file).WriteString(QStringLiteral("s"), QStringLiteral("k"), value);
        QCOMPARE(readFile(file), utf16File(QStringLiteral("[s]\r\nk=") + stored + QStringLiteral("\r\n")));
        QCOMPARE(TIniFile(file).ReadString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("?")), value);
    }

    // A damaged UTF-16 file: a surrogate without its partner reads as U+FFFD, and the value
    // is saved as it was read.
    void loneSurrogateReadsAsReplacement()
    {
        const QString file = path(QStringLiteral("damaged.ini"));
        QStringEncoder encoder(QStringConverter::Utf16LE);
        // The two bytes sit between ordinary little-endian text, as a lone surrogate inside the
        // value of k.
        QVERIFY(writeFile(file, utf16File(QStringLiteral("[s]\r\nk=a")) + QByteArray("\x00\xD8", 2) +
                                    QByteArray(encoder(QStringLiteral("b\r\nn=1\r\n")))));
        TIniFile ini(file);
        const QString read = ini.ReadString(QStringLiteral("s"), QStringLiteral("k"), QString());
        QCOMPARE(read, QStringLiteral("a\uFFFDb"));
        // Writing another key saves the whole file, and k then reads back with its replacement
        // character kept.
        ini.WriteInteger(QStringLiteral("s"), QStringLiteral("n"), 2);
        QCOMPARE(TIniFile(file).ReadString(QStringLiteral("s"), QStringLiteral("k"), QString()), read);
    }

    void readsOtherEncodings_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("UTF-8 with mark") << "utf8_bom.ini";
        QTest::newRow("UTF-8 without mark") << "utf8_nobom.ini";
        QTest::newRow("UTF-16 LE without mark") << "utf16le_nobom.ini";
        QTest::newRow("UTF-16 BE") << "utf16be.ini";
        QTest::newRow("ANSI") << "ansi.ini";
    }
    void readsOtherEncodings()
    {
        QFETCH(QString, fixture);
        const QString file = copyOf(fixture);
        // Each fixture holds the same three values in another encoding, among them non-ASCII
        // letters that must decode correctly.
        TIniFile ini(file);
        QCOMPARE(ini.ReadString(QStringLiteral("options"), QStringLiteral("sep"), QString()),
                 QStringLiteral(";"));
        QCOMPARE(ini.ReadString(QStringLiteral("options"), QStringLiteral("fontLV"), QString()),
                 QStringLiteral("Cour\u00e9 New"));
        QCOMPARE(ini.ReadString(QStringLiteral("options"), QStringLiteral("cColNameIndex"), QString()),
                 QStringLiteral("Spalte \u00dc"));

        // The first write stores the file in the store's own format, values intact.
        ini.WriteBool(QStringLiteral("options"), QStringLiteral("DQ"), true);
        // After the write, the whole file is UTF-16 with CRLF and the non-ASCII letters are
        // intact.
        QCOMPARE(readFile(file),
                 utf16File(QStringLiteral("[options]\r\nsep=;\r\nfontLV=Cour\u00e9 New\r\n"
                                          "cColNameIndex=Spalte \u00dc\r\nDQ=1\r\n")));
    }

    void readsWhatATruncatedFileHolds()
    {
        // The fixture is read in place and never written to; complete entries read in full and the
        // cut-off last value keeps only its start.
        const TIniFile ini(dataPath(QStringLiteral("settings/truncated.ini")));
        QCOMPARE(ini.ReadString(QStringLiteral("options"), QStringLiteral("sep"), QString()),
                 QStringLiteral(";"));
        QCOMPARE(ini.ReadString(QStringLiteral("options"), QStringLiteral("fontLV"), QString()),
                 QStringLiteral("Courier New"));
        QVERIFY(ini.ReadString(QStringLiteral("options"), QStringLiteral("cColNameIndex"), QString())
                    .startsWith(QStringLiteral("Spa")));
    }

    void unreadableFileIsAnEmptyStore()
    {
        // A folder where the file should be: nothing to read, and no save can succeed.
        const QString folder = path(QStringLiteral("a folder.ini"));
        // The folder stands where the file should be, so the store reads nothing and cannot save
        // over it.
        QVERIFY(QDir().mkpath(folder));
        TIniFile ini(folder);
        QVERIFY(ini.Lines().isEmpty());
        QCOMPARE(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("Top"), 10), 10);
        ini.WriteInteger(QStringLiteral("Window"), QStringLiteral("Top"), 20);
        // Both the automatic save after the write and an explicit UpDateFile report failure, and
        // the folder is left as it was.
        QVERIFY(!ini.LastSaveSucceeded());
        QVERIFY(!ini.UpDateFile());
        QVERIFY(QFileInfo(folder).isDir());
    }

    void failedSaveKeepsTheOldFile()
    {
        // The file size limit makes the write fail for root too (where rights don't).
        const QString file = path(QStringLiteral("full.ini"));
        QFile::remove(file);
        TIniFile ini(file);
        ini.WriteString(QStringLiteral("options"), QStringLiteral("sep"), QStringLiteral(";"));
        const QByteArray before = readFile(file);
        QVERIFY(!before.isEmpty());

        bool saved = true;
        {
            // The limit allows only 10 bytes beyond the current file, far less than the 200
            // characters the new value adds in UTF-16, so the save must fail.
            testsupport::FileSizeLimit limit(rlim_t(before.size() + 10));
            QVERIFY(limit.ok());
            ini.WriteString(QStringLiteral("options"), QStringLiteral("LastUsedFile"),
                            QString(200, u'x'));
            // The result is taken inside the block, since the limit is lifted when the block ends.
            saved = ini.LastSaveSucceeded();
        }

        QVERIFY(!saved);
        QCOMPARE(readFile(file), before);
        // The failed save leaves no hidden file named after the store in the folder.
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral(".full.ini*")}, QDir::Files | QDir::Hidden),
                 QStringList());
        // The change is still held, and the next save writes it.
        QVERIFY(ini.UpDateFile());
        // Once the limit is lifted, UpDateFile writes the change that was held, and a fresh store
        // reads it.
        QCOMPARE(TIniFile(file).ReadString(QStringLiteral("options"), QStringLiteral("LastUsedFile"),
                                           QString()),
                 QString(200, u'x'));
    }

    void storeWithoutChangesDoesNotOverwriteOthers()
    {
        const QString file = path(QStringLiteral("shared.ini"));
        QFile::remove(file);
        {
            TIniFile first(file);
            // first saves F0 before second opens the file, so second reads F0 and keeps it when it
            // adds maxfiles.
            first.WriteString(QStringLiteral("MRU"), QStringLiteral("F0"), QStringLiteral("/a.csv"));
            {
                TIniFile second(file);
                second.WriteInteger(QStringLiteral("options"), QStringLiteral("maxfiles"), 3);
            }
        } // first is gone after second wrote: its older lines must not come back
        // Both keys survive, which shows that first, destroyed with no change of its own since,
        // did not save its older lines over second's.
        const TIniFile back(file);
        QCOMPARE(back.ReadInteger(QStringLiteral("options"), QStringLiteral("maxfiles"), 20), 3);
        QCOMPARE(back.ReadString(QStringLiteral("MRU"), QStringLiteral("F0"), QString()),
                 QStringLiteral("/a.csv"));
    }

    void randomBytesNeverBreakTheStore()
    {
        // Garbage, half of it made of the characters the format cares about, sometimes
        // behind a byte order mark. Whatever is read, a written key must read back.
        QRandomGenerator random(20261213);
        // Half of the random bytes are drawn from this set and half are fully random.
        const QByteArray structure = QByteArrayLiteral("[]=\"\r\n \t;x\0\xFF\xFE\xEF\xBB\xBF\xD8\xDC");
        const QByteArray marks[] = {QByteArray(), QByteArray("\xFF\xFE", 2), QByteArray("\xFE\xFF", 2),
                                    QByteArray("\xEF\xBB\xBF", 3)};
        const QString file = path(QStringLiteral("fuzz.ini"));
        // Each of the 400 rounds writes one of the four prefixes in marks and then up to 2999
        // bytes; the fixed seed repeats the same inputs every run.
        for (int round = 0; round < 400; ++round) {
            QByteArray bytes = marks[random.bounded(4)];
            const int size = int(random.bounded(3000));
            for (int i = 0; i < size; ++i) {
                if (random.bounded(2))
                    bytes.append(structure[int(random.bounded(int(structure.size())))]);
                else
                    bytes.append(char(random.bounded(256)));
            }
            QVERIFY(writeFile(file, bytes));
            TIniFile ini(file);
            for (const QString &line : ini.Lines()) {
                // Section and key names are cut from whatever each line holds; the reads only have
                // to return, and their results are not checked.
                const QString section = line.trimmed().mid(1).section(u']', 0, 0);
                ini.ReadSection(section);
                ini.ReadSectionValues(section);
                ini.ReadInteger(section, line.section(u'=', 0, 0), 0);
                ini.ReadFont(section, line.section(u'=', 0, 0));
                ini.ReadDate(section, line.section(u'=', 0, 0), QDateTime());
            }
            const QString value = QStringLiteral("v") + QString::number(round);
            ini.WriteString(QStringLiteral("fz"), QStringLiteral("key"), value);
            // The key must read back both from this store and from a fresh store that reads the
            // file, whatever garbage surrounds it.
            QCOMPARE(ini.ReadString(QStringLiteral("fz"), QStringLiteral("key"), QString()), value);
            QCOMPARE(TIniFile(file).ReadString(QStringLiteral("fz"), QStringLiteral("key"), QString()),
                     value);
            ini.DeleteKey(QStringLiteral("fz"), QStringLiteral("key"));
            QCOMPARE(ini.ReadString(QStringLiteral("fz"), QStringLiteral("key"), QStringLiteral("-")),
                     QStringLiteral("-"));
            // Erasing the section named by the first line tests EraseSection on damaged content as
            // well.
            if (!ini.Lines().isEmpty())
                ini.EraseSection(ini.Lines().first().trimmed().mid(1).section(u']', 0, 0));
        }
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
