// The grid in the main window: a document shown in the grid area, the column lists in their
// page groups, the column order with Undo, hiding, navigation, the grid's commands, the
// window's operation signals and the grid's settings across a restart.
#include "mainformfixture.h"

#include "../linesupport.h"
#include "../testsupport.h"

#include "document/loader.h"
#include "grid/checklistbox.h"
#include "grid/columnlists.h"
#include "grid/csvlistmodel.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "grid/sortlistbox.h"
#include "settings/tinifile.h"
#include "shell/toolpages.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::linesOf;

namespace {

// A file read by the engine and shown the way loading shows it.
bool showFile(TMainForm &form, const QString &path)
{
    LoadedText text;
    // readCsvFile is called with 1 and code page 1252. Any status other than Ok returns false
    // before adopt, so the form's document keeps what it held and the grid is not rebuilt.
    if (readCsvFile(path, 1, *CodePage::get(1252), text).status != LoadStatus::Ok)
        return false;
    form.document().adopt(std::move(text));
    // The grid is built only after adopt, so PopulateListView reads from the lines just taken
    // over; it receives the path and the document's first line.
    form.PopulateListView(path, form.document().lines().front());
    return true;
}

// Builds the document from in-memory strings (each turned into a UTF-8 std::string) instead of
// reading a file. The name is only handed to PopulateListView, and no file is read or written
// here.
void showLines(TMainForm &form, const QStringList &lines,
               const QString &name = QStringLiteral("/tmp/lines.csv"))
{
    LoadedText text;
    for (const QString &l : lines)
        text.lines.append(l.toStdString());
    form.document().adopt(std::move(text));
    // With zero lines an empty string_view is passed instead, so front() is called only when the
    // document has a line.
    form.PopulateListView(name, form.document().lineCount() ? form.document().lines().front()
                                                            : std::string_view());
}

TCSVListView *gridOf(TMainForm &form)
{
    // Looks the grid up by its object name "ListView" and returns nullptr if no child carries it,
    // which is why the first case checks the result before using it.
    return form.findChild<TCSVListView *>(QStringLiteral("ListView"));
}

QStringList captionsOf(TCSVListView *view)
{
    QStringList captions;
    // Walks positions 0 to columnCount() - 1, so the list follows the grid's shown order: after a
    // header drag it reads "Column 3", "Column 1", "Column 2".
    for (int p = 0; p < view->columnCount(); ++p)
        captions << view->columnCaption(p);
    return captions;
}

QList<int> widthsOf(TCSVListView *view)
{
    QList<int> widths;
    for (int p = 0; p < view->columnCount(); ++p)
        widths << view->columnWidth(p);
    return widths;
}

// The colour painted a few pixels into a row's first cell, right of its short text.
QColor rowColour(const QImage &image, TCSVListView *view, int row)
{
    // Samples 12 px left of the first column's right edge and 2 px below the row's top. With width
    // 150 and row height 20, row 3 is read at (138, 62). This assumes the grid is not scrolled and
    // every row has the same height.
    const int x = view->columnWidth(0) - 12;
    const int y = row * view->rowHeight() + 2;
    return image.pixelColor(x, y);
}

// The user drags header `from` onto the place of header `to`.
void dragHeader(TCSVListView *view, int from, int to)
{
    QHeaderView *header = view->header();
    QWidget *area = header->viewport();
    const int y = header->height() / 2;
    // logicalIndex turns the visual place `from` into the section now shown there, so the drag
    // starts on whatever column currently sits at that place, 20 px into it.
    const QPoint start(header->sectionViewportPosition(header->logicalIndex(from)) + 20, y);
    const QPoint end(header->sectionViewportPosition(header->logicalIndex(to)) + 5, y);
    QTest::mousePress(area, Qt::LeftButton, {}, start);
    // Ten steps from start to end instead of one jump, so the header sees a real drag; step 5, for
    // example, puts the mouse halfway between start and end.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(area, start + (end - start) * step / 10);
    QTest::mouseRelease(area, Qt::LeftButton, {}, end);
}

QString userFolder()
{
    return SettingsLocation::userSettingsFolder();
}

bool ownHome()
{
    // True only when XDG_DATA_HOME contains "/tests/home/". init and settingsRoundTrip touch the
    // settings folder only when this holds.
    return qEnvironmentVariable("XDG_DATA_HOME").contains(QStringLiteral("/tests/home/"));
}

} // namespace

// Each private slot is one case, and QtTest runs init before every one. Each case builds its own
// MainFormFixture, so no form outlives its case.
class TestMainGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void fiveColumnFileInTheGrid();
    void thirtyListsInTheirGroups();
    void startPageControls();
    void newColumnOrderAndUndo();
    void newColumnOrderFromTheSortPage();
    void hideAndUnhide();
    void gridCommandsFollowTheMode();
    void navigationPanel();
    void modeBlanksRowsAndKeepsBackground();
    void errorListPicksARow();
    void stoppedOperationRebuildsTheGrid();
    void failedOperationRebuildsTheGrid();
    void aboutBoxFromTheGrid();
    void settingsRoundTrip();
    void screenshot();
};

// Deleting the whole folder keeps one case's saved settings from reaching the next case's form.
// Nothing is removed unless ownHome() holds.
void TestMainGrid::init()
{
    // Every case starts without settings files, in the test's own folders.
    if (ownHome())
        QDir(userFolder()).removeRecursively();
}

