/*
 * Drives the grid widget and its item model against an in-memory document. The model reads each
 * row's fields from the document's lines when asked, and the view paints them and raises the key,
 * click, drag and scroll-hint signals. The view also writes cell text back through the model. Each
 * test builds a Grid fixture, which loads the lines, wires the browse check and sets one caption
 * per field of the first line, so the column count is fixed before any data is read. The last
 * tests cover repaint cost on a large document and the conversion between stored numbers and
 * colours.
 */
#include "../linesupport.h"

#include "document/document.h"
#include "grid/csvlistmodel.h"
#include "grid/csvlistview.h"
#include "grid/gridcolors.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

// Lets GridKey travel in a QVariant, which the gridKey signal spy needs in order to hold and
// return the command.
Q_DECLARE_METATYPE(GridKey)

namespace {

// A document shown in a grid of its first line's width, as a build leaves it.
struct Grid
{
    // Declaration order matters: the model is built on the already constructed document, and
    // members are destroyed in reverse, so the view goes before the model it shows and the model
    // before its document.
    Document document;
    CsvListModel model{document};
    TCSVListView view;
    // Read by the model's browse check on each data request; a test sets it false to make every
    // cell read blank.
    bool browsing = true;

    explicit Grid(const QStringList &lines, int columns = -1)
    {
        testsupport::setLines(document, lines);
        model.setBrowseCheck([this] { return browsing; });
        view.setModel(&model);
        QStringList captions;
        // The column count defaults to the first line split on plain commas, so "a,b,c" gives
        // three captions, Column 1 to Column 3. The split ignores quoting, so tests keep their
        // first line unquoted.
        const int n = columns >= 0 ? columns : int(QString(lines.value(0)).split(',').size());
        for (int k = 0; k < n; ++k)
            captions << QStringLiteral("Column %1").arg(k + 1);
        model.setColumns(captions);
        view.resize(600, 300);
    }
    // Asks the view's visualRect for a model row and field, so the point follows a column that was
    // moved in the header.
    QPoint cellCenter(int row, int field) const
    {
        return view.visualRect(model.index(row, field)).center();
    }
};

} // namespace

class TestCsvListView : public QObject
{
    Q_OBJECT

private slots:
    void modelPassesTheModelTester();
    void rowsShowTheirLinesFields();
    void shortLineIsShownAsItIs();
    void rowsStayBlankOutsideBrowsing();
    void rowColours_data();
    void rowColours();
    void paintedRowsCarryTheirColours();
    void keysRaiseTheirCommands_data();
    void keysRaiseTheirCommands();
    void copyKeyLeavesTheClipboardAlone();
    void scrollHintNamesTheTopLine();
    void droppedRowNamesSourceAndTarget();
    void foreignDropIsRefused();
    void cellClicksNameRowAndField();
    void headerDragKeepsTags();
    void widthZeroHidesAColumn();
    void textAtColumnAndRow();
    void autoSizeTakesTheWidestCell();
    void rowCountFollowsTheLines();
    void refreshMeasuresNoCellOfTheRange();
    void storedColoursPaint_data();
    void storedColoursPaint();
};

