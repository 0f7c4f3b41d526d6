// Saving through the window: Save and Save as, backups, the rebuild for another separator,
// "Errors found, save file?", writes that fail, Close, the exit question and auto-save.
#include "filesfixture.h"

#include "document/checkoperations.h"
#include "grid/csvlistmodel.h"
#include "grid/gridcontroller.h"
#include "windows/errorform.h"

#include <QDirIterator>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

using testsupport::readFile;

namespace {

// Files beside the document, hidden ones included (a temporary file left behind shows).
QStringList folderContents(const QString &folder)
{
    // Only files are listed, so a folder beside the document (such as one named like the backup)
    // never shows here. The sort is plain string order, which puts "data.csv" before "data.~csv"
    // ('c' sorts before '~'), and "data.~csv" before "data.~csv1" (a prefix sorts first), the
    // order the expected lists use.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

// Header plus one row per line. Row 0 is "0,name0," followed by 40 'v' and CRLF, which is 50
// bytes. For 2000 lines the text comes to roughly 110 KB, well past the 64 KB write limit used
// below.
QByteArray bigCsv(int lines)
{
    QByteArray text = "id,name,value\r\n";
    for (int i = 0; i < lines; ++i)
        text +=
            QByteArray::number(i) + ",name" + QByteArray::number(i) + "," + QByteArray(40, 'v') + "\r\n";
    return text;
}

} // namespace

// Qt Test runs init before every test slot, and feeds each *_data slot's rows to the test slot of
// the same name, one run per row.
class TestFileSave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void ctrlSRewritesWithCrLfAndKeepsABackup();
    void backups_data();
    void backups();
    void fileGoneOutsideTheProgram_data();
    void fileGoneOutsideTheProgram();
    void separatorChangeRewritesEveryLine();
    void quotingChangeRebuildsOnSave();
    void errorsFoundSaveFile_data();
    void errorsFoundSaveFile();
    void failedWriteKeepsTheFileAndTheWork_data();
    void failedWriteKeepsTheFileAndTheWork();
    void backupThatCantBeMadeStopsTheSave_data();
    void backupThatCantBeMadeStopsTheSave();
    void folderReplacedByAFile();
    void saveAs();
    void saveWithoutANameAsksForOne();
    void otherListsGetTheSkippedLinesInFront();
    void close();
    void closeForgetsTheCheckReport();
    void repairOffersToSaveFirst_data();
    void repairOffersToSaveFirst();
    void exitQuestion_data();
    void exitQuestion();
    void exitQuestionWhenTheSaveFails();
    void aFailedSaveStopsWhatWouldReplaceTheWork_data();
    void aFailedSaveStopsWhatWouldReplaceTheWork();
    void altQAsks();
    void autoSave();
    void autoSaveNeverAsksForAName();
};

void TestFileSave::init()
{
    // Because init runs before each test, this skip covers every test in the class when the
    // fixture cannot set up its own settings.
    if (!FilesFixture::freshSettings())
        QSKIP("runs only with the test's own HOME (ctest)");
}

void TestFileSave::ctrlSRewritesWithCrLfAndKeepsABackup()
{
    FilesFixture f;
    // The three leading bytes and the LF line ends let the check below show that the prefix is
    // kept while every line end becomes CRLF.
    const QByteArray original = "\xEF\xBB\xBF"
                                "a,b\nc,d\n";
    const QString file = f.write("data.csv", original);
    TMainForm &form = f.start(file);
    form.show();
    // The save is reached through a key event on the shortcut, so the window must be shown and
    // active before the key is sent.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    f.edit(1, "c,e");
    f.document().StoreListview();
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readFile(file), QByteArray("\xEF\xBB\xBF"
                                        "a,b\r\nc,e\r\n"));
    // The backup name puts '~' in front of the extension: data.csv becomes data.~csv, holding the
    // bytes exactly as they were before the save.
    QCOMPARE(readFile(f.path("data.~csv")), original);
    QVERIFY(!f.document().ldbChanged());
    // Undo reaches back past the save (tst_undoredo has the rules).
    QVERIFY(f.document().hasSnapshot());
    // The status label reports the save's timing, so a "saved in: " prefix shows the save path ran
    // to its end.
    QVERIFY(form.ElapsedLabel->text().startsWith("saved in: "));
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(f.prompter.messages().isEmpty());
}

