/*
 * Drives GridController, which builds a CSV grid view and its column lists over a Document,
 * through Qt Test. Each test builds a Fixture that holds a window, a Document, a FakeGridHost and
 * the controller. It then loads lines or a data file and acts through widgets, mouse and key
 * events or the controller's click methods. The FakeGridHost's mode decides what the controller
 * may do, and the host records prompts, hints, saved widths, rewrites and stop-button polls, which
 * the tests compare afterwards. Data-driven cases pair a _data slot that fills rows with a test
 * slot that fetches them.
 */
#include "../linesupport.h"
#include "../testsupport.h"
#include "fakegridhost.h"

#include "document/document.h"
#include "document/loader.h"
#include "grid/checklistbox.h"
#include "grid/columncombobox.h"
#include "grid/columnlists.h"
#include "grid/csvlistmodel.h"
#include "grid/gridcontroller.h"
#include "grid/gridsettings.h"
#include "grid/sortlistbox.h"
#include "settings/appsettings.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {

using Mode = FakeGridHost::Mode;
using testsupport::linesOf;

// A grid with its controller over a document, as the window holds them.
struct Fixture
{
    // Members are built in declaration order, so window, document and host exist before grid takes
    // references to them and window as its parent. If grid were declared above them, it would
    // receive objects that are not yet built.
    QWidget window;
    Document document;
    FakeGridHost host;
    GridController grid{document, host, &window};

    // Fixes the sizes of the view and the window, so the scroll ranges and header positions the
    // tests work with come from known numbers.
    Fixture()
    {
        // The view is 700 wide, so the tests can reason about how many 150-wide default columns
        // fit before scrolling starts.
        grid.ListView()->resize(700, 300);
        window.resize(720, 320);
    }
    // Shows the window with the grid, as the user sees it.
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // Each line becomes a std::string and the text goes to the document. The grid is then rebuilt
    // with the first line as its caption source. An empty list passes an empty string_view, so
    // front() is never called on zero lines.
    void load(const QStringList &lines, const QString &name = QStringLiteral("/tmp/doc.csv"))
    {
        LoadedText text;
        for (const QString &l : lines)
            text.lines.append(l.toStdString());
        // The document must hold the lines before PopulateListView runs, because the grid is built
        // from the document's contents.
        document.adopt(std::move(text));
        grid.PopulateListView(name,
                              document.lineCount() ? document.lines().front() : std::string_view());
    }
    // QCOMPARE inside a void helper returns only from loadFile, so the calling test carries on
    // after a failed read. The front() call below needs the file to hold at least one line.
    void loadFile(const QString &path)
    {
        LoadedText text;
        QCOMPARE(readCsvFile(path, 1, *CodePage::get(1252), text).status, LoadStatus::Ok);
        document.adopt(std::move(text));
        grid.PopulateListView(path, document.lines().front());
    }
    TCSVListView *view() const { return grid.ListView(); }
    // Collects the caption at each index from 0 up to columnCount - 1.
    QStringList captions() const
    {
        QStringList c;
        for (int p = 0; p < view()->columnCount(); ++p)
            c << view()->columnCaption(p);
        return c;
    }
    QList<int> widths() const { return grid.columnWidths(); }
    // The user drags the header at position from to position to.
    void dragHeader(int from, int to) { view()->header()->moveSection(from, to); }
};

} // namespace

// Each private slot is one test case. QTest runs the slots in declaration order, and runs a slot
// that has a matching _data slot once for every row that slot adds.
class TestGridController : public QObject
{
    Q_OBJECT

private slots:
    void fiveColumnFileShowsFiveColumns();
    void everyListHoldsTheColumns();
    void modelOfALoadedFilePassesTheTester();
    void captionsFromTheStartRow();
    void captionRefreshOnAShortStartRow();
    void genericCaptionsFromZero();
    void widthsAtBuild_data();
    void widthsAtBuild();
    void saveColumnWidthsReminds_data();
    void saveColumnWidthsReminds();
    void setColWidthResetsEveryColumn();
    void hideAndUnhide();
    void hideNeedsACheckAndBrowsing();
    void autoSizeSkipsHiddenColumns();
    void autoSizeStops();
    void newColumnOrderAndUndo();
    void newColumnOrderCarriesSavedWidths();
    void newColumnOrderStop();
    void newColumnOrderReportsShortLines();
    void undoKeepsUnsavedEditsMarked();
    void undoOfAnEmptyDocument();
    void headerClickPreselects();
    void headerClickSortsWhenBound_data();
    void headerClickSortsWhenBound();
    void checkListMenu_data();
    void checkListMenu();
    void checkAllInvertsTheColumnsToSave();
    void sortListReordersByDragging();
    void dropDownWidth_data();
    void dropDownWidth();
    void comboOpensWideEnough();
    void jumpToColumn_data();
    void jumpToColumn();
    void jumpToRow_data();
    void jumpToRow();
    void gotoLineQuestion_data();
    void gotoLineQuestion();
    void skipNextEditGuard();
    void rowDragMovesOneLine_data();
    void rowDragMovesOneLine();
    void keysActOnlyWhileBrowsing();
    void fontDialogSetsTheGridFont();
    void clickSetsTheCurrentRecordRow();
    void settingsKeysReachTheGrid();
};

// Checks a plain first load: generic captions numbered from 1, the default width of 150 for every
// column, browse mode, an unchanged document, row 0 selected and alternating row brushes.
void TestGridController::fiveColumnFileShowsFiveColumns()
{
    Fixture f;
    f.loadFile(testsupport::dataPath(QStringLiteral("five_columns.csv")));
    QCOMPARE(f.view()->columnCount(), 5);
    QCOMPARE(f.captions(), (QStringList{"Column 1", "Column 2", "Column 3", "Column 4", "Column 5"}));
    QCOMPARE(f.grid.model()->rowCount(), 4);
    QCOMPARE(f.widths(), (QList<int>{150, 150, 150, 150, 150}));
    QCOMPARE(f.host.mode, Mode::Browse);
    QVERIFY(!f.document.ldbChanged());
    QCOMPARE(f.document.fileName(), testsupport::dataPath(QStringLiteral("five_columns.csv")));
    QVERIFY(f.view()->isRowSelected(0));
    // Rows alternate their colours.
    const CsvListModel *m = f.grid.model();
    // Rows 0 and 2 get one brush and row 1 the other, so a row's colour follows whether its index
    // is even or odd.
    QCOMPARE(m->data(m->index(0, 0), Qt::BackgroundRole).value<QBrush>().color(),
             QColor(0xFE, 0xFF, 0xE1));
    QCOMPARE(m->data(m->index(1, 0), Qt::BackgroundRole).value<QBrush>().color(),
             QColor(0xFF, 0xFF, 0xC1));
    QCOMPARE(m->data(m->index(2, 0), Qt::BackgroundRole).value<QBrush>().color(),
             QColor(0xFE, 0xFF, 0xE1));
    // Row 3, column 4 is the last cell of the four-row, five-column grid.
    QCOMPARE(m->data(m->index(3, 4)).toString(), QStringLiteral("10"));
}

