// The three sorts as the user runs them in the main window: header clicks with their
// direction rules, Stop putting the document back, the global sort taking turns, and "Sort
// CSV file" with a reordered column list, the caption line, hidden columns and its refusals.

#include "../linesupport.h"
#include "../testsupport.h"
#include "mainformfixture.h"

#include "filter/sortoperations.h"
#include "grid/checklistbox.h"
#include "grid/columnlists.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "grid/sortlistbox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using testsupport::linesOf;

namespace {

void showLines(TMainForm &form, const QStringList &lines)
{
    // The lines become the document, the first one goes to PopulateListView as well, and browse
    // mode is set, since the sorts run only while browsing; at least one line is needed.
    LoadedText text;
    for (const QString &l : lines)
        text.lines.append(l.toStdString());
    form.document().adopt(std::move(text));
    form.PopulateListView(QStringLiteral("/tmp/sort.csv"), form.document().lines().front());
    form.SetdbMode(dbmBrowse);
}

TCSVListView *gridOf(TMainForm &form)
{
    // The grid is found by its object name "ListView"; this gives null if no such child exists.
    return form.findChild<TCSVListView *>(QStringLiteral("ListView"));
}

// A click on the header of column position with the given button, as the user makes it.
void clickHeader(TMainForm &form, int position, Qt::MouseButton button = Qt::LeftButton)
{
    QHeaderView *header = gridOf(form)->header();
    // position counts visually: logicalIndex maps it to the logical section, whose left edge plus
    // 10 pixels, at half the header's height, falls inside that section.
    const QPoint at(header->sectionViewportPosition(header->logicalIndex(position)) + 10, header->height() / 2);
    if (button == Qt::LeftButton) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    } else {
        // The right button reaches the header as the platform's context-menu request.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
        // sendEvent delivers the request synchronously, so the header's reaction is done when this
        // returns.
        QApplication::sendEvent(header->viewport(), &menu);
    }
}

QStringList captionsOf(TCSVListView *view)
{
    QStringList captions;
    // Captions are read by position, from 0 to columnCount() - 1.
    for (int p = 0; p < view->columnCount(); ++p)
        captions << view->columnCaption(p);
    return captions;
}

} // namespace

class TestSortOperations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void commandsInPlace();
    void headerClicksFollowTheDirectionRules();
    void headerClicksOnlyWhenOn_data();
    void headerClicksOnlyWhenOn();
    void stopPutsTheDocumentBack();
    void globalSortTakesTurns();
    void multiColumnSortWithReorderedList();
    void multiColumnSortRefusesOneKey();
    void multiColumnSortFailureRestores();
};

void TestSortOperations::initTestCase()
{
    // The sorts collate in the locale of the environment.
    qputenv("LC_ALL", "en_US.UTF-8");
}

void TestSortOperations::init()
{
    // Sorting changes settings that outlive the window, so the test needs its own HOME.
    if (!MainFormFixture::freshSettings())
        QSKIP("needs the test's own HOME (run through ctest)");
}

void TestSortOperations::commandsInPlace()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    SortOperations &sorts = form.sorts();
    // Global sort is both in the Edit menu and on the Edit toolbar; the column sort toggle starts
    // off and the order starts at A to Z.
    QVERIFY(form.EditMenu->actions().contains(form.ActGlobalSort));
    QVERIFY(form.EditToolBar->actions().contains(form.ActGlobalSort));
    QVERIFY(form.EditToolBar->actions().contains(sorts.TBtnColumnSort7));
    QCOMPARE(sorts.TBtnColumnSort7->text(), QStringLiteral("Column Sort"));
    QCOMPARE(sorts.TBtnColumnSort7->toolTip(), QStringLiteral("Toggle Column Sort"));
    QVERIFY(!sorts.TBtnColumnSort7->isChecked());
    QCOMPARE(sorts.BtnSort->text(), QStringLiteral("Sort CSV file"));
    QCOMPARE(sorts.rgSortOrder->title(), QStringLiteral(" Sort Order "));
    QVERIFY(sorts.rbAtoZ->isChecked());
    QVERIFY(sorts.HowToSort->text().startsWith(QStringLiteral("How to sort:\n1. clicking the column header or")));
    // Only while browsing.
    QVERIFY(!form.ActGlobalSort->isEnabled());
    // The action turns on only once a document is browsed and UpdateActions has run.
    showLines(form, {"a", "b"});
    form.UpdateActions();
    QVERIFY(form.ActGlobalSort->isEnabled());
    QVERIFY(sorts.BtnSort->isEnabled());

    // The toggle and the sort order are settings that outlive the window.
    sorts.TBtnColumnSort7->trigger();
    QVERIFY(sorts.TBtnColumnSort7->isChecked());
    sorts.rbZtoA->setChecked(true);
    // Closing destroys the window; a new one reads the toggle and the order back from the
    // settings.
    QVERIFY(f.closeAndDestroy());
    TMainForm &again = f.start();
    QVERIFY(again.sorts().TBtnColumnSort7->isChecked());
    QVERIFY(again.sorts().rbZtoA->isChecked());
}