void TestMainGrid::fiveColumnFileInTheGrid()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    // The window is sized and shown before loading so the grid has a real viewport to paint and
    // grab.
    form.resize(1000, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString path = testsupport::dataPath(QStringLiteral("five_columns.csv"));
    QVERIFY(showFile(form, path));

    TCSVListView *view = gridOf(form);
    QVERIFY(view);
    QCOMPARE(form.grid(), view);
    QVERIFY(form.gridArea()->isAncestorOf(view));
    QVERIFY(view->isVisible());
    QCOMPARE(captionsOf(view),
             (QStringList{"Column 1", "Column 2", "Column 3", "Column 4", "Column 5"}));
    QCOMPARE(view->csvModel()->rowCount(), 4);
    QCOMPARE(form.dbMode(), dbmBrowse);
    QCOMPARE(form.sbMode->text(), QStringLiteral(" browse"));
    QCOMPARE(form.windowTitle(), QStringLiteral("TabvoU ") + path);
    QVERIFY(!form.document().ldbChanged());
    QCOMPARE(form.RowColCount->text(), QStringLiteral("  4 x 5 [1][1]  "));
    QCOMPARE(form.csv().Separator(), QStringLiteral(","));

    // Rows 2 and 4 ("OColor") differ from rows 1 and 3 ("EColor"); row 1 is selected.
    view->clearSelection();
    // The cleared selection keeps the highlight off row 1, and processEvents lets the grid repaint
    // before the grab, so the sampled pixels show the plain row colours.
    QApplication::processEvents();
    const QImage image = view->viewport()->grab().toImage();
    QCOMPARE(rowColour(image, view, 0), QColor(0xFE, 0xFF, 0xE1));
    QCOMPARE(rowColour(image, view, 1), QColor(0xFF, 0xFF, 0xC1));
    QCOMPARE(rowColour(image, view, 2), QColor(0xFE, 0xFF, 0xE1));
    QCOMPARE(rowColour(image, view, 3), QColor(0xFF, 0xFF, 0xC1));
    // Below the rows: the grid's background ("BGColor").
    QCOMPARE(image.pixelColor(10, 6 * view->rowHeight()), QColor(0xFF, 0xFF, 0xE1));
    // Arguments are column then row, both 0-based: the fifth column of the fourth row.
    QCOMPARE(view->GetTextAtColRow(4, 3), QStringLiteral("10"));
}

void TestMainGrid::thirtyListsInTheirGroups()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    QVERIFY(showFile(form, testsupport::dataPath(QStringLiteral("five_columns.csv"))));
    const auto &table = ColumnLists::table();
    // Exactly 30 lists are described. Each one must exist by name and hold one entry per column of
    // the five-column file.
    QCOMPARE(int(table.size()), 30);
    for (const ColumnListInfo &info : table) {
        const QByteArray name = info.name.toLatin1();
        auto *list = form.findChild<QWidget *>(info.name);
        QVERIFY2(list, name);
        QCOMPARE(form.gridController().lists()->entryCount(info.name), 5);
        QVERIFY2(!list->isHidden(), name);
        // The jump list sits in the navigation panel, not on a tool page, so the page, group and
        // label checks are skipped for it.
        if (info.name == QLatin1String("lbColumnJump")) {
            QVERIFY(form.NavJumpPanel->isAncestorOf(list));
            continue;
        }
        // On its page, in a group with its caption, under its label.
        int page = -1;
        // Scans every tool page for the one that contains the list; -1 remains when none does.
        for (int p = 0; p < toolPageCount; ++p)
            if (form.toolPage(p)->isAncestorOf(list))
                page = p;
        QVERIFY2(page >= 0, name);
        // The page caption only has to start with the table's page text, so it may carry more
        // after it.
        QVERIFY2(form.toolPage(page)->caption().startsWith(info.page), name);
        QGroupBox *group = nullptr;
        // Walks up the parents to the nearest group box, which must also be the one toolGroup
        // returns for its object name.
        for (QWidget *w = list->parentWidget(); w && !group; w = w->parentWidget())
            group = qobject_cast<QGroupBox *>(w);
        QVERIFY2(group, name);
        QVERIFY2(form.toolGroup(group->objectName()) == group, name);
        if (!info.label.isEmpty()) {
            bool labelled = false;
            // A label counts only if it shows the table's text and has the list set as its buddy.
            for (QLabel *label : group->findChildren<QLabel *>())
                labelled = labelled || (label->text() == info.label && label->buddy() == list);
            QVERIFY2(labelled, name);
        }
    }
    // Every list but the jump list shows the first column chosen; no check marks.
    auto *edit = form.findChild<QComboBox *>(QStringLiteral("CBColEdit"));
    // The edit list starts on the first column, while the jump list has no current row (-1) and
    // the delete list has nothing checked.
    QCOMPARE(edit->currentText(), QStringLiteral("Column 1"));
    QCOMPARE(form.findChild<QListWidget *>(QStringLiteral("lbColumnJump"))->currentRow(), -1);
    QVERIFY(form.findChild<CheckListBox *>(QStringLiteral("cbColDelCols"))->checkedRows().isEmpty());
    // The buttons that belong to two of the lists stand beside them.
    auto *checkAll = form.findChild<QPushButton *>(QStringLiteral("BtnCheckAll"));
    QVERIFY(form.toolGroup(QStringLiteral("gbSaveSelectionas"))->isAncestorOf(checkAll));
    auto *reset = form.findChild<QPushButton *>(QStringLiteral("BtnResetColOrder"));
    QVERIFY(form.toolGroup(QStringLiteral("gbHowtoSort"))->isAncestorOf(reset));
    // The groups that are not in the navigation tree are still found by name.
    const std::pair<const char *, const char *> ownGroups[] = {
        {"gbSumaColumn", "Sum a Column "},
        {"gbColumndatatoClipboard", " Column data to Clipboard"},
        {"gbProperStringsWordsandSentences", " Proper Strings Words and Sentences  "},
        {"gbMinandMaxFieldWidthCurrentFile", " Min and Max Field Width [Current File ] "}};
    // Titles are compared exactly, including their leading and trailing spaces.
    for (const auto &[name, title] : ownGroups) {
        QVERIFY2(form.toolGroup(QLatin1String(name)), name);
        QCOMPARE(form.toolGroup(QLatin1String(name))->title(), QLatin1String(title));
    }
    // The tool-page navigation tree lists four children under the column-edit page item.
    QCOMPARE(form.TreeView1->topLevelItem(tpColumnEdit1)->childCount(), 4);
}