// Every list in ColumnLists::table must exist as a window child under its own name and must hold
// one entry per column.
void TestGridController::everyListHoldsTheColumns()
{
    Fixture f;
    f.loadFile(testsupport::dataPath(QStringLiteral("five_columns.csv")));
    const auto &table = ColumnLists::table();
    // The table holds 30 lists. Adding or removing one changes this count.
    QCOMPARE(int(table.size()), 30);
    for (const ColumnListInfo &info : table) {
        QWidget *w = f.window.findChild<QWidget *>(info.name);
        QVERIFY2(w, qPrintable(info.name));
        QCOMPARE(f.grid.lists()->entryCount(info.name), 5);
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            QCOMPARE(combo->currentIndex(), 0);
            QCOMPARE(combo->currentText(), QStringLiteral("Column 1"));
        } else if (auto *list = qobject_cast<QListWidget *>(w)) {
            // Every QListWidget starts on row 0 except lbColumnJump, which starts with no current
            // row (-1).
            QCOMPARE(list->currentRow(), info.name == QLatin1String("lbColumnJump") ? -1 : 0);
            QCOMPARE(list->item(4)->text(), QStringLiteral("Column 5"));
        }
        if (auto *check = qobject_cast<CheckListBox *>(w)) {
            // A CheckListBox carries the tag from its table entry and starts with nothing checked.
            QCOMPARE(check->tag(), info.tag);
            QVERIFY(check->checkedRows().isEmpty());
        }
        if (!info.hint.isEmpty())
            QCOMPARE(w->toolTip(), info.hint);
    }
    // The sort list starts in natural column order.
    QCOMPARE(f.grid.lists()->sortListBox()->columnOrder(), (QList<int>{0, 1, 2, 3, 4}));
    // The tags of the lists that share the menu tell them apart.
    QSet<int> tags;
    // The comma expression inserts the tag and yields true. The check therefore fails only when
    // two lists that share the menu carry the same tag.
    for (const ColumnListInfo &info : table)
        if (info.sharedMenu)
            QVERIFY(!tags.contains(info.tag) && (tags.insert(info.tag), true));
    // Closing empties them.
    f.grid.clearGrid();
    QCOMPARE(f.grid.lists()->entryCount(QStringLiteral("cbHideCols")), 0);
}

// The tester is attached before the load, so it checks every reset and change signal the model
// emits during the load, the header move, the reorder, the undo and the clear. Any broken model
// contract fails the test through QtTest.
void TestGridController::modelOfALoadedFilePassesTheTester()
{
    Fixture f;
    QAbstractItemModelTester tester(f.grid.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    f.loadFile(testsupport::dataPath(QStringLiteral("five_columns.csv")));
    f.dragHeader(4, 0);
    f.grid.BtnSaveNCOClick();
    f.grid.UndoLastChange();
    f.grid.clearGrid();
}

void TestGridController::captionsFromTheStartRow()
{
    Fixture f;
    // Settings are copied, changed and applied back as a whole value.
    GridSettings s = f.grid.settings();
    s.useStartRow = true;
    s.numberPrefix = true;
    f.grid.applySettings(s);
    // While captions come from the start row, the box that names generic captions is disabled.
    QVERIFY(!f.grid.cbColName()->isEnabled());
    f.load({"a, b", "1,2"});
    // With the number prefix, the caption row "a, b" first shows as "1_a" and "2_b".
    QCOMPARE(f.captions(), (QStringList{"1_a", "2_b"}));
    // The caption line stays a data row.
    QCOMPARE(f.grid.model()->data(f.grid.model()->index(0, 1)).toString(), QStringLiteral(" b"));
    // Refreshing shows the field as it stands.
    f.grid.cbplusPrefixNumber()->click();
    QCOMPARE(f.captions(), (QStringList{"a", " b"}));
    f.grid.cbplusPrefixNumber()->click();
    QCOMPARE(f.captions(), (QStringList{"1_a", "2_ b"}));
    // The combo lists take the refreshed captions too: entry 1 of CBColEdit matches column 2.
    QCOMPARE(f.grid.lists()->combo(QStringLiteral("CBColEdit"))->itemText(1), QStringLiteral("2_ b"));
    // Back to generic captions: the prefix box goes grey and the name box comes back.
    f.grid.CBUseFirstRow()->click();
    QCOMPARE(f.captions(), (QStringList{"Column 1", "Column 2"}));
    QVERIFY(!f.grid.cbplusPrefixNumber()->isEnabled());
    QVERIFY(f.grid.cbColName()->isEnabled());
    // A new prefix from the name box.
    f.grid.cbColName()->setEditText(QStringLiteral("Field"));
    f.grid.DrawColumnCaptions();
    QCOMPARE(f.captions(), (QStringList{"Field 1", "Field 2"}));
    // Captions are not redrawn outside browsing and editing.
    f.host.mode = Mode::Save;
    f.grid.cbColName()->setEditText(QStringLiteral("X"));
    f.grid.DrawColumnCaptions();
    QCOMPARE(f.captions(), (QStringList{"Field 1", "Field 2"}));
}

// The start row is cut to one field while the grid keeps three columns. The refresh uses "x" for
// column 1, falls back to generic captions for the other two and shows an error prompt.
void TestGridController::captionRefreshOnAShortStartRow()
{
    Fixture f;
    f.load({"a,b,c", "1,2,3"});
    f.document.lines().set(0, "x");
    f.grid.CBUseFirstRow()->click();
    QCOMPARE(f.captions(), (QStringList{"x", "Column 2", "Column 3"}));
    QCOMPARE(f.host.prompts.shown().back().kind, MessageKind::Error);
}

// With colstart set to 0, generic captions are numbered from 0 instead of 1.
void TestGridController::genericCaptionsFromZero()
{
    Fixture f;
    GridSettings s = f.grid.settings();
    s.colstart = 0;
    f.grid.applySettings(s);
    f.load({"a,b,c"});
    QCOMPARE(f.captions(), (QStringList{"Column 0", "Column 1", "Column 2"}));
}

// In every row the host holds the saved widths {0: 40, 1: 0}. They take effect only when saving
// widths is on. With the minimum-width option, 40 is raised to 100. Column 2 has no saved width
// and keeps 150.
void TestGridController::widthsAtBuild_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("minimum");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("default") << false << false << QList<int>{150, 150, 150};
    QTest::newRow("saved widths") << true << false << QList<int>{40, 0, 150};
    QTest::newRow("saved widths over a minimum") << true << true << QList<int>{100, 0, 150};
}

