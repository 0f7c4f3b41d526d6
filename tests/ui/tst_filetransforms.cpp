// Append, merge and the two splits as the user runs them in the main window: the buttons on
// the pages and the menu items, the file dialogs and what they remember, the messages,
// Undo, the split list and opening a split file from it.
#include "filesfixture.h"

#include "files/appendmerge.h"
#include "files/filetransforms.h"
#include "files/splitcolumns.h"
#include "files/splitcurrentfile.h"
#include "grid/csvlistmodel.h"
#include "grid/gridcontroller.h"
#include "shell/toolpages.h"
#include "widgets/ellipsislabel.h"
#include "windows/errorform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

using testsupport::readFile;
using testsupport::utf16File;

namespace {

// Each test builds its own FilesFixture, starts a main window and opens a file written into the
// fixture's folder. It queues the prompter's answers before pressing a button or triggering an
// action, because the dialogs are answered from that script and not by a user. Each test then
// checks the document's lines, the bytes written to disk, the user ini, the recent-files list, the
// window's mode and whether Undo restores the earlier state. Each _data function feeds one test
// several rows of inputs with the messages or lines they must produce.
const QString kFilter = QStringLiteral("CSV Text Files (*.csv;*.txt)|*.csv;*.txt|CSV Files (*.csv)|*.csv|"
                                       "Text Files (*.txt)|*.txt|All Files (*.*)|*.*");

// Lists only plain files, sorted by name, so a comparison with a single name shows that no new
// file appeared next to the document.
QStringList folderFiles(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// The window, the document and the dialogs all come from the fixture, so each test function starts
// from its own folder and its own scripted prompter.
class TestFileTransforms : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void commandsAndTheirPlaces();
    void appendFiles_data();
    void appendFiles();
    void appendAsksToSaveChangesFirst();
    void appendRefusesAnEmptyDocument();
    void appendStopsAtAFileThatCantBeRead();
    void mergeFile();
    void mergeOfAnEmptyFileChangesNothing();
    void splitByColumns();
    void splitByColumnsRefusals_data();
    void splitByColumnsRefusals();
    void previewFileNames();
    void splitIntoFiles();
    void splitIntoFilesWithCaptionsAndSkippedLines();
    void splitIntoFilesRefusals_data();
    void splitIntoFilesRefusals();
    void openingASplitFileFromTheList();

private:
    // A window showing a file of the fixture's folder, opened as the user opens one.
    TMainForm &startWith(FilesFixture &f, const QString &name, const QByteArray &content)
    {
        // The window must exist before the file is opened in it. UpdateActions then sets the
        // commands' enabled state to match a browsed document before the test presses anything.
        TMainForm &form = f.start();
        f.open(f.write(name, content));
        form.UpdateActions();
        return form;
    }
};

void TestFileTransforms::init()
{
    // The tests read and write the user ini and compare defaults such as the prefix "_?_", so with
    // someone else's settings they would fail for the wrong reason.
    if (!FilesFixture::freshSettings())
        QSKIP("runs only with the test's own HOME (ctest)");
}

void TestFileTransforms::commandsAndTheirPlaces()
{
    FilesFixture f;
    TMainForm &form = f.start();
    AppendMerge &am = form.fileTransforms().appendMerge();
    QCOMPARE(am.AppendFile1->text(), QStringLiteral("Append File ..."));
    QCOMPARE(am.MergeFile1->text(), QStringLiteral("Merge File ..."));
    QVERIFY(form.FileMenu->actions().contains(am.AppendFile1));
    QVERIFY(form.FileMenu->actions().contains(am.MergeFile1));
    // The tool pages' context menu has the same two.
    auto *pagesMenu = form.PageControl1->findChild<QMenu *>(QStringLiteral("ToolPagesMenu"));
    // Checked before use, since findChild returns null when no child has that object name.
    QVERIFY(pagesMenu);
    QVERIFY(pagesMenu->actions().contains(am.AppendFile1));
    QVERIFY(pagesMenu->actions().contains(am.MergeFile1));
    // With this policy the page control emits customContextMenuRequested instead of showing a menu
    // built from its own actions.
    QCOMPARE(form.PageControl1->contextMenuPolicy(), Qt::CustomContextMenu);

    QCOMPARE(form.toolGroup("gbAppendMergeFile")->title(), QStringLiteral(" Append - Merge  File "));
    QVERIFY(form.toolGroup("gbAppendMergeFile")->isAncestorOf(am.BtnAppendFile));
    QCOMPARE(am.BtnAppendFile->text(), QStringLiteral("Append File(s) ..."));
    QVERIFY(am.CBAllLines->isChecked());
    QCOMPARE(form.fileTransforms().splitColumns().EditPrefix->text(), QStringLiteral("_?_"));
    QVERIFY(form.toolGroup("gbSplitCSVFile")->isAncestorOf(form.fileTransforms().splitColumns().CBColToStart()));
    SplitCurrentFile &split = form.fileTransforms().splitCurrentFile();
    QVERIFY(form.toolGroup("gbSplitcurrentFile")->isAncestorOf(split.lbSplitFiles));
    // The spin box starts at zero, a value the split refuses with a message.
    QCOMPARE(split.spENumberofFiles->value(), 0);
    QCOMPARE(split.edFileExt->text(), QStringLiteral(".csv"));

    // Only while a document is browsed.
    QVERIFY(!am.AppendFile1->isEnabled());
    // No document has been opened yet, so both menu commands are disabled.
    QVERIFY(!am.MergeFile1->isEnabled());
    f.open(f.write("a.csv", "a,b\r\n"));
    QVERIFY(am.AppendFile1->isEnabled());
    QVERIFY(am.BtnMergeFile->isEnabled());
    // Busy mode disables the menu item and the page's button as well.
    form.SetdbMode(dbmBusy);
    QVERIFY(!am.AppendFile1->isEnabled());
    QVERIFY(!am.BtnAppendFile->isEnabled());
}

void TestFileTransforms::appendFiles_data()
{
    // The name is looked up with findChild, so it must match the radio button's object name
    // exactly.
    QTest::addColumn<QString>("option"); // the radio button's name
    QTest::addColumn<QStringList>("appended");

    // The document: "Title" above the start row 2, then "a,b,c", "1,2,3". The files:
    // "Head", "x,y", "é" (UTF-8 without mark) and "Skipped", "p,q,r,s"; each is fitted to
    // three fields by its first line.
    QTest::newRow("all lines") << "CBAllLines" << QStringList{"Head,,", "x,y,", "é,,", "Skipped,,", "p,q,r"};
    QTest::newRow("omit first line") << "CBOmitFirstLine" << QStringList{"x,y,", "é,,", "p,q,r"};
    // The expected rows equal those of the option above, so with this document both options drop
    // exactly one line from each file.
    QTest::newRow("skip first lines") << "CBSkipFirstLines" << QStringList{"x,y,", "é,,", "p,q,r"};
}

void TestFileTransforms::appendFiles()
{
    QFETCH(QString, option);
    QFETCH(QStringList, appended);

    FilesFixture f;
    // The document is stored as UTF-16, so the final save shows that lines read from UTF-8 files
    // are written back in the document's encoding.
    TMainForm &form = startWith(f, "doc.csv", utf16File("Title\r\na,b,c\r\n1,2,3\r\n"));
    // Start row 2 puts "Title" among the skipped lines, so the grid holds only the two lines below
    // it.
    f.files().SPStartRow1()->setValue(2);
    const QStringList before{"a,b,c", "1,2,3"};
    QCOMPARE(f.lines(), before);
    const QString one = f.write("in/one.csv", "Head\r\nx,y\r\n\xC3\xA9\r\n");
    const QString two = f.write("in/two.csv", "Skipped\r\np,q,r,s\r\n");
    AppendMerge &am = form.fileTransforms().appendMerge();
    form.findChild<QRadioButton *>(option)->setChecked(true);
    // Page 0 is shown first, so finding tpSave current afterwards proves that the click switched
    // pages.
    form.PageControl1->setCurrentIndex(0);

    // Both files are queued as one answer, the way the multi-select open dialog returns them.
    f.prompter.script().answerFiles(QStringList{one, two});
    am.BtnAppendFile->click();

    QCOMPARE(f.lines(), before + appended);
    // The document keeps its own line above the start row whatever the option.
    QCOMPARE(testsupport::linesOf(f.document().skippedLines()), QStringList{"Title"});

    const auto &shown = f.prompter.script().shown();
    QCOMPARE(shown.back().type, ScriptedPrompter::PromptType::OpenFiles);
    QCOMPARE(shown.back().request.title, QStringLiteral("Select CSV file(s) to append ..."));
    QCOMPARE(shown.back().request.filter, kFilter);
    // The first-line options were in view while the files were chosen.
    QCOMPARE(form.PageControl1->currentIndex(), int(tpSave));
    // The folder is stored with a trailing slash, and only the first chosen file's name is kept.
    const TIniFile ini(FilesFixture::userIni());
    QCOMPARE(ini.ReadString("Files", "LOPnewap", ""), f.path("in") + "/");
    QCOMPARE(ini.ReadString("Files", "LFNnewap", ""), QStringLiteral("one.csv"));
    QCOMPARE(f.files().recentFiles().MRUList1().items().value(0), one);

    QVERIFY(f.document().ldbChanged());
    // The rows are the document's two plus the appended ones, for example 2 + 5 = 7 with "all
    // lines".
    QCOMPARE(form.gridController().model()->rows(), int(before.size() + appended.size()));
    QCOMPARE(form.dbMode(), dbmBrowse);
    // The snapshot names the Undo step. One Undo removes everything this command appended and
    // clears the changed flag.
    QCOMPARE(f.document().snapshotName(), QStringLiteral("Append File(s)"));
    form.ActUndo->trigger();
    QCOMPARE(f.lines(), before);
    QCOMPARE(form.gridController().model()->rows(), int(before.size()));
    QVERIFY(!f.document().ldbChanged());

    // Saved, the appended lines are written in the document's encoding, its title in front.
    f.prompter.script().answerFiles(QStringList{one});
    // After the Undo, the second append takes only one.csv, so the saved bytes differ from the
    // grid rows checked above.
    am.AppendFile1->trigger();
    form.ActSaveFile->trigger();
    // Only "all lines" keeps "Head". The other two options drop it.
    const QString head = option == QLatin1String("CBAllLines") ? QStringLiteral("Head,,\r\n") : QString();
    QCOMPARE(readFile(f.path("doc.csv")),
             utf16File(QStringLiteral("Title\r\na,b,c\r\n1,2,3\r\n") + head + QStringLiteral("x,y,\r\n\u00e9,,\r\n")));
}

void TestFileTransforms::appendAsksToSaveChangesFirst()
{
    FilesFixture f;
    TMainForm &form = startWith(f, "doc.csv", "a,b\r\n");
    // The edit marks the document changed, so the append has to ask about saving first.
    f.edit(0, "a,B");
    const QString one = f.write("one.csv", "1,2\r\n");
    // "Save changes?" Yes saves before the files are chosen.
    f.prompter.answer(DialogButton::Yes);
    f.prompter.script().answerFiles(QStringList{one});
    form.fileTransforms().appendMerge().AppendFile1->trigger();
    QCOMPARE(f.prompter.messages().value(0), QStringLiteral("Save changes?"));
    // The disk holds the edited line but not "1,2", so the save happened before the append.
    QCOMPARE(readFile(f.path("doc.csv")), QByteArray("a,B\r\n"));
    QCOMPARE(f.lines(), (QStringList{"a,B", "1,2"}));

    // Cancelling the dialog changes nothing.
    f.prompter.answer(DialogButton::No);
    // The append left the document changed, so the question comes again. No declines the save, and
    // the cancelled file dialog leaves the lines as they were.
    f.prompter.script().answerFiles(std::nullopt);
    form.fileTransforms().appendMerge().AppendFile1->trigger();
    QCOMPARE(f.lines(), (QStringList{"a,B", "1,2"}));
}

void TestFileTransforms::appendRefusesAnEmptyDocument()
{
    FilesFixture f;
    TMainForm &form = startWith(f, "doc.csv", "a,b\r\n");
    // Every line deleted: there is no first line to fit the files to.
    f.prompter.script().clear();
    // The lines are emptied directly, and the grid and actions are refreshed so that the window
    // sees an empty document.
    f.document().lines().clear();
    form.gridController().refreshRows();
    form.UpdateActions();
    form.fileTransforms().appendMerge().BtnAppendFile->click();
    form.fileTransforms().appendMerge().BtnMergeFile->click();
    QCOMPARE(f.prompter.messages(),
             (QStringList{"The current file has no lines: there is nothing to append the files to.",
                          "The current file has no lines: there is nothing to merge the file with."}));
    // Only messages appeared: neither command reached a file dialog.
    for (const auto &shown : f.prompter.script().shown())
        QCOMPARE(shown.type, ScriptedPrompter::PromptType::Message);
    QCOMPARE(f.document().lineCount(), std::size_t(0));
}

void TestFileTransforms::appendStopsAtAFileThatCantBeRead()
{
    FilesFixture f;
    TMainForm &form = startWith(f, "doc.csv", "a,b\r\n");
    const QString one = f.write("one.csv", "1,2\r\n");
    // Nothing is written under this name, so reading it fails.
    const QString gone = f.path("gone.csv");
    const QString three = f.write("three.csv", "5,6\r\n");
    f.prompter.script().answerFiles(QStringList{one, gone, three});
    form.fileTransforms().appendMerge().BtnAppendFile->click();
    // Only one.csv is appended. three.csv, which follows the missing file, is never read.
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Error with loading ") + gone);
    // The file before it stays appended, and one Undo takes it back.
    QCOMPARE(f.lines(), (QStringList{"a,b", "1,2"}));
    QCOMPARE(form.dbMode(), dbmBrowse);
    form.ActUndo->trigger();
    QCOMPARE(f.lines(), QStringList{"a,b"});
}

void TestFileTransforms::mergeFile()
{
    FilesFixture f;
    // The second line has one field, while the grid takes three columns from the first line.
    TMainForm &form = startWith(f, "doc.csv", "a,b,c\r\nx\r\n");
    const QString other = f.write("other.csv", "1,2\r\n3,4\r\n5,6\r\n");
    QCOMPARE(form.gridController().model()->columns(), 3);
    // The 3 is given with the chosen file and comes back below as FInewap in the user ini.
    f.prompter.script().answerFile(other, 3);
    form.fileTransforms().appendMerge().MergeFile1->trigger();

    const auto &shown = f.prompter.script().shown();
    QCOMPARE(shown.back().type, ScriptedPrompter::PromptType::OpenFile);
    QCOMPARE(shown.back().request.title, QStringLiteral("Select CSV file to merge ..."));
    // The short line is padded first: its merged values land in the new columns.
    QCOMPARE(f.lines(), (QStringList{"a,b,c,1,2", "x,,,3,4", ",,,5,6"}));
    // Three columns plus the two merged ones make five.
    QCOMPARE(form.gridController().model()->columns(), 5);
    QCOMPARE(form.gridController().model()->rows(), 3);
    // The status label starts with the rows, then the columns.
    QCOMPARE(form.RowColCount->text().left(9), QStringLiteral("  3 x 5 ["));
    QVERIFY(f.document().ldbChanged());
    QCOMPARE(f.document().snapshotName(), QStringLiteral("Merge File"));
    const TIniFile ini(FilesFixture::userIni());
    QCOMPARE(ini.ReadInteger("Files", "FInewap", -1), 3);
    QCOMPARE(f.files().recentFiles().MRUList1().items().value(0), other);

    // Undo restores the column count as well as the lines.
    form.ActUndo->trigger();
    QCOMPARE(f.lines(), (QStringList{"a,b,c", "x"}));
    QCOMPARE(form.gridController().model()->columns(), 3);
    QVERIFY(!f.document().ldbChanged());
}

void TestFileTransforms::mergeOfAnEmptyFileChangesNothing()
{
    FilesFixture f;
    TMainForm &form = startWith(f, "doc.csv", "a,b\r\n");
    f.prompter.script().answerFile(f.write("empty.csv", ""));
    form.fileTransforms().appendMerge().BtnMergeFile->click();
    // Only a message follows: the lines, the changed flag and the column count are untouched.
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("File is empty"));
    QCOMPARE(f.lines(), QStringList{"a,b"});
    QVERIFY(!f.document().ldbChanged());
    QCOMPARE(form.gridController().model()->columns(), 2);
}