void TestSortOperations::headerClicksFollowTheDirectionRules()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Header clicks sort only with the column sort toggle on.
    form.sorts().TBtnColumnSort7->trigger();
    const QStringList lines{"b,2", "a,10", "c,9", "a,1"};
    showLines(form, lines);

    // First click, on column 0: ascending. Equal keys keep their order, so "a,10" stays before
    // "a,1". The sort leaves a snapshot named "Sort" and marks the document changed.
    clickHeader(form, 0);
    QCOMPARE(linesOf(form.document()), (QStringList{"a,10", "a,1", "b,2", "c,9"}));
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Sort"));
    QVERIFY(form.document().ldbChanged());
    QCOMPARE(form.sbHint->text(), QStringLiteral("Sorting is ready"));
    QVERIFY(form.ElapsedLabel->text().startsWith(QStringLiteral("Sorted in: ")));
    // Another column: ascending, numbers as text.
    clickHeader(form, 1);
    // As text, "1" < "10" < "2" < "9", so the numbers do not sort by value.
    QCOMPARE(linesOf(form.document()), (QStringList{"a,1", "a,10", "b,2", "c,9"}));
    // The same column again: descending.
    clickHeader(form, 1);
    // Descending on the same column: 9, 2, 10, 1.
    QCOMPARE(linesOf(form.document()), (QStringList{"c,9", "b,2", "a,10", "a,1"}));
    // Back to the first: ascending, equal keys in the order they stood.
    clickHeader(form, 0);
    // After the descending sort "a,10" stood before "a,1", and the ascending sort by column 0
    // keeps them so.
    QCOMPARE(linesOf(form.document()), (QStringList{"a,10", "a,1", "b,2", "c,9"}));
    // The clicked column became the chosen one of the column pickers.
    QCOMPARE(form.gridController().lastClickedColumn(), 0);

    // With the start row as captions the caption line stays first.
    form.gridController().CBUseFirstRow()->setChecked(true);
    // The caption line is left out of the keys: "2" and "1" sort below "name,n".
    showLines(form, {"name,n", "b,2", "a,1"});
    clickHeader(form, 1);
    QCOMPARE(linesOf(form.document()), (QStringList{"name,n", "a,1", "b,2"}));
}

void TestSortOperations::headerClicksOnlyWhenOn_data()
{
    // Whether the toggle is on, which button sorts (Key::sLC), which button clicks, and whether
    // the lines are expected sorted.
    QTest::addColumn<bool>("columnSortOn");
    QTest::addColumn<bool>("leftSorts");
    QTest::addColumn<bool>("rightClick");
    QTest::addColumn<bool>("sorts");
    QTest::newRow("off, left") << false << true << false << false;
    QTest::newRow("off, right") << false << true << true << false;
    QTest::newRow("left sorts, left") << true << true << false << true;
    QTest::newRow("left sorts, right") << true << true << true << false;
    QTest::newRow("right sorts, left") << true << false << false << false;
    QTest::newRow("right sorts, right") << true << false << true << true;
}