void TestMainGrid::startPageControls()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    QGroupBox *startRow = form.toolGroup(QStringLiteral("gbSetStartRow"));
    auto *useStartRow = form.findChild<QCheckBox *>(QStringLiteral("CBUseFirstRow"));
    auto *prefix = form.findChild<QCheckBox *>(QStringLiteral("cbplusPrefixNumber"));
    auto *name = form.findChild<QComboBox *>(QStringLiteral("cbColName"));
    for (QWidget *w : {static_cast<QWidget *>(useStartRow), static_cast<QWidget *>(prefix),
                       static_cast<QWidget *>(name)})
        QVERIFY(startRow->isAncestorOf(w));
    QCOMPARE(useStartRow->text(), QStringLiteral("Use Start Row as Column Captions"));
    QCOMPARE(prefix->text(), QStringLiteral("with Number Prefix"));
    // Before any document, the caption name list holds the single entry "Column" and the prefix
    // box is disabled.
    QCOMPARE(name->currentText(), QStringLiteral("Column"));
    QCOMPARE(name->count(), 1);
    QVERIFY(!prefix->isEnabled());

    // The header line has a space after its comma. The second caption keeps it as " name", and the
    // prefix later turns it into "2_ name".
    showLines(form, {"id, name", "1,x"});
    useStartRow->click();
    QCOMPARE(captionsOf(gridOf(form)), (QStringList{"id", " name"}));
    QVERIFY(prefix->isEnabled());
    // The prefix box follows the click at once. The name list and its label are checked only after
    // UpdateActions, which refreshes their enabled state.
    form.UpdateActions();
    QVERIFY(!name->isEnabled());
    QVERIFY(!form.findChild<QLabel *>(QStringLiteral("lblColName"))->isEnabled());
    prefix->click();
    QCOMPARE(captionsOf(gridOf(form)), (QStringList{"1_id", "2_ name"}));
    // The split list receives the same prefixed captions as the grid.
    QCOMPARE(form.findChild<QComboBox *>(QStringLiteral("CBSplitCol"))->itemText(1),
             QStringLiteral("2_ name"));
    // Unchecking brings the generic numbered captions back and, after UpdateActions, enables the
    // name list again.
    useStartRow->click();
    form.UpdateActions();
    QVERIFY(name->isEnabled());
    QCOMPARE(captionsOf(gridOf(form)), (QStringList{"Column 1", "Column 2"}));

    // The hide group: list, buttons and the unhide width.
    QGroupBox *hide = form.toolGroup(QStringLiteral("gbHideUnhideColumns"));
    QCOMPARE(hide->title(), QStringLiteral(" Hide - Unhide Columns "));
    for (const char *control : {"cbHideCols", "BtnHideCols", "BtnUnhideCols", "spColWidth"})
        QVERIFY2(hide->isAncestorOf(form.findChild<QWidget *>(QLatin1String(control))), control);
    // 150 is the unhide width before any setting is saved.
    QCOMPARE(form.findChild<QSpinBox *>(QStringLiteral("spColWidth"))->value(), 150);
}

