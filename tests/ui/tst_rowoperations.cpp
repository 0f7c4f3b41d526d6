// Deleting, moving and adding rows in the main window, as the user runs them: rows chosen
// with the mouse, the Delete key, the menus and the page buttons, the questions and
// messages, Stop, and Undo after each.
#include "recordsfixture.h"

#include "records/editaddform.h"
#include "records/recordoperations.h"
#include "records/rowoperations.h"

#include <QGroupBox>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QSpinBox>
#include <QToolButton>

namespace {

QStringList numbered(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("line %1,x").arg(i);
    return lines;
}

// The lines of rows (from 1) of numbered().
QStringList pick(const QList<int> &rows)
{
    QStringList lines;
    for (int r : rows)
        lines << QStringLiteral("line %1,x").arg(r);
    return lines;
}

} // namespace

// Each slot builds its own RecordsFixture and main window, so no test sees another's document,
// selection or queued answers.
class TestRowOperations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void deleteSelectedRows_data();
    void deleteSelectedRows();
    void deleteAnsweredNo();
    void nothingSelected();
    void deletingEveryRowClosesTheDocument();
    void stopLeavesEverything();
    void moveSelectedRows_data();
    void moveSelectedRows();
    void addEmptyRows_data();
    void addEmptyRows();
    void currentRecordRowPastTheEnd();
};

// Qt Test runs init before every test function; if the settings can't be made fresh, that test
// fails before it touches the window.
void TestRowOperations::init()
{
    QVERIFY(MainFormFixture::freshSettings());
}

// Each row's name is also its "how" value, which deleteSelectedRows compares to pick one of four
// ways to start the same deletion.
void TestRowOperations::deleteSelectedRows_data()
{
    QTest::addColumn<QString>("how");
    for (const char *how : {"Delete key", "Edit menu", "grid menu", "button"})
        QTest::newRow(how) << how;
}

void TestRowOperations::deleteSelectedRows()
{
    QFETCH(QString, how);
    RecordsFixture f;
    TMainForm &form = f.startWith(numbered(6));
    f.selectRows({1, 4});
    // The answer is queued before the action starts, and the confirmation question takes it.
    f.prompter.answer(DialogButton::Yes);
    if (how == "Delete key")
        f.key(Qt::Key_Delete);
    else if (how == "Edit menu")
        QVERIFY(RecordsFixture::choose(f.menuItem(form.EditMenu, QStringLiteral("Delete Record(s)"))));
    else if (how == "grid menu")
        QVERIFY(RecordsFixture::choose(f.gridMenuItem(QStringLiteral("Delete Record(s)"))));
    else
        form.toolGroup(QStringLiteral("gbEditRecord"))->findChild<QPushButton *>(QStringLiteral("BtnDelItemLV"))->click();

    // The count in the question is the number of selected rows: two here.
    QCOMPARE(f.prompter.messages(), QStringList{"Sure to delete 2 item(s)?"});
    QCOMPARE(f.lines(), pick({1, 3, 4, 6}));
    // The deleted lines on the clipboard, the last deleted first.
    QCOMPARE(RecordsFixture::clipboardText(), QStringLiteral("line 5,x\nline 2,x\n"));
    // The grid's model must shrink with the document, from 6 rows to 4, and the deleted rows leave
    // no selection behind.
    QCOMPARE(f.grid()->csvModel()->rows(), 4);
    QCOMPARE(f.grid()->selectedRowCount(), 0);
    QVERIFY(form.document().ldbChanged());
    QCOMPARE(form.dbMode(), dbmBrowse);
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Delete Row(s)"));

    // Undo brings the rows back, once.
    QVERIFY(form.ActUndo->isEnabled());
    // Undo restores all six lines and clears the changed flag, so the document reads as
    // unsaved-free again.
    form.ActUndo->trigger();
    QCOMPARE(f.lines(), numbered(6));
    QVERIFY(!form.document().ldbChanged());
    // A second Undo through the grid's button finds no level left: the deletion stored exactly
    // one.
    form.gridController().BtnUndoClick();
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Nothing to Undo"));
}

// The clipboard is preset so the test can show that answering No leaves it, the lines and the undo
// history as they were.
void TestRowOperations::deleteAnsweredNo()
{
    RecordsFixture f;
    TMainForm &form = f.startWith(numbered(3));
    RecordsFixture::setClipboardText(QStringLiteral("kept\n"));
    f.selectRows({0, 2});
    f.prompter.answer(DialogButton::No);
    f.key(Qt::Key_Delete);
    QCOMPARE(f.prompter.messages(), QStringList{"Sure to delete 2 item(s)?"});
    QCOMPARE(f.lines(), numbered(3));
    QVERIFY(!form.document().ldbChanged());
    QVERIFY(!form.document().hasSnapshot());
    QCOMPARE(RecordsFixture::clipboardText(), QStringLiteral("kept\n"));
}

