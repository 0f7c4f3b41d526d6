// Fixed-length output and "Save Selection ..." as the user runs them in the main window:
// the menu entries and the page "Fixed Length" with its manager, the file dialogs, the
// folder question, Stop, the refusals, the rows left unselected, and the column copy to the
// clipboard after a saved selection.
#include "filesfixture.h"

#include "files/fixedlengthmanager.h"
#include "files/fixedlengthpage.h"
#include "files/importoperations.h"
#include "files/saveselectionpage.h"
#include "grid/checklistbox.h"
#include "grid/columnlists.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "columns/columnstructure.h"
#include "shell/toolpages.h"
#include "windows/errorform.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

using testsupport::readFile;

namespace {

// Three records; the third, "x,y", has one field fewer than the others, so each save of the whole
// document has a short record to leave out and report as "Row 3".
const QByteArray kDocument = "a,bb,ccc\r\ndddd,e,f\r\nx,y\r\n";

// Presses Stop as soon as the progress bar first moves.
void stopAtFirstProgress(TMainForm &form)
{
    // The form is the connection's context, so the lambda is disconnected when the form goes away.
    // Stop is pressed on every change to a value above zero, not only the first; the tests expect
    // "Stopped by user" to appear exactly once.
    QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&form](int value) {
        if (value > 0)
            form.TBtnStop19Click();
    });
}

// 3000 two-field records, "v0,w" to "v2999,w". The tests that press Stop partway through a save
// use this larger document.
QByteArray manyLines()
{
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += "v" + QByteArray::number(i) + ",w\r\n";
    return bytes;
}

void selectRows(TMainForm &form, std::initializer_list<int> rows)
{
    // The selection is cleared first, so `rows` replaces any earlier selection instead of adding
    // to it. The order of `rows` does not matter: `{2, 0}` selects the same rows as `{0, 2}`.
    TCSVListView *view = form.gridController().ListView();
    view->clearSelection();
    for (const int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Types text into a box the way the user does: all of it selected, then the keys.
void typeInto(QWidget *box, const QString &text)
{
    // Selecting the current text first makes the keys replace the value rather than append to it:
    // a spin box holding 1 that gets "3" ends at 3, not 13.
    box->setFocus();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(box))
        spin->selectAll();
    else if (auto *line = qobject_cast<QLineEdit *>(box))
        line->selectAll();
    QTest::keyClicks(box, text);
}

// A picture of the window for a person to look at, when TABVOU_SHOTS names a folder.
void shoot(QWidget &window, const char *name)
{
    // When the variable is unset or empty, no picture is taken and the test goes on unchanged.
    const QString folder = qEnvironmentVariable("TABVOU_SHOTS");
    if (!folder.isEmpty())
        window.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

} // namespace

// Each slot builds its own `FilesFixture` and main window, so no document, prompt script or file
// is shared between tests.
class TestFixedAndSelection : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test slot: a test that can't start from the settings of its own home folder
    // is skipped instead of reading or changing real user settings.
    void init();
    void commandsAndPlaces();
    void measuredSave();
    void measuredSaveStopped();
    void measuredSaveRefusesTheOpenFile();
    void currentFileValuesAfterAFixedImport();
    void managerButtonsAndSave();
    void managerSaveStopped();
    void managerRebuilds();
    void folderQuestion();
    void selectionRefusals();
    void selectedColumnsWithAnotherSeparator();
    void selectedRowsAreSavedAsStoredAndDeselected();
    void selectionThatCantBeWritten();
    void clipboardCopyAfterASelection();

private:
    // Opens `content` under `name` in a shown 1000 by 760 window, so mouse clicks land on laid-out
    // widgets. A window that is never exposed only warns and does not fail. The prompts recorded
    // while opening are cleared, so each test's checks of shown prompts see only those its own
    // steps raise.
    TMainForm &startWith(FilesFixture &f, const QByteArray &content, const QString &name = QStringLiteral("doc.csv"))
    {
        TMainForm &form = f.start();
        form.resize(1000, 760);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qWarning("the window was not exposed");
        f.open(f.write(name, content));
        form.UpdateActions();
        f.prompter.script().clear();
        return form;
    }
    // The manager belongs to the "Fixed Length" page, which hands it out as a pointer; it is only
    // looked up here, not owned.
    static FixedLengthManager &manager(TMainForm &form) { return *fixedLengthPage(form).FLManager(); }
    // The events are processed so the page's reaction to being shown has run before any check;
    // `managerButtonsAndSave` finds no manager rows before this call and one row for each column
    // after it.
    static void showFixedPage(TMainForm &form)
    {
        form.PageControl1->setCurrentIndex(tpFixedLength);
        QCoreApplication::processEvents();
    }
};

