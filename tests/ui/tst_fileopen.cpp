// Opening files in the window: the open dialog, the command line, dropped files and
// shortcuts, the start row, Refresh, the encoding shown and chosen, and what a load that
// fails leaves behind.
#include "filesfixture.h"

#include "document/encodeform.h"
#include "document/separatorchooser.h"
#include "grid/csvlistmodel.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "settings/filedialogmemory.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

using testsupport::readFile;

namespace {

// Five CRLF lines, L1 to L5, so each start-row case can be checked by which lines remain.
const QByteArray kFiveLines = "L1,a\r\nL2,b\r\nL3,c\r\nL4,d\r\nL5,e\r\n";
// Refusal text expected after the dropped path and a CRLF.
const QString kNotCsv = QStringLiteral("Is not a CSV file, only .csv of .txt extensions are accepted");

} // namespace

class TestFileOpen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void commandLineOpensTheFile();
    void openDialogAndItsMemory();
    void startRowThreeOfFive();
    void startRowBeyondTheEnd_data();
    void startRowBeyondTheEnd();
    void useValueAtEveryFile();
    void columnWidthsKeptBeforeAnotherFile_data();
    void columnWidthsKeptBeforeAnotherFile();
    void failedLoadKeepsThePreviousDocument();
    void emptyFile();
    void utf8WithAndWithoutMark();
    void encodeSubmenu();
    void encodeDialog();
    void drops_data();
    void drops();
    void dropAShortcut_data();
    void dropAShortcut();
    void refreshRereadsWithTheChosenSeparator();
    void refreshOffersToSaveFirst();
    void separatorDetection();
    void lastUsedFileAtStart();
    void taskBarTitle_data();
    void taskBarTitle();
};

void TestFileOpen::init()
{
    // Every test writes settings, so each runs only when the fixture reports a fresh settings
    // folder of its own.
    if (!FilesFixture::freshSettings())
        QSKIP("runs only with the test's own HOME (ctest)");
}

void TestFileOpen::commandLineOpensTheFile()
{
    FilesFixture f;
    const QString file = f.write("data.csv", "a,b,c\r\n1,2,3\r\n");
    // A relative name, as typed in a terminal, becomes the full path.
    const QString before = QDir::currentPath();
    // Starting from the data folder lets the bare name resolve to the full path. The old folder is
    // restored right after, so later tests see the usual working folder.
    QDir::setCurrent(f.data.path());
    TMainForm &form = f.start("data.csv");
    QDir::setCurrent(before);
    QCOMPARE(form.windowTitle(), QStringLiteral("TabvoU ") + file);
    QCOMPARE(f.document().fileName(), file);
    QCOMPARE(f.lines(), (QStringList{"a,b,c", "1,2,3"}));
    // The grid shows the rows.
    QCOMPARE(form.gridController().model()->rows(), 2);
    QCOMPARE(form.gridController().model()->columns(), 3);
    // The status text shows rows by columns, 2 x 3 here.
    QCOMPARE(form.RowColCount->text(), QStringLiteral("  2 x 3 [1][1]  "));
    QVERIFY(!f.document().ldbChanged());
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(form.ElapsedLabel->text().startsWith("loaded in: "));
    // The opened file becomes the only recent-file entry, and no message was shown on the way.
    QCOMPARE(f.files().recentFiles().MRUList1().items(), QStringList{file});
    QVERIFY(f.prompter.messages().isEmpty());
}