void TestGridController::widthsAtBuild()
{
    QFETCH(bool, saved);
    QFETCH(bool, minimum);
    QFETCH(QList<int>, expected);

    Fixture f;
    GridSettings s = f.grid.settings();
    s.saveColumnWidths = saved;
    s.useMinimumWidth = minimum;
    f.grid.applySettings(s);
    // The widths are placed on the host before the load, because the grid reads them while it
    // builds.
    f.host.savedWidths = {{0, 40}, {1, 0}};
    f.load({"a,b,c"});
    QCOMPARE(f.widths(), expected);
    // A column saved at width 0 comes back hidden, and the hide list says so.
    QCOMPARE(f.grid.cbHideCols()->isChecked(1), saved);
    QCOMPARE(f.grid.hiddenColumns(), saved);
    // When any column is hidden, dragging header sections is switched off.
    QCOMPARE(f.view()->columnDragEnabled(), !saved);
}

void TestGridController::saveColumnWidthsReminds_data()
{
    QTest::addColumn<bool>("saveWidths");
    QTest::newRow("switch off") << false;
    QTest::newRow("switch on") << true;
}

// Triggering the menu action makes the host rewrite the stored widths once, using the current
// widths {150, 77}, and passes it the current switch. When saving widths is off, the user also
// gets a reminder to turn it on.
void TestGridController::saveColumnWidthsReminds()
{
    QFETCH(bool, saveWidths);
    Fixture f;
    GridSettings s = f.grid.settings();
    s.saveColumnWidths = saveWidths;
    f.grid.applySettings(s);
    f.load({"a,b"});
    f.view()->setColumnWidth(1, 77);
    // The action is looked up by object name in the grid menu, so renaming it breaks this lookup.
    f.grid.gridMenu()->findChild<QAction *>(QStringLiteral("savecolumnpositions1"))->trigger();
    QCOMPARE(f.host.rewrites, 1);
    QCOMPARE(f.host.savedWidths, (QMap<int, int>{{0, 150}, {1, 77}}));
    QCOMPARE(f.host.savedSwitch, saveWidths);
    QCOMPARE(f.host.prompts.messages(),
             saveWidths ? QStringList{}
                        : QStringList{"Please enable [save column widths] in menu [options][view]"});
}

// SetColWidth returns every column to 150, whether it was narrowed to 30 or hidden at 0.
void TestGridController::setColWidthResetsEveryColumn()
{
    Fixture f;
    f.load({"a,b,c"});
    f.view()->setColumnWidth(0, 30);
    f.view()->setColumnWidth(2, 0);
    f.grid.SetColWidth();
    QCOMPARE(f.widths(), (QList<int>{150, 150, 150}));
}

void TestGridController::hideAndUnhide()
{
    Fixture f;
    f.load({"a,b,c", "1,2,3"});
    // The spin box value, 90, is the width columns get when they are shown again.
    f.grid.spColWidth()->setValue(90);
    CheckListBox *list = f.grid.cbHideCols();
    list->setChecked(1, true);
    f.grid.hideButton()->click();
    // Hiding sets the checked column's width to 0 and leaves the others untouched.
    QCOMPARE(f.widths(), (QList<int>{150, 0, 150}));
    QVERIFY(f.grid.hiddenColumns());
    QVERIFY(!f.view()->columnDragEnabled());
    // Column 1 checked instead: it goes, column 2 comes back at the unhide width.
    list->setChecked(1, false);
    list->setChecked(0, true);
    f.grid.hideButton()->click();
    // Column 0 is now checked and hidden. Column 1 lost its check and returns at 90. Column 2 was
    // never touched and keeps 150.
    QCOMPARE(f.widths(), (QList<int>{0, 90, 150}));
    // A rebuild of the lists finds the hidden column and checks it.
    f.grid.UpdateCBs();
    QCOMPARE(f.grid.cbHideCols()->checkedRows(), QList<int>{0});
    f.grid.unhideButton()->click();
    // Unhide gives every column the spin box width, not only the hidden one. It also clears all
    // checks and turns header dragging back on.
    QCOMPARE(f.widths(), (QList<int>{90, 90, 90}));
    QVERIFY(f.grid.cbHideCols()->checkedRows().isEmpty());
    QVERIFY(!f.grid.hiddenColumns());
    QVERIFY(f.view()->columnDragEnabled());
    QVERIFY(f.host.prompts.messages().isEmpty());
}

// The first hide click has no column checked, and the second comes in Save mode. Both give the
// same information prompt under the program title and leave the widths alone.
void TestGridController::hideNeedsACheckAndBrowsing()
{
    Fixture f;
    f.load({"a,b,c"});
    f.grid.hideButton()->click();
    f.grid.cbHideCols()->setChecked(1, true);
    f.host.mode = Mode::Save;
    f.grid.hideButton()->click();
    QCOMPARE(f.host.prompts.messages(),
             (QStringList{"Please select a Column to hide", "Please select a Column to hide"}));
    QCOMPARE(f.host.prompts.shown().front().title, Prompter::programTitle());
    QCOMPARE(f.host.prompts.shown().front().kind, MessageKind::Information);
    QCOMPARE(f.widths(), (QList<int>{150, 150, 150}));
    // Unhiding outside browsing does nothing either.
    f.host.mode = Mode::Browse;
    // This hide runs while browsing, so column 1 goes to 0. The unhide that follows in Save mode
    // leaves it hidden.
    f.grid.hideButton()->click();
    f.host.mode = Mode::Save;
    f.grid.unhideButton()->click();
    QCOMPARE(f.widths(), (QList<int>{150, 0, 150}));
}