void TestFixedAndSelection::init()
{
    if (!FilesFixture::freshSettings())
        QSKIP("runs only with the test's own HOME (ctest)");
}

// Checks where the two commands sit, the defaults of the page's settings, and when the commands
// are enabled; this test needs no shown window, so it uses `start()` directly.
void TestFixedAndSelection::commandsAndPlaces()
{
    FilesFixture f;
    TMainForm &form = f.start();
    FixedLengthPage &page = fixedLengthPage(form);
    QCOMPARE(page.SaveFixed1->text(), QStringLiteral("Save with Fixed Length ..."));
    QVERIFY(form.FileMenu->actions().contains(page.SaveFixed1));
    auto *pagesMenu = form.PageControl1->findChild<QMenu *>(QStringLiteral("ToolPagesMenu"));
    QVERIFY(pagesMenu && pagesMenu->actions().contains(page.SaveFixed1));
    QVERIFY(form.toolGroup("gbSaveasFixedFile")->isAncestorOf(page.FLManager()));
    QCOMPARE(form.toolGroup("gbSaveasFixedFile")->title(), QStringLiteral(" Fixed Field Length Manager "));
    QVERIFY(form.toolPage(tpFixedLength)->isAncestorOf(page.BtnSaveFileFixedkength));
    QCOMPARE(page.BtnSaveFileFixedkength->text(), QStringLiteral("Save File with Fixed Length Fields"));
    // The settings' defaults.
    QCOMPARE(page.udFieldWidth->value(), 1);
    QCOMPARE(page.UDFieldWidth2->value(), 1);
    QCOMPARE(page.PEditSpaceColumns->value(), 0);
    QVERIFY(page.EditFixedFilename->text().isEmpty());
    SaveSelectionPage &selection = saveSelectionPage(form);
    QGroupBox *group = form.toolGroup("gbSaveSelectionas");
    QVERIFY(group->isAncestorOf(selection.cbUseSelCols) && group->isAncestorOf(selection.saveselectionas));
    QVERIFY(group->isAncestorOf(selection.LBColumns()));

    // Only while a document is browsed; the file menu shows one of its two entries.
    QVERIFY(!page.SaveFixed1->isEnabled());
    f.open(f.write("a.csv", kDocument));
    form.UpdateActions();
    QVERIFY(page.SaveFixed1->isEnabled());
    QVERIFY(page.BtnSaveFileFixedkength->isEnabled());
    QVERIFY(selection.saveselectionas->isEnabled());
    emit form.FileMenu->aboutToShow();
    QVERIFY(page.SaveFixed1->isVisible() && !page.SaveFixedCurrent1->isVisible());
    // With a fixed-width import flagged, the next `aboutToShow` swaps the visible file-menu entry
    // from `SaveFixed1` to `SaveFixedCurrent1`.
    form.document().setFixedImport(true);
    emit form.FileMenu->aboutToShow();
    QVERIFY(!page.SaveFixed1->isVisible() && page.SaveFixedCurrent1->isVisible());
    // Busy mode disables both the current-file entry and the selection button, even though a
    // document is still open.
    form.SetdbMode(dbmBusy);
    QVERIFY(!page.SaveFixedCurrent1->isEnabled());
    QVERIFY(!selection.saveselectionas->isEnabled());
}