void TestFileSave::backups_data()
{
    QTest::addColumn<int>("count");
    // Five saves write v1 to v5 over a file that starts as v0, so each expected entry pairs a file
    // name with the version it holds.
    QTest::addColumn<QStringList>("expected"); // after five saves: name=content of each file
    // One backup: the file as it was before the last save.
    QTest::newRow("1") << 1 << QStringList{"data.csv=v5", "data.~csv=v4"};
    // Three: numbered ones first, then the plain name, replaced on every later save.
    QTest::newRow("3") << 3
                       << QStringList{"data.csv=v5", "data.~csv=v4", "data.~csv1=v0", "data.~csv2=v1",
                                      "data.~csv3=v2"};
    // With no backups only the document itself is left in the folder.
    QTest::newRow("0") << 0 << QStringList{"data.csv=v5"};
}

void TestFileSave::backups()
{
    QFETCH(int, count);
    QFETCH(QStringList, expected);
    FilesFixture f;
    const QString file = f.write("data.csv", "v0\r\n");
    TMainForm &form = f.start(file);
    // The count is set after the file has loaded, so it is read at save time rather than at load.
    form.settings().setValue(Key::iNumberOfBackUps, count);
    for (int save = 1; save <= 5; ++save) {
        f.edit(0, "v" + QString::number(save));
        form.ActSaveFile->trigger();
        // Each save must clear the changed flag before the next edit marks it again.
        QVERIFY(!f.document().ldbChanged());
    }
    QStringList found;
    for (const QString &name : folderContents(f.data.path()))
        found << name + "=" + QString::fromLatin1(readFile(f.path(name))).trimmed();
    QCOMPARE(found, expected);
    QVERIFY(f.prompter.messages().isEmpty());
}

void TestFileSave::fileGoneOutsideTheProgram_data()
{
    QTest::addColumn<int>("backups");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("backups on") << 1 << QStringList{"Unable to create backup file"};
    QTest::newRow("backups off") << 0 << QStringList{};
}

void TestFileSave::fileGoneOutsideTheProgram()
{
    QFETCH(int, backups);
    QFETCH(QStringList, messages);
    FilesFixture f;
    const QString file = f.write("data.csv", "a,b\r\n");
    TMainForm &form = f.start(file);
    form.settings().setValue(Key::iNumberOfBackUps, backups);
    QVERIFY(QFile::remove(file));
    f.edit(0, "a,c");
    form.ActSaveFile->trigger();
    QCOMPARE(f.prompter.messages(), messages);
    if (backups > 0) {
        // Nothing was written: the work is still only in the window.
        QVERIFY(!QFile::exists(file));
        QVERIFY(f.document().ldbChanged());
    } else {
        QCOMPARE(readFile(file), QByteArray("a,c\r\n"));
        QVERIFY(!f.document().ldbChanged());
    }
    QCOMPARE(form.dbMode(), dbmBrowse);
}

void TestFileSave::separatorChangeRewritesEveryLine()
{
    FilesFixture f;
    // The second field contains the new separator and the third line holds a doubled quote and an
    // empty field. These test that the rebuild keeps quoting where a value needs it and leaves
    // empty fields empty.
    const QString file = f.write("data.csv", "x,\"a;b\",c\r\n1,2,3\r\n\"q\"\"uote\",,z\r\n");
    TMainForm &form = f.start(file);
    form.SetSeparator(";");
    f.edit(1, "1,2,4");
    form.ActSaveFile->trigger();
    QVERIFY(f.prompter.messages().isEmpty());
    QCOMPARE(readFile(file), QByteArray("x;\"a;b\";c\r\n1;2;4\r\n\"q\"\"uote\";;z\r\n"));
    // The document now is a semicolon document; the window stays on it.
    QCOMPARE(f.document().separator(), QStringLiteral(";"));
    QCOMPARE(form.GetSeparator(), QStringLiteral(";"));
    QCOMPARE(form.csv().Separator(), QStringLiteral(";"));
    QCOMPARE(f.lines(), (QStringList{"x;\"a;b\";c", "1;2;4", "\"q\"\"uote\";;z"}));
    QVERIFY(!f.document().ldbChanged());
    // The backup keeps the comma version, made before the rebuilt text replaced it.
    QCOMPARE(readFile(f.path("data.~csv")), QByteArray("x,\"a;b\",c\r\n1,2,3\r\n\"q\"\"uote\",,z\r\n"));
    QCOMPARE(form.dbMode(), dbmBrowse);
    // The rebuild shows a progress bar while it runs. It must be hidden again once the save ends.
    QVERIFY(form.ProgressBar1->isHidden());
}