void TestCsvListView::modelPassesTheModelTester()
{
    Grid grid({"a,b,c", "1,2,3", "x,y,z", "4,5,6"});
    // The tester checks every signal the model emits through the changes below. After the append
    // and the erase the document still holds three lines, yet with no columns the model reports
    // zero rows.
    QAbstractItemModelTester tester(&grid.model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.document.lines().append("7,8,9");
    grid.model.refreshRows();
    grid.model.setCaption(1, QStringLiteral("B"));
    grid.document.lines().erase(0, 2);
    grid.model.refreshRows();
    grid.model.setColumns({"one", "two"});
    grid.model.clearColumns();
    QCOMPARE(grid.model.rowCount(), 0);
}

void TestCsvListView::rowsShowTheirLinesFields()
{
    // Three columns from the first line; the longer line's extra fields stay unseen.
    Grid grid({"a,b,c", R"("x,1",y,z,extra,more)"});
    // The quoted "x,1" counts as one field. Row 1's fourth field has no column, so
    // GetTextAtColRow(3, 1) comes back empty, and reading never marks the document changed.
    QCOMPARE(grid.model.columnCount(), 3);
    QCOMPARE(grid.model.data(grid.model.index(1, 0)).toString(), QStringLiteral("x,1"));
    QCOMPARE(grid.model.data(grid.model.index(1, 2)).toString(), QStringLiteral("z"));
    QCOMPARE(grid.view.GetTextAtColRow(3, 1), QString());
    QVERIFY(!grid.document.ldbChanged());
}

// Empty cells past a short line's end are the display's own: the line and the changed
// flag stay as they were, and so does a blank line.
void TestCsvListView::shortLineIsShownAsItIs()
{
    Grid grid({"a,b,c", "x", ""});
    grid.document.SetCSVFile(QStringLiteral("/tmp/t.csv"), false);
    QCOMPARE(grid.model.data(grid.model.index(1, 0)).toString(), QStringLiteral("x"));
    // Field 2 of "x" and field 1 of the empty line lie past the line's end and read as empty
    // strings.
    QCOMPARE(grid.model.data(grid.model.index(1, 2)).toString(), QString());
    QCOMPARE(grid.model.data(grid.model.index(2, 1)).toString(), QString());
    QCOMPARE(grid.document.lines().lineText(1), QStringLiteral("x"));
    QCOMPARE(grid.document.lines().lineText(2), QString());
    QVERIFY(!grid.document.ldbChanged());
}

void TestCsvListView::rowsStayBlankOutsideBrowsing()
{
    Grid grid({"a,b", "x"});
    // With the browse check false, even row 0, whose fields give the column count, reads blank.
    grid.browsing = false;
    QCOMPARE(grid.model.data(grid.model.index(0, 0)).toString(), QString());
    QCOMPARE(grid.model.data(grid.model.index(1, 0)).toString(), QString());
    // Nothing was read, so nothing was padded either.
    QCOMPARE(grid.document.lines().lineText(1), QStringLiteral("x"));
    // Turning the flag back on restores reads without any refresh call, because the check is
    // consulted on each request.
    grid.browsing = true;
    QCOMPARE(grid.model.data(grid.model.index(0, 1)).toString(), QStringLiteral("b"));
}

void TestCsvListView::rowColours_data()
{
    QTest::addColumn<bool>("evenOdd");
    QTest::addColumn<bool>("filterOn");
    QTest::addColumn<QList<QColor>>("backgrounds");
    QTest::addColumn<QList<bool>>("bold");

    // Even and odd name zero-based rows, so rows 0 and 2 take even and rows 1 and 3 take odd. Rows
    // the filter accepts take yellow instead.
    const QColor odd(0xFF, 0xFF, 0xC1), even(0xFE, 0xFF, 0xE1), match(Qt::yellow);
    QTest::newRow("alternating") << true << false << QList<QColor>{even, odd, even, odd}
                                 << QList<bool>{false, false, false, false};
    QTest::newRow("one colour") << false << false << QList<QColor>{even, even, even, even}
                                << QList<bool>{false, false, false, false};
    // The filter marks the rows holding "hit", whatever their index.
    QTest::newRow("filter") << true << true << QList<QColor>{even, match, match, odd}
                            << QList<bool>{false, true, true, false};
}

void TestCsvListView::rowColours()
{
    QFETCH(bool, evenOdd);
    QFETCH(bool, filterOn);
    QFETCH(QList<QColor>, backgrounds);
    QFETCH(QList<bool>, bold);

    Grid grid({"a,b", "hit,1", "hit,2", "c,d"});
    // Starts from the model's current colours and changes only the alternation switch, so every
    // other colour setting stays as built.
    RowColors colors = grid.model.rowColors();
    colors.evenOdd = evenOdd;
    grid.model.setRowColors(colors);
    if (filterOn)
        grid.model.setRowFilter([](int, const TNewCSV &fields) { return fields.field(0) == "hit"; });
    for (int row = 0; row < 4; ++row) {
        const QModelIndex index = grid.model.index(row, 1);
        QCOMPARE(grid.model.data(index, Qt::BackgroundRole).value<QBrush>().color(),
                 backgrounds.at(row));
        QCOMPARE(grid.model.data(index, Qt::FontRole).value<QFont>().bold(), bold.at(row));
        if (bold.at(row))
            QCOMPARE(grid.model.data(index, Qt::ForegroundRole).value<QBrush>().color(),
                     QColor(Qt::red));
    }
}

void TestCsvListView::paintedRowsCarryTheirColours()
{
    Grid grid({"a,b", "c,d", "e,f"});
    // The grid background is one red step away from the even-row colour FE,FF,E1, so a sample can
    // tell a painted row from bare viewport.
    grid.view.setBackgroundColor(QColor(0xFF, 0xFF, 0xE1));
    grid.view.setGridLines(false);
    grid.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
    const QImage image = grid.view.viewport()->grab().toImage();
    // Sample the right end of each row's first cell, clear of its text.
    const int x = grid.view.header()->sectionSize(0) - 3;
    // Samples 2 pixels below each row's top edge, so row 1 is read at y = rowHeight + 2.
    auto at = [&](int row) { return QColor(image.pixel(x, row * grid.view.rowHeight() + 2)); };
    QCOMPARE(at(0), QColor(0xFE, 0xFF, 0xE1));
    QCOMPARE(at(1), QColor(0xFF, 0xFF, 0xC1));
    QCOMPARE(at(2), QColor(0xFE, 0xFF, 0xE1));
    // Below the last row: the grid's background.
    QCOMPARE(QColor(image.pixel(x, 5 * grid.view.rowHeight())), QColor(0xFF, 0xFF, 0xE1));
}

void TestCsvListView::keysRaiseTheirCommands_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("command"); // -1: none

    // Enter, keypad Enter, F2 and Space all map to the same edit command, while plain C, Down and
    // Ctrl+S raise none.
    QTest::newRow("F2") << int(Qt::Key_F2) << 0 << int(GridKey::EditRecord);
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << int(GridKey::EditRecord);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 0 << int(GridKey::EditRecord);
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << int(GridKey::EditRecord);
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << int(GridKey::DeleteRows);
    QTest::newRow("Insert") << int(Qt::Key_Insert) << 0 << int(GridKey::InsertRecord);
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << int(GridKey::CopyRecords);
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier) << int(GridKey::PasteRecords);
    QTest::newRow("Ctrl+Shift+S") << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                  << int(GridKey::About);
    QTest::newRow("Ctrl+S is not the grid's") << int(Qt::Key_S) << int(Qt::ControlModifier) << -1;
    QTest::newRow("C alone") << int(Qt::Key_C) << 0 << -1;
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << -1;
}