// No answer is queued: with nothing selected, both commands only show a message and store no
// snapshot.
void TestRowOperations::nothingSelected()
{
    RecordsFixture f;
    TMainForm &form = f.startWith(numbered(3));
    f.grid()->clearSelection();
    f.key(Qt::Key_Delete);
    form.rowOperations().MoveselectedItemstoTop1Click(MoveTarget::Bottom);
    QCOMPARE(f.prompter.messages(), (QStringList{"Nothing selected to delete", "Nothing selected to move"}));
    QCOMPARE(f.lines(), numbered(3));
    QVERIFY(!form.document().hasSnapshot());
}

// The three answers are queued in the order the three messages appear; the third, No, answers
// "Save changes?".
void TestRowOperations::deletingEveryRowClosesTheDocument()
{
    RecordsFixture f;
    TMainForm &form = f.startWith(numbered(3));
    f.selectRows({0, 1, 2});
    f.prompter.answer(DialogButton::Yes); // "Sure to delete 3 item(s)?"
    f.prompter.answer(DialogButton::Ok);  // "All items are deleted ..."
    f.prompter.answer(DialogButton::No);  // "Save changes?"
    f.key(Qt::Key_Delete);
    QCOMPARE(f.prompter.messages(), (QStringList{"Sure to delete 3 item(s)?",
                                                 "All items are deleted and the file will be closed now",
                                                 "Save changes?"}));
    QCOMPARE(form.dbMode(), dbmInactive);
    QCOMPARE(form.document().fileName(), QStringLiteral("[none]"));
    QCOMPARE(f.grid()->columnCount(), 0);
    // Every deleted line lands on the clipboard in reverse order of the rows: 3, 2, then 1.
    QCOMPARE(RecordsFixture::clipboardText(), QStringLiteral("line 3,x\nline 2,x\nline 1,x\n"));
}

void TestRowOperations::stopLeavesEverything()
{
    // The same stop scenario runs once for deleting and once for moving to the top.
    for (const bool deleting : {true, false}) {
        RecordsFixture f;
        TMainForm &form = f.startWith(numbered(400));
        // An earlier operation's level: a stopped one leaves the undo history as it was.
        form.document().StoreListview(QStringLiteral("Earlier"));
        RecordsFixture::setClipboardText(QStringLiteral("kept\n"));
        // Every other row selected, then Stop clicked while the rows are being taken.
        QItemSelection every2nd;
        // Rows 0, 2, … 398 are selected, 200 in all, each through both columns.
        for (int r = 0; r < 400; r += 2)
            every2nd.select(f.grid()->csvModel()->index(r, 0), f.grid()->csvModel()->index(r, 1));
        f.grid()->selectionModel()->select(every2nd, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        bool clicked = false;
        // The handler clicks Stop the first time progress reaches 20 percent; the flag keeps later
        // progress updates from clicking again.
        QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&](int percent) {
            if (percent >= 20 && !clicked) {
                clicked = true;
                QTest::mouseClick(form.TBtnStop19, Qt::LeftButton);
            }
        });
        if (deleting) {
            f.prompter.answer(DialogButton::Yes);
            f.key(Qt::Key_Delete);
        } else {
            QVERIFY(RecordsFixture::choose(f.gridMenuItem(QStringLiteral("Move selected Item(s) to Top"))));
        }
        // If the run had finished before 20 percent was reported, Stop would never have been
        // clicked and this check fails.
        QVERIFY(clicked);
        QCOMPARE(f.prompter.lastMessage(),
                 deleting ? QStringLiteral("Deleting stopped by user") : QStringLiteral("Moving items stopped by user"));
        QCOMPARE(f.lines(), numbered(400));
        QCOMPARE(f.grid()->csvModel()->rows(), 400);
        QCOMPARE(RecordsFixture::clipboardText(), QStringLiteral("kept\n"));
        QCOMPARE(form.dbMode(), dbmBrowse);
        // The snapshot is still the earlier one; after it is discarded, Undo has nothing, so the
        // stopped run left no level of its own.
        QCOMPARE(form.document().snapshotName(), QStringLiteral("Earlier"));
        form.document().discardSnapshot();
        form.gridController().BtnUndoClick();
        QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Nothing to Undo"));
    }
}

void TestRowOperations::moveSelectedRows_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<QString>("undoName");
    QTest::newRow("top") << "Move selected Item(s) to Top" << QList<int>{3, 5, 1, 2, 4} << "Move to Top";
    QTest::newRow("bottom") << "Move selected Item(s) to Bottom" << QList<int>{1, 2, 4, 3, 5} << "Move to Bottom";
}