void TestGridController::autoSizeSkipsHiddenColumns()
{
    Fixture f;
    f.load({"a,bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb,c",
            "1,2,3"});
    // Column 2 is hidden before measuring, so auto-size has to leave it at 0.
    f.view()->setColumnWidth(2, 0);
    QSignalSpy running(&f.grid, &GridController::autoSizeRunning);
    f.grid.AutoSizeCols();
    const QFontMetrics fm(f.view()->font());
    // A column is measured as its widest text plus 20. The long field in column 1 pushes that
    // column past 300.
    QCOMPARE(f.widths().at(0), fm.horizontalAdvance(QStringLiteral("a")) + 20);
    QVERIFY(f.widths().at(1) > 300);
    QCOMPARE(f.widths().at(2), 0);
    // The host gets one hint per measured column, numbered from 1, and then an empty hint to clear
    // it. The hidden third column gets no hint.
    QCOMPARE(f.host.hints,
             (QStringList{"moment processing column 1 ...", "moment processing column 2 ...", ""}));
    // autoSizeRunning fires twice during the run. Afterwards the stop button is gone and the mode
    // is back to Browse.
    QCOMPARE(running.count(), 2);
    QVERIFY(!f.host.stopButton);
    QCOMPARE(f.host.mode, Mode::Browse);
    QVERIFY(f.host.prompts.messages().isEmpty());
}

void TestGridController::autoSizeStops()
{
    Fixture f;
    f.load({"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa,b", "1,2"});
    f.host.stopAfterPolls = 1; // pressed while the first column is measured
    f.grid.AutoSizeCols();
    // A stop during the first measurement leaves both widths at 150, reports the stop, removes the
    // stop button and clears the hint.
    QCOMPARE(f.widths(), (QList<int>{150, 150}));
    QCOMPARE(f.host.prompts.messages(), QStringList{"Proccess stopped by User"});
    QVERIFY(!f.host.stopButton);
    QCOMPARE(f.host.hint, QString());
}

void TestGridController::newColumnOrderAndUndo()
{
    Fixture f;
    // The raw string keeps a quoted field that contains a comma, so the reorder has to move "x,y"
    // as a single field.
    f.load({"a,b,c", R"(1,"x,y",3)"});
    QVERIFY(!f.grid.BtnSaveNCO()->isEnabled());
    // A header drag changes only the view. The save button turns on and the document counts as
    // changed, even though its lines are still the same.
    f.dragHeader(2, 0);
    QVERIFY(f.grid.BtnSaveNCO()->isEnabled());
    QVERIFY(f.document.ldbChanged());
    QCOMPARE(linesOf(f.document), (QStringList{"a,b,c", R"(1,"x,y",3)"})); // only a view so far
    f.grid.BtnSaveNCO()->click();
    // Saving rewrites every line in the dragged order, c first, and the quoted field stays quoted.
    QCOMPARE(linesOf(f.document), (QStringList{"c,a,b", R"(3,1,"x,y")"}));
    QVERIFY(!f.grid.BtnSaveNCO()->isEnabled());
    QVERIFY(f.document.ldbChanged());
    // After the rewrite the view's columns go back to natural order, because the data itself now
    // carries the new order.
    QCOMPARE(f.view()->columnTags(), (QList<int>{0, 1, 2}));
    QCOMPARE(f.grid.model()->data(f.grid.model()->index(0, 0)).toString(), QStringLiteral("c"));
    // The last three modes the host saw are Save, then Browse twice.
    QCOMPARE(f.host.modes.mid(f.host.modes.size() - 3),
             (QList<Mode>{Mode::Save, Mode::Browse, Mode::Browse}));
    // The save took a snapshot, which the next undo restores.
    QVERIFY(f.document.hasSnapshot());

    f.grid.BtnUndoClick();
    // Undo brings back the lines and the generic captions and uses up the snapshot. That is why
    // the second undo reports that there is nothing to undo.
    QCOMPARE(linesOf(f.document), (QStringList{"a,b,c", R"(1,"x,y",3)"}));
    QCOMPARE(f.captions(), (QStringList{"Column 1", "Column 2", "Column 3"}));
    QCOMPARE(f.grid.model()->data(f.grid.model()->index(0, 0)).toString(), QStringLiteral("a"));
    QVERIFY(!f.document.hasSnapshot());
    QCOMPARE(f.host.mode, Mode::Browse);
    QVERIFY(f.host.prompts.messages().isEmpty());

    f.grid.BtnUndoClick();
    QCOMPARE(f.host.prompts.messages(), QStringList{"Nothing to Undo"});
    // Undo acts only while browsing.
    f.document.StoreListview();
    f.host.mode = Mode::Save;
    f.grid.BtnUndoClick();
    QVERIFY(f.document.hasSnapshot());
}

void TestGridController::newColumnOrderCarriesSavedWidths()
{
    Fixture f;
    GridSettings s = f.grid.settings();
    s.saveColumnWidths = true;
    f.grid.applySettings(s);
    f.load({"a,b,c"});
    // Column 2 is set to 60 and dragged to the front. After the save, the host's saved widths and
    // the grid both carry 60 at position 0 and 150 elsewhere.
    f.view()->setColumnWidth(2, 60);
    f.dragHeader(2, 0);
    f.grid.BtnSaveNCOClick();
    QCOMPARE(f.host.savedWidths, (QMap<int, int>{{0, 60}, {1, 150}, {2, 150}}));
    QCOMPARE(f.widths(), (QList<int>{60, 150, 150}));
}

void TestGridController::newColumnOrderStop()
{
    Fixture f;
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << QStringLiteral("a%1,b%1").arg(i);
    f.load(lines);
    f.dragHeader(1, 0);
    // The stop comes on the fourth poll, partway through the ten lines. The document keeps all its
    // original lines, so a stopped reorder leaves no partial rewrite. The host ends in Browse with
    // the hint " moment please".
    f.host.stopAfterPolls = 4;
    f.grid.BtnSaveNCOClick();
    QCOMPARE(linesOf(f.document), lines);
    QCOMPARE(f.host.prompts.messages(), QStringList{"Stopped by user"});
    QCOMPARE(f.host.mode, Mode::Browse);
    QCOMPARE(f.host.hint, QStringLiteral(" moment please"));
}

void TestGridController::newColumnOrderReportsShortLines()
{
    Fixture f;
    f.load({"a,b,c", "x,y", "1,2,3"});
    f.dragHeader(2, 0);
    f.host.errors.setShowErrors(true);
    f.grid.BtnSaveNCOClick();
    // "x,y" has two fields in a three-column file. Moving column 3 to the front gives that line an
    // empty first field, so it becomes ",x,y".
    QCOMPARE(linesOf(f.document), (QStringList{"c,a,b", ",x,y", "3,1,2"}));
    // With error display on, the short line is listed under the file name as Row 2, counted from
    // 1, and the error view is shown once.
    QCOMPARE(f.host.errorView.lines, (QStringList{"Errors found in: /tmp/doc.csv", "Row 2: x,y"}));
    QCOMPARE(f.host.errorView.shown, 1);

    // Without the option nothing is listed.
    Fixture g;
    // This second fixture leaves error display at its default, so the same kind of short line
    // produces no listing.
    g.load({"a,b", "x"});
    g.dragHeader(1, 0);
    g.grid.BtnSaveNCOClick();
    QVERIFY(g.host.errorView.lines.isEmpty());
    QCOMPARE(g.host.errorView.shown, 0);
}

