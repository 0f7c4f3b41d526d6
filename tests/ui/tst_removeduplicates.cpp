// "Remove Duplicates" and "Remove Blank Lines" as the user runs them in the main window:
// whole lines and checked columns, the refusals, the file of duplicates with both name rules
// and a write that fails, the duplicates in the text window, Stop, Undo, and the options
// surviving a restart.
#include "filesfixture.h"

#include "filter/duplicateoperations.h"
#include "grid/checklistbox.h"
#include "grid/columnlists.h"
#include "grid/gridcontroller.h"
#include "shell/toolpages.h"
#include "widgets/ellipsislabel.h"
#include "windows/errorform.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using testsupport::readFile;
using testsupport::utf16File;

using Columns = QList<int>;

namespace {

// Header plus six records: «1,Oslo,x» twice exactly, «1,oslo,X» like it but for case, «"1",Oslo,x»
// like it but for quotes, «2,OSLO,x» with another id, and one city with a non-ASCII letter.
const QByteArray kCities = "id,city,n\n"
                           "1,Oslo,x\n"
                           "2,OSLO,x\n"
                           "1,Oslo,x\n"
                           "1,oslo,X\n"
                           "\"1\",Oslo,x\n"
                           "3,Gdańsk,y\n";

// The same content as lines, to compare with after Undo.
const QStringList kCitiesLines = {"id,city,n", "1,Oslo,x", "2,OSLO,x", "1,Oslo,x",
                                  "1,oslo,X",  "\"1\",Oslo,x", "3,Gdańsk,y"};

DuplicateOperations &dups(TMainForm &form) { return form.duplicates(); }

// Edit > Undo, as enabled at the window's next idle moment.
void undo(TMainForm &form)
{
    // Fails the test when Undo is not enabled, instead of triggering a disabled action.
    form.UpdateActions();
    QVERIFY(form.ActUndo->isEnabled());
    form.ActUndo->trigger();
}

CheckListBox *columnList(TMainForm &form)
{
    // The check list named LBKolommen among the grid controller's lists.
    return form.gridController().lists()->checkList(QStringLiteral("LBKolommen"));
}

// The user goes to the "Filter and Dups" page and clicks "Remove Duplicates".
void clickRemove(TMainForm &form)
{
    // Shows the page holding the button and refreshes enabled states before the mouse click.
    form.PageControl1->setCurrentIndex(tpFilterAndDups);
    form.UpdateActions();
    QTest::mouseClick(dups(form).BtnRemoveDups(), Qt::LeftButton);
}

void clickBlankLines(TMainForm &form)
{
    // Also checks that the action sits in the Edit menu before triggering it.
    form.UpdateActions();
    QAction *item = dups(form).removeBlankLinesAction();
    QVERIFY(form.EditMenu->actions().contains(item));
    item->trigger();
}

QString settingsFolder(TMainForm &form) { return form.settingsLocation().settingsFolder(); }

} // namespace

class TestRemoveDuplicates : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void controlsOnThePage();
    void wholeLinesAndUndo();
    void checkedColumns_data();
    void checkedColumns();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void unsavedChangesAreOfferedFirst();
    void noDuplicatesFound();
    void defaultFileCountsUpInTheSettingsFolder();
    void alwaysWithTheSameName();
    void failedWriteKeepsTheDuplicatesReachable();
    void stopKeepsTheDocumentAndSavesWhatWasFound();
    void blankLines();
    void optionsSurviveARestart();
};

void TestRemoveDuplicates::init()
{
    if (!FilesFixture::freshSettings())
        QSKIP("runs only with the test's own HOME (ctest)");
}