void TestFileOpen::openDialogAndItsMemory()
{
    FilesFixture f;
    TMainForm &form = f.start();
    const QString file = f.write("sub/data.txt", "x;y\r\n");
    // The scripted dialog answers with this file and filter index 2.
    f.prompter.script().answerFile(file, 2);
    form.ActOpenFile->trigger();
    const auto &shown = f.prompter.script().shown();
    QCOMPARE(shown.size(), std::size_t(1));
    const FileDialogRequest &request = shown.front().request;
    QCOMPARE(request.title, QStringLiteral("open CSV file"));
    QCOMPARE(request.filter,
             QStringLiteral("CSV Text Files (*.csv;*.txt)|*.csv;*.txt|CSV Files (*.csv)|*.csv|"
                            "Text Files (*.txt)|*.txt|All Files (*.*)|*.*"));
    // Nothing remembered yet: the program's own folder.
    QCOMPARE(request.folder, form.programFolder());
    QCOMPARE(request.viewMode, 1);
    QCOMPARE(f.document().fileName(), file);

    const TIniFile ini(FilesFixture::userIni());
    // After the open, three entries are stored under Files: the folder with a trailing slash, the
    // bare file name and the filter index.
    QCOMPARE(ini.ReadString("Files", "LOPnew", ""), f.path("sub") + "/");
    QCOMPARE(ini.ReadString("Files", "LFNnew", ""), QStringLiteral("data.txt"));
    QCOMPARE(ini.ReadInteger("Files", "FInew", -1), 2);

    // The next dialog starts where the last one ended; Cancel leaves everything as it is.
    f.prompter.script().answerFile(std::nullopt);
    form.ActOpenFile->trigger();
    const FileDialogRequest &second = f.prompter.script().shown().back().request;
    QCOMPARE(second.folder, f.path("sub") + "/");
    QCOMPARE(second.fileName, QStringLiteral("data.txt"));
    QCOMPARE(second.filterIndex, 2);
    QCOMPARE(f.document().fileName(), file);
    QCOMPARE(form.dbMode(), dbmBrowse);
}

void TestFileOpen::startRowThreeOfFive()
{
    FilesFixture f;
    const QString file = f.write("five.csv", kFiveLines);
    f.start(file);
    f.files().SPStartRow1()->setValue(3);
    QCOMPARE(f.lines(), (QStringList{"L3,c", "L4,d", "L5,e"}));
    QVERIFY(f.document().linesSkipped());
    QCOMPARE(testsupport::linesOf(f.document().skippedLines()), (QStringList{"L1,a", "L2,b"}));
    QCOMPARE(f.form->gridController().model()->rows(), 3);
    QCOMPARE(f.form->dbMode(), dbmBrowse);

    // Saving puts the two lines above the start row back in front; the rows shown stay.
    f.edit(0, "L3,changed");
    f.form->ActSaveFile->trigger();
    QCOMPARE(readFile(file), QByteArray("L1,a\r\nL2,b\r\nL3,changed\r\nL4,d\r\nL5,e\r\n"));
    QCOMPARE(f.lines(), (QStringList{"L3,changed", "L4,d", "L5,e"}));
    QVERIFY(!f.document().ldbChanged());

    // Back to row 1: nothing is set aside.
    f.files().SPStartRow1()->setValue(1);
    QCOMPARE(f.lines().size(), 5);
    QVERIFY(!f.document().linesSkipped());
}

void TestFileOpen::startRowBeyondTheEnd_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("documentKept");
    // One beyond the last line leaves no line: "File is empty", no document remains.
    QTest::newRow("one beyond") << 6 << "File is empty" << false;
    // Further beyond fails before the document is touched.
    QTest::newRow("two beyond") << 7 << "Error with loading " << true;
}

void TestFileOpen::startRowBeyondTheEnd()
{
    QFETCH(int, row);
    QFETCH(QString, message);
    QFETCH(bool, documentKept);
    FilesFixture f;
    const QString file = f.write("five.csv", kFiveLines);
    f.start(file);
    // From row 2, four of the five lines show; this is the state the kept case expects to survive.
    f.files().SPStartRow1()->setValue(2);
    QCOMPARE(f.lines().size(), 4);

    // Row 6 skips all five lines and leaves an empty file. Row 7 asks to skip more lines than
    // exist and fails at loading.
    f.files().SPStartRow1()->setValue(row);
    QVERIFY(f.prompter.lastMessage().startsWith(message));
    if (documentKept) {
        // Grid, file name and lines still describe the same file, read from row 2, and
        // the start row field says so.
        QCOMPARE(f.prompter.lastMessage(), "Error with loading " + file);
        QCOMPARE(f.document().fileName(), file);
        QCOMPARE(f.lines(), (QStringList{"L2,b", "L3,c", "L4,d", "L5,e"}));
        QCOMPARE(f.files().startRow(), 2);
        QCOMPARE(f.form->dbMode(), dbmBrowse);
        // A save still writes the file whole.
        f.edit(0, "L2,B");
        f.form->ActSaveFile->trigger();
        QCOMPARE(readFile(file), QByteArray("L1,a\r\nL2,B\r\nL3,c\r\nL4,d\r\nL5,e\r\n"));
    } else {
        QCOMPARE(f.document().fileName(), Document::noFileName());
        QCOMPARE(f.document().lineCount(), std::size_t(0));
        QVERIFY(!f.document().loaded());
        QCOMPARE(f.form->dbMode(), dbmInactive);
    }
}