void TestMainGrid::newColumnOrderAndUndo()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.resize(1000, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TCSVListView *view = gridOf(form);
    // The tester is attached before the document is shown, so it checks the model's signals during
    // loading and the later reorders. Any broken model rule fails the case through QtTest.
    QAbstractItemModelTester tester(view->csvModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    showLines(form, {"a,b,c", "1,2,3"});
    auto *setOrder = form.findChild<QPushButton *>(QStringLiteral("BtnSaveNCO"));
    QCOMPARE(setOrder->text(), QStringLiteral("Set New Column Order"));
    QVERIFY(!setOrder->isEnabled());
    form.UpdateActions();
    QVERIFY(!form.ActUndo->isEnabled());

    // After dragging visual place 2 onto place 0, columnTags gives the logical column at each
    // place: {2, 0, 1}. The document lines are untouched until the button is clicked, but the
    // document already counts as changed.
    dragHeader(view, 2, 0);
    QCOMPARE(view->columnTags(), (QList<int>{2, 0, 1}));
    QCOMPARE(captionsOf(view), (QStringList{"Column 3", "Column 1", "Column 2"}));
    QVERIFY(setOrder->isEnabled());
    QVERIFY(form.document().ldbChanged());
    QCOMPARE(linesOf(form.document()), (QStringList{"a,b,c", "1,2,3"}));

    // The click rewrites every line in the shown order ("a,b,c" becomes "c,a,b") and resets the
    // header to the identity order, so the captions read Column 1..3 over the reordered data.
    QTest::mouseClick(setOrder, Qt::LeftButton);
    QCOMPARE(linesOf(form.document()), (QStringList{"c,a,b", "3,1,2"}));
    QCOMPARE(view->columnTags(), (QList<int>{0, 1, 2}));
    QCOMPARE(captionsOf(view), (QStringList{"Column 1", "Column 2", "Column 3"}));
    QCOMPARE(view->GetTextAtColRow(0, 0), QStringLiteral("c"));
    QVERIFY(!setOrder->isEnabled());
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(form.document().ldbChanged());
    form.UpdateActions();
    // Undo appears in the Edit menu as the same action object; the grid menu carries its own
    // action named "Undo1", checked separately.
    QVERIFY(form.ActUndo->isEnabled());
    QVERIFY(form.EditMenu->actions().contains(form.ActUndo));
    QAction *gridUndo = view->gridMenu()->findChild<QAction *>(QStringLiteral("Undo1"));
    QVERIFY(gridUndo->isEnabled());

    // Undo from the tool bar; afterwards the Undo commands rest.
    QToolButton *undoButton =
        qobject_cast<QToolButton *>(form.EditToolBar->widgetForAction(form.ActUndo));
    QVERIFY(undoButton);
    QTest::mouseClick(undoButton, Qt::LeftButton);
    QCOMPARE(linesOf(form.document()), (QStringList{"a,b,c", "1,2,3"}));
    QCOMPARE(view->GetTextAtColRow(0, 0), QStringLiteral("a"));
    QCOMPARE(captionsOf(view), (QStringList{"Column 1", "Column 2", "Column 3"}));
    // A successful Undo shows no message.
    QVERIFY(f.prompter.messages().isEmpty());
    // The header drag had marked the document changed before the snapshot: it stays so.
    QVERIFY(form.document().ldbChanged());
    form.UpdateActions();
    QVERIFY(!form.ActUndo->isEnabled());
    QVERIFY(!gridUndo->isEnabled());
    // A second Undo (the handler behind the tool bar, the Edit menu and the grid menu).
    form.gridController().BtnUndoClick();
    // After that one Undo, the next call finds nothing to restore, reports it through the prompter
    // and leaves the lines as they are.
    QCOMPARE(f.prompter.messages(), QStringList{"Nothing to Undo"});
    QCOMPARE(linesOf(form.document()), (QStringList{"a,b,c", "1,2,3"}));
}

void TestMainGrid::newColumnOrderFromTheSortPage()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    showLines(form, {"a,b,c"});
    auto *setOrder = form.findChild<QPushButton *>(QStringLiteral("BtnSaveNCO"));
    // The button normally lives on the start page. While the sort page is current it sits on that
    // page, and it is back on the start page once that page is current again.
    QVERIFY(form.toolPage(tpStartAndItemEdit)->isAncestorOf(setOrder));
    // A programmatic move with no mouse: the first column goes to the end, so "a,b,c" is saved as
    // "b,c,a".
    gridOf(form)->header()->moveSection(0, 2);
    form.PageControl1->setCurrentIndex(tpSort);
    QVERIFY(form.toolPage(tpSort)->isAncestorOf(setOrder));
    setOrder->click();
    QCOMPARE(linesOf(form.document()), QStringList{"b,c,a"});
    // The sort page's list follows the new order; "Reset Column Order" refills it.
    auto *sortList = form.findChild<SortListBox *>(QStringLiteral("SortListBox"));
    sortList->moveEntry(0, 2);
    // Moving entry 0 to place 2 gives column order {1, 2, 0}; the reset button refills the list in
    // identity order.
    QCOMPARE(sortList->columnOrder(), (QList<int>{1, 2, 0}));
    form.findChild<QPushButton *>(QStringLiteral("BtnResetColOrder"))->click();
    QCOMPARE(sortList->columnOrder(), (QList<int>{0, 1, 2}));
    form.PageControl1->setCurrentIndex(tpStartAndItemEdit);
    QVERIFY(form.toolPage(tpStartAndItemEdit)->isAncestorOf(setOrder));
}