void TestFileTransforms::splitByColumns()
{
    FilesFixture f;
    // The second line holds a quoted comma and the third line has only one field, which covers
    // both hard cases in one run.
    TMainForm &form = startWith(f, "sales.csv", "id,name,price\r\n1,\"Smith, J\",3\r\n2\r\n");
    // With errors shown, the short line is listed in the text form instead of passing silently.
    form.setShowErrors(true);
    SplitColumns &split = form.fileTransforms().splitColumns();
    // Index 1 makes the second column the first one of the second file. The columns before it go
    // to the first file.
    split.CBColToStart()->setCurrentIndex(1);
    split.BtnSplitFile->click();

    // Each "?" in the default prefix "_?_" becomes the file's number, and the result is put in
    // front of the document's file name.
    const QString first = f.path("_1_sales.csv");
    const QString second = f.path("_2_sales.csv");
    QCOMPARE(readFile(first), QByteArray("id\r\n1\r\n2\r\n"));
    // The quoted field keeps its quotes. The short line "2" yields "," in the second file: two
    // empty fields for the columns it lacked.
    QCOMPARE(readFile(second), QByteArray("name,price\r\n\"Smith, J\",3\r\n,\r\n"));
    QCOMPARE(split.EllipsisLabel1->fullText(), first);
    QCOMPARE(split.EllipsisLabel2->fullText(), second);
    // The line that lacked fields is listed, and the document stays as it was.
    QCOMPARE(form.textForm().lines(), (QStringList{"Errors found in: " + f.path("sales.csv"), "Row 3: 2"}));
    QVERIFY(form.textForm().isVisible());
    QCOMPARE(f.lines(), (QStringList{"id,name,price", "1,\"Smith, J\",3", "2"}));
    QVERIFY(!f.document().ldbChanged());
    // A split writes files but takes no Undo snapshot, since the document itself does not change.
    QVERIFY(!f.document().hasSnapshot());
    QCOMPARE(form.dbMode(), dbmBrowse);
}