void TestFileOpen::useValueAtEveryFile()
{
    {
        FilesFixture f;
        const QString one = f.write("one.csv", kFiveLines);
        const QString two = f.write("two.csv", kFiveLines);
        f.start(one);
        f.files().SPStartRow1()->setValue(4);
        // Off: the next file opens from row 1.
        f.open(two);
        QCOMPARE(f.files().startRow(), 1);
        QCOMPARE(f.lines().size(), 5);
        // On: the start row stays for every file, and is stored at exit.
        f.files().cbUseValueateveryFile()->setChecked(true);
        f.files().SPStartRow1()->setValue(4);
        f.open(one);
        QCOMPARE(f.files().startRow(), 4);
        QCOMPARE(f.lines(), (QStringList{"L4,d", "L5,e"}));
        // closeAndDestroy ends the form. The option and the start row are then read back from the
        // ini as the strings "1" and "4".
        QVERIFY(f.closeAndDestroy());
        const TIniFile ini(FilesFixture::userIni());
        QCOMPARE(ini.ReadString("options", "firstrowKV", ""), QStringLiteral("1"));
        QCOMPARE(ini.ReadString("options", "firstrowValue", ""), QStringLiteral("4"));
    }
    // The next start restores it, and a file named on the command line is read from it.
    FilesFixture f;
    const QString file = f.write("three.csv", kFiveLines);
    f.start(file);
    QVERIFY(f.files().cbUseValueateveryFile()->isChecked());
    QCOMPARE(f.files().startRow(), 4);
    QCOMPARE(f.lines(), (QStringList{"L4,d", "L5,e"}));
}

void TestFileOpen::columnWidthsKeptBeforeAnotherFile_data()
{
    QTest::addColumn<bool>("keep");
    QTest::newRow("Save Column Widths on") << true;
    QTest::newRow("Save Column Widths off") << false;
}

void TestFileOpen::columnWidthsKeptBeforeAnotherFile()
{
    QFETCH(bool, keep);
    // The settings folder must exist before the ini is written ahead of the fixture.
    QDir().mkpath(SettingsLocation::userSettingsFolder());
    {
        TIniFile ini(FilesFixture::userIni());
        // The column-width option is preset before start, so the form reads it when it is built.
        ini.WriteBool("colwidth", "lcolwidth", keep);
    }
    FilesFixture f;
    const QString one = f.write("one.csv", "a,b\r\n");
    const QString two = f.write("two.csv", "c,d\r\n");
    TMainForm &form = f.start(one);
    // A width of 123 on field 1 of the first file is the value the later read looks for.
    form.gridController().ListView()->setColumnWidth(1, 123);
    f.open(two);
    // Off: nothing is stored, and opening a file never reminds of the option.
    QVERIFY(f.prompter.messages().isEmpty());
    const TIniFile ini(FilesFixture::userIni());
    // With the option on, switching files stores width1 as 123. With it off the key stays absent
    // and reads the default -1.
    QCOMPARE(ini.ReadInteger("colwidth", "width1", -1), keep ? 123 : -1);
}