void TestFileSave::quotingChangeRebuildsOnSave()
{
    FilesFixture f;
    const QString file = f.write("data.csv", "a,b\r\n1,\r\n");
    TMainForm &form = f.start(file);
    // The options dialog changed the quoting: every non-empty value quoted, empty ones too.
    form.settings().setValue(Key::DQ, true);
    form.settings().setValue(Key::lDQEmptyCells, true);
    // The rebuild request and the changed flag together make this save rebuild every line with the
    // current quoting settings.
    f.files().setRebuildRequest(true);
    f.document().setChanged(true);
    form.ActSaveFile->trigger();
    // With DQ and lDQEmptyCells both on, "1," turns into "1","": the empty last field gets quotes
    // too.
    QCOMPARE(readFile(file), QByteArray("\"a\",\"b\"\r\n\"1\",\"\"\r\n"));
    // The save clears the request, so turning DQ off afterwards changes nothing in the next plain
    // save.
    QVERIFY(!f.files().rebuildRequest());
    // The next save writes the lines as they stand.
    form.settings().setValue(Key::DQ, false);
    f.document().setChanged(true);
    form.ActSaveFile->trigger();
    QCOMPARE(readFile(file), QByteArray("\"a\",\"b\"\r\n\"1\",\"\"\r\n"));
}

void TestFileSave::errorsFoundSaveFile_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestFileSave::errorsFoundSaveFile()
{
    QFETCH(bool, yes);
    FilesFixture f;
    const QByteArray original = "a,b,c\r\n1,2\r\n4,5,6\r\n";
    const QString file = f.write("data.csv", original);
    TMainForm &form = f.start(file);
    f.edit(2, "4,5,7");
    form.SetSeparator(";");
    // The scripted prompter answers the next question with the queued button, so the answer must
    // be set before the save is triggered.
    f.prompter.answer(yes ? DialogButton::Yes : DialogButton::No);
    form.ActSaveFile->trigger();

    QCOMPARE(f.prompter.messages(), QStringList{"Errors found, save file?"});
    const auto &question = f.prompter.script().shown().back();
    QCOMPARE(question.kind, MessageKind::Information);
    QCOMPARE(question.buttons, DialogButton::Yes | DialogButton::No);
    QCOMPARE(form.dbMode(), dbmBrowse);
    if (yes) {
        // The short line is written with the fields it has.
        QCOMPARE(readFile(file), QByteArray("a;b;c\r\n1;2\r\n4;5;7\r\n"));
        QCOMPARE(readFile(f.path("data.~csv")), original);
        QCOMPARE(f.document().separator(), QStringLiteral(";"));
        QVERIFY(!f.document().ldbChanged());
    } else {
        // The file is back in its place, untouched, and the window holds the work as it
        // was, separator choice included.
        QCOMPARE(readFile(file), original);
        // Only the document is left in the folder: no backup and no temporary file remain after
        // answering No.
        QCOMPARE(folderContents(f.data.path()), QStringList{"data.csv"});
        QCOMPARE(f.lines(), (QStringList{"a,b,c", "1,2", "4,5,7"}));
        QCOMPARE(f.document().separator(), QStringLiteral(","));
        QCOMPARE(form.GetSeparator(), QStringLiteral(","));
        QVERIFY(f.document().ldbChanged());
        QCOMPARE(f.document().fileName(), file);
    }
}

void TestFileSave::failedWriteKeepsTheFileAndTheWork_data()
{
    QTest::addColumn<int>("backups");
    QTest::addColumn<bool>("rebuild");
    QTest::addColumn<MessageKind>("kind");
    // The plain save's message ends in a space and carries no name. The rebuild's message puts the
    // file name after "\r" and is shown as a warning rather than an error.
    QTest::addColumn<QString>("message"); // "%1": the file name
    QTest::newRow("backup, plain save") << 1 << false << MessageKind::Error << "Unable to save file ";
    QTest::newRow("no backup, plain save") << 0 << false << MessageKind::Error << "Unable to save file ";
    QTest::newRow("backup, rebuild")
        << 1 << true << MessageKind::Warning << "Cannot save/create file: \r%1";
    QTest::newRow("no backup, rebuild")
        << 0 << true << MessageKind::Warning << "Cannot save/create file: \r%1";
}