void TestFixedAndSelection::measuredSave()
{
    FilesFixture f;
    // Measured widths for `kDocument` are the longest value per column: 4 for "a"/"dddd", 2 for
    // "bb"/"e", 3 for "ccc"/"f". The expected output pads "a" to 4 and "e" to 2, but leaves the
    // last field unpadded.
    TMainForm &form = startWith(f, kDocument);
    form.setShowErrors(true);
    const QString out = f.path("out.txt");
    QVERIFY(testsupport::writeFile(out, "old\r\n"));
    f.prompter.script().answerFile(out);
    fixedLengthPage(form).SaveFixed1->trigger();
    // The short record is left out and does not widen the first column.
    QCOMPARE(readFile(out), QByteArray("a   bbccc\r\ndddde f\r\n"));
    // Overwriting keeps the old content in a copy whose extension starts with a tilde: "out.txt"
    // becomes "out.~txt".
    QCOMPARE(readFile(f.path("out.~txt")), QByteArray("old\r\n"));
    const auto &shown = f.prompter.script().shown();
    QCOMPARE(shown.front().request.title, QStringLiteral("save CSV file as fixed ..."));
    QCOMPARE(shown.front().request.defaultSuffix, QStringLiteral("txt"));
    QVERIFY(shown.front().request.overwritePrompt);
    // The error window's heading, then the short record.
    QCOMPARE(form.textForm().lines().mid(1), QStringList{"Row 3: x,y"});
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(!form.document().ldbChanged());
    // The written file becomes the first entry of the recent-files list.
    QCOMPARE(f.files().recentFiles().MRUList1().items().value(0), out);
    // The dialog remembers its folder under its own tag.
    f.prompter.script().clear();
    // `std::nullopt` cancels the second dialog; the test only needs the folder that dialog was
    // opened on.
    f.prompter.script().answerFile(std::nullopt);
    fixedLengthPage(form).SaveFixed1->trigger();
    QCOMPARE(QDir(f.prompter.script().shown().front().request.folder).absolutePath(), QFileInfo(out).absolutePath());
}

// A stopped measured save leaves the target file untouched and returns the window to browse mode.
void TestFixedAndSelection::measuredSaveStopped()
{
    FilesFixture f;
    TMainForm &form = startWith(f, manyLines());
    const QString out = f.path("out.txt");
    QVERIFY(testsupport::writeFile(out, "old\r\n"));
    stopAtFirstProgress(form);
    f.prompter.script().answerFile(out);
    fixedLengthPage(form).SaveFixed1->trigger();
    // Exactly one message is expected, so a Stop handled more than once, or any other prompt,
    // fails the test.
    QCOMPARE(f.prompter.messages(), QStringList{"Stopped by user"});
    // The file is as it was: the new text is thrown away unfinished.
    QCOMPARE(readFile(out), QByteArray("old\r\n"));
    QCOMPARE(form.dbMode(), dbmBrowse);
}

// Choosing the open document's own file as the target is refused with a message. The document file
// keeps its bytes.
void TestFixedAndSelection::measuredSaveRefusesTheOpenFile()
{
    FilesFixture f;
    TMainForm &form = startWith(f, kDocument);
    f.prompter.script().answerFile(form.document().fileName());
    fixedLengthPage(form).SaveFixed1->trigger();
    QCOMPARE(f.prompter.messages(), QStringList{"File: " + form.document().fileName() + " is open"});
    QCOMPARE(readFile(form.document().fileName()), kDocument);
}

// After a fixed-width import the file menu's entry writes the lines back at the columns
// they were cut from.
void TestFixedAndSelection::currentFileValuesAfterAFixedImport()
{
    FilesFixture f;
    TMainForm &form = f.start();
    const QString source = f.write("fixed.txt", "abcdefghij\r\nab de hij\r\n");
    ImportChoice choice;
    choice.kind = ImportKind::FixedWidth;
    choice.source = source;
    choice.target = f.path("fixed.csv");
    choice.separator = QStringLiteral(",");
    choice.request.kind = ImportKind::FixedWidth;
    choice.request.positions = {4, 8};
    choice.request.separator = ",";
    QVERIFY(form.importOperations().finish(choice, nullptr));
    // The import cut "abcdefghij" into "abc", "def", "ghij" and "ab de hij" into "ab", "de",
    // "hij"; the write-back below must reproduce the source bytes from these values.
    QCOMPARE(f.lines(), (QStringList{"abc,def,ghij", "ab,de,hij"}));
    emit form.FileMenu->aboutToShow();
    QAction *current = fixedLengthPage(form).SaveFixedCurrent1;
    QVERIFY(current->isVisible());
    form.UpdateActions();
    const QString out = f.path("back.txt");
    f.prompter.script().answerFile(out);
    current->trigger();
    QCOMPARE(readFile(out), QByteArray("abcdefghij\r\nab de hij\r\n"));

    // A column more: the entry measures like the plain one.
    form.columnStructure().BtnAddColumnClick();
    f.prompter.script().answerFile(out);
    current->trigger();
    // With the empty column last, "hij" is no longer the last field, so it is padded to the width
    // of "ghij" and gains one space. The empty column itself adds nothing, which matches the
    // measured rule in `measuredSave`.
    QCOMPARE(readFile(out), QByteArray("abcdefghij\r\nab de hij \r\n"));
}