void TestMainGrid::hideAndUnhide()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    showLines(form, {"a,b,c", "1,2,3"});
    TCSVListView *view = gridOf(form);
    auto *hide = form.findChild<QPushButton *>(QStringLiteral("BtnHideCols"));
    auto *unhide = form.findChild<QPushButton *>(QStringLiteral("BtnUnhideCols"));
    auto *list = form.findChild<CheckListBox *>(QStringLiteral("cbHideCols"));
    QCOMPARE(hide->text(), QStringLiteral("Hide Columns"));
    QCOMPARE(unhide->text(), QStringLiteral("Unhide all Columns"));

    hide->click();
    // With nothing checked, Hide only shows an information message titled "Tabvo".
    QCOMPARE(f.prompter.messages(), QStringList{"Please select a Column to hide"});
    QCOMPARE(f.prompter.script().shown().back().title, QStringLiteral("Tabvo"));
    QCOMPARE(f.prompter.script().shown().back().kind, MessageKind::Information);

    form.findChild<QSpinBox *>(QStringLiteral("spColWidth"))->setValue(90);
    list->setChecked(1, true);
    hide->click();
    // Hiding sets the checked column's width to 0 and leaves the others at 150. The spin box value
    // of 90 is not used here, and header dragging stays off while a column is hidden.
    QCOMPARE(widthsOf(view), (QList<int>{150, 0, 150}));
    QVERIFY(!view->columnDragEnabled());
    unhide->click();
    // Unhide gives every column the spin box width, clears the checks and enables dragging again.
    QCOMPARE(widthsOf(view), (QList<int>{90, 90, 90}));
    QVERIFY(list->checkedRows().isEmpty());
    QVERIFY(view->columnDragEnabled());

    // Outside browsing hiding is refused with the same message.
    list->setChecked(0, true);
    // In save mode a checked column is still refused with the same message, and the widths stay at
    // 90.
    form.SetdbMode(dbmSave);
    hide->click();
    QCOMPARE(f.prompter.messages(),
             (QStringList{"Please select a Column to hide", "Please select a Column to hide"}));
    QCOMPARE(widthsOf(view), (QList<int>{90, 90, 90}));
}

void TestMainGrid::gridCommandsFollowTheMode()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.UpdateActions();
    // Without a document these five actions are disabled after UpdateActions.
    for (QAction *a : {form.ActFont, form.ActGoRow, form.ActAutoSizeCols, form.ActUndo, form.ActRedo})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(form.ToolsToolBar->findChild<QWidget *>(QStringLiteral("tbSizeCols")));
    // The grid's menu: Undo and Redo, the column widths, the row question, the file check and
    // repair, the record commands, adding and deleting columns, the filter's delete, the column
    // search, cell editing.
    QStringList items;
    // Separators are skipped, so the comparison covers only the command texts, in menu order.
    for (const QAction *a : gridOf(form)->gridMenu()->actions())
        if (!a->isSeparator())
            items << a->text();
    QCOMPARE(items, (QStringList{"Undo", "Redo", "Save Column Widths", "Go to Line", "Check CSV File",
                                 "Repair CSV File", "Edit Record ...", "Delete Record(s)",
                                 "Move selected Item(s) to Top", "Move selected Item(s) to Bottom",
                                 "Copy Selected Record(s)", "Paste Record(s) at Cursor Pos",
                                 "Paste Record(s) below Cursor Pos", "Paste from Clipboard as a new File",
                                 "Add Column", "Delete Selected Columns",
                                 "Delete Filtered Items", "Column Search ...", "Cell Edit",
                                 "Edit Field in Cell Editor ..."}));
    // The file check in the grid menu is the same action object the form holds.
    QVERIFY(gridOf(form)->gridMenu()->actions().contains(form.ActCheckFile));

    showLines(form,
              {"a,bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "c,d", "e,f", "g,h", "i,j"});
    form.UpdateActions();
    for (QAction *a : {form.ActFont, form.ActGoRow, form.ActAutoSizeCols})
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(!form.ActUndo->isEnabled());
    TCSVListView *view = gridOf(form);

    // Go Row asks for the line.
    f.prompter.script().answerText(QStringLiteral("3"));
    // The answer is scripted before the trigger. The prompt's initial text is a stored value: 10
    // with no settings, and 7 in settingsRoundTrip, where answering 2 saves nls=2. The answer is
    // 1-based, so "3" selects row index 2.
    form.ActGoRow->trigger();
    QCOMPARE(f.prompter.script().shown().back().text, QStringLiteral("Goto Line:"));
    QCOMPARE(f.prompter.script().shown().back().initial, QStringLiteral("10"));
    QCOMPARE(view->firstSelectedRow(), 2);
    QCOMPARE(form.RowColCount->text(), QStringLiteral("  5 x 2 [1][3]  "));

    // The font dialog sets the grid font.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(19);
    f.prompter.answerFont(font);
    form.ActFont->trigger();
    QCOMPARE(view->font().pixelSize(), 19);
    // nullopt answers the font dialog as cancelled, and the grid keeps its 19 px font.
    f.prompter.answerFont(std::nullopt);
    form.ActFont->trigger();
    QCOMPARE(view->font().pixelSize(), 19);

    // AutoSize sizes every shown column to its widest cell.
    form.ActAutoSizeCols->trigger();
    // A column's width is its widest cell's advance plus 20: if "a" is 7 px wide, column 0 becomes
    // 27.
    const QFontMetrics metrics(view->font());
    QCOMPARE(view->columnWidth(0), metrics.horizontalAdvance(QStringLiteral("a")) + 20);
    QVERIFY(view->columnWidth(1) > 300);
    // After AutoSize the stop button is hidden again and the mode is back to browse.
    QVERIFY(form.TBtnStop19->isHidden());
    QCOMPARE(form.dbMode(), dbmBrowse);
    form.UpdateActions();
    QVERIFY(form.ActAutoSizeCols->isEnabled());

    // Outside browsing they rest again.
    form.SetdbMode(dbmBusy);
    // SetdbMode alone disables these actions, without an UpdateActions call.
    for (QAction *a : {form.ActFont, form.ActGoRow, form.ActAutoSizeCols})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
}

void TestMainGrid::navigationPanel()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.resize(1000, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QStringList lines;
    for (int i = 1; i <= 30; ++i)
        lines << QStringLiteral("%1,b%1,c%1,d%1,e%1,f%1,g%1,h%1").arg(i);
    showLines(form, lines);
    TCSVListView *view = gridOf(form);
    auto *rowBox = form.findChild<QLineEdit *>(QStringLiteral("edLineNumber"));
    auto *columnBox = form.findChild<QLineEdit *>(QStringLiteral("edColNumber"));
    auto *jumpList = form.findChild<QListWidget *>(QStringLiteral("lbColumnJump"));
    for (QWidget *w : {static_cast<QWidget *>(rowBox), static_cast<QWidget *>(columnBox),
                       static_cast<QWidget *>(jumpList)}) {
        QVERIFY(form.NavJumpPanel->isAncestorOf(w));
        QVERIFY(w->isVisible());
    }
    QCOMPARE(jumpList->count(), 8);

    rowBox->setText(QStringLiteral("25"));
    // Return in the row box selects the 1-based row (25 gives index 24) and scrolls it into view.
    QTest::keyClick(rowBox, Qt::Key_Return);
    QCOMPARE(view->firstSelectedRow(), 24);
    QVERIFY(view->topRow() > 0);
    QCOMPARE(form.RowColCount->text(), QStringLiteral("  30 x 8 [1][25]  "));

    columnBox->setText(QStringLiteral("99"));
    // A column number past the last is clamped to the column count (99 becomes 8), and the grid
    // scrolls right to that column.
    QTest::keyClick(columnBox, Qt::Key_Return);
    QCOMPARE(columnBox->text(), QStringLiteral("8"));
    QVERIFY(view->horizontalScrollBar()->value() > 0);
    // A click on the jump list's first entry scrolls back to the left edge.
    QTest::mouseClick(jumpList->viewport(), Qt::LeftButton, {},
                      jumpList->visualItemRect(jumpList->item(0)).center());
    QCOMPARE(view->horizontalScrollBar()->value(), 0);

    // The jump part works only while browsing.
    form.SetdbMode(dbmBusy);
    // Busy mode disables the whole navigation panel, and browse mode enables it again.
    QVERIFY(!form.NavJumpPanel->isEnabled());
    form.SetdbMode(dbmBrowse);
    QVERIFY(form.NavJumpPanel->isEnabled());
}

void TestMainGrid::modeBlanksRowsAndKeepsBackground()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    showLines(form, {"a,b", "c,d"});
    TCSVListView *view = gridOf(form);
    const QColor background(0xFF, 0xFF, 0xE1);
    // Busy mode replaces the gray set here with the configured background and shows cells blank;
    // browse mode brings the text back.
    view->setBackgroundColor(Qt::gray);
    form.SetdbMode(dbmBusy);
    QCOMPARE(view->backgroundColor(), background);
    QCOMPARE(view->GetTextAtColRow(1, 1), QString());
    form.SetdbMode(dbmBrowse);
    QCOMPARE(view->GetTextAtColRow(1, 1), QStringLiteral("d"));
}