void TestGridController::undoKeepsUnsavedEditsMarked()
{
    Fixture f;
    f.load({"a,b", "c,d"});
    // A cell edit that was never saved, then an operation that takes a snapshot.
    f.document.lines().set(1, "c,changed");
    f.document.setChanged(true);
    f.document.StoreListview();
    f.document.lines().set(0, "b,a");
    f.grid.UndoLastChange();
    // Undo returns to the snapshot, edit included, and the document stays marked as changed
    // because that edit was never saved.
    QCOMPARE(linesOf(f.document), (QStringList{"a,b", "c,changed"}));
    QVERIFY(f.document.ldbChanged());

    // Loading another file empties the slot.
    f.document.StoreListview();
    // Loading a file under another name drops the snapshot taken just before it.
    f.load({"other"}, QStringLiteral("/tmp/other.csv"));
    f.grid.UndoLastChange();
    QCOMPARE(f.host.prompts.lastMessage(), QStringLiteral("Nothing to Undo"));
    QCOMPARE(linesOf(f.document), QStringList{"other"});
}

void TestGridController::undoOfAnEmptyDocument()
{
    Fixture f;
    f.load({"a,b"});
    // The snapshot is of a document with no lines. Undo brings back zero lines and zero columns,
    // clears the changed flag and empties the slot, all in Browse mode.
    f.document.lines().clear();
    f.document.StoreListview();
    f.document.lines().append("x,y");
    f.grid.UndoLastChange();
    QCOMPARE(f.document.lineCount(), std::size_t(0));
    QCOMPARE(f.view()->columnCount(), 0);
    QCOMPARE(f.host.mode, Mode::Browse);
    QVERIFY(!f.document.hasSnapshot());
    QVERIFY(!f.document.ldbChanged());
}

void TestGridController::headerClickPreselects()
{
    Fixture f;
    f.loadFile(testsupport::dataPath(QStringLiteral("five_columns.csv")));
    QVERIFY(f.show());
    QHeaderView *header = f.view()->header();
    // Clicks 10 pixels into header section 2, halfway down the header's height.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 10, header->height() / 2));
    // A header click selects that column in the four combos and moves the delete list's current
    // row to it without checking it.
    for (const char *name : {"CBColEdit", "CBPrefixCol", "CBSplitCol", "CBSplitColText"})
        QCOMPARE(f.grid.lists()->combo(QLatin1String(name))->currentIndex(), 2);
    CheckListBox *del = f.grid.lists()->checkList(QStringLiteral("cbColDelCols"));
    QCOMPARE(del->currentRow(), 2);
    QVERIFY(del->checkedRows().isEmpty());
    // Lists the click does not concern stay where they were.
    QCOMPARE(f.grid.lists()->combo(QStringLiteral("CBInCharCol"))->currentIndex(), 0);
    QCOMPARE(f.grid.lastClickedColumn(), 2);
    // After the first click on column 2 the direction is ascending. Each further click on the same
    // column flips it.
    QVERIFY(f.grid.sortAscending());
    f.grid.ListViewColumnClick(2);
    QVERIFY(!f.grid.sortAscending());
    f.grid.ListViewColumnClick(2);
    QVERIFY(f.grid.sortAscending());
    // A right click preselects the same lists, here at column 4.
    f.grid.ListViewColumnRightClick(4);
    QCOMPARE(f.grid.lists()->combo(QStringLiteral("CBColEdit"))->currentIndex(), 4);
}

// Sorting happens only when the hook is enabled and the clicked button matches the bound one. The
// header's automatic popup is turned off only when a right click sorts.
void TestGridController::headerClickSortsWhenBound_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("leftSorts");
    QTest::addColumn<bool>("leftClick");
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<bool>("menuAfter");

    QTest::newRow("sorting off") << false << true << true << false << true;
    QTest::newRow("left click, left bound") << true << true << true << true << true;
    QTest::newRow("right click, left bound") << true << true << false << false << true;
    QTest::newRow("right click, right bound") << true << false << false << true << false;
    QTest::newRow("left click, right bound") << true << false << true << false << true;
}

void TestGridController::headerClickSortsWhenBound()
{
    QFETCH(bool, enabled);
    QFETCH(bool, leftSorts);
    QFETCH(bool, leftClick);
    QFETCH(bool, sorted);
    QFETCH(bool, menuAfter);

    Fixture f;
    f.load({"a,b,c"});
    QList<int> sorts;
    GridController::ColumnSortHook hook;
    // The lambdas capture the fetched row values by reference and read them when the controller
    // calls the hook. The sort lambda records each position it is asked to sort.
    hook.enabled = [&] { return enabled; };
    hook.leftButton = [&] { return leftSorts; };
    hook.running = [] { return false; };
    hook.sort = [&](int position, bool) { sorts << position; };
    f.grid.setColumnSortHook(hook);
    if (leftClick)
        f.grid.ListViewColumnClick(1);
    else
        f.grid.ListViewColumnRightClick(1);
    QCOMPARE(sorts, sorted ? QList<int>{1} : QList<int>{});
    QCOMPARE(f.view()->autoPopup(), menuAfter);
    // A left click on a header lets the menu come again.
    f.grid.ListViewColumnClick(0);
    // Whatever the earlier click did, a left click turns the automatic popup back on.
    QVERIFY(f.view()->autoPopup());
}

// Each target starts with columns 0 and 2 checked out of four. Select All gives 0 to 3, Deselect
// All gives none, and Reverse flips the checks to 1 and 3.
void TestGridController::checkListMenu_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QList<int>>("checked");

    QTest::newRow("Select All") << int(ColumnLists::SelectAll) << QList<int>{0, 1, 2, 3};
    QTest::newRow("Deselect All") << int(ColumnLists::DeselectAll) << QList<int>{};
    QTest::newRow("Reverse Selection") << int(ColumnLists::Reverse) << QList<int>{1, 3};
}