// Checks which group holds each control, their texts and defaults, and that "Get Filename for
// Duplicates" follows "Always with same name" as it is clicked on and off.
void TestRemoveDuplicates::controlsOnThePage()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("data.csv", "a\n"));
    form.UpdateActions();
    DuplicateOperations &d = dups(form);
    ToolPage *page = form.toolPage(tpFilterAndDups);
    QGroupBox *remove = page->group(QStringLiteral("gbRemoveDuplicates"));
    QGroupBox *save = page->group(QStringLiteral("Save Duplicates"));
    QVERIFY(save);
    QVERIFY(remove->isAncestorOf(columnList(form)));
    QVERIFY(remove->isAncestorOf(d.CBAllColumns()));
    QVERIFY(remove->isAncestorOf(d.BtnRemoveDups()));
    for (QWidget *w : std::initializer_list<QWidget *>{d.cbSaveDups(), d.cbSameName(), d.BtnSaveDups(),
                                                       d.EllipsisLabel3()})
        QVERIFY(save->isAncestorOf(w));
    QCOMPARE(d.CBAllColumns()->text(), QStringLiteral("All Columns"));
    QVERIFY(d.CBAllColumns()->isChecked());
    QCOMPARE(d.BtnRemoveDups()->text(), QStringLiteral("Remove Duplicates"));
    QCOMPARE(d.cbSaveDups()->text(), QStringLiteral("Save"));
    QCOMPARE(d.cbSameName()->text(), QStringLiteral("Always with same name"));
    QCOMPARE(d.BtnSaveDups()->text(), QStringLiteral("Get Filename for Duplicates"));
    QCOMPARE(d.EllipsisLabel3()->text(), QStringLiteral("Filename"));
    QCOMPARE(columnList(form)->toolTip(), QStringLiteral("check the columns to remove duplicates"));
    // "Get Filename for Duplicates" is there for "Always with same name" only.
    QVERIFY(!d.BtnSaveDups()->isEnabled());
    QTest::mouseClick(d.cbSameName(), Qt::LeftButton);
    QVERIFY(d.BtnSaveDups()->isEnabled());
    QTest::mouseClick(d.cbSameName(), Qt::LeftButton);
    QVERIFY(!d.BtnSaveDups()->isEnabled());
}

// Whole-line removal of kCities, traced: the second «1,Oslo,x» and «1,oslo,X» are removed, case
// being ignored, while «2,OSLO,x» differs in id and «"1",Oslo,x» in its raw text, giving "Removed
// 2 duplicates" and five lines.
void TestRemoveDuplicates::wholeLinesAndUndo()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QStringList hints;
    QList<TDBmode> modes;
    // Each progress step records the hint and the mode, so the run can be seen to show its hint
    // and to pass through dbmBusy.
    QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&] {
        hints << form.sbHint->text();
        modes << form.dbMode();
    });
    // Text set beforehand, so the check below shows the duplicates replace it.
    form.textForm().setLines({"earlier text"});

    clickRemove(form);

    QCOMPARE(f.prompter.messages(), QStringList{"Removed 2 duplicates"});
    QCOMPARE(f.lines(), (QStringList{"id,city,n", "1,Oslo,x", "2,OSLO,x", "\"1\",Oslo,x", "3,Gdańsk,y"}));
    QCOMPARE(form.gridController().ListView()->model()->rowCount(), 5);
    QVERIFY(f.document().ldbChanged());
    QCOMPARE(f.document().snapshotName(), QStringLiteral("Remove Duplicates"));
    QVERIFY(f.lines() != kCitiesLines);
    QVERIFY(!hints.isEmpty());
    QCOMPARE(hints.first(), QStringLiteral(" removing duplicates ..."));
    QVERIFY(modes.contains(dbmBusy));
    QCOMPARE(form.dbMode(), dbmBrowse);
    // Without "Save" the duplicates go to the text window, which stays closed.
    QCOMPARE(form.textForm().lines(), (QStringList{"1,Oslo,x", "1,oslo,X"}));
    QVERIFY(!form.textForm().isVisible());

    undo(form);
    QCOMPARE(f.lines(), kCitiesLines);
    QVERIFY(!f.document().ldbChanged());
}