void TestFileSave::failedWriteKeepsTheFileAndTheWork()
{
    QFETCH(int, backups);
    QFETCH(bool, rebuild);
    QFETCH(MessageKind, kind);
    QFETCH(QString, message);
    FilesFixture f;
    // About 107 KB goes against a 64 KB limit, so the write fails part-way whichever path is
    // taken.
    const QByteArray original = bigCsv(2000); // about 120 KB
    const QString file = f.write("data.csv", original);
    TMainForm &form = f.start(file);
    form.settings().setValue(Key::iNumberOfBackUps, backups);
    f.edit(1, "0,changed,x");
    if (rebuild)
        form.SetSeparator(";");
    {
        // The disk fills up half-way through the new text.
        testsupport::FileSizeLimit limit(64 * 1024);
        QVERIFY(limit.ok());
        form.ActSaveFile->trigger();
    }
    // arg() is applied only to the rebuild message, the one that holds the "%1" placeholder.
    QCOMPARE(f.prompter.messages(), QStringList{message.contains("%1") ? message.arg(file) : message});
    QCOMPARE(f.prompter.script().shown().back().kind, kind);
    // The user's file is where it was, as it was, and nothing else is left beside it.
    QCOMPARE(readFile(file), original);
    // Even with one backup set, no data.~csv appears: the old file was never replaced, so it was
    // never moved aside.
    QCOMPARE(folderContents(f.data.path()), QStringList{"data.csv"});
    // The work is still marked unsaved, under its own name.
    QVERIFY(f.document().ldbChanged());
    QCOMPARE(f.document().fileName(), file);
    // After a failed rebuild the window keeps the rebuilt line, with semicolons, and the retry
    // below writes it in that form.
    QCOMPARE(f.lines().at(1), rebuild ? QStringLiteral("0;changed;x") : QStringLiteral("0,changed,x"));
    QCOMPARE(form.dbMode(), dbmBrowse);

    // Once there is room again, the save goes through.
    f.prompter.script().clear();
    form.ActSaveFile->trigger();
    QVERIFY(f.prompter.messages().isEmpty());
    QVERIFY(!f.document().ldbChanged());
    QVERIFY(readFile(file).startsWith(rebuild ? "id;name;value\r\n0;changed;x\r\n"
                                              : "id,name,value\r\n0,changed,x\r\n"));
}

void TestFileSave::backupThatCantBeMadeStopsTheSave_data()
{
    QTest::addColumn<bool>("rebuild");
    QTest::newRow("plain save") << false;
    QTest::newRow("rebuild") << true;
}

// The backup is made when the new text replaces the old; when it can't be made then (a
// folder holds its name), the file is not replaced and the user is told why.
void TestFileSave::backupThatCantBeMadeStopsTheSave()
{
    QFETCH(bool, rebuild);
    FilesFixture f;
    const QByteArray original = "a,b\r\nc,d\r\n";
    const QString file = f.write("data.csv", original);
    // Writing a file inside "data.~csv" makes a folder of that name, which takes the place the
    // backup file would go.
    f.write("data.~csv/inside.txt", "x");
    TMainForm &form = f.start(file);
    form.settings().setValue(Key::iNumberOfBackUps, 1);
    f.edit(1, "c,e");
    if (rebuild)
        form.SetSeparator(";");
    form.ActSaveFile->trigger();
    QCOMPARE(f.prompter.messages(), QStringList{"Unable to create backup file"});
    QCOMPARE(f.prompter.script().shown().back().kind, MessageKind::Error);
    QCOMPARE(readFile(file), original);
    // The folder does not appear, because folderContents lists files only. The list therefore
    // proves that no temporary file was left behind.
    QCOMPARE(folderContents(f.data.path()), QStringList{"data.csv"}); // files: no temporary left
    // The save must not touch the folder or its contents.
    QCOMPARE(readFile(f.path("data.~csv/inside.txt")), QByteArray("x"));
    QVERIFY(f.document().ldbChanged());
    QCOMPARE(form.dbMode(), dbmBrowse);
}