void TestSortOperations::headerClicksOnlyWhenOn()
{
    QFETCH(bool, columnSortOn);
    QFETCH(bool, leftSorts);
    QFETCH(bool, rightClick);
    QFETCH(bool, sorts);
    MainFormFixture f;
    TMainForm &form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (columnSortOn)
        form.sorts().TBtnColumnSort7->trigger();
    // true makes the left button sort, false the right one.
    form.settings().setValue(Key::sLC, leftSorts);
    const QStringList lines{"b,x", "a,y"};
    const QStringList sorted{"a,y", "b,x"};
    showLines(form, lines);
    // A first click on column 1 never changes the order: "x" < "y" already, so sorting on it
    // leaves the lines as they are. Only the click on column 0 below can reorder them.
    clickHeader(form, 1);
    clickHeader(form, 0, rightClick ? Qt::RightButton : Qt::LeftButton);
    QCOMPARE(linesOf(form.document()), sorts ? sorted : lines);
    // Sorting or not, the click chose the column for the pickers and set the direction.
    QCOMPARE(form.gridController().lastClickedColumn(), 0);
    // The click on column 0 is a change of column, so the direction is ascending in every row,
    // sorted or not.
    QVERIFY(form.gridController().sortAscending());
}

void TestSortOperations::stopPutsTheDocumentBack()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.sorts().TBtnColumnSort7->trigger();
    QStringList lines;
    // 500 lines "i,500-i"; sorting by column 1 has to move rows, so an undo shows in the result.
    for (int i = 0; i < 500; ++i)
        lines << QStringLiteral("%1,%2").arg(i).arg(500 - i);
    showLines(form, lines);
    form.ElapsedLabel->setText(QStringLiteral("before"));
    // Stop is pressed once the keys are built.
    bool busySeen = false;
    QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&form, &busySeen](int value) {
        // Records whether, during the progress updates, the window was busy with Stop visible.
        busySeen = busySeen || (form.dbMode() == dbmBusy && form.TBtnStop19->isVisible());
        if (value >= 33)
            form.TBtnStop19->click();
    });
    clickHeader(form, 1);
    QVERIFY(busySeen);
    // Stop shows one message, restores the lines unchanged and not marked changed, and leaves the
    // elapsed time text as it was.
    QCOMPARE(f.prompter.messages(), QStringList{"Stopped by user"});
    QCOMPARE(linesOf(form.document()), lines);
    QVERIFY(!form.document().ldbChanged());
    QCOMPARE(form.dbMode(), dbmBrowse);
    QCOMPARE(form.sbHint->text(), QStringLiteral("Sorting is ready"));
    QCOMPARE(form.ElapsedLabel->text(), QStringLiteral("before"));
    QVERIFY(!form.sorts().sorting());
    // A click after it sorts as usual.
    clickHeader(form, 0);
    // As text the keys of column 0 run 0, 1, 10, 100, so the line at index 1 is "1,499".
    QCOMPARE(form.document().lines().line(1), std::string_view("1,499"));
}

void TestSortOperations::globalSortTakesTurns()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    // With the first row as captions, the global sort keeps "caption" on top.
    form.gridController().CBUseFirstRow()->setChecked(true);
    showLines(form, {"caption", "b,1", "\"a\",2", "B,3", "a,4"});
    form.UpdateActions();
    form.ActGlobalSort->trigger();
    // Whole lines are compared in the locale's collation: lower case b comes before upper case B
    // here.
    QCOMPARE(linesOf(form.document()), (QStringList{"caption", "\"a\",2", "a,4", "b,1", "B,3"}));
    QVERIFY(form.document().ldbChanged());
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Sort"));
    QVERIFY(form.ElapsedLabel->text().startsWith(QStringLiteral("Sorted in: ")));
    // The button and the action share one alternation: the button gives the reverse order, and the
    // next trigger of the action ascending again.
    form.sorts().BtnGlobalSort->click();
    QCOMPARE(linesOf(form.document()), (QStringList{"caption", "B,3", "b,1", "a,4", "\"a\",2"}));
    form.ActGlobalSort->trigger();
    QCOMPARE(linesOf(form.document()), (QStringList{"caption", "\"a\",2", "a,4", "b,1", "B,3"}));
}