// Each row gives content, checked columns, lines left and message; traced for id and n, (1,x)
// recurs quoted, as (1,X) and plainly, so three go and (2,x) stays, and «AB,C» matches «ab,c»
// field by field.
void TestRemoveDuplicates::checkedColumns_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Columns>("checked");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("message");
    // By city alone every Oslo spelling matches, ignoring case: four of the five go, leaving the
    // header, the first Oslo and Gdańsk.
    QTest::newRow("city") << kCities << Columns{1} << QStringList{"id,city,n", "1,Oslo,x", "3,Gdańsk,y"}
                          << "Removed 4 duplicates";
    // Values, not raw text: the quoted 1 is a 1.
    QTest::newRow("id and n") << kCities << Columns{0, 2}
                              << QStringList{"id,city,n", "1,Oslo,x", "2,OSLO,x", "3,Gdańsk,y"}
                              << "Removed 3 duplicates";
    // Field by field: «ab,c» and «a,bc» are different records.
    QTest::newRow("not glued") << QByteArray("ab,c,1\na,bc,2\nAB,C,3\n") << Columns{0, 1}
                               << QStringList{"ab,c,1", "a,bc,2"} << "Removed 1 duplicates";
    // A field a short record lacks counts as empty.
    QTest::newRow("short record") << QByteArray("a,b,c\nA,b\n") << Columns{0, 1, 2} << QStringList{"a,b,c", "A,b"}
                                  << "No duplicates found";
    // «a,b,» has an empty third field and «A,b» lacks one, so they match and one goes; in the row
    // above the lacking field is compared with "c" and nothing matches.
    QTest::newRow("short records alike") << QByteArray("a,b,\nA,b\n") << Columns{0, 1, 2} << QStringList{"a,b,"}
                                         << "Removed 1 duplicates";
}

void TestRemoveDuplicates::checkedColumns()
{
    QFETCH(QByteArray, content);
    QFETCH(Columns, checked);
    QFETCH(QStringList, lines);
    QFETCH(QString, message);
    FilesFixture f;
    TMainForm &form = f.start(f.write("data.csv", content));
    // The click unchecks "All Columns", as it starts checked, so only the listed columns count.
    QTest::mouseClick(dups(form).CBAllColumns(), Qt::LeftButton);
    QVERIFY(!dups(form).CBAllColumns()->isChecked());
    for (int column : checked)
        columnList(form)->setChecked(column, true);
    clickRemove(form);
    QCOMPARE(f.prompter.messages(), QStringList{message});
    QCOMPARE(f.lines(), lines);
}

void TestRemoveDuplicates::refusalsChangeNothing_data()
{
    // true asks for saving under a fixed name with none chosen; false unchecks All Columns with no
    // column checked.
    QTest::addColumn<bool>("sameName"); // else: by columns with none checked
    QTest::addColumn<QString>("message");
    QTest::newRow("no columns checked") << false << "There are no columns selected";
    QTest::newRow("no file name") << true << "Please get a filename for your duplicates";
}

// Sets up an earlier undo level "Sort" and an edit, then shows that a refused run leaves the
// lines, the undo level, the file label and the mode as they were; a missing file name is a
// warning, missing columns an information.
void TestRemoveDuplicates::refusalsChangeNothing()
{
    QFETCH(bool, sameName);
    QFETCH(QString, message);
    FilesFixture f;
    TMainForm &form = f.start(f.write("data.csv", "a\nA\n"));
    // An earlier change the user may still want to undo.
    f.document().StoreListview(QStringLiteral("Sort"));
    f.edit(0, "b");
    DuplicateOperations &d = dups(form);
    if (sameName) {
        d.cbSaveDups()->setChecked(true);
        d.cbSameName()->setChecked(true);
    } else {
        d.CBAllColumns()->setChecked(false);
    }
    clickRemove(form);
    QCOMPARE(f.prompter.messages(), QStringList{message});
    QCOMPARE(f.prompter.script().shown().front().kind,
             sameName ? MessageKind::Warning : MessageKind::Information);
    QCOMPARE(f.lines(), (QStringList{"b", "A"}));
    QCOMPARE(f.document().snapshotName(), QStringLiteral("Sort"));
    QCOMPARE(d.EllipsisLabel3()->text(), QStringLiteral("Filename"));
    QCOMPARE(form.dbMode(), dbmBrowse);
}