void TestFileTransforms::splitByColumnsRefusals_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("preview");

    // Index 0 is the first column, which leaves nothing for a first file, so it is refused.
    QTest::newRow("first column") << 0 << "_?_" << false;
    QTest::newRow("prefix without ?") << 1 << "x_" << false;
    // The preview button gives the shorter message, since it checks only the document and the
    // prefix.
    QTest::newRow("preview, prefix without ?") << 1 << "x_" << true;
}

void TestFileTransforms::splitByColumnsRefusals()
{
    QFETCH(int, column);
    QFETCH(QString, prefix);
    QFETCH(bool, preview);
    FilesFixture f;
    TMainForm &form = startWith(f, "d.csv", "a,b,c\r\n");
    SplitColumns &split = form.fileTransforms().splitColumns();
    split.CBColToStart()->setCurrentIndex(column);
    split.EditPrefix->setText(prefix);
    (preview ? split.btnPreviewFileNames : split.BtnSplitFile)->click();
    QCOMPARE(f.prompter.messages(),
             QStringList{preview ? QStringLiteral("Nothing to do because:\r\n\r\n1. you did not load a file "
                                                  "or;\r\n2. the prefix does not contain a question mark.")
                                 : QStringLiteral("Nothing to do because:\r\n\r\n1. you did not load a file "
                                                  "or;\r\n2. you did not select a column greater than one "
                                                  "or;\r\n3. the prefix does not contain a question mark "
                                                  "or;\r\n4. the opened file contains only one column.")});
    QCOMPARE(f.prompter.script().shown().back().kind, MessageKind::Information);
    // A refusal writes nothing, and the preview label keeps its "...".
    QCOMPARE(folderFiles(f.data.path()), QStringList{"d.csv"});
    QCOMPARE(split.EllipsisLabel1->fullText(), QStringLiteral("..."));
}