void TestFixedAndSelection::managerButtonsAndSave()
{
    FilesFixture f;
    TMainForm &form = startWith(f, "a,bb,ccc\r\ndddd,e,f\r\n");
    form.setShowErrors(true);
    FixedLengthPage &page = fixedLengthPage(form);
    // The manager has no rows until the page is first shown, then one row per column, each
    // starting at width 65.
    QCOMPARE(manager(form).rowCount(), 0);
    showFixedPage(form);
    const QStringList lines = f.lines();
    QCOMPARE(manager(form).rowCount(), 3);
    QCOMPARE(manager(form).widths(), (std::vector<qint64>{65, 65, 65}));
    // Each row's label is the grid's column caption followed by a colon.
    QCOMPARE(manager(form).captionLabel(1)->text(), form.gridController().ListView()->columnCaption(1) + ':');

    typeInto(page.udFieldWidth, QStringLiteral("3"));
    QTest::mouseClick(page.BtnAdd2AllFields, Qt::LeftButton);
    QCOMPARE(manager(form).widths(), (std::vector<qint64>{3, 3, 3}));
    // Changing widths edits only the manager; the document's lines are compared before and after
    // to prove it.
    QCOMPARE(f.lines(), lines);
    QTest::mouseClick(manager(form).checkBox(1), Qt::LeftButton);
    typeInto(page.UDFieldWidth2, QStringLiteral("5"));
    QTest::mouseClick(page.BtnAdd2AllCheckedFields, Qt::LeftButton);
    // Only column 1 was checked, so only its width becomes 5 and the others keep the 3 set for all
    // fields.
    QCOMPARE(manager(form).widths(), (std::vector<qint64>{3, 5, 3}));
    QTest::mouseClick(page.BtnReverseFFManager, Qt::LeftButton);
    // Reverse inverts every check: column 1 alone checked becomes columns 0 and 2 checked.
    QVERIFY(manager(form).isChecked(0) && !manager(form).isChecked(1) && manager(form).isChecked(2));
    QCOMPARE(f.lines(), lines);
    shoot(form, "fixedlength");
    // A width is typed within 1 .. 65534.
    typeInto(manager(form).widthEdit(2), QStringLiteral("70000"));
    // 70000 is over the limit; the test checks only that the stored width stays within
    // `kMaxFixedWidth`, not which value it settles on.
    QVERIFY(manager(form).width(2) <= kMaxFixedWidth);
    typeInto(manager(form).widthEdit(2), QStringLiteral("3"));
    QCOMPARE(manager(form).width(2), 3);

    // The output file from its dialog, then the save.
    const QString out = f.path("managed.txt");
    f.prompter.script().answerFile(out);
    QTest::mouseClick(page.BtnSaveFixedFile, Qt::LeftButton);
    // The dialog's answer is written into the file name box; the save itself happens only on the
    // next button.
    QCOMPARE(page.EditFixedFilename->text(), out);
    QCOMPARE(f.prompter.script().shown().back().request.title, QStringLiteral("save file as Fixed Field Length file"));
    QCOMPARE(f.lines(), lines);
    QTest::mouseClick(page.BtnSaveFileFixedkength, Qt::LeftButton);
    // Every field padded, the last too; "dddd" is longer than 3 and its record is reported.
    QCOMPARE(readFile(out), QByteArray("a  bb   ccc\r\ndddde    f  \r\n"));
    QCOMPARE(form.textForm().lines().mid(1), QStringList{"Row 2: dddd,e,f"});
    QCOMPARE(form.dbMode(), dbmBrowse);
}