void TestFileOpen::failedLoadKeepsThePreviousDocument()
{
    FilesFixture f;
    const QString file = f.write("data.csv", "a,b\r\n1,2\r\n");
    TMainForm &form = f.start(file);
    f.edit(1, "1,changed");
    // StoreListview is expected to leave a snapshot, and the failed open must keep it along with
    // the edit.
    f.document().StoreListview();
    const QString missing = f.path("gone.csv");
    // The open dialog asks about the unsaved changes first; the user keeps them unsaved.
    f.prompter.answer(DialogButton::No);
    // The open first asks to save, answered No, and then reports the missing file as an error. The
    // edited lines, the title and the mode all stay.
    f.open(missing);
    QCOMPARE(f.prompter.messages(), (QStringList{"Save changes?", "Error with loading " + missing}));
    QCOMPARE(f.prompter.script().shown().back().kind, MessageKind::Error);
    QCOMPARE(f.document().fileName(), file);
    QCOMPARE(f.lines(), (QStringList{"a,b", "1,changed"}));
    QVERIFY(f.document().ldbChanged());
    QVERIFY(f.document().loaded());
    QVERIFY(f.document().hasSnapshot());
    QCOMPARE(form.windowTitle(), "TabvoU " + file);
    QCOMPARE(form.dbMode(), dbmBrowse);

    // A folder is no file either.
    f.prompter.script().clear();
    f.prompter.answer(DialogButton::No);
    // The data folder itself is given as the file to open.
    f.open(f.data.path());
    QCOMPARE(f.prompter.lastMessage(), "Error with loading " + f.data.path());
    QCOMPARE(f.lines(), (QStringList{"a,b", "1,changed"}));
}

void TestFileOpen::emptyFile()
{
    FilesFixture f;
    const QString full = f.write("data.csv", "a,b\r\n");
    const QString empty = f.write("empty.csv", "");
    TMainForm &form = f.start(full);
    f.open(empty);
    // An empty file warns once and leaves no document: no file name, no lines, inactive mode, the
    // bare program title and a blank row count.
    QCOMPARE(f.prompter.messages(), QStringList{"File is empty"});
    QCOMPARE(f.prompter.script().shown().back().kind, MessageKind::Warning);
    QCOMPARE(f.document().fileName(), Document::noFileName());
    QCOMPARE(f.document().lineCount(), std::size_t(0));
    QVERIFY(!f.document().loaded());
    QCOMPARE(form.dbMode(), dbmInactive);
    QCOMPARE(f.files().programTitle(), QStringLiteral("TabvoU"));
    QCOMPARE(form.RowColCount->text(), QStringLiteral(" "));
}

void TestFileOpen::utf8WithAndWithoutMark()
{
    FilesFixture f;
    const QByteArray text = "name,city\r\nJürgen,Zürich\r\nÅsa,Malmö\r\n";
    const QString plain = f.write("plain.csv", text);
    // The same text with the UTF-8 byte order mark in front.
    const QString marked = f.write("marked.csv", "\xEF\xBB\xBF" + text);
    TMainForm &form = f.start(plain);
    const QStringList expected{"name,city", "Jürgen,Zürich", "Åsa,Malmö"};
    QCOMPARE(f.lines(), expected);
    // Without a mark the file was first read as ANSI: the label names that code page.
    QCOMPARE(form.sbEncoding->text(), QStringLiteral(" UTF-8 no BOM  [latin1]"));
    // The encoding ticked for writing is UTF-8 without a mark, even though the label names latin1
    // for the first read.
    QVERIFY(f.files().encodeAction(TextEncoding::Utf8)->isChecked());

    f.open(marked);
    QCOMPARE(f.lines(), expected);
    QCOMPARE(form.sbEncoding->text(), QStringLiteral(" UTF-8 BOM  [utf8]"));
    // With the mark, the file reads as utf8 at once and the with-mark item is ticked.
    QVERIFY(f.files().encodeAction(TextEncoding::Utf8Bom)->isChecked());

    // Each is written back as it came.
    f.edit(1, "Jürgen,Bern");
    form.ActSaveFile->trigger();
    // The mark stays on the saved file.
    QCOMPARE(readFile(marked), QByteArray("\xEF\xBB\xBF"
                                          "name,city\r\nJürgen,Bern\r\nÅsa,Malmö\r\n"));
    f.open(plain);
    f.edit(1, "Jürgen,Bern");
    form.ActSaveFile->trigger();
    // No mark is added when the unmarked file is saved.
    QCOMPARE(readFile(plain), QByteArray("name,city\r\nJürgen,Bern\r\nÅsa,Malmö\r\n"));
}