void TestFileTransforms::previewFileNames()
{
    FilesFixture f;
    TMainForm &form = startWith(f, "d.csv", "a,b\r\n");
    SplitColumns &split = form.fileTransforms().splitColumns();
    split.EditPrefix->setText("?" "?-");
    split.btnPreviewFileNames->click();
    QCOMPARE(split.EllipsisLabel1->fullText(), f.path("11-d.csv"));
    QCOMPARE(split.EllipsisLabel2->fullText(), f.path("22-d.csv"));
    // The tooltip holds the full path, since the label may show it shortened.
    QCOMPARE(split.EllipsisLabel2->toolTip(), f.path("22-d.csv"));
    QVERIFY(f.prompter.messages().isEmpty());
    // Preview only fills the labels. No file is written.
    QCOMPARE(folderFiles(f.data.path()), QStringList{"d.csv"});

    // The prefix is kept for the next start.
    QVERIFY(f.closeAndDestroy());
    TMainForm &again = f.start();
    QCOMPARE(again.fileTransforms().splitColumns().EditPrefix->text(), QStringLiteral("?" "?-"));
}

void TestFileTransforms::splitIntoFiles()
{
    FilesFixture f;
    QByteArray content;
    // Ten lines, "r0" to "r9", give predictable row ranges for three files.
    for (int i = 0; i < 10; ++i)
        content += "r" + QByteArray::number(i) + "\r\n";
    TMainForm &form = startWith(f, "doc.csv", content);
    SplitCurrentFile &split = form.fileTransforms().splitCurrentFile();
    split.spENumberofFiles->setValue(3);
    // Given without a dot; the split adds one, as the ".txt" checked below shows.
    split.edFileExt->setText("txt");
    f.prompter.script().answerFile(f.path("out/part.csv"), 1);
    // The folder is created here because the scripted dialog only returns a path, and the files
    // are written into it.
    QVERIFY(QDir().mkpath(f.path("out")));
    split.BtnSplitBestand->click();

    const FileDialogRequest &request = f.prompter.script().shown().back().request;
    QCOMPARE(f.prompter.script().shown().back().type, ScriptedPrompter::PromptType::SaveFile);
    QCOMPARE(request.title, QStringLiteral("save smaller CSV files"));
    QCOMPARE(request.filter, kFilter);
    QCOMPARE(request.defaultSuffix, QStringLiteral("csv"));
    QVERIFY(request.overwritePrompt);
    const TIniFile ini(FilesFixture::userIni());
    QCOMPARE(ini.ReadString("Files", "SLOPsplit", ""), f.path("out") + "/");
    QCOMPARE(ini.ReadString("Files", "SLFNsplit", ""), QStringLiteral("part.csv"));

    QCOMPARE(split.edFileExt->text(), QStringLiteral(".txt"));
    // The names are the chosen name without its extension, plus "_" and the number, plus the
    // extension from the edit. The dialog's ".csv" is not used.
    const QString p1 = f.path("out/part_1.txt");
    const QString p2 = f.path("out/part_2.txt");
    const QString p3 = f.path("out/part_3.txt");
    QCOMPARE(split.lbSplitFiles->count(), 3);
    // Ten lines over three files: rows 0 to 3 (four lines), then 4 to 6 and 7 to 9, three each.
    QCOMPARE(split.lbSplitFiles->item(0)->text(), "File1: |" + p1 + "| from Row: 0 to: 3");
    QCOMPARE(split.lbSplitFiles->item(1)->text(), "File2: |" + p2 + "| from Row: 4 to: 6");
    QCOMPARE(split.lbSplitFiles->item(2)->text(), "File3: |" + p3 + "| from Row: 7 to: 9");
    QCOMPARE(readFile(p2), QByteArray("r4\r\nr5\r\nr6\r\n"));
    QCOMPARE(readFile(p3), QByteArray("r7\r\nr8\r\nr9\r\n"));
    QVERIFY(!f.document().ldbChanged());
    QCOMPARE(form.dbMode(), dbmBrowse);
    // The status hint is empty again once the split has finished.
    QCOMPARE(form.sbHint->text(), QString());
}