void TestGridController::checkListMenu()
{
    QFETCH(int, action);
    QFETCH(QList<int>, checked);

    Fixture f;
    f.load({"a,b,c,d"});
    f.window.show();
    CheckListBox *target = f.grid.lists()->checkList(QStringLiteral("cbColAddZeros"));
    CheckListBox *other = f.grid.lists()->checkList(QStringLiteral("cbColDeleteZeros"));
    // Both lists get the same checks, so the test can show that the action touched only the list
    // the press landed on.
    for (CheckListBox *box : {target, other}) {
        box->show();
        box->setChecked(0, true);
        box->setChecked(2, true);
    }
    // The press on the list tells the menu which list it is about.
    QTest::mousePress(target->viewport(), Qt::RightButton, {},
                      target->visualItemRect(target->item(1)).center());
    // The right-button press sets the menu tag to that of cbColAddZeros, which is 2.
    QCOMPARE(f.grid.lists()->menuTag(), 2);
    QMenu *menu = f.grid.lists()->checkListMenu();
    QAction *item = nullptr;
    // The action is found by its data value, which holds the ColumnLists enum value given in the
    // row.
    for (QAction *a : menu->actions())
        if (a->data().toInt() == action)
            item = a;
    QVERIFY(item);
    item->trigger();
    QCOMPARE(target->checkedRows(), checked);
    QCOMPARE(other->checkedRows(), (QList<int>{0, 2}));
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Select All"));
    QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("Deselect All"));
    QCOMPARE(menu->actions().at(2)->text(), QStringLiteral("Reverse Selection"));
}

void TestGridController::checkAllInvertsTheColumnsToSave()
{
    Fixture f;
    f.load({"a,b,c"});
    CheckListBox *save = f.grid.lists()->checkList(QStringLiteral("LBColumns"));
    save->setChecked(1, true);
    // Check All inverts each row's check. Only row 1 was checked, so rows 0 and 2 end up checked,
    // and the button keeps its text.
    f.grid.lists()->checkAllButton()->click();
    QCOMPARE(save->checkedRows(), (QList<int>{0, 2}));
    QCOMPARE(f.grid.lists()->checkAllButton()->text(), QStringLiteral("(un)Check All"));
}

void TestGridController::sortListReordersByDragging()
{
    Fixture f;
    f.load({"a,b,c,d"});
    f.window.show();
    SortListBox *list = f.grid.lists()->sortListBox();
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    // Entry 0 is checked and then dragged onto entry 2. It lands at index 2, the entries between
    // shift up, and its caption, check and current row move with it.
    list->setChecked(0, true);
    const QPoint from = list->visualItemRect(list->item(0)).center();
    const QPoint to = list->visualItemRect(list->item(2)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(list->columnOrder(), (QList<int>{1, 2, 0, 3}));
    QCOMPARE(list->item(2)->text(), QStringLiteral("Column 1"));
    QCOMPARE(list->currentRow(), 2);
    QVERIFY(list->isChecked(2));
    // Releasing over the same entry moves nothing.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, to);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(list->columnOrder(), (QList<int>{1, 2, 0, 3}));
    // Reset restores natural order and puts the current row back to 0.
    f.grid.BtnResetColOrder()->click();
    QCOMPARE(list->columnOrder(), (QList<int>{0, 1, 2, 3}));
    QCOMPARE(list->currentRow(), 0);
}

// The expected numbers agree with max(box, widest entry + 8, plus a further 17 when the list
// scrolls). For example, 96 + 8 = 104, 180 + 8 = 188, 180 + 25 = 205, and 76 + 25 = 101, while 74
// + 25 = 99 is below the box width and so gives 100.
void TestGridController::dropDownWidth_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QList<int>>("entries");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("expected");

    QTest::newRow("all narrower") << 100 << QList<int>{50, 90} << true << 100;
    QTest::newRow("within 5 of the edge") << 100 << QList<int>{96} << true << 104;
    QTest::newRow("wider, fits") << 100 << QList<int>{180, 120} << true << 188;
    QTest::newRow("wider, scrolls") << 100 << QList<int>{180, 120} << false << 205;
    QTest::newRow("scrolls, room for the bar") << 100 << QList<int>{76} << false << 101;
    QTest::newRow("scrolls, narrow") << 100 << QList<int>{74} << false << 100;
}

void TestGridController::dropDownWidth()
{
    QFETCH(int, box);
    QFETCH(QList<int>, entries);
    QFETCH(bool, fits);
    QFETCH(int, expected);
    // The free function dropDownWidth is called directly, without building any widget.
    QCOMPARE(::dropDownWidth(box, entries, fits), expected);
}

void TestGridController::comboOpensWideEnough()
{
    Fixture f;
    GridSettings s = f.grid.settings();
    s.useStartRow = true;
    f.grid.applySettings(s);
    f.load({"short,a caption far wider than the box it sits in"});
    QVERIFY(f.show());
    ColumnComboBox *combo = f.grid.lists()->combo(QStringLiteral("CBSplitCol"));
    combo->show();
    // The box is narrowed to 80 so that the long second caption is wider than it. The popup width
    // is that caption's text width plus 8, and the popup, once shown, is at least that wide.
    combo->resize(80, combo->height());
    const int widest = combo->fontMetrics().horizontalAdvance(combo->itemText(1));
    QCOMPARE(combo->popupWidth(), widest + 8);
    combo->showPopup();
    QVERIFY(combo->view()->width() >= widest + 8);
    combo->hidePopup();
}

// With widths 150, 0, 150, 300 and 150, the left edge of column n is the sum of the widths before
// it. Column 3 starts at 150 + 0 = 150, and 99 is clamped to column 5 at 600. Zero and non-numbers
// fall back to column 1 at 0. The box is rewritten to show the column actually used.
void TestGridController::jumpToColumn_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("shown");

    // Column widths 150, hidden, 150, 300, 150.
    QTest::newRow("third") << "3" << 150 << "3";
    QTest::newRow("too far") << "99" << 600 << "5";
    QTest::newRow("zero") << "0" << 0 << "1";
    QTest::newRow("not a number") << "x" << 0 << "1";
}

void TestGridController::jumpToColumn()
{
    QFETCH(QString, typed);
    QFETCH(int, left);
    QFETCH(QString, shown);

    Fixture f;
    f.view()->resize(200, 200);
    f.loadFile(testsupport::dataPath(QStringLiteral("five_columns.csv")));
    f.view()->setColumnWidth(1, 0); // a hidden column counts nothing
    f.view()->setColumnWidth(3, 300);
    // The scroll bar stops where the last column's right edge meets the view's.
    const int expected = std::min(left, f.view()->horizontalScrollBar()->maximum());
    QVERIFY(f.view()->horizontalScrollBar()->maximum() > 150);
    f.grid.edColNumber()->setText(typed);
    QTest::keyClick(f.grid.edColNumber(), Qt::Key_Return);
    QCOMPARE(f.view()->horizontalScrollBar()->value(), expected);
    QCOMPARE(f.grid.edColNumber()->text(), shown);
    // The jump list goes to the column of the chosen entry.
    QListWidget *jump = f.grid.lists()->columnJumpList();
    // Row 2 of the jump list is column 3, whose left edge is at 150.
    jump->setCurrentRow(2);
    f.grid.lbColumnJumpClick();
    QCOMPARE(f.view()->horizontalScrollBar()->value(), 150);
}