// With one column checked and an unsaved edit, the run first asks to save; the scripted Yes writes
// the file with CRLF line ends, then «A,2» goes as a duplicate of «a,1» by column 0.
void TestRemoveDuplicates::unsavedChangesAreOfferedFirst()
{
    FilesFixture f;
    const QString file = f.write("data.csv", "a,1\nb,2\n");
    TMainForm &form = f.start(file);
    f.edit(1, "A,2");
    dups(form).CBAllColumns()->setChecked(false);
    columnList(form)->setChecked(0, true);
    f.prompter.answer(DialogButton::Yes);
    clickRemove(form);
    QCOMPARE(f.prompter.messages(), (QStringList{"Save changes?", "Removed 1 duplicates"}));
    QCOMPARE(readFile(file), QByteArray("a,1\r\nA,2\r\n"));
    QCOMPARE(f.lines(), QStringList{"a,1"});
    QVERIFY(f.document().ldbChanged());

    // Whole lines: no question.
    f.prompter.script().clear();
    // The document is unsaved again, now «x» and «X», yet the whole-line run removes «X» without
    // asking first.
    f.edit(0, "x");
    f.document().lines().append("X");
    dups(form).CBAllColumns()->setChecked(true);
    clickRemove(form);
    QCOMPARE(f.prompter.messages(), QStringList{"Removed 1 duplicates"});
}

// With nothing found, even with Save checked, the document, its changed flag, the duplicates file
// and the text window stay as they were.
void TestRemoveDuplicates::noDuplicatesFound()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("data.csv", "a\nb\n"));
    dups(form).cbSaveDups()->setChecked(true);
    form.textForm().setLines({"earlier text"});
    clickRemove(form);
    QCOMPARE(f.prompter.messages(), QStringList{"No duplicates found"});
    QCOMPARE(f.lines(), (QStringList{"a", "b"}));
    QVERIFY(!f.document().ldbChanged());
    // A run that removed nothing leaves no undo level; no file is written, the text window is
    // left alone.
    QVERIFY(!f.document().hasSnapshot());
    form.UpdateActions();
    QVERIFY(!form.ActUndo->isEnabled());
    QVERIFY(!QFile::exists(settingsFolder(form) + "duplicates.csv"));
    QCOMPARE(form.textForm().lines(), QStringList{"earlier text"});

    // An earlier change stays the one Undo takes back.
    f.document().StoreListview(QStringLiteral("Sort"));
    // «c» and «b» hold no duplicate either, so Undo still takes back this edit under the "Sort"
    // level.
    f.edit(0, "c");
    clickRemove(form);
    QCOMPARE(f.document().snapshotName(), QStringLiteral("Sort"));
    undo(form);
    QCOMPARE(f.lines(), (QStringList{"a", "b"}));
}