void TestFileOpen::encodeSubmenu()
{
    FilesFixture f;
    const QString file = f.write("data.csv", "a,b\r\nx,y\r\n");
    TMainForm &form = f.start();
    // Before any file, writes are big-endian UTF-16.
    QCOMPARE(f.files().writeEncoding(), TextEncoding::Utf16BE);
    QStringList captions;
    for (QAction *a : form.EncodeMenu->actions())
        captions << a->text();
    // Five items in this order; the dialog test below expects its radio buttons in the same order.
    QCOMPARE(captions, (QStringList{"ANSI", "UTF-8 BOM", "UTF-8 no BOM", "Unicode LE", "Unicode BE"}));

    f.open(file);
    // Plain ASCII lines load as ANSI, and that item is ticked.
    QCOMPARE(form.sbEncoding->text(), QStringLiteral(" ANSI  [latin1]"));
    QVERIFY(f.files().encodeAction(TextEncoding::Ansi)->isChecked());

    // Picking an item shows its short text; the document and its flag stay as they are.
    const struct
    {
        // Each entry holds the action's object name, the encoding it sets for writing, and the
        // short text it puts on the status label.
        const char *item;
        TextEncoding encoding;
        const char *label;
    } picks[] = {{"miUnicodeLE", TextEncoding::Utf16LE, "Unicode LE"},
                 {"miUTF8BOM", TextEncoding::Utf8Bom, "UTF8 BOM"},
                 {"miUTF8noBOM", TextEncoding::Utf8, "UTF8 no BOM"},
                 {"miANSI", TextEncoding::Ansi, "ANSI"},
                 {"miUnicodeBE", TextEncoding::Utf16BE, "Unicode BE"}};
    for (const auto &pick : picks) {
        QAction *item = form.findChild<QAction *>(pick.item);
        QVERIFY2(item, pick.item);
        QVERIFY(item->isEnabled());
        item->trigger();
        QCOMPARE(form.sbEncoding->text(), QString::fromLatin1(pick.label));
        QCOMPARE(f.files().writeEncoding(), pick.encoding);
        // Choosing an encoding only sets the write encoding; it does not mark the document
        // changed.
        QVERIFY(!f.document().ldbChanged());
    }
    // The next write uses the ticked encoding.
    form.findChild<QAction *>("miUnicodeLE")->trigger();
    f.edit(1, "x,z");
    form.ActSaveFile->trigger();
    // The BOM FF FE comes first, then each of the ten characters of "a,b CRLF x,z CRLF" as its
    // byte followed by a zero byte: 2 + 10 × 2 = 22. The length is passed explicitly so the
    // embedded zeros are kept.
    QCOMPARE(readFile(file), QByteArray("\xFF\xFE"
                                        "a\0,\0b\0\r\0\n\0x\0,\0z\0\r\0\n\0",
                                        22));
    // After the save the document's own encoding is UTF-16 LE, and reopening reads the file as
    // utf16le.
    QCOMPARE(f.document().encoding(), TextEncoding::Utf16LE);
    f.open(file);
    QCOMPARE(f.lines(), (QStringList{"a,b", "x,z"}));
    QCOMPARE(form.sbEncoding->text(), QStringLiteral(" UTF-16 LE  [utf16le]"));
}