void TestFileTransforms::splitIntoFilesWithCaptionsAndSkippedLines()
{
    FilesFixture f;
    TMainForm &form = startWith(f, "doc.csv", "Title\r\nh1,h2\r\n1,a\r\n2,b\r\n3,c\r\n4,d\r\n");
    // Start row 2 makes "Title" a skipped line, and the first-row option turns "h1,h2" into the
    // captions.
    f.files().SPStartRow1()->setValue(2);
    form.gridController().CBUseFirstRow()->setChecked(true);
    SplitCurrentFile &split = form.fileTransforms().splitCurrentFile();
    split.spENumberofFiles->setValue(2);
    split.cbWithColHeaders->setChecked(true);
    split.cbSkippedLines->setChecked(true);
    // SplitFile takes the path directly, so no dialog is scripted. The four data rows go two to
    // each file.
    split.SplitFile(f.path("p.csv"));
    // The title once, the caption line once, in every file.
    QCOMPARE(readFile(f.path("p_1.csv")), QByteArray("Title\r\nh1,h2\r\n1,a\r\n2,b\r\n"));
    QCOMPARE(readFile(f.path("p_2.csv")), QByteArray("Title\r\nh1,h2\r\n3,c\r\n4,d\r\n"));

    // With both options off, "h1,h2" is an ordinary row: five rows become three and two, and
    // "Title" is left out.
    split.cbSkippedLines->setChecked(false);
    form.gridController().CBUseFirstRow()->setChecked(false);
    split.SplitFile(f.path("p.csv"));
    QCOMPARE(readFile(f.path("p_1.csv")), QByteArray("h1,h2\r\n1,a\r\n2,b\r\n"));
    QCOMPARE(readFile(f.path("p_2.csv")), QByteArray("3,c\r\n4,d\r\n"));
}