void TestSortOperations::multiColumnSortWithReorderedList()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    GridController &grid = form.gridController();
    grid.CBUseFirstRow()->setChecked(true);
    // Sorted by city then last: in Lyon Kim comes before Ng, and in Oslo the two Lees keep their
    // order, Ann before Cy.
    showLines(form, {"first,last,city", "Ann,Lee,Oslo", "Bob,Kim,Lyon", "Al,Ng,Lyon", "Cy,Lee,Oslo"});
    // The third column is hidden; the sort shows it for its work and hides that place again.
    grid.cbHideCols()->setChecked(2, true);
    grid.HideColumns();
    SortListBox *list = grid.lists()->sortListBox();
    // Entries are moved in the sort list; the columns of the document then follow the list's
    // order, captions included.
    list->moveEntry(2, 0); // city, first, last
    list->setChecked(0, true);
    // Checked are entry 0 (city) and entry 2 (last); first stays unchecked, so it is not a key.
    list->setChecked(2, true);
    QTest::mouseClick(form.sorts().BtnSort, Qt::LeftButton);
    QCOMPARE(linesOf(form.document()),
             (QStringList{"city,first,last", "Lyon,Bob,Kim", "Lyon,Al,Ng", "Oslo,Ann,Lee", "Oslo,Cy,Lee"}));
    QCOMPARE(captionsOf(gridOf(form)), (QStringList{"city", "first", "last"}));
    // The hidden position stays 2, which now holds "last".
    QCOMPARE(grid.hiddenColumnPositions(), QList<int>{2});
    QVERIFY(form.document().ldbChanged());
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Sort"));
    // Its prefix is lower case, unlike the header sort's "Sorted in: ".
    QVERIFY(form.ElapsedLabel->text().startsWith(QStringLiteral("sorted in: ")));
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(f.prompter.messages().isEmpty());

    // Z .. A, and the document had unsaved changes: the user is asked to save them (No).
    grid.lists()->sortListBox()->setChecked(0, true);
    // Keys are now city and first, descending: Oslo before Lyon, and within each city the first
    // names from Z to A.
    grid.lists()->sortListBox()->setChecked(1, true);
    form.sorts().rbZtoA->setChecked(true);
    f.prompter.answer(DialogButton::No);
    form.sorts().BtnSort->click();
    // The first sort left unsaved changes, so this one asks; No sorts on without saving.
    QCOMPARE(f.prompter.messages(), QStringList{"Save changes?"});
    QCOMPARE(linesOf(form.document()),
             (QStringList{"city,first,last", "Oslo,Cy,Lee", "Oslo,Ann,Lee", "Lyon,Bob,Kim", "Lyon,Al,Ng"}));
}

void TestSortOperations::multiColumnSortRefusesOneKey()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    GridController &grid = form.gridController();
    showLines(form, {"b,1,x", "a,2,y"});
    // Marked changed, so a save question would show if the command got as far as asking.
    form.document().setChanged(true);
    grid.cbHideCols()->setChecked(1, true);
    grid.HideColumns();
    // Only one column is checked, which the multi-column sort refuses.
    grid.lists()->sortListBox()->setChecked(1, true);
    form.sorts().BtnSort->click();
    // Refused before it unhides, asks to save or takes a snapshot.
    QCOMPARE(f.prompter.messages(), QStringList{"Check two or more columns for sort order"});
    QCOMPARE(linesOf(form.document()), (QStringList{"b,1,x", "a,2,y"}));
    QVERIFY(!form.document().hasSnapshot());
    QCOMPARE(grid.hiddenColumnPositions(), QList<int>{1});
}

void TestSortOperations::multiColumnSortFailureRestores()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    // With errors shown, the failure comes up as a message and adds lines to the error list.
    form.setShowErrors(true);
    GridController &grid = form.gridController();
    // The third line has two fields where the others have three; sorting on columns 0 and 1 fails
    // on it.
    const QStringList lines{"b,1,x", "a,2,y", "c,3"};
    showLines(form, lines);
    grid.lists()->sortListBox()->setChecked(0, true);
    grid.lists()->sortListBox()->setChecked(1, true);
    form.sorts().BtnSort->click();
    QCOMPARE(f.prompter.messages().size(), 1);
    QVERIFY(f.prompter.lastMessage().startsWith(QStringLiteral("An Error occurred.")));
    QCOMPARE(linesOf(form.document()), lines);
    QVERIFY(!form.document().ldbChanged());
    // The failure puts the lines back unchanged and not marked changed, and the window returns to
    // browse mode.
    QCOMPARE(form.dbMode(), dbmBrowse);
    // The record is named.
    QCOMPARE(form.sbHint->text(), QStringLiteral("Row 3: c,3"));
    QVERIFY(form.errorList().addedLines() > 0);
}

QTEST_MAIN(TestSortOperations)
#include "tst_sortoperations.moc"