void TestMainGrid::errorListPicksARow()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("%1,x").arg(i);
    showLines(form, lines);
    TCSVListView *view = gridOf(form);
    // The small grid puts row 35 below the visible area, so selecting it must scroll (topRow > 0).
    view->resize(400, 200);
    // The text window's click on "Row 35: ..." comes here.
    form.selectRow(34);
    // selectRow takes a 0-based index. It selects one row and updates the status text to the
    // 1-based row.
    QCOMPARE(view->firstSelectedRow(), 34);
    QCOMPARE(view->selectedRowCount(), 1);
    QVERIFY(view->topRow() > 0);
    QCOMPARE(form.RowColCount->text(), QStringLiteral("  40 x 2 [1][35]  "));
    // A row the document does not have: nothing moves.
    form.selectRow(40);
    // With 40 rows, index 40 is past the end and is ignored, so the earlier selection and scroll
    // stay.
    QCOMPARE(view->firstSelectedRow(), 34);
    QCOMPARE(view->selectedRowCount(), 1);
}

void TestMainGrid::stoppedOperationRebuildsTheGrid()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    TCSVListView *view = gridOf(form);
    QAbstractItemModelTester tester(view->csvModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    showLines(form, {"a,b", "c,d"});
    bool frozen = false;
    QString shownInside;
    // columnsMayChange marks that the operation may change the column layout. The body's changes
    // are expected to be rolled back, because it ends by asking to stop.
    const OperationOutcome outcome = form.runOperation(
        OperationRequest(QStringLiteral(" adding column ..."), QStringLiteral("Stopped by User"))
            .columnsMayChange(),
        [&](WindowOperation &op) {
            // Inside the operation the grid does not repaint and its cells read as blank.
            frozen = !view->updatesEnabled();
            shownInside = view->GetTextAtColRow(0, 0);
            LineStore &lines = form.document().lines();
            // Appends ",x" to every line and rebuilds the grid, so three columns exist until the
            // stop.
            for (std::size_t i = 0; i < lines.size(); ++i)
                lines.set(i, lines.lineText(i).toStdString() + ",x");
            form.PopulateListView(form.document().fileName(), lines.front());
            QCOMPARE(view->columnCount(), 3);
            // The form's stop flag and the operation's stopRequested are both set before the body
            // returns.
            form.setStopFlag(true);
            op.stopRequested();
        });
    // Stopping shows the request's stop message, restores the original lines, rebuilds two columns
    // and the column lists, re-enables painting, returns to browse mode and leaves the document
    // unchanged.
    QCOMPARE(outcome, OperationOutcome::Stopped);
    QVERIFY(frozen);
    QCOMPARE(shownInside, QString()); // rows are blank while busy
    QVERIFY(view->updatesEnabled());
    QCOMPARE(f.prompter.messages(), QStringList{"Stopped by User"});
    QCOMPARE(linesOf(form.document()), (QStringList{"a,b", "c,d"}));
    QCOMPARE(view->columnCount(), 2);
    QCOMPARE(form.gridController().lists()->entryCount(QStringLiteral("CBColEdit")), 2);
    QCOMPARE(view->GetTextAtColRow(1, 1), QStringLiteral("d"));
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(!form.document().ldbChanged());
}