// Ten rows with row 7 selected. Typing 4 selects row 3, while 0 and 99999 clamp to the first and
// last rows. "abc" leaves row 7 selected, but the box shows 1.
void TestGridController::jumpToRow_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("shown");

    QTest::newRow("fourth") << "4" << 3 << "4";
    QTest::newRow("zero") << "0" << 0 << "1";
    QTest::newRow("past the end") << "99999" << 9 << "10";
    QTest::newRow("not a number") << "abc" << 7 << "1";
}

void TestGridController::jumpToRow()
{
    QFETCH(QString, typed);
    QFETCH(int, row);
    QFETCH(QString, shown);

    Fixture f;
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << QStringLiteral("r%1,x").arg(i + 1);
    f.load(lines);
    f.view()->selectSingleRow(7);
    const int counted = f.host.counterRefreshes;
    f.grid.edLineNumber()->setText(typed);
    QTest::keyClick(f.grid.edLineNumber(), Qt::Key_Return);
    QCOMPARE(f.view()->firstSelectedRow(), row);
    QCOMPARE(f.view()->selectedRowCount(), 1);
    QCOMPARE(f.grid.edLineNumber()->text(), shown);
    // Every jump refreshes the host's counter exactly once and arms the guard that swallows the
    // next edit request.
    QCOMPARE(f.host.counterRefreshes, counted + 1);
    QVERIFY(f.grid.skipNextEditArmed());
}

// The first question offers 10. Answering 5 selects row 4. Answers outside 1 to 10, or not
// numbers, leave row 1 selected. Cancel also leaves it, but does not arm the guard.
void TestGridController::gotoLineQuestion_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("armed");

    QTest::newRow("row 5") << std::optional<QString>(QStringLiteral("5")) << 4 << true;
    QTest::newRow("out of range") << std::optional<QString>(QStringLiteral("11")) << 1 << true;
    QTest::newRow("zero") << std::optional<QString>(QStringLiteral("0")) << 1 << true;
    QTest::newRow("text") << std::optional<QString>(QStringLiteral("five")) << 1 << true;
    QTest::newRow("cancel") << std::optional<QString>() << 1 << false;
}

void TestGridController::gotoLineQuestion()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(int, row);
    QFETCH(bool, armed);

    Fixture f;
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << QStringLiteral("r%1,x").arg(i + 1);
    f.load(lines);
    f.view()->selectSingleRow(1);
    // An empty optional makes the scripted prompter answer as if the user cancelled.
    f.host.prompts.answerText(answer);
    f.grid.gridMenu()->findChild<QAction *>(QStringLiteral("GotoLine1"))->trigger();
    const auto &asked = f.host.prompts.shown().back();
    QCOMPARE(asked.type, ScriptedPrompter::PromptType::Text);
    QCOMPARE(asked.text, QStringLiteral("Goto Line:"));
    QCOMPARE(asked.title, Prompter::programTitle());
    QCOMPARE(asked.initial, QStringLiteral("10"));
    QCOMPARE(f.view()->firstSelectedRow(), row);
    QCOMPARE(f.view()->selectedRowCount(), 1);
    QCOMPARE(f.grid.skipNextEditArmed(), armed);
    // The next question starts from this answer.
    f.grid.BtnGotoRow();
    // The next question starts from the last answer, or still from 10 after a cancel.
    QCOMPARE(f.host.prompts.shown().back().initial, answer.value_or(QStringLiteral("10")));
}

void TestGridController::skipNextEditGuard()
{
    Fixture f;
    f.load({"a,b", "c,d", "e,f"});
    QVERIFY(f.show());
    int edits = 0;
    // The edit command only counts calls, so the test can see which key or click was swallowed.
    f.grid.setEditRecordCommand([&] { ++edits; });
    // Enter in the row box jumps; releasing Enter over the grid then edits nothing.
    f.grid.edLineNumber()->setText(QStringLiteral("2"));
    QTest::keyClick(f.grid.edLineNumber(), Qt::Key_Return);
    // The Enter that follows the jump from the row box is swallowed. F2 afterwards edits as usual.
    QTest::keyClick(f.view(), Qt::Key_Return);
    QCOMPARE(edits, 0);
    QTest::keyClick(f.view(), Qt::Key_F2);
    QCOMPARE(edits, 1);
    // After a jump by mouse the next edit request is swallowed once.
    QTest::mouseClick(f.grid.edLineNumber(), Qt::LeftButton);
    // The double-click after the click in the row box is swallowed once. The Space that follows
    // edits.
    QTest::mouseDClick(f.view()->viewport(), Qt::LeftButton, {}, QPoint(10, 3));
    QCOMPARE(edits, 1);
    QTest::keyClick(f.view(), Qt::Key_Space);
    QCOMPARE(edits, 2);
}

// Source and target are row indices, and -1 means a drop below the last row. A move takes out one
// line and inserts it at the target: 0 to 2 in a, b, c, d gives b, c, a, d, and 3 to 1 gives a, d,
// b, c.
void TestGridController::rowDragMovesOneLine_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("changed");

    QTest::newRow("down") << 0 << 2 << QStringList{"b", "c", "a", "d"} << true;
    QTest::newRow("up") << 3 << 1 << QStringList{"a", "d", "b", "c"} << true;
    QTest::newRow("onto itself") << 1 << 1 << QStringList{"a", "b", "c", "d"} << false;
    QTest::newRow("below the last row") << 1 << -1 << QStringList{"a", "b", "c", "d"} << false;
}