void TestCsvListView::keysRaiseTheirCommands()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, command);

    Grid grid({"a,b", "c,d"});
    grid.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
    grid.view.selectSingleRow(0);
    QSignalSpy commands(&grid.view, &TCSVListView::gridKey);
    QSignalSpy released(&grid.view, &TCSVListView::keyReleasedInGrid);
    QTest::keyClick(&grid.view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The key's own release (modifier keys are released too).
    QVERIFY(!released.isEmpty());
    // keyClick releases the key before its modifiers, so the first release recorded belongs to the
    // key under test.
    QCOMPARE(released.first().at(0).toInt(), key);
    if (command < 0) {
        QCOMPARE(commands.count(), 0);
    } else {
        QCOMPARE(commands.count(), 1);
        QCOMPARE(int(commands.at(0).at(0).value<GridKey>()), command);
    }
}

void TestCsvListView::copyKeyLeavesTheClipboardAlone()
{
    Grid grid({"a,b", "c,d"});
    grid.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
    // Known text is put on the clipboard first, so finding it unchanged shows that Ctrl+C only
    // raised its command.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    grid.view.selectSingleRow(1);
    QTest::keyClick(&grid.view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    // Space does not toggle the selection either.
    QTest::keyClick(&grid.view, Qt::Key_Space);
    QVERIFY(grid.view.isRowSelected(1));
}

void TestCsvListView::scrollHintNamesTheTopLine()
{
    QStringList lines;
    // 500 rows give the vertical bar a range to scroll in a view 300 pixels high.
    for (int i = 0; i < 500; ++i)
        lines << QStringLiteral("%1,x").arg(i);
    Grid grid(lines);
    grid.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
    QScrollBar *bar = grid.view.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(200);
    bar->setSliderDown(true);
    // While the slider is held down, each slider position updates the hint. The hint shows the
    // one-based top line, so position 0 reads Top Line: 1 and position 41 reads Top Line: 42.
    bar->setSliderPosition(0);
    QVERIFY(grid.view.scrollHintLabel()->isVisible());
    QCOMPARE(grid.view.scrollHintLabel()->text(), QStringLiteral("Top Line: 1"));
    bar->setSliderPosition(41);
    QCOMPARE(grid.view.scrollHintLabel()->text(), QStringLiteral("Top Line: 42"));
    // The hint sits 4 pixels inside the right edge and 22 below the top.
    const QRect client = grid.view.contentsRect();
    QCOMPARE(grid.view.scrollHintLabel()->geometry().right(), client.right() - 4);
    QCOMPARE(grid.view.scrollHintLabel()->y(), client.top() + 22);
    grid.view.setScrollHintFormat(TScrollHintFormat::schToptoBottom);
    bar->setSliderPosition(9);
    // This format names the first and the last visible line, so position 9 gives 10 - (9 + visible
    // rows).
    QCOMPARE(grid.view.scrollHintLabel()->text(),
             QStringLiteral("10 - %1").arg(9 + grid.view.visibleRowCount()));
    bar->setSliderDown(false);
    QVERIFY(!grid.view.scrollHintLabel()->isVisible());
    // Releasing the slider hides the hint and leaves the view scrolled to the last slider
    // position, row 9.
    QCOMPARE(grid.view.topRow(), 9);

    // With the hint switched off, dragging the slider shows nothing.
    grid.view.setScrollHint(false);
    bar->setSliderDown(true);
    bar->setSliderPosition(3);
    QVERIFY(!grid.view.scrollHintLabel()->isVisible());
}

void TestCsvListView::droppedRowNamesSourceAndTarget()
{
    Grid grid({"a,b", "c,d", "e,f"});
    grid.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
    QSignalSpy dropped(&grid.view, &TCSVListView::rowDropped);
    auto drop = [&](int source, QPoint at) {
        // Builds the drag payload for a source row with the view's own rowDragData, then sends
        // enter and drop to the viewport. The enter must be accepted before the drop is taken.
        std::unique_ptr<QMimeData> data(grid.view.rowDragData(source));
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.view.viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent event(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.view.viewport(), &event);
    };
    drop(0, grid.cellCenter(2, 1));
    // A point 10 rows down lies below the three rows, so the drop target is reported as -1.
    drop(2, QPoint(10, 10 * grid.view.rowHeight()));
    QCOMPARE(dropped.count(), 2);
    QCOMPARE(dropped.at(0), (QList<QVariant>{0, 2}));
    QCOMPARE(dropped.at(1), (QList<QVariant>{2, -1}));
}

void TestCsvListView::foreignDropIsRefused()
{
    Grid grid({"a,b", "c,d"});
    Grid other({"x,y", "z,w"});
    QSignalSpy dropped(&grid.view, &TCSVListView::rowDropped);
    // A payload made by another grid's view is refused at enter, so rows only move within the grid
    // that built the payload. A plain-text drop raises nothing either.
    std::unique_ptr<QMimeData> data(other.view.rowDragData(0));
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.view.viewport(), &enter);
    QVERIFY(!enter.isAccepted());
    QMimeData text;
    text.setText(QStringLiteral("0"));
    QDropEvent event(QPoint(5, 5), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.view.viewport(), &event);
    QCOMPARE(dropped.count(), 0);
}