void TestFileSave::folderReplacedByAFile()
{
    FilesFixture f;
    const QString file = f.write("sub/data.csv", "a,b\r\n");
    TMainForm &form = f.start(file);
    // With backups off, the only failure left is the write itself, made into a "folder" that is
    // now an ordinary file.
    form.settings().setValue(Key::iNumberOfBackUps, 0);
    f.edit(0, "a,c");
    QVERIFY(QDir(f.path("sub")).removeRecursively());
    f.write("sub", "not a folder");
    form.ActSaveFile->trigger();
    QCOMPARE(f.prompter.messages(), QStringList{"Unable to save file "});
    QVERIFY(f.document().ldbChanged());
    // The blocking file keeps its text: the failed save wrote nothing over it.
    QCOMPARE(readFile(f.path("sub")), QByteArray("not a folder"));
}

void TestFileSave::saveAs()
{
    FilesFixture f;
    const QString file = f.write("data.csv", "a,b\r\n");
    const QString other = f.write("out/other.csv", "old other\r\n");
    TMainForm &form = f.start(file);
    f.edit(0, "a,c");
    // The dialog answer carries the chosen path and a second value, 3, which is later stored in
    // the ini as SFInew.
    f.prompter.script().answerFile(other, 3);
    form.ActSaveAsFile->trigger();

    const auto &shown = f.prompter.script().shown();
    QCOMPARE(shown.size(), std::size_t(1));
    const FileDialogRequest &request = shown.front().request;
    QCOMPARE(request.title, QStringLiteral("save CSV file as ..."));
    QCOMPARE(request.defaultSuffix, QStringLiteral("csv"));
    QVERIFY(request.overwritePrompt);
    // The dialog opens in the program folder, uses the filter from the cDialFilter setting, and
    // asks before overwriting.
    QCOMPARE(request.folder, form.programFolder());
    QCOMPARE(request.filter, form.settings().stringValue(Key::cDialFilter));

    QCOMPARE(readFile(other), QByteArray("a,c\r\n"));
    // Saving over an existing file backs that file up beside it. The document's former file is
    // left as it was.
    QCOMPARE(readFile(f.path("out/other.~csv")), QByteArray("old other\r\n"));
    QCOMPARE(readFile(file), QByteArray("a,b\r\n"));
    QCOMPARE(f.document().fileName(), other);
    QVERIFY(!f.document().ldbChanged());
    QCOMPARE(form.windowTitle(), "TabvoU " + other);
    QCOMPARE(form.dbMode(), dbmBrowse);
    // The new name goes to the top of the recent-files list.
    QCOMPARE(f.files().recentFiles().MRUList1().items().first(), other);
    const TIniFile ini(FilesFixture::userIni());
    // The folder is stored with a trailing slash and the file name separately.
    QCOMPARE(ini.ReadString("Files", "SLOPnew", ""), f.path("out") + "/");
    QCOMPARE(ini.ReadString("Files", "SLFNnew", ""), QStringLiteral("other.csv"));
    QCOMPARE(ini.ReadInteger("Files", "SFInew", -1), 3);

    // Cancel: nothing happens.
    f.edit(0, "a,d");
    // An empty answer is a cancelled dialog. Nothing is written, and the name and the changed flag
    // stay as they were.
    f.prompter.script().answerFile(std::nullopt);
    form.ActSaveAsFile->trigger();
    QCOMPARE(f.document().fileName(), other);
    QVERIFY(f.document().ldbChanged());
    QCOMPARE(readFile(other), QByteArray("a,c\r\n"));
}

void TestFileSave::saveWithoutANameAsksForOne()
{
    FilesFixture f;
    TMainForm &form = f.start();
    testsupport::setLines(f.document(), {"n,m", "1,2"});
    // With no file name set, Save has to go through the save-file dialog.
    f.document().SetCSVFile(Document::noFileName(), true);
    form.SetdbMode(dbmBrowse);
    const QString target = f.path("new.csv");
    f.prompter.script().answerFile(target);
    form.ActSaveFile->trigger();
    QCOMPARE(f.prompter.script().shown().front().type, ScriptedPrompter::PromptType::SaveFile);
    // Before a file is loaded, writes are big-endian UTF-16.
    QCOMPARE(readFile(target), QByteArray("\xFE\xFF\0n\0,\0m\0\r\0\n\0"
                                          "1\0,\0"
                                          "2\0\r\0\n",
                                          22));
    QCOMPARE(f.document().fileName(), target);
}