// Each run removes «GDAŃSK,1» as a case-insensitive double of «Gdańsk,1»; the first writes
// duplicates.csv, and after an Undo the second writes duplicates_dup1.csv instead of reusing that
// name.
void TestRemoveDuplicates::defaultFileCountsUpInTheSettingsFolder()
{
    FilesFixture f;
    // A UTF-16 document: its duplicates are written in UTF-16, every letter kept.
    TMainForm &form = f.start(f.write("cities.csv", utf16File("Gdańsk,1\r\nGDAŃSK,1\r\nŁódź,2\r\n")));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    DuplicateOperations &d = dups(form);
    QTest::mouseClick(d.cbSaveDups(), Qt::LeftButton);
    const QString first = settingsFolder(form) + "duplicates.csv";
    const QString second = settingsFolder(form) + "duplicates_dup1.csv";

    // Undo at the end of each pass restores the three lines, so the second pass removes the same
    // line.
    for (const QString &expected : {first, second}) {
        f.prompter.script().clear();
        clickRemove(form);
        QCOMPARE(f.prompter.messages(), QStringList{"Removed 1 duplicates"});
        QCOMPARE(readFile(expected), utf16File("GDAŃSK,1\r\n"));
        QCOMPARE(d.EllipsisLabel3()->fullText(), expected);
        QCOMPARE(d.EllipsisLabel3()->toolTip(), expected);
        // The text window shows them, titled with the file.
        TError_Form &text = form.textForm();
        QVERIFY(text.isVisible());
        QCOMPARE(text.windowTitle(), expected);
        QCOMPARE(text.lines(), QStringList{"GDAŃSK,1"});
        QCOMPARE(text.mode(), TError_Form::Mode::Editor);
        undo(form);
        QCOMPARE(f.lines().size(), 3);
    }
    // Two runs make two files, so no _dup2 name is reached.
    QVERIFY(!QFile::exists(settingsFolder(form) + "duplicates_dup2.csv"));
    // Nothing is written beside the program.
    QVERIFY(QDir(f.programFolder.path()).entryList(QDir::Files).filter("dup").isEmpty());
}

// The save dialog only records a name; the file is first written by the next removal and replaced
// by each later one.
void TestRemoveDuplicates::alwaysWithTheSameName()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("data.csv", "a\nA\nb\nB\n"));
    DuplicateOperations &d = dups(form);
    QTest::mouseClick(d.cbSaveDups(), Qt::LeftButton);
    QTest::mouseClick(d.cbSameName(), Qt::LeftButton);
    const QString chosen = f.path("removed/mine.csv");
    QDir().mkpath(f.path("removed"));
    // The scripted dialog answers with the chosen path and 2, which comes back in the settings as
    // SFIdup2.
    f.prompter.script().answerFile(chosen, 2);
    form.PageControl1->setCurrentIndex(tpFilterAndDups);
    QTest::mouseClick(d.BtnSaveDups(), Qt::LeftButton);

    const auto &shown = f.prompter.script().shown();
    QCOMPARE(shown.size(), std::size_t(1));
    QCOMPARE(shown[0].type, ScriptedPrompter::PromptType::SaveFile);
    QCOMPARE(shown[0].request.title, QStringLiteral("save duplicate CSV file as ..."));
    QVERIFY(shown[0].request.overwritePrompt);
    QCOMPARE(shown[0].request.defaultSuffix, QStringLiteral("csv"));
    QCOMPARE(d.EllipsisLabel3()->fullText(), chosen);
    const TIniFile ini(FilesFixture::userIni());
    QCOMPARE(ini.ReadString("Files", "SLOPdup2", ""), f.path("removed") + "/");
    QCOMPARE(ini.ReadString("Files", "SLFNdup2", ""), QStringLiteral("mine.csv"));
    QCOMPARE(ini.ReadString("Files", "SFIdup2", ""), QStringLiteral("2"));
    // Nothing is written yet.
    QVERIFY(!QFile::exists(chosen));

    clickRemove(form);
    // Lines «a, A, b, B» give duplicates A and B, written with CRLF line ends.
    QCOMPARE(readFile(chosen), QByteArray("A\r\nB\r\n"));
    QCOMPARE(f.lines(), (QStringList{"a", "b"}));
    // The next run replaces the file; the dialog remembers where it was left.
    undo(form);
    f.edit(3, "b");
    clickRemove(form);
    QCOMPARE(readFile(chosen), QByteArray("A\r\nb\r\n"));
    // A cancelled dialog opens in the stored folder with the stored name and leaves the label
    // unchanged.
    f.prompter.script().answerFile(std::nullopt);
    QTest::mouseClick(d.BtnSaveDups(), Qt::LeftButton);
    QCOMPARE(f.prompter.script().shown().back().request.folder, f.path("removed") + "/");
    QCOMPARE(f.prompter.script().shown().back().request.fileName, QStringLiteral("mine.csv"));
    QCOMPARE(d.EllipsisLabel3()->fullText(), chosen);
}