void TestFileOpen::encodeDialog()
{
    FilesFixture f;
    const QString file = f.write("data.csv", "a,b\r\n");
    TMainForm &form = f.start(file);
    QCOMPARE(form.BtnEncoding->toolTip(), QStringLiteral("Set text encoding"));
    const QString labelBefore = form.sbEncoding->text();

    // OK ticks the chosen item; the label keeps its text.
    QString preselected;
    QString caption;
    QStringList items;
    // The zero-delay timer fires once the modal dialog is running, because the click below returns
    // only after the dialog closes. It records the caption, the items and the preselected item,
    // moves the dialog, picks UTF-8 BOM and presses OK.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TEncodeForm *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        for (TextEncoding e : TEncodeForm::order())
            items << dialog->radioFor(e)->text();
        for (TextEncoding e : TEncodeForm::order())
            if (dialog->radioFor(e)->isChecked())
                preselected = dialog->radioFor(e)->text();
        dialog->move(40, 30);
        dialog->radioFor(TextEncoding::Utf8Bom)->click();
        dialog->okButton()->click();
    });
    form.BtnEncoding->click();
    QCOMPARE(caption, QStringLiteral("Encode"));
    QCOMPARE(items, (QStringList{"ANSI", "UTF-8 BOM", "UTF-8 no BOM", "Unicode LE", "Unicode BE"}));
    // The dialog opened on the ticked item, ANSI.
    QCOMPARE(preselected, QStringLiteral("ANSI"));
    QVERIFY(f.files().encodeAction(TextEncoding::Utf8Bom)->isChecked());
    QCOMPARE(form.sbEncoding->text(), labelBefore);
    {
        const TIniFile ini(FilesFixture::userIni());
        // The dialog's position at OK, 40 and 30, is stored as EncLeft and EncTop.
        QCOMPARE(ini.ReadInteger("options", "EncLeft", -1), 40);
        QCOMPARE(ini.ReadInteger("options", "EncTop", -1), 30);
    }

    // Cancel changes nothing; the dialog opens where it was left, on the ticked item.
    QPoint openedAt;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TEncodeForm *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        openedAt = dialog->pos();
        QVERIFY(dialog->radioFor(TextEncoding::Utf8Bom)->isChecked());
        // The choice made before Cancel is dropped, so UTF-8 BOM stays ticked.
        dialog->radioFor(TextEncoding::Utf16BE)->click();
        dialog->cancelButton()->click();
    });
    form.BtnEncoding->click();
    QCOMPARE(openedAt, QPoint(40, 30));
    QVERIFY(f.files().encodeAction(TextEncoding::Utf8Bom)->isChecked());

    // The save writes what the dialog chose, whatever the label says.
    f.edit(0, "a,c");
    form.ActSaveFile->trigger();
    // The UTF-8 mark followed by the edited line.
    QCOMPARE(readFile(file), QByteArray("\xEF\xBB\xBF"
                                        "a,c\r\n"));
}

void TestFileOpen::drops_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("message"); // empty: the file opens
    // The extension check ignores case and accepts .csv, .txt and the backup .~csv; any other
    // extension is refused.
    QTest::newRow("capital CSV") << QStringList{"UPPER.CSV"} << "";
    QTest::newRow("txt") << QStringList{"notes.txt"} << "";
    QTest::newRow("own backup") << QStringList{"data.~csv"} << "";
    QTest::newRow("xls") << QStringList{"sheet.xls"} << "sheet.xls\r\n" + kNotCsv;
    QTest::newRow("no extension") << QStringList{"README"} << "README\r\n" + kNotCsv;
    QTest::newRow("two files") << QStringList{"one.csv", "two.csv"} << "Drop only one file at a time";
}