void TestFileSave::otherListsGetTheSkippedLinesInFront()
{
    FilesFixture f;
    const QString file = f.write("data.csv", "title\r\na,b\r\n1,2\r\n");
    f.start(file);
    f.files().SPStartRow1()->setValue(2);
    LineStore selection = testsupport::storeOf({"1,2"});
    const QString out = f.path("selection.csv");
    QVERIFY(f.files().WriteCSV2Disk(out, selection));
    QCOMPARE(readFile(out), QByteArray("title\r\n1,2\r\n"));
}

void TestFileSave::close()
{
    FilesFixture f;
    const QString file = f.write("data.csv", "a,b\r\n");
    TMainForm &form = f.start(file);
    form.settings().setValue(Key::lAutoSave, true);
    // The auto-save timer starts only when the settings are applied; this checks that Close later
    // stops it.
    f.files().applyAutoSaveSettings();
    QVERIFY(f.files().autoSaveTimer()->isActive());
    // The spy counts documentClosed, which must fire exactly once per close.
    QSignalSpy closed(&f.files(), &FileOperations::documentClosed);
    f.edit(0, "a,c");
    f.prompter.answer(DialogButton::Yes);
    form.ActCloseFile->trigger();
    QCOMPARE(f.prompter.messages(), QStringList{"Save changes?"});
    QCOMPARE(readFile(file), QByteArray("a,c\r\n"));
    QCOMPARE(closed.count(), 1);
    QCOMPARE(f.document().fileName(), Document::noFileName());
    QVERIFY(!f.document().ldbChanged());
    QVERIFY(!f.document().loaded());
    QCOMPARE(f.document().lineCount(), std::size_t(0));
    QCOMPARE(form.gridController().model()->rows(), 0);
    QCOMPARE(form.gridController().model()->columns(), 0);
    QCOMPARE(form.dbMode(), dbmInactive);
    QCOMPARE(form.sbEncoding->text(), QString());
    // With nothing loaded, the row and column label holds a single space, not an empty string.
    QCOMPARE(form.RowColCount->text(), QStringLiteral(" "));
    QCOMPARE(form.windowTitle(), QStringLiteral("TabvoU [none]"));
    QVERIFY(!f.files().autoSaveTimer()->isActive());
    // Action states are refreshed on demand, so UpdateActions runs before they are checked.
    form.UpdateActions();
    QVERIFY(!form.ActSaveFile->isEnabled());
    QVERIFY(!form.ActRefresh->isEnabled());
    QVERIFY(form.ActOpenFile->isEnabled());
}

void TestFileSave::closeForgetsTheCheckReport()
{
    FilesFixture f;
    // The short line "1,2" makes the check report something, so the report and the text window
    // start out non-empty.
    const QString file = f.write("data.csv", "a,b,c\r\n1,2\r\n");
    TMainForm &form = f.start(file);
    form.ActCheckFile->trigger();
    QVERIFY(!form.checks().lastCheckReport().isEmpty());
    QVERIFY(form.textForm().lines().join("").contains("1,2"));
    form.ActCloseFile->trigger();
    QVERIFY(form.checks().lastCheckReport().isEmpty());
    QCOMPARE(form.textForm().lines().join(""), QString());
}

void TestFileSave::repairOffersToSaveFirst_data()
{
    QTest::addColumn<bool>("repair");
    QTest::addColumn<DialogButton>("answer");
    QTest::newRow("Check") << false << DialogButton::Yes;
    QTest::newRow("Repair, Yes") << true << DialogButton::Yes;
    QTest::newRow("Repair, No") << true << DialogButton::No;
}