void TestRemoveDuplicates::failedWriteKeepsTheDuplicatesReachable()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("data.csv", "a\nA\nb\n"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    DuplicateOperations &d = dups(form);
    d.cbSaveDups()->setChecked(true);
    d.cbSameName()->setChecked(true);
    // The chosen folder was removed since (a file stands where it was).
    const QString target = f.write("gone", "x") + "/dups.csv";
    d.EllipsisLabel3()->setFullText(target);

    clickRemove(form);
    QCOMPARE(f.prompter.messages(),
             QStringList{"Cannot save/create file: \r" + target +
                         "\r\nRemoved 1 duplicates: they are in the text window, and Undo brings them back."});
    QCOMPARE(f.prompter.script().shown().front().kind, MessageKind::Warning);
    TError_Form &text = form.textForm();
    QVERIFY(text.isVisible());
    QCOMPARE(text.lines(), QStringList{"A"});
    QCOMPARE(text.windowTitle(), TError_Form::textFormCaption());
    QCOMPARE(f.lines(), (QStringList{"a", "b"}));
    undo(form);
    QCOMPARE(f.lines(), (QStringList{"a", "A", "b"}));
}

void TestRemoveDuplicates::stopKeepsTheDocumentAndSavesWhatWasFound()
{
    FilesFixture f;
    QByteArray content;
    QStringList original;
    // 20000 lines of v0 to v99 repeating: the first 100 are unique and every later one a
    // duplicate, so a stop halfway has already found many.
    for (int i = 0; i < 20000; ++i) {
        const QByteArray line = "v" + QByteArray::number(i % 100);
        content += line + "\n";
        original << QString::fromLatin1(line);
    }
    TMainForm &form = f.start(f.write("many.csv", content));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    dups(form).cbSaveDups()->setChecked(true);
    bool clicked = false;
    QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&](int percent) {
        // Stop is clicked once, at the first progress value of 50 or more.
        if (percent >= 50 && !clicked) {
            clicked = true;
            QTest::mouseClick(form.TBtnStop19, Qt::LeftButton);
        }
    });
    clickRemove(form);
    QVERIFY(clicked);
    QCOMPARE(f.prompter.messages(), QStringList{"Stopped by User"});
    QCOMPARE(f.lines(), original);
    QVERIFY(!f.document().ldbChanged());
    QCOMPARE(form.dbMode(), dbmBrowse);

    // The duplicates found before the stop are written and shown: lines 101 on, in order.
    const QString file = settingsFolder(form) + "duplicates.csv";
    // Splitting at '\n' leaves an empty last piece after the final CRLF, which is why the shown
    // lines are one fewer than the pieces and why the first piece ends in '\r'.
    const QList<QByteArray> written = readFile(file).split('\n');
    QVERIFY(written.size() > 100);
    QVERIFY(written.size() < 20000);
    QCOMPARE(written.front(), QByteArray("v0\r"));
    const QStringList shown = form.textForm().lines();
    QCOMPARE(shown.size(), written.size() - 1);
    QCOMPARE(shown, original.mid(100, shown.size()));
    QVERIFY(form.textForm().isVisible());
}