void TestMainGrid::failedOperationRebuildsTheGrid()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    showLines(form, {"a,b,c", "d,e,f"});
    TCSVListView *view = gridOf(form);
    // The outcome is not checked here. An exception thrown from the body is shown as an error
    // message, and the lines and grid are restored as in the stopped case, even though this
    // request does not mark the columns as changing.
    form.runOperation(OperationRequest(QStringLiteral(" deleting ...")), [&](WindowOperation &) {
        form.document().lines().set(0, "only");
        form.document().lines().set(1, "one");
        form.PopulateListView(form.document().fileName(), form.document().lines().front());
        throw std::runtime_error("broken");
    });
    QCOMPARE(f.prompter.script().shown().back().kind, MessageKind::Error);
    QCOMPARE(linesOf(form.document()), (QStringList{"a,b,c", "d,e,f"}));
    QCOMPARE(view->columnCount(), 3);
    QCOMPARE(view->GetTextAtColRow(2, 1), QStringLiteral("f"));
    QVERIFY(view->updatesEnabled());
    QCOMPARE(form.dbMode(), dbmBrowse);
}

void TestMainGrid::aboutBoxFromTheGrid()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    showLines(form, {"a,b"});
    bool sawAbout = false;
    // The zero-delay timer runs inside the about box's own event loop and closes it. If
    // Ctrl+Shift+S opens no modal box, the timer has not run by the check, and sawAbout stays
    // false.
    QTimer::singleShot(0, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            sawAbout = true;
            box->close();
        }
    });
    QTest::keyClick(gridOf(form), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(sawAbout);
}