void TestFileOpen::drops()
{
    QFETCH(QStringList, names);
    QFETCH(QString, message);
    FilesFixture f;
    const QString previous = f.write("previous.csv", "p,q\r\n");
    QStringList paths;
    for (const QString &name : names)
        paths << f.write(name, "d,e,f\r\n");
    TMainForm &form = f.start(previous);
    f.drop(paths);
    if (message.isEmpty()) {
        QVERIFY(f.prompter.messages().isEmpty());
        QCOMPARE(f.document().fileName(), paths.first());
        QCOMPARE(f.lines(), QStringList{"d,e,f"});
        QCOMPARE(f.files().recentFiles().MRUList1().items().first(), paths.first());
        QCOMPARE(form.dbMode(), dbmBrowse);
    } else {
        // The refusal names the file (with its folder) and nothing else happens.
        QString expected = message;
        // A one-file refusal puts the dropped path before the message, while the two-file refusal
        // names no path.
        if (names.size() == 1)
            expected = f.data.path() + "/" + message;
        QCOMPARE(f.prompter.messages(), QStringList{expected});
        // Refusals are information messages, and the previously open file stays open.
        QCOMPARE(f.prompter.script().shown().back().kind, MessageKind::Information);
        QCOMPARE(f.document().fileName(), previous);
    }
}

void TestFileOpen::dropAShortcut_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("symbolic link") << "symlink";
    QTest::newRow("link file, file URL") << "desktop-url";
    QTest::newRow("link file, plain path") << "desktop-path";
    QTest::newRow("link file, web address") << "desktop-web";
}

void TestFileOpen::dropAShortcut()
{
    QFETCH(QString, kind);
    FilesFixture f;
    // The folder and file names hold spaces, so the file-URL form made by QUrl::fromLocalFile is
    // percent-encoded.
    const QString target = f.write("real folder/target data.csv", "t,u\r\n");
    QString shortcut;
    if (kind == "symlink") {
        shortcut = f.path("link.csv");
        QVERIFY(QFile::link(target, shortcut));
    } else {
        const QString url = kind == "desktop-url"    ? QUrl::fromLocalFile(target).toString()
                            : kind == "desktop-path" ? target
                                                     : QStringLiteral("https://example.org/data.csv");
        // A Link-type desktop entry whose URL key names the target as a file URL, as a plain path
        // or as a web address.
        shortcut =
            f.write("data.desktop", "[Desktop Entry]\nType=Link\nName=data\nURL=" + url.toUtf8() + "\n");
    }
    f.start();
    f.drop({shortcut});
    if (kind == "desktop-web") {
        // A web address is not followed: the shortcut itself is refused as not CSV, and no
        // document opens.
        QCOMPARE(f.prompter.messages(), QStringList{shortcut + "\r\n" + kNotCsv});
        QCOMPARE(f.document().fileName(), Document::noFileName());
        return;
    }
    QVERIFY(f.prompter.messages().isEmpty());
    // Symbolic links and local link entries open their target, which is then named by its own
    // path.
    QCOMPARE(f.document().fileName(), target);
    QCOMPARE(f.lines(), QStringList{"t,u"});
}

void TestFileOpen::refreshRereadsWithTheChosenSeparator()
{
    FilesFixture f;
    const QString file = f.write("data.csv", "a;b,c\r\n1;2,3\r\n");
    TMainForm &form = f.start(file);
    QCOMPARE(f.document().separator(), QStringLiteral(","));
    QVERIFY(form.ActRefresh->isEnabled());
    // The separator is changed only in the form, and Refresh rereads the file and hands the new
    // separator to the document.
    form.SetSeparator(";");
    form.ActRefresh->trigger();
    QCOMPARE(f.document().separator(), QStringLiteral(";"));
    QCOMPARE(form.GetSeparator(), QStringLiteral(";"));
    // Lines are kept as the text that was read, so the separator changes how they split, not what
    // they hold.
    QCOMPARE(f.lines(), (QStringList{"a;b,c", "1;2,3"}));
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(f.prompter.messages().isEmpty());
}

void TestFileOpen::refreshOffersToSaveFirst()
{
    FilesFixture f;
    const QString file = f.write("data.csv", "a,b\r\n");
    TMainForm &form = f.start(file);

    // No: the file is read again and the edit is gone.
    f.edit(0, "a,edited");
    f.prompter.answer(DialogButton::No);
    form.ActRefresh->trigger();
    // With unsaved edits, Refresh asks to save first.
    QCOMPARE(f.prompter.messages(), QStringList{"Save changes?"});
    QCOMPARE(f.lines(), QStringList{"a,b"});
    QVERIFY(!f.document().ldbChanged());

    // Yes: saved first, so the file read again holds the edit.
    f.edit(0, "a,kept");
    f.prompter.answer(DialogButton::Yes);
    form.ActRefresh->trigger();
    QCOMPARE(f.lines(), QStringList{"a,kept"});
    // Yes writes the edit before the reread, so the file on disk holds it too.
    QCOMPARE(readFile(file), QByteArray("a,kept\r\n"));
    QVERIFY(!f.document().ldbChanged());
}