void TestRowOperations::moveSelectedRows()
{
    QFETCH(QString, item);
    QFETCH(QList<int>, order);
    QFETCH(QString, undoName);
    RecordsFixture f;
    TMainForm &form = f.startWith(numbered(5));
    // The rows are selected in descending order, yet they keep their document order when moved.
    f.selectRows({4, 2});
    QVERIFY(RecordsFixture::choose(f.gridMenuItem(item)));
    QVERIFY(f.prompter.messages().isEmpty());
    QCOMPARE(f.lines(), pick(order));
    QCOMPARE(f.grid()->selectedRowCount(), 0);
    QVERIFY(form.document().ldbChanged());
    QCOMPARE(form.document().snapshotName(), undoName);
    QCOMPARE(f.grid()->GetTextAtColRow(0, 0), QStringLiteral("line %1").arg(order.first()));
    form.ActUndo->trigger();
    QCOMPARE(f.lines(), numbered(5));
}

// Each added row holds one separator fewer than the columns: four columns give ",,,", one column
// an empty line; above 10000000 rows nothing is added and a message is shown.
void TestRowOperations::addEmptyRows_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QString>("message");

    QTest::newRow("3 rows of 4 columns") << QStringList{"a,b,c,d"} << 3 << QStringList{",,,", ",,,", ",,,"} << "";
    QTest::newRow("none") << QStringList{"a,b,c,d"} << 0 << QStringList{} << "";
    QTest::newRow("one column") << QStringList{"a"} << 2 << QStringList{"", ""} << "";
    QTest::newRow("semicolons") << QStringList{"a;b"} << 1 << QStringList{";"} << "";
    QTest::newRow("too many") << QStringList{"a,b"} << 20000000 << QStringList{}
                              << "Number of Rows must be a whole number from 0 to 10000000.";
}

void TestRowOperations::addEmptyRows()
{
    QFETCH(QStringList, lines);
    QFETCH(int, count);
    QFETCH(QStringList, added);
    QFETCH(QString, message);
    RecordsFixture f;
    TMainForm &form = f.startWith(lines);
    // For the semicolon row the separator is switched and the lines are shown again, so "a;b" has
    // two columns and the added row is ";".
    if (lines.first().contains(';')) {
        form.SetSeparator(QStringLiteral(";"));
        f.show(lines);
    }
    // Undo afterwards goes back to the last snapshot: adding rows takes none.
    form.document().StoreListview(QStringLiteral("Earlier"));
    QGroupBox *group = form.toolGroup(QStringLiteral("gbAddemptyRows"));
    auto *spin = group->findChild<QSpinBox *>(QStringLiteral("spERows"));
    // The spin box starts at 0, so "none" adds nothing while no message is shown.
    QCOMPARE(spin->value(), 0);
    spin->setValue(count);
    auto *button = group->findChild<QPushButton *>(QStringLiteral("BtnAddEmptyRows"));
    QVERIFY(button->isEnabled());
    button->click();
    QCOMPARE(f.lines(), lines + added);
    QCOMPARE(f.grid()->csvModel()->rows(), int(lines.size() + added.size()));
    QCOMPARE(f.prompter.messages(), message.isEmpty() ? QStringList{} : QStringList{message});
    // The document counts as changed whenever no message was shown, even when zero rows were
    // added.
    QCOMPARE(form.document().ldbChanged(), message.isEmpty());
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Earlier"));
    QCOMPARE(form.dbMode(), dbmBrowse);
}

// The current record row tracks the row last clicked and must never point past the document's end.
void TestRowOperations::currentRecordRowPastTheEnd()
{
    RecordsFixture f;
    TMainForm &form = f.startWith(numbered(5));
    GridController &grid = form.gridController();
    // The last row is the current record; once it is deleted the current record is a row
    // the document still has.
    f.clickRow(4);
    QCOMPARE(grid.currentRecordRow(), 4);
    f.prompter.answer(DialogButton::Yes);
    f.key(Qt::Key_Delete);
    // With five lines and row 4 deleted, four remain, so the current record must move below 4.
    QVERIFY(grid.currentRecordRow() < int(form.document().lineCount()));
    // A row at or past the end counts as none: the edit window opens on the top row.
    grid.setCurrentRecordRow(4);
    // Row 4 is past the end of four lines, and reading it back gives -1.
    QCOMPARE(grid.currentRecordRow(), -1);
    QStringList seen;
    QVERIFY(RecordsFixture::inEditWindow([&] { form.records().BtnEditClick(); }, [&](TEditAddForm &window) {
        seen << window.headerText() << window.box(0)->toPlainText();
        RecordsFixture::button(window, "BtnCancel")->click();
    }));
    // The window's header numbers records from 1, so the top row is "Edit Record [1]".
    QCOMPARE(seen, (QStringList{"Edit Record [1]", "line 1"}));
    // Closing and another document forget it.
    f.clickRow(3);
    f.show({"a,b", "c,d"});
    // After another document is shown, row 3 from the old one is not kept; a value of 0 or -1
    // passes.
    QVERIFY(grid.currentRecordRow() <= 0);
    // The queued No answers the question asked when the file is closed.
    f.prompter.answer(DialogButton::No);
    QVERIFY(RecordsFixture::choose(form.ActCloseFile));
    QCOMPARE(grid.currentRecordRow(), -1);
}

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestRowOperations)
#include "tst_rowoperations.moc"