void TestFileSave::repairOffersToSaveFirst()
{
    QFETCH(bool, repair);
    QFETCH(DialogButton, answer);
    FilesFixture f;
    const QByteArray original = "a,b,c\r\n1,2\r\n4,5,6\r\n";
    const QString file = f.write("data.csv", original);
    TMainForm &form = f.start(file);
    f.edit(2, "4,5,7");
    f.prompter.answer(answer);
    (repair ? form.ActRepairFile : form.ActCheckFile)->trigger();
    // The check only reads the document: nothing to save for it.
    QCOMPARE(f.prompter.messages().contains("Save changes?"), repair);
    if (repair && answer == DialogButton::Yes)
        QCOMPARE(readFile(file), QByteArray("a,b,c\r\n1,2\r\n4,5,7\r\n"));
    else
        QCOMPARE(readFile(file), original);
    // Whatever the answer, the edited line stays in the window; with No it simply is not written.
    QCOMPARE(f.lines().at(2), QStringLiteral("4,5,7"));
}

void TestFileSave::exitQuestion_data()
{
    QTest::addColumn<DialogButton>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QByteArray>("fileAfter");
    QTest::newRow("Yes") << DialogButton::Yes << true << QByteArray("a,c\r\n");
    QTest::newRow("No") << DialogButton::No << true << QByteArray("a,b\r\n");
    QTest::newRow("Cancel") << DialogButton::Cancel << false << QByteArray("a,b\r\n");
}

void TestFileSave::exitQuestion()
{
    QFETCH(DialogButton, answer);
    QFETCH(bool, closes);
    QFETCH(QByteArray, fileAfter);
    FilesFixture f;
    const QString file = f.write("data.csv", "a,b\r\n");
    TMainForm &form = f.start(file);
    form.show();
    f.edit(0, "a,c");
    f.prompter.answer(answer);
    // close() returns false when the close is refused, which happens only on Cancel. No still
    // closes, without saving.
    QCOMPARE(form.close(), closes);
    QCOMPARE(f.prompter.messages(), QStringList{"Save your CSV file before exit program?"});
    const auto &question = f.prompter.script().shown().back();
    QCOMPARE(question.kind, MessageKind::Confirmation);
    QCOMPARE(question.buttons, DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
    QCOMPARE(readFile(file), fileAfter);
    QCOMPARE(form.isVisible(), !closes);
}

void TestFileSave::exitQuestionWhenTheSaveFails()
{
    FilesFixture f;
    const QString file = f.write("data.csv", "a,b\r\n");
    TMainForm &form = f.start(file);
    form.show();
    // Deleting the file makes the backup fail, so the Yes answer leads to a failed save.
    QVERIFY(QFile::remove(file)); // the backup can't be made: nothing is saved
    f.edit(0, "a,c");
    f.prompter.answer(DialogButton::Yes);
    // A failed save refuses the close and keeps the work, the same as Cancel does.
    QVERIFY(!form.close());
    QCOMPARE(f.prompter.messages(),
             (QStringList{"Save your CSV file before exit program?", "Unable to create backup file"}));
    QVERIFY(form.isVisible());
    QVERIFY(f.document().ldbChanged());
    // An unchanged document closes without a question.
    f.document().setChanged(false);
    f.prompter.script().clear();
    QVERIFY(form.close());
    QVERIFY(f.prompter.messages().isEmpty());
}

void TestFileSave::aFailedSaveStopsWhatWouldReplaceTheWork_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Open") << "open";
    QTest::newRow("Refresh") << "refresh";
    QTest::newRow("Close") << "close";
    QTest::newRow("drop") << "drop";
    QTest::newRow("recent file") << "recent";
    QTest::newRow("start row") << "start row";
}