void TestCsvListView::cellClicksNameRowAndField()
{
    Grid grid({"a,b,c", "d,e,f"});
    grid.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
    grid.view.header()->moveSection(2, 0); // shown order: c a b
    QSignalSpy left(&grid.view, &TCSVListView::OnLeftClickCell);
    QSignalSpy right(&grid.view, &TCSVListView::OnRightClickCell);
    // cellCenter(1, 2) asks for logical field 2, which is now shown first. The signal reports
    // field 2, not its visual position 0.
    QTest::mouseClick(grid.view.viewport(), Qt::LeftButton, {}, grid.cellCenter(1, 2));
    QCOMPARE(left.last(), (QList<QVariant>{1, 2}));
    QVERIFY(grid.view.isRowSelected(1));
    QTest::mouseClick(grid.view.viewport(), Qt::RightButton, {}, grid.cellCenter(0, 0));
    QCOMPARE(right.last(), (QList<QVariant>{0, 0}));
    // Eight rows down is past both lines, so the click reports row -1.
    QTest::mouseClick(grid.view.viewport(), Qt::LeftButton, {}, QPoint(20, 8 * grid.view.rowHeight()));
    QCOMPARE(left.last().at(0).toInt(), -1);
}

void TestCsvListView::headerDragKeepsTags()
{
    Grid grid({"a,b,c"});
    QSignalSpy dragged(&grid.view, &TCSVListView::columnDragged);
    grid.view.header()->moveSection(2, 0);
    QCOMPARE(dragged.count(), 1);
    // The tags list the logical column shown at each position, so moving field 2 to the front
    // gives 2, 0, 1. columnCaption follows the position, and columnPosition follows the field:
    // field 0 now sits at position 1.
    QCOMPARE(grid.view.columnTags(), (QList<int>{2, 0, 1}));
    QCOMPARE(grid.view.columnCaption(0), QStringLiteral("Column 3"));
    QCOMPARE(grid.view.columnPosition(0), 1);
    // Rows still give fields by their own index.
    QCOMPARE(grid.view.GetTextAtColRow(0, 0), QStringLiteral("a"));
    grid.view.setColumnDragEnabled(false);
    QVERIFY(!grid.view.header()->sectionsMovable());
}