// Same Stop check as `measuredSaveStopped`, but through the manager's button with the file name
// typed into the page, so no file dialog is involved.
void TestFixedAndSelection::managerSaveStopped()
{
    FilesFixture f;
    TMainForm &form = startWith(f, manyLines());
    showFixedPage(form);
    const QString out = f.path("managed.txt");
    QVERIFY(testsupport::writeFile(out, "old\r\n"));
    fixedLengthPage(form).EditFixedFilename->setText(out);
    stopAtFirstProgress(form);
    QTest::mouseClick(fixedLengthPage(form).BtnSaveFileFixedkength, Qt::LeftButton);
    QCOMPARE(f.prompter.messages(), QStringList{"Stopped by user"});
    QCOMPARE(readFile(out), QByteArray("old\r\n"));
    QCOMPARE(form.dbMode(), dbmBrowse);
}

// Checks when the manager keeps the widths the user set and when it builds its rows anew.
void TestFixedAndSelection::managerRebuilds()
{
    FilesFixture f;
    TMainForm &form = startWith(f, kDocument);
    showFixedPage(form);
    manager(form).setWidth(0, 7);
    // A grid built again for the same columns keeps the widths.
    form.gridController().rebuildFromDocument();
    QCoreApplication::processEvents();
    QCOMPARE(manager(form).width(0), 7);
    // A column added: the rows are made anew.
    form.columnStructure().BtnAddColumnClick();
    QCoreApplication::processEvents();
    QCOMPARE(manager(form).rowCount(), 4);
    QCOMPARE(manager(form).width(0), 65);
    manager(form).setWidth(0, 7);
    QTest::mouseClick(fixedLengthPage(form).BtnUpdateFixPanel, Qt::LeftButton);
    // The update button rebuilds the rows too, so the width of 7 set just before goes back to 65.
    QCOMPARE(manager(form).width(0), 65);

    // Another file loaded while another page is shown: rebuilt when the page is shown. The
    // added column is not kept.
    form.PageControl1->setCurrentIndex(tpSave);
    // No is queued as the answer to any question the following open raises.
    f.prompter.answer(DialogButton::No);
    f.open(f.write("two.csv", "p,q\r\n"));
    QCoreApplication::processEvents();
    // While another page is current, a new document only marks the panel out of date; the four
    // rows of the old document stay until the page is shown.
    QVERIFY(fixedLengthPage(form).panelOutOfDate());
    QCOMPARE(manager(form).rowCount(), 4);
    showFixedPage(form);
    QCOMPARE(manager(form).rowCount(), 2);
    QVERIFY(!fixedLengthPage(form).panelOutOfDate());
}

// The file name points into a folder that does not exist yet, typed the way a user would type it.
void TestFixedAndSelection::folderQuestion()
{
    FilesFixture f;
    TMainForm &form = startWith(f, kDocument);
    showFixedPage(form);
    FixedLengthPage &page = fixedLengthPage(form);
    const QString folder = f.path("made");
    const QString out = folder + "/out.txt";
    typeInto(page.EditFixedFilename, out);

    f.prompter.answer(DialogButton::No);
    QTest::mouseClick(page.BtnSaveFileFixedkength, Qt::LeftButton);
    const auto &question = f.prompter.script().shown().back();
    QCOMPARE(question.title, QStringLiteral("Create Folder?"));
    // The question names the folder with a trailing slash, and a carriage return separates it from
    // the rest of the text.
    QCOMPARE(question.text, "Folder:" + folder + "/\rdoes not exist, create it");
    QCOMPARE(question.buttons, DialogButton::Yes | DialogButton::No);
    // Answering No neither makes the folder nor writes anything; the window stays in browse mode
    // for the next click.
    QVERIFY(!QDir(folder).exists());

    f.prompter.answer(DialogButton::Yes);
    QTest::mouseClick(page.BtnSaveFileFixedkength, Qt::LeftButton);
    QVERIFY(QFileInfo::exists(out));

    // One level only: a folder inside a missing one can't be made.
    f.prompter.script().clear();
    const QString deep = f.path("no/such");
    page.EditFixedFilename->setText(deep + "/out.txt");
    f.prompter.answer(DialogButton::Yes);
    QTest::mouseClick(page.BtnSaveFileFixedkength, Qt::LeftButton);
    // The refusal message ends with a space after the folder name.
    QCOMPARE(f.prompter.messages().last(), "Cannot create folder: " + deep + " ");
    QCOMPARE(form.dbMode(), dbmBrowse);
}