void TestFileOpen::separatorDetection()
{
    FilesFixture f;
    const QString file = f.write("tabs.csv", "a\tb;c\r\n");
    TMainForm &form = f.start();
    // Off: the chosen separator stays.
    f.open(file);
    QCOMPARE(f.document().separator(), QStringLiteral(","));
    // On: the first line decides, and the document is split with it.
    form.setDetectSeparator(true);
    f.open(file);
    // The first line, a tab b;c, is expected to give the tab, in the form and in the document.
    QCOMPARE(form.GetSeparator(), QStringLiteral("\t"));
    QCOMPARE(f.document().separator(), QStringLiteral("\t"));
    // Refresh never detects.
    form.SetSeparator(";");
    form.ActRefresh->trigger();
    QCOMPARE(f.document().separator(), QStringLiteral(";"));
}

void TestFileOpen::lastUsedFileAtStart()
{
    QString file;
    {
        FilesFixture f;
        file = f.write("data.csv", "a,b\r\n");
        f.start(file);
        QVERIFY(f.closeAndDestroy());
        const TIniFile ini(FilesFixture::userIni());
        // Closing stores the open file as LastUsedFile.
        QCOMPARE(ini.ReadString("options", "LastUsedFile", ""), file);
        // Option off: nothing opens at the next start.
        FilesFixture again;
        again.start();
        QCOMPARE(again.document().fileName(), Document::noFileName());
        // Each form is destroyed before the next fixture starts one of its own.
        again.form.reset();

        // The reopen option is preset before start, so the next form opens the stored file.
        FilesFixture::presetOption("ULUSF", "1");
        FilesFixture withOption;
        withOption.start();
        QCOMPARE(withOption.document().fileName(), file);
        QCOMPARE(withOption.form->dbMode(), dbmBrowse);
        withOption.form.reset();

        // A last used file that is gone is passed over without a word.
        QVERIFY(QFile::remove(file));
        FilesFixture gone;
        gone.start();
        QCOMPARE(gone.document().fileName(), Document::noFileName());
        QVERIFY(gone.prompter.messages().isEmpty());
    }
}

void TestFileOpen::taskBarTitle_data()
{
    QTest::addColumn<QString>("visible");
    QTest::addColumn<QString>("fullPath");
    QTest::addColumn<QString>("expected"); // "%1" is the full path
    QTest::newRow("off") << "0"
                         << "1"
                         << "TabvoU";
    QTest::newRow("name") << "1"
                          << "0"
                          << "TabvoU: data.csv";
    QTest::newRow("full path") << "1"
                               << "1"
                               << "TabvoU: %1";
}

void TestFileOpen::taskBarTitle()
{
    QFETCH(QString, visible);
    QFETCH(QString, fullPath);
    QFETCH(QString, expected);
    // Both task-bar options are preset as strings before the form is built.
    FilesFixture::presetOption("lFilenameVisTaskbar", visible);
    FilesFixture::presetOption("lFilenameVisTaskbarFP", fullPath);
    FilesFixture f;
    const QString file = f.write("data.csv", "a,b\r\n");
    TMainForm &form = f.start(file);
    // Only the full-path row holds %1, which is filled with the file's full path.
    const QString title = expected.contains("%1") ? expected.arg(file) : expected;
    QCOMPARE(f.files().programTitle(), title);
    QCOMPARE(form.windowIconText(), title);
    // The caption names the file in full either way.
    QCOMPARE(form.windowTitle(), "TabvoU " + file);
}

QTEST_MAIN(TestFileOpen)
#include "tst_fileopen.moc"