void TestFileSave::aFailedSaveStopsWhatWouldReplaceTheWork()
{
    QFETCH(QString, command);
    FilesFixture f;
    const QString other = f.write("other.csv", "o\r\n");
    const QString file = f.write("data.csv", "a,b\r\nc,d\r\n");
    // Loading other.csv first gives every command a second file to go to. It also means other.csv
    // has been opened, which the recent-list and drop cases rely on.
    TMainForm &form = f.start(other);
    f.open(file);
    // The file went away outside the program: its backup, and so the save, fails.
    QVERIFY(QFile::remove(file));
    f.edit(0, "a,work");
    f.prompter.script().clear();
    f.prompter.answer(DialogButton::Yes);
    if (command == "open") {
        f.open(other);
    } else if (command == "refresh") {
        form.ActRefresh->trigger();
    } else if (command == "close") {
        form.ActCloseFile->trigger();
    } else if (command == "drop") {
        f.drop({other});
    } else if (command == "recent") {
        f.files().recentFiles().MRUList1().actionFor(other)->trigger();
    } else {
        f.files().SPStartRow1()->setValue(2);
        // The start-row change is refused: the spin box was set to 2, but the start row the files
        // use stays 1.
        QCOMPARE(f.files().startRow(), 1);
    }
    QCOMPARE(f.prompter.messages(), (QStringList{"Save changes?", "Unable to create backup file"}));
    // Nothing went on to a file dialog.
    for (const auto &shown : f.prompter.script().shown())
        QCOMPARE(shown.type, ScriptedPrompter::PromptType::Message);
    QCOMPARE(f.document().fileName(), file);
    QCOMPARE(f.lines(), (QStringList{"a,work", "c,d"}));
    QVERIFY(f.document().ldbChanged());
    QCOMPARE(form.dbMode(), dbmBrowse);
}

void TestFileSave::altQAsks()
{
    FilesFixture f;
    const QString file = f.write("data.csv", "a,b\r\n");
    TMainForm &form = f.start(file);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    f.edit(0, "a,c");
    // Cancel keeps the window open, so the check below shows that Alt+Q went through the same exit
    // question as closing the window.
    f.prompter.answer(DialogButton::Cancel);
    QTest::keyClick(&form, Qt::Key_Q, Qt::AltModifier);
    QCOMPARE(f.prompter.messages(), QStringList{"Save your CSV file before exit program?"});
    QVERIFY(form.isVisible());
}

void TestFileSave::autoSave()
{
    FilesFixture f;
    const QString file = f.write("data.csv", "a,b\r\n");
    const QString second = f.write("second.csv", "x,y\r\n");
    TMainForm &form = f.start(file);
    // Off by default.
    QVERIFY(!f.files().autoSaveTimer()->isActive());
    form.settings().setValue(Key::lAutoSave, true);
    // These settings take effect at the next load, which is why the second file is opened before
    // the timer is checked.
    form.settings().setValue(Key::iAutoSaveTime, 7);
    // Each load starts it with the interval in minutes.
    f.open(second);
    QTimer *timer = f.files().autoSaveTimer();
    QVERIFY(timer->isActive());
    // Seven minutes is 7 × 60000 = 420000 ms.
    QCOMPARE(timer->interval(), 7 * 60000);

    // A 20 ms interval lets the timer fire several times within the short waits below.
    timer->setInterval(20);
    // Nothing to save: the file stays as it is.
    QTest::qWait(100);
    QVERIFY(f.prompter.messages().isEmpty());
    f.edit(0, "x,auto");
    // QTRY_VERIFY polls until a timer firing has saved the edit and cleared the changed flag.
    QTRY_VERIFY(!f.document().ldbChanged());
    QCOMPARE(readFile(second), QByteArray("x,auto\r\n"));
    QVERIFY(f.prompter.messages().isEmpty());

    // Not while another mode holds the window.
    f.edit(0, "x,busy");
    // In edit mode the firings skip the save, so the flag stays set until the window is back in
    // browse mode.
    form.SetdbMode(dbmEdit);
    QTest::qWait(100);
    QVERIFY(f.document().ldbChanged());
    form.SetdbMode(dbmBrowse);
    QTRY_VERIFY(!f.document().ldbChanged());
    QCOMPARE(readFile(second), QByteArray("x,busy\r\n"));
}

void TestFileSave::autoSaveNeverAsksForAName()
{
    FilesFixture f;
    TMainForm &form = f.start();
    form.settings().setValue(Key::lAutoSave, true);
    testsupport::setLines(f.document(), {"n,m"});
    f.document().setLoaded(true);
    // Loaded and changed, but without a file name, this is the case where a manual save would ask
    // for a name.
    f.document().SetCSVFile(Document::noFileName(), true);
    form.SetdbMode(dbmBrowse);
    // SaveAutomatic is called directly, so no timer is needed. It must neither show a dialog nor
    // clear the changed flag.
    f.files().SaveAutomatic();
    QVERIFY(f.prompter.script().shown().empty());
    QVERIFY(f.document().ldbChanged());
}

QTEST_MAIN(TestFileSave)
#include "tst_filesave.moc"