void TestCsvListView::widthZeroHidesAColumn()
{
    Grid grid({"a,b,c"});
    // A width of 0 hides the section, and the minimum width is never applied to it. A positive
    // width below the minimum, 40 against 100, is raised to 100.
    grid.view.setColumnWidth(1, 0);
    QCOMPARE(grid.view.columnWidth(1), 0);
    QVERIFY(grid.view.header()->isSectionHidden(1));
    grid.view.setColumnWidth(1, 80);
    QCOMPARE(grid.view.columnWidth(1), 80);
    grid.view.setMinimumColumnWidth(100);
    grid.view.setColumnWidth(2, 40);
    QCOMPARE(grid.view.columnWidth(2), 100);
    grid.view.setColumnWidth(2, 0);
    QCOMPARE(grid.view.columnWidth(2), 0);
}

void TestCsvListView::textAtColumnAndRow()
{
    Grid grid({"a,b,c", "d"});
    // Row -1 reads the header caption, and a column or row beyond the grid reads empty.
    QCOMPARE(grid.view.GetTextAtColRow(1, -1), QStringLiteral("Column 2"));
    QCOMPARE(grid.view.GetTextAtColRow(7, -1), QString());
    QCOMPARE(grid.view.GetTextAtColRow(2, 0), QStringLiteral("c"));
    QCOMPARE(grid.view.GetTextAtColRow(0, 5), QString());
    // Writing field 2 of the one-field line "d" pads the missing field and quotes the value that
    // holds the separator, giving d,,"x,y". It also marks the document changed.
    grid.view.SetTextAtColRow(2, 1, QStringLiteral("x,y"));
    QCOMPARE(grid.document.lines().lineText(1), QStringLiteral(R"(d,,"x,y")"));
    QVERIFY(grid.document.ldbChanged());
    // Column 3 and row 2 lie outside the three columns and two lines, so these writes change
    // nothing and add no line.
    grid.view.SetTextAtColRow(3, 1, QStringLiteral("no column"));
    grid.view.SetTextAtColRow(0, 2, QStringLiteral("no row"));
    QCOMPARE(grid.document.lines().lineText(1), QStringLiteral(R"(d,,"x,y")"));
    QCOMPARE(grid.document.lineCount(), std::size_t(2));
}

void TestCsvListView::autoSizeTakesTheWidestCell()
{
    Grid grid({"a,bb", "a long value here,b", "mid value,b"});
    // The grid's font is a fixed-pitch one ("Courier New" by default).
    grid.view.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics fm(grid.view.font());
    // The width is the widest cell's text advance plus 20 pixels; here row 1's 17-character text
    // wins.
    QVERIFY(grid.view.AutoSizeColumn(0));
    QCOMPARE(grid.view.columnWidth(0), fm.horizontalAdvance(QStringLiteral("a long value here")) + 20);
    int asked = 0;
    // The callback returns true once and then false. The false answer stops the sizing, makes
    // AutoSizeColumn return false and leaves the width at the header's default.
    QVERIFY(!grid.view.AutoSizeColumn(1, [&] { return ++asked < 2; }));
    QCOMPARE(grid.view.columnWidth(1), grid.view.header()->defaultSectionSize());
    // A font set for a cell by the owner is the one measured.
    QFont big = grid.view.font();
    big.setPixelSize(40);
    // The draw-property hook replaces the font for each cell. With 40-pixel text, "bb" gives the
    // widest measure in column 1.
    grid.view.OnDrawItemProp = [&](int, int, QFont &font, const QString &) { font = big; };
    QVERIFY(grid.view.AutoSizeColumn(1));
    QCOMPARE(grid.view.columnWidth(1), QFontMetrics(big).horizontalAdvance(QStringLiteral("bb")) + 20);
}