void TestFileTransforms::splitIntoFilesRefusals_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("message");

    // The spin box's start value, zero, is refused before any file is chosen or written.
    QTest::newRow("zero files") << 0 << "p.csv" << "Set the Number of Files to 1 or more ";
    QTest::newRow("more files than lines") << 6 << "p.csv" << "Decrease Number of Files ";
    QTest::newRow("a range past the end") << 4 << "p.csv" << "Decrease Number of Files ";
    // Choosing doc.csv would make the first split file doc_1.csv, the open document's own name.
    QTest::newRow("the document's own file") << 2 << "doc.csv" << "A split file would overwrite the open file:\r\n";
}

void TestFileTransforms::splitIntoFilesRefusals()
{
    QFETCH(int, files);
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    FilesFixture f;
    const QByteArray content("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n");
    // The document is named doc_1.csv so that the last data row's choice collides with it.
    TMainForm &form = startWith(f, "doc_1.csv", content);
    SplitCurrentFile &split = form.fileTransforms().splitCurrentFile();
    // An existing entry: a count of one afterwards shows that a refused split leaves the list as
    // it was.
    new QListWidgetItem(QStringLiteral("File1: |/x/y.csv| from Row: 0 to: 1"), split.lbSplitFiles);
    split.spENumberofFiles->setValue(files);
    f.prompter.script().answerFile(f.path(chosen));
    split.BtnSplitBestand->click();
    QVERIFY(f.prompter.lastMessage().startsWith(message));
    QCOMPARE(f.prompter.script().shown().back().kind, MessageKind::Warning);
    QCOMPARE(f.prompter.script().shown().back().title, QStringLiteral("Tabvo"));
    // Only the document remains in the folder, and its bytes are unchanged.
    QCOMPARE(folderFiles(f.data.path()), QStringList{"doc_1.csv"});
    QCOMPARE(readFile(f.path("doc_1.csv")), content);
    QCOMPARE(split.lbSplitFiles->count(), 1);
    QCOMPARE(form.dbMode(), dbmBrowse);
}