// Three clicks, each refused before any file dialog. With neither box checked, the user is sent to
// the normal save. With rows wanted, none are selected. With columns wanted, no listed column is
// checked.
void TestFixedAndSelection::selectionRefusals()
{
    FilesFixture f;
    TMainForm &form = startWith(f, kDocument);
    SaveSelectionPage &page = saveSelectionPage(form);
    form.PageControl1->setCurrentIndex(tpSave);
    QTest::mouseClick(page.saveselectionas, Qt::LeftButton);
    page.cbUseSelRows->setChecked(true);
    form.gridController().ListView()->clearSelection();
    QTest::mouseClick(page.saveselectionas, Qt::LeftButton);
    page.cbUseSelRows->setChecked(false);
    page.cbUseSelCols->setChecked(true);
    QTest::mouseClick(page.saveselectionas, Qt::LeftButton);
    QCOMPARE(f.prompter.messages(), (QStringList{"Use the normal way of saving", "No rows selected for saving",
                                                 "No columns selected for saving"}));
    // No dialog was shown.
    for (const auto &shown : f.prompter.script().shown())
        QCOMPARE(shown.type, ScriptedPrompter::PromptType::Message);
}

void TestFixedAndSelection::selectedColumnsWithAnotherSeparator()
{
    FilesFixture f;
    // The second record has a quoted value containing ";", and the third record is short, with two
    // fields.
    TMainForm &form = startWith(f, "a,b,c\r\n\"x;y\",e,f\r\ng,h\r\n");
    form.setShowErrors(true);
    form.setElapsedLabelVisible(true);
    SaveSelectionPage &page = saveSelectionPage(form);
    page.cbUseSelCols->setChecked(true);
    page.LBColumns()->setChecked(2, true);
    // Columns are checked in the order 2, then 0; the output still lists column 0 first.
    page.LBColumns()->setChecked(0, true);
    // The chosen separator applies to the saved selection only; the document's own separator is
    // still "," afterwards.
    form.SetSeparator(QStringLiteral(";"));
    const QString out = f.path("sel.csv");
    f.prompter.script().answerFile(out);
    shoot(form, "saveselection");
    QCOMPARE(f.lines(), (QStringList{"a,b,c", "\"x;y\",e,f", "g,h"}));
    QTest::mouseClick(page.saveselectionas, Qt::LeftButton);
    QCOMPARE(f.prompter.script().shown().front().request.title, QStringLiteral("save CSV file"));
    // Columns in the list's order, quoted for the chosen separator; the short record reported.
    QCOMPARE(readFile(out), QByteArray("a;c\r\n\"x;y\";f\r\n"));
    QCOMPARE(form.textForm().lines().mid(1), QStringList{"Row 3: g,h"});
    QVERIFY(form.ElapsedLabel->text().startsWith(QStringLiteral("selection saved in: ")));
    QCOMPARE(form.document().separator(), QStringLiteral(","));
    QVERIFY(!form.document().ldbChanged());

    // The open document's own file is refused.
    f.prompter.script().clear();
    f.prompter.script().answerFile(form.document().fileName());
    QTest::mouseClick(page.saveselectionas, Qt::LeftButton);
    QCOMPARE(f.prompter.messages(), QStringList{"File: " + form.document().fileName() + " is open"});
}