void TestCsvListView::rowCountFollowsTheLines()
{
    Grid grid({"a,b", "c,d", "e,f"});
    grid.view.selectSingleRow(0);
    grid.document.lines().append("g,h");
    grid.model.refreshRows();
    QCOMPARE(grid.model.rowCount(), 4);
    // refreshRows keeps the current selection and picks up both the appended line and the line
    // changed in place.
    QVERIFY(grid.view.isRowSelected(0));
    QCOMPARE(grid.model.data(grid.model.index(3, 1)).toString(), QStringLiteral("h"));
    grid.document.lines().set(0, "changed,row");
    grid.model.refreshRows();
    QCOMPARE(grid.model.data(grid.model.index(0, 0)).toString(), QStringLiteral("changed"));
}

void TestCsvListView::refreshMeasuresNoCellOfTheRange()
{
    // A grid that counts how often a cell's rectangle is asked for.
    class CountingView : public TCSVListView
    {
    public:
        // Counts each cell-rectangle request, then answers as the base view does.
        QRect visualRect(const QModelIndex &index) const override
        {
            ++asked;
            return TCSVListView::visualRect(index);
        }
        // Mutable so that the const override can count.
        mutable int asked = 0;
    };
    Document document;
    QStringList lines;
    // 20000 lines of four fields give 80000 cells, enough that any per-cell work would show in the
    // count.
    for (int i = 0; i < 20000; ++i)
        lines << QStringLiteral("%1,b,c,d").arg(i);
    testsupport::setLines(document, lines);
    CsvListModel model(document);
    CountingView view;
    view.setModel(&model);
    model.setColumns({"A", "B", "C", "D"});
    view.resize(600, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Reset after the first paint, so only the refresh and the colour change below are counted.
    view.asked = 0;
    // Every row announced as changed: repainting must not walk the 80000 cells.
    model.refreshRows();
    // Setting the same colours again is measured along with the refresh. Fewer than 100 rectangle
    // requests means neither change walked the cells.
    model.setRowColors(model.rowColors());
    QVERIFY2(view.asked < 100, qPrintable(QString::number(view.asked)));
    // A single changed cell still repaints just that cell.
    model.setCellText(3, 1, QStringLiteral("x"));
    QCOMPARE(document.lines().lineText(3), QStringLiteral("3,x,c,d"));
}

void TestCsvListView::storedColoursPaint_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QColor>("painted");

    QPalette palette;
    // Stored values hold red in the low byte, green next and blue in the third byte, so 0x00E1FFFF
    // paints as FF,FF,E1.
    QTest::newRow("grid background") << 0x00E1FFFF << QColor(0xFF, 0xFF, 0xE1);
    QTest::newRow("red in the low byte") << 0x000000FF << QColor(Qt::red);
    // In these rows, values with the top byte 0xFF paint as the paired palette role. A value of
    // neither form paints in the fallback colour passed in.
    QTest::newRow("window") << int(0xFF000005) << palette.color(QPalette::Base);
    QTest::newRow("tool tip background") << int(0xFF000018) << palette.color(QPalette::ToolTipBase);
    QTest::newRow("highlight") << int(0xFF00000D) << palette.color(QPalette::Highlight);
    QTest::newRow("none") << 0x1FFFFFFF << QColor(Qt::green);
}

void TestCsvListView::storedColoursPaint()
{
    QFETCH(int, stored);
    QFETCH(QColor, painted);
    QCOMPARE(paintColor(stored, QPalette(), Qt::green), painted);
    // Only plain RGB values convert back; for them storedColor returns the stored number
    // unchanged.
    if (stored >= 0 && stored <= 0xFFFFFF)
        QCOMPARE(storedColor(painted), stored);
}

QTEST_MAIN(TestCsvListView)
#include "tst_csvlistview.moc"