void TestGridController::rowDragMovesOneLine()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(QStringList, lines);
    QFETCH(bool, changed);

    Fixture f;
    f.load({"a", "b", "c", "d"});
    QVERIFY(f.show());
    // A drop below the rows uses a point 20 row heights down, well past the four rows.
    const QPoint at = target >= 0 ? f.view()->visualRect(f.grid.model()->index(target, 0)).center()
                                  : QPoint(10, 20 * f.view()->rowHeight());
    std::unique_ptr<QMimeData> data(f.view()->rowDragData(source));
    // The enter event must reach the viewport before the drop, just as in a real drag. Both events
    // carry mime data that the view itself built for the source row.
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.view()->viewport(), &enter);
    QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.view()->viewport(), &drop);
    QCOMPARE(linesOf(f.document), lines);
    QCOMPARE(f.document.ldbChanged(), changed);
    // The current record row follows the target, including -1 for a drop that moves nothing.
    QCOMPARE(f.grid.currentRecordRow(), target);
    // Moving a row takes no undo snapshot.
    QVERIFY(!f.document.hasSnapshot());
    QCOMPARE(f.grid.model()->data(f.grid.model()->index(0, 0)).toString(), lines.at(0));
}

void TestGridController::keysActOnlyWhileBrowsing()
{
    Fixture f;
    f.load({"a,b", "c,d"});
    QVERIFY(f.show());
    int pastes = 0;
    int suspended = 0, resumed = 0;
    f.grid.setKeyCommand(GridKey::PasteRecords, [&] { ++pastes; });
    // Each of the two Ctrl+V presses resumes cell editing once, even the one refused in Save mode,
    // while suspension runs at least once per press.
    f.grid.setCellEditSuspension([&] { ++suspended; }, [&] { ++resumed; });
    QTest::keyClick(f.view(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(pastes, 1);
    f.host.mode = Mode::Save;
    QTest::keyClick(f.view(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(pastes, 1);
    QVERIFY(suspended >= 2);
    QCOMPARE(resumed, 2);
    // A key without a command does nothing, and a failing one is swallowed.
    f.host.mode = Mode::Browse;
    // The throwing command is swallowed and leaves the document unchanged. Delete and Insert each
    // refresh the counter once, and Insert has no command at all.
    f.grid.setKeyCommand(GridKey::DeleteRows, [] { throw std::runtime_error("gone"); });
    const int counted = f.host.counterRefreshes;
    QTest::keyClick(f.view(), Qt::Key_Delete);
    QTest::keyClick(f.view(), Qt::Key_Insert);
    QCOMPARE(f.host.counterRefreshes, counted + 2);
    QCOMPARE(linesOf(f.document), (QStringList{"a,b", "c,d"}));
}

void TestGridController::fontDialogSetsTheGridFont()
{
    Fixture f;
    f.load({"a,b"});
    // The grid starts in Courier New at 13 pixels.
    QCOMPARE(f.view()->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(f.view()->font().pixelSize(), 13);
    QSignalSpy chosen(&f.grid, &GridController::fontChosen);
    // With no fontAnswer set, the host behaves like a cancelled dialog, so fontChosen does not
    // fire.
    f.grid.BtnFontClick(); // cancelled
    QCOMPARE(chosen.count(), 0);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    f.host.fontAnswer = font;
    f.grid.BtnFontClick();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(f.view()->font().pixelSize(), 20);
    QVERIFY(f.view()->rowHeight() >= 20);
    // The settings store the chosen pixel size negated, so 20 pixels becomes -20.
    QCOMPARE(f.grid.settings().fontHeight, -20);
    QCOMPARE(f.grid.settings().fontName, QStringLiteral("DejaVu Sans"));
}

void TestGridController::clickSetsTheCurrentRecordRow()
{
    Fixture f;
    f.load({"a,b", "c,d", "e,f"});
    QVERIFY(f.show());
    const QPoint row2 = f.view()->visualRect(f.grid.model()->index(2, 0)).center();
    // A plain click sets both the current record row and the row where a search starts.
    QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, {}, row2);
    QCOMPARE(f.grid.currentRecordRow(), 2);
    QCOMPARE(f.grid.searchStartRow(), 2);
    const QPoint row0 = f.view()->visualRect(f.grid.model()->index(0, 0)).center();
    // A Ctrl-click moves both of them to row 0, as the later check of the search start shows.
    QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, Qt::ControlModifier, row0);
    QCOMPARE(f.grid.currentRecordRow(), 0);
    // The keyboard moves the current record row but not where a search starts.
    QTest::keyClick(f.view(), Qt::Key_Down);
    QCOMPARE(f.grid.currentRecordRow(), 1);
    QCOMPARE(f.grid.searchStartRow(), 0);
}

void TestGridController::settingsKeysReachTheGrid()
{
    // The keys are set before the fixture is built, then converted with gridSettingsFrom and
    // applied as a whole.
    AppSettings app;
    app.setValue(Key::OColor, "clYellow");
    app.setValue(Key::EColor, "$00FFFFFF");
    app.setValue(Key::BGColor, "clWindow");
    app.setValue(Key::GL, false);
    app.setValue(Key::fontLVH, -17);
    app.setValue(Key::Colstart, 0);
    app.setValue(Key::spColWidth, 66);
    app.setValue(Key::nls, "42");
    Fixture f;
    f.grid.applySettings(gridSettingsFrom(app));
    f.load({"a,b", "c,d"});
    const CsvListModel *m = f.grid.model();
    // OColor fills row 1 and EColor fills row 0. BGColor "clWindow" gives the view the palette's
    // Base colour.
    QCOMPARE(m->data(m->index(1, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    QCOMPARE(m->data(m->index(0, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    QCOMPARE(f.view()->backgroundColor(), f.view()->palette().color(QPalette::Base));
    QVERIFY(!f.view()->gridLines());
    // fontLVH -17 gives a 17-pixel font, the reverse of the negation the font test checks.
    QCOMPARE(f.view()->font().pixelSize(), 17);
    QCOMPARE(f.captions(), (QStringList{"Column 0", "Column 1"}));
    QCOMPARE(f.grid.spColWidth()->value(), 66);

    // The round trip stores the edited row box and spin box values, and passes nls, fontLVH and GL
    // back unchanged.
    f.grid.edLineNumber()->setText(QStringLiteral("2"));
    f.grid.spColWidth()->setValue(70);
    AppSettings back;
    storeGridSettings(f.grid.settings(), back);
    QCOMPARE(back.stringValue(Key::edLineNumber), QStringLiteral("2"));
    QCOMPARE(back.intValue(Key::spColWidth), 70);
    QCOMPARE(back.stringValue(Key::nls), QStringLiteral("42"));
    QCOMPARE(back.intValue(Key::fontLVH), -17);
    QCOMPARE(back.boolValue(Key::GL), false);
}

// QTEST_MAIN supplies main and the QApplication that the widgets need. Because TestGridController
// uses Q_OBJECT inside this .cpp, the moc output has to be included below.
QTEST_MAIN(TestGridController)
#include "tst_gridcontroller.moc"