void TestFileTransforms::openingASplitFileFromTheList()
{
    FilesFixture f;
    TMainForm &form = startWith(f, "doc.csv", "a,1\r\nb,2\r\nc,3\r\nd,4\r\n");
    SplitCurrentFile &split = form.fileTransforms().splitCurrentFile();
    split.spENumberofFiles->setValue(2);
    // A name holding the list's own "|" still opens.
    split.SplitFile(f.path("odd|name.csv"));
    QCOMPARE(split.lbSplitFiles->count(), 2);
    // The list's page is shown and the window exposed, so that mouse events reach the list's
    // viewport.
    form.PageControl1->setCurrentIndex(tpSave);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Nothing selected: nothing happens.
    split.lbSplitFilesDblClick();
    // The double-click handler needs a selected entry; with none, the open document stays.
    QCOMPARE(f.document().fileName(), f.path("doc.csv"));

    const QString second = f.path("odd|name_2.csv");
    QListWidgetItem *item = split.lbSplitFiles->item(1);
    const QRect rect = split.lbSplitFiles->visualItemRect(item);
    // A double click as the mouse gives it: a click, then the second press.
    QTest::mouseClick(split.lbSplitFiles->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    // The first click selects the entry, and the double click then opens it.
    QTest::mouseDClick(split.lbSplitFiles->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QCOMPARE(f.document().fileName(), second);
    // 4 lines into 2 files: share 2, the first file holds lines 0 to 2.
    QCOMPARE(f.lines(), QStringList{"d,4"});
    // A file opened from the list is added at the front of the recent files.
    QCOMPARE(f.files().recentFiles().MRUList1().items().value(0), second);

    // Enter on an entry opens it too; unsaved changes are offered for saving first.
    f.edit(0, "D,4");
    // No discards the edit, so the file opened next is read unchanged from disk.
    f.prompter.answer(DialogButton::No);
    split.lbSplitFiles->setCurrentRow(0);
    QTest::keyClick(split.lbSplitFiles, Qt::Key_Return);
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Save changes?"));
    QCOMPARE(f.document().fileName(), f.path("odd|name_1.csv"));
    QCOMPARE(f.lines(), (QStringList{"a,1", "b,2", "c,3"}));
}

QTEST_MAIN(TestFileTransforms)
#include "tst_filetransforms.moc"