void TestRemoveDuplicates::blankLines()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("data.csv", "a\n\n \n,\n\nb\n"));
    QStringList hints;
    QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form,
                     [&] { hints << form.sbHint->text(); });
    // Only empty lines count as blank: of «a», «», « », «,», «», «b» the two empty ones go, while
    // the space and the lone comma stay.
    QCOMPARE(f.lines(), (QStringList{"a", "", " ", ",", "", "b"}));
    QCOMPARE(dups(form).removeBlankLinesAction()->text(), QStringLiteral("Remove Blank Lines"));

    // Only while browsing.
    form.SetdbMode(dbmEdit);
    form.UpdateActions();
    QVERIFY(!dups(form).removeBlankLinesAction()->isEnabled());
    // Called directly while editing, the handler shows no message.
    dups(form).removeblanklines1Click();
    QVERIFY(f.prompter.messages().isEmpty());
    form.SetdbMode(dbmBrowse);

    clickBlankLines(form);
    QCOMPARE(f.prompter.messages(), QStringList{"Removed: 2 blank lines"});
    QCOMPARE(f.lines(), (QStringList{"a", " ", ",", "b"}));
    QCOMPARE(form.gridController().ListView()->model()->rowCount(), 4);
    QVERIFY(f.document().ldbChanged());
    QCOMPARE(f.document().snapshotName(), QStringLiteral("Remove Blank Lines"));
    QVERIFY(hints.contains(QStringLiteral("removing blank lines ...")));

    // Nothing more to remove: the document and its Undo stay as they are.
    f.prompter.script().clear();
    // A second run finds nothing, so the undo level stays "Remove Blank Lines" and Undo restores
    // all six lines.
    clickBlankLines(form);
    QCOMPARE(f.prompter.messages(), QStringList{"No blank lines found"});
    QCOMPARE(f.document().snapshotName(), QStringLiteral("Remove Blank Lines"));
    undo(form);
    QCOMPARE(f.lines(), (QStringList{"a", "", " ", ",", "", "b"}));
    QVERIFY(!f.document().ldbChanged());
}

// Three starts: options set in the first are stored at close and restored in the second; reset in
// the second, the third shows the defaults.
void TestRemoveDuplicates::optionsSurviveARestart()
{
    // Only the name is stored; no run here writes to this path.
    const QString chosen = QDir::temp().filePath(QStringLiteral("tabvou-dups-test.csv"));
    {
        FilesFixture f;
        TMainForm &form = f.start();
        DuplicateOperations &d = dups(form);
        d.cbSaveDups()->setChecked(true);
        d.cbSameName()->setChecked(true);
        d.EllipsisLabel3()->setFullText(chosen);
        // The options read back from the settings file below are there once the window has closed.
        QVERIFY(f.closeAndDestroy());
        const TIniFile ini(FilesFixture::userIni());
        QCOMPARE(ini.ReadString("options", "cbSaveDups", ""), QStringLiteral("1"));
        QCOMPARE(ini.ReadString("options", "cbSameName", ""), QStringLiteral("1"));
        QCOMPARE(ini.ReadString("options", "EllipsisLabel3", ""), chosen);
    }
    FilesFixture f;
    TMainForm &form = f.start(f.write("data.csv", "a\n"));
    form.UpdateActions();
    DuplicateOperations &d = dups(form);
    QVERIFY(d.cbSaveDups()->isChecked());
    QVERIFY(d.cbSameName()->isChecked());
    QVERIFY(d.BtnSaveDups()->isEnabled());
    QCOMPARE(d.EllipsisLabel3()->fullText(), chosen);
    QCOMPARE(d.EllipsisLabel3()->toolTip(), chosen);
    // Never chosen: nothing stored, and "Filename" shows again.
    d.cbSameName()->setChecked(false);
    d.EllipsisLabel3()->setFullText(DuplicateOperations::noFileText());
    QVERIFY(f.closeAndDestroy());
    FilesFixture again;
    TMainForm &third = again.start(again.write("data.csv", "a\n"));
    third.UpdateActions();
    QVERIFY(dups(third).removeBlankLinesAction()->isEnabled());
    QVERIFY(!dups(third).BtnSaveDups()->isEnabled());
    QCOMPARE(dups(third).EllipsisLabel3()->text(), QStringLiteral("Filename"));
    // The default "x" does not come back, so the key is present with an empty value.
    QCOMPARE(TIniFile(FilesFixture::userIni()).ReadString("options", "EllipsisLabel3", "x"), QString());
}

// main() for this test class; the .moc include serves the Q_OBJECT class declared in this file.
QTEST_MAIN(TestRemoveDuplicates)
#include "tst_removeduplicates.moc"