void TestFixedAndSelection::selectedRowsAreSavedAsStoredAndDeselected()
{
    FilesFixture f;
    // The stored text has spaces around a quoted "b" and a doubled quote in "g""", so a save that
    // rewrote values from the grid would differ from the expected bytes.
    const QByteArray document = "a, \"b\" ,c\r\nd,e,f\r\n\"g\"\"\",h,i\r\n";
    TMainForm &form = startWith(f, document);
    SaveSelectionPage &page = saveSelectionPage(form);
    page.cbUseSelRows->setChecked(true);
    selectRows(form, {2, 0});
    const QString out = f.path("rows.csv");
    f.prompter.script().answerFile(out);
    QTest::mouseClick(page.saveselectionas, Qt::LeftButton);
    // Rows are written in document order, 0 before 2, whatever the order of selecting, and byte
    // for byte as stored.
    QCOMPARE(readFile(out), QByteArray("a, \"b\" ,c\r\n\"g\"\"\",h,i\r\n"));
    QCOMPARE(form.gridController().ListView()->selectedRowCount(), 0);

    // The checked columns of the selected rows.
    page.cbUseSelCols->setChecked(true);
    page.LBColumns()->setChecked(1, true);
    selectRows(form, {1, 2});
    f.prompter.script().answerFile(out);
    QTest::mouseClick(page.saveselectionas, Qt::LeftButton);
    QCOMPARE(readFile(out), QByteArray("e\r\nh\r\n"));
    QCOMPARE(form.gridController().ListView()->selectedRowCount(), 0);
}

void TestFixedAndSelection::selectionThatCantBeWritten()
{
    FilesFixture f;
    TMainForm &form = startWith(f, kDocument);
    form.setElapsedLabelVisible(true);
    SaveSelectionPage &page = saveSelectionPage(form);
    page.cbUseSelRows->setChecked(true);
    selectRows(form, {1});
    // Two folder levels are missing, and no folder question is asked on this path; the failure
    // comes as one message with a carriage return before the path.
    const QString out = f.path("missing/folder/sel.csv");
    f.prompter.script().answerFile(out);
    QTest::mouseClick(page.saveselectionas, Qt::LeftButton);
    QCOMPARE(f.prompter.messages(), QStringList{"Cannot save/create file: \r" + out});
    // A failed write leaves the elapsed label empty instead of reporting a time.
    QVERIFY(form.ElapsedLabel->text().isEmpty());
    QCOMPARE(form.dbMode(), dbmBrowse);
    // Nothing was saved: the row is still selected.
    QCOMPARE(form.gridController().ListView()->selectedRowCount(), 1);
}

void TestFixedAndSelection::clipboardCopyAfterASelection()
{
    FilesFixture f;
    TMainForm &form = startWith(f, "a,b,c\r\nd,e,f\r\n");
    // The copy list and its button are found by object name; the button is searched for in the
    // group box that holds the list.
    CheckListBox *copyList = form.gridController().lists()->checkList(QStringLiteral("cbData2Clip"));
    auto *copy = qobject_cast<QGroupBox *>(copyList->parentWidget())->findChild<QPushButton *>(QStringLiteral("BtnData2Clipboard"));
    QVERIFY(copy);
    copyList->setChecked(0, true);
    copyList->setChecked(2, true);
    form.SetSeparator(QStringLiteral(";"));
    // The clipboard text ends each line with "\n", not the "\r\n" used in the files.
    copy->click();
    // Chosen but not yet captured: the document's separator.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a,c\nd,f\n"));

    SaveSelectionPage &page = saveSelectionPage(form);
    page.cbUseSelRows->setChecked(true);
    selectRows(form, {0});
    f.prompter.script().answerFile(f.path("sel.csv"));
    // This save uses the ";" chosen earlier; after it, the copy button uses ";" as well.
    QTest::mouseClick(page.saveselectionas, Qt::LeftButton);
    QCOMPARE(readFile(f.path("sel.csv")), QByteArray("a;b;c\r\n"));
    copy->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a;c\nd;f\n"));

    // The grid built again: the document's own separator once more.
    form.SetSeparator(QStringLiteral(","));
    // After the rebuild, columns 0 and 2 are checked again before copying, and the copy is back to
    // ",".
    form.gridController().rebuildFromDocument();
    copyList->setChecked(0, true);
    copyList->setChecked(2, true);
    copy->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a,c\nd,f\n"));
}

// Creates the application and runs every private slot in declaration order, calling `init` before
// each one.
QTEST_MAIN(TestFixedAndSelection)
#include "tst_fixedandselection.moc"