void TestMainGrid::settingsRoundTrip()
{
    // The case writes and reads the settings folder, so it runs only when ownHome() holds.
    if (!ownHome())
        QSKIP("runs only with the test's own HOME (ctest)");
    QVERIFY(QDir().mkpath(userFolder()));
    const QString ini = userFolder() + SettingsLocation::iniName();
    const QString history = userFolder() + SettingsLocation::historyName();
    {
        // The inner scope ends both TIniFile objects before the form starts and reads the files.
        TIniFile file(ini);
        file.WriteString("options", "firstrow", "1");
        file.WriteString("options", "cbplusPrefixNumber", "1");
        file.WriteString("options", "Colstart", "0");
        file.WriteString("options", "cColNameIndex", "Field");
        file.WriteString("options", "spColWidth", "77");
        file.WriteString("options", "edLineNumber", "3");
        file.WriteString("options", "edColNumber", "2");
        file.WriteString("options", "nls", "7");
        file.WriteString("options", "iPosJumpWindow", "5");
        file.WriteString("options", "fontLV", "DejaVu Sans");
        // The negative height is read as a pixel size: -15 gives a 15 px font.
        file.WriteString("options", "fontLVH", "-15");
        file.WriteString("options", "GL", "0");
        file.WriteString("options", "OColor", "clYellow");
        file.WriteString("options", "colwidth", "120");
        file.WriteString("colwidth", "lcolwidth", "1");
        file.WriteString("colwidth", "width0", "60");
        file.WriteString("colwidth", "width1", "0");
        TIniFile names(history);
        names.WriteString("Column_name", "Count", "2");
        names.WriteString("Column_name", "DefaultText", "Field");
        names.WriteString("Column_name", "Hist0", "Field");
        names.WriteString("Column_name", "Hist1", "Column");
    }
    {
        MainFormFixture f;
        TMainForm &form = f.start();
        TCSVListView *view = gridOf(form);
        auto *useStartRow = form.findChild<QCheckBox *>(QStringLiteral("CBUseFirstRow"));
        auto *name = form.findChild<QComboBox *>(QStringLiteral("cbColName"));
        QVERIFY(useStartRow->isChecked());
        QVERIFY(form.findChild<QCheckBox *>(QStringLiteral("cbplusPrefixNumber"))->isChecked());
        QCOMPARE(name->currentText(), QStringLiteral("Field"));
        QCOMPARE(name->count(), 2);
        QCOMPARE(form.findChild<QSpinBox *>(QStringLiteral("spColWidth"))->value(), 77);
        QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("edLineNumber"))->text(),
                 QStringLiteral("3"));
        QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("edColNumber"))->text(),
                 QStringLiteral("2"));
        QCOMPARE(view->font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(view->font().pixelSize(), 15);
        QVERIFY(!view->gridLines());
        showLines(form, {" a ,b,c", "1,2,3"});
        // The saved start-row and prefix options shape the captions of the next document shown.
        QCOMPARE(captionsOf(view), (QStringList{"1_a", "2_b", "3_c"}));
        // Widths come from the colwidth section: 60, the saved 0, and 150 for column 2, which has
        // no entry.
        QCOMPARE(widthsOf(view), (QList<int>{60, 0, 150})); // saved widths; a missing one is 150
        QCOMPARE(view->csvModel()->rowBackground(1), QColor(Qt::yellow));
        f.prompter.script().answerText(QStringLiteral("2"));
        form.ActGoRow->trigger();
        QCOMPARE(f.prompter.script().shown().back().initial, QStringLiteral("7"));

        // These changes must appear in the file once closeAndDestroy has saved the settings.
        useStartRow->click();
        name->setEditText(QStringLiteral("Spalte"));
        form.findChild<QSpinBox *>(QStringLiteral("spColWidth"))->setValue(88);
        form.findChild<QLineEdit *>(QStringLiteral("edLineNumber"))->setText(QStringLiteral("4"));
        view->setColumnWidth(0, 70);
        QVERIFY(f.closeAndDestroy());
    }
    // The ini file is read as UTF-16 with CRLF line ends. nls=2 comes from the Go Row answer, and
    // the colwidth section now records three widths, with 70 from the grid.
    const QString text = testsupport::utf16FileText(ini);
    for (const char *entry :
         {"firstrow=0\r\n", "cbplusPrefixNumber=1\r\n", "Colstart=0\r\n", "cColNameIndex=Spalte\r\n",
          "spColWidth=88\r\n", "edLineNumber=4\r\n", "edColNumber=2\r\n", "nls=2\r\n",
          "iPosJumpWindow=5\r\n", "fontLV=DejaVu Sans\r\n", "fontLVH=-15\r\n", "GL=0\r\n",
          "OColor=clYellow\r\n", "colwidth=120\r\n",
          "[colwidth]\r\nlcolwidth=1\r\ncount=3\r\n"
          "width0=70\r\nwidth1=0\r\nwidth2=150\r\nlsetcolwidth=0\r\niCW=100\r\n"})
        QVERIFY2(text.contains(QString::fromLatin1(entry)), entry);
    const TIniFile names(history);
    // The new name goes to Hist0, the earlier ones move down one place, and Count grows from 2 to
    // 3.
    QCOMPARE(names.ReadString("Column_name", "Hist0", QString()), QStringLiteral("Spalte"));
    QCOMPARE(names.ReadString("Column_name", "Hist1", QString()), QStringLiteral("Field"));
    QCOMPARE(names.ReadString("Column_name", "Count", QString()), QStringLiteral("3"));

    // Leaving without a document in the grid keeps the saved widths as they were.
    {
        // A form closed with no document in the grid must leave the three saved widths as they
        // were.
        MainFormFixture f;
        f.start();
        QVERIFY(f.closeAndDestroy());
    }
    QVERIFY(testsupport::utf16FileText(ini).contains(
        QStringLiteral("count=3\r\nwidth0=70\r\nwidth1=0\r\nwidth2=150\r\n")));
}

void TestMainGrid::screenshot()
{
    // TABVOU_SCREENSHOT=file.png saves the window with a real file in the grid, for a look.
    const QString target = qEnvironmentVariable("TABVOU_SCREENSHOT");
    // The source file defaults to the test data when TABVOU_SCREENSHOT_FILE is unset.
    const QString source = qEnvironmentVariable(
        "TABVOU_SCREENSHOT_FILE", testsupport::dataPath(QStringLiteral("five_columns.csv")));
    MainFormFixture f;
    TMainForm &form = f.start();
    form.setGeometry(0, 0, 1280, 900);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(showFile(form, source));
    // TABVOU_SCREENSHOT_PAGE=n shows tool page n.
    form.PageControl1->setCurrentIndex(qEnvironmentVariableIntValue("TABVOU_SCREENSHOT_PAGE"));
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so the
    // first page is shown. The 200 ms wait lets layout and painting settle before the grab.
    QTest::qWait(200);
    const QImage window = form.grab().toImage();
    QVERIFY(!window.isNull());
    // The window grab is checked on every run; a file is written only when TABVOU_SCREENSHOT names
    // one.
    if (target.isEmpty())
        return;
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    // grabWindow(0) captures the whole primary screen. A null or all-gray result falls back to the
    // form's own rendering.
    if (shot.isNull() || shot.toImage().allGray())
        shot = form.grab();
    QVERIFY(shot.save(target));
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestMainGrid)
#include "tst_maingrid.moc"
