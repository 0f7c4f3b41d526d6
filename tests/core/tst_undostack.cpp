#include "../linesupport.h"

#include "document/document.h"

#include <QTest>

using testsupport::linesOf;
using testsupport::setLines;

// The document's Undo and Redo history: depth, memory bound, Redo dropped by a new change,
// the changed flag of every level, and the operations' own put-back.
class TestUndoStack : public QObject
{
    Q_OBJECT

private slots:
    void undoAndRedoWalkTheHistory();
    void depthDropsTheOldestLevels_data();
    void depthDropsTheOldestLevels();
    void oneLevelIsASingleSnapshot();
    void aNewChangeDropsRedo_data();
    void aNewChangeDropsRedo();
    void stoppedOperationKeepsRedo();
    void everyLevelGivesBackItsFlag();
    void memoryBoundDropsTheOldestLevels();
    void memoryBoundKeepsTheNewestLevel();
    void loadingAndClosingEmptyBothSides();
    void historyAfterSave_data();
    void historyAfterSave();
    void levelHoldingTheSavedTextIsUnchanged();
};

namespace {
// One named change the way an operation makes it: a level, then new lines.
void change(Document &document, const QString &name, const QStringList &lines)
{
    document.StoreListview(name);
    setLines(document, lines);
    document.setChanged(true);
}
} // namespace

void TestUndoStack::undoAndRedoWalkTheHistory()
{
    Document document;
    setLines(document, {"a"});
    change(document, QStringLiteral("Sort"), {"b"});
    change(document, QStringLiteral("Delete Columns"), {"c"});
    change(document, QStringLiteral("Add Column"), {"d"});

    const QStringList undone{"Add Column", "Delete Columns", "Sort"};
    const QStringList contents{"c", "b", "a"};
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(document.snapshotName(), undone[k]);
        QVERIFY(document.undo());
        QCOMPARE(linesOf(document), QStringList{contents[k]});
        QCOMPARE(document.redoName(), undone[k]);
    }
    QVERIFY(!document.hasSnapshot());
    QVERIFY(!document.undo());

    const QStringList redone{"Sort", "Delete Columns", "Add Column"};
    const QStringList after{"b", "c", "d"};
    for (int k = 0; k < 3; ++k) {
        QVERIFY(document.canRedo());
        QCOMPARE(document.redoName(), redone[k]);
        QVERIFY(document.redo());
        QCOMPARE(linesOf(document), QStringList{after[k]});
        QCOMPARE(document.snapshotName(), redone[k]);
    }
    QVERIFY(!document.canRedo());
    QVERIFY(!document.redo());
    QCOMPARE(document.undoStack().undoCount(), 3);
}

void TestUndoStack::depthDropsTheOldestLevels_data()
{
    QTest::addColumn<int>("levels");
    QTest::newRow("default") << UndoStack::kDefaultLevels;
    QTest::newRow("three") << 3;
    QTest::newRow("zero counts as one") << 0;
}

void TestUndoStack::depthDropsTheOldestLevels()
{
    QFETCH(int, levels);
    Document document;
    document.setUndoLimits(levels, 0);
    const int kept = std::max(levels, 1);
    setLines(document, {"0"});
    for (int k = 1; k <= kept + 2; ++k)
        change(document, QStringLiteral("change %1").arg(k), {QString::number(k)});
    QCOMPARE(document.undoStack().undoCount(), kept);
    for (int k = kept + 1; k >= 2; --k) {
        QVERIFY(document.undo());
        QCOMPARE(linesOf(document), QStringList{QString::number(k)});
    }
    QVERIFY(!document.undo()); // the levels of "0" and "1" are gone
    QCOMPARE(linesOf(document), QStringList{"2"});
}

// With one level the history is the single snapshot: a new one replaces it, Undo consumes
// it, and nothing is kept to redo.
void TestUndoStack::oneLevelIsASingleSnapshot()
{
    Document document;
    document.setUndoLimits(1, 0);
    setLines(document, {"a"});
    change(document, QStringLiteral("Sort"), {"b"});
    change(document, QStringLiteral("Sort"), {"c"});
    QCOMPARE(document.undoStack().undoCount(), 1);
    QVERIFY(document.undo());
    QCOMPARE(linesOf(document), QStringList{"b"});
    QVERIFY(!document.hasSnapshot());
    QVERIFY(!document.canRedo());
    QVERIFY(!document.redo());
    QVERIFY(!document.undo());
    QCOMPARE(document.undoStack().redoCount(), 0);

    // Lowering the depth later trims what is there.
    Document deep;
    setLines(deep, {"a"});
    change(deep, QStringLiteral("one"), {"b"});
    change(deep, QStringLiteral("two"), {"c"});
    QVERIFY(deep.undo());
    deep.setUndoLimits(1, 0);
    QCOMPARE(deep.undoStack().undoCount(), 1);
    QCOMPARE(deep.undoStack().redoCount(), 0);
}

void TestUndoStack::aNewChangeDropsRedo_data()
{
    QTest::addColumn<bool>("withLevel");
    QTest::newRow("an operation") << true;
    // A cell edit takes no level, but it changes what Redo would replace.
    QTest::newRow("a cell edit") << false;
}

void TestUndoStack::aNewChangeDropsRedo()
{
    QFETCH(bool, withLevel);
    Document document;
    setLines(document, {"a", "b"});
    change(document, QStringLiteral("Sort"), {"b", "a"});
    change(document, QStringLiteral("Delete Row(s)"), {"b"});
    QVERIFY(document.undo());
    QVERIFY(document.canRedo());
    if (withLevel)
        document.StoreListview(QStringLiteral("Add Column"));
    document.lines().set(0, "edited");
    QVERIFY(!document.canRedo());
    QCOMPARE(document.redoName(), QString());
    QVERIFY(!document.redo());
    QCOMPARE(linesOf(document), (QStringList{"edited", "a"}));
    document.trimUndo();
    QCOMPARE(document.undoStack().redoCount(), 0);
    // Undo goes back to the state before the last level, past the edit when it took none.
    QVERIFY(document.undo());
    QCOMPARE(linesOf(document), withLevel ? (QStringList{"b", "a"}) : (QStringList{"a", "b"}));
}

// An operation takes a level and, when stopped or failing, puts it back and drops it: the
// lines are as before, so what could be redone before it still can.
void TestUndoStack::stoppedOperationKeepsRedo()
{
    Document document;
    setLines(document, {"a"});
    change(document, QStringLiteral("Sort"), {"b"});
    QVERIFY(document.undo());
    document.StoreListview(QStringLiteral("Add Column"));
    document.lines().set(0, "half done");
    QVERIFY(document.restoreSnapshot());
    QCOMPARE(linesOf(document), QStringList{"a"});
    QVERIFY(!document.hasSnapshot());
    QVERIFY(document.canRedo());
    QCOMPARE(document.redoName(), QStringLiteral("Sort"));
    QVERIFY(document.redo());
    QCOMPARE(linesOf(document), QStringList{"b"});

    // Dropping the level of an operation stopped before it changed anything does the same.
    QVERIFY(document.undo());
    document.StoreListview(QStringLiteral("Delete Row(s)"));
    document.discardSnapshot();
    QVERIFY(document.canRedo());
}

// Each level gives back the changed flag it had when it was taken, whichever way it comes
// back: a document that was unchanged when an operation started is unchanged after Undo,
// and changed again after Redo.
void TestUndoStack::everyLevelGivesBackItsFlag()
{
    Document document;
    setLines(document, {"a"});
    document.SetCSVFile(QStringLiteral("/tmp/x.csv"), false);
    change(document, QStringLiteral("Sort"), {"b"});
    document.lines().set(0, "b edited"); // a cell edit: changed, no level
    change(document, QStringLiteral("Add Column"), {"c"});

    QVERIFY(document.undo());
    QVERIFY(document.ldbChanged());
    QVERIFY(document.undo());
    QVERIFY(!document.ldbChanged());
    QCOMPARE(linesOf(document), QStringList{"a"});
    QVERIFY(document.redo());
    QVERIFY(document.ldbChanged());
    QCOMPARE(linesOf(document), QStringList{"b edited"});
    QVERIFY(document.redo());
    QVERIFY(document.ldbChanged());
    QCOMPARE(document.fileName(), QStringLiteral("/tmp/x.csv"));
}

namespace {
// A whole-file operation: every line rewritten, so the level keeps all of the old text.
void rewriteAll(Document &document, const QString &name, char fill)
{
    document.StoreListview(name);
    LineStore rewritten;
    const std::string line(100, fill);
    for (std::size_t i = 0; i < document.lineCount(); ++i)
        rewritten.append(line);
    document.lines().swap(rewritten);
    document.trimUndo();
}
} // namespace

void TestUndoStack::memoryBoundDropsTheOldestLevels()
{
    Document document;
    LineStore lines;
    for (int i = 0; i < 10000; ++i)
        lines.append(std::string(100, '0'));
    document.lines() = lines;
    // Each level holds about 1.2 MB alone (text and index): three fit under 4 MB.
    document.setUndoLimits(20, 4'000'000);
    for (char fill = 'a'; fill <= 'h'; ++fill)
        rewriteAll(document, QStringLiteral("Replace"), fill);
    QCOMPARE(document.undoStack().undoCount(), 3);
    QVERIFY(document.undoStack().heldBytes(document.lines()) <= 4'000'000);
    for (char fill : {'g', 'f', 'e'}) {
        QVERIFY(document.undo());
        QCOMPARE(document.lines().line(0), std::string_view(std::string(100, fill)));
    }
    QVERIFY(!document.undo());
}

// A level that alone holds more than the bound still stays: the newest one always does.
void TestUndoStack::memoryBoundKeepsTheNewestLevel()
{
    Document document;
    for (int i = 0; i < 10000; ++i)
        document.lines().append(std::string(100, '0'));
    document.setUndoLimits(20, 1000);
    rewriteAll(document, QStringLiteral("Replace"), 'a');
    rewriteAll(document, QStringLiteral("Replace"), 'b');
    QCOMPARE(document.undoStack().undoCount(), 1);
    QVERIFY(document.undo());
    QCOMPARE(document.lines().line(0), std::string_view(std::string(100, 'a')));
    // After an Undo the state it left is the one Redo needs; the bound keeps that one too.
    QCOMPARE(document.undoStack().redoCount(), 1);
    QVERIFY(document.redo());
    QCOMPARE(document.lines().line(0), std::string_view(std::string(100, 'b')));
}

void TestUndoStack::loadingAndClosingEmptyBothSides()
{
    Document document;
    setLines(document, {"a"});
    change(document, QStringLiteral("Sort"), {"b"});
    change(document, QStringLiteral("Sort"), {"c"});
    QVERIFY(document.undo());
    LoadedText text;
    text.lines.append("new");
    document.adopt(std::move(text));
    QVERIFY(!document.hasSnapshot());
    QVERIFY(!document.canRedo());

    change(document, QStringLiteral("Sort"), {"d"});
    QVERIFY(document.undo());
    document.clear();
    QVERIFY(!document.hasSnapshot());
    QVERIFY(!document.canRedo());
    QCOMPARE(document.undoStack().redoCount(), 0);
}

void TestUndoStack::historyAfterSave_data()
{
    QTest::addColumn<int>("levels");
    QTest::addColumn<bool>("written");
    QTest::newRow("saved") << 20 << true;
    QTest::newRow("write failed") << 20 << false;
    QTest::newRow("one level, saved") << 1 << true;
    QTest::newRow("one level, write failed") << 1 << false;
}

// A save keeps a deep history, but no state in it is what the file now holds, so each gives
// back "changed" — except the one saved, when the way back to it is taken. A failed write
// changed no file and leaves the flags alone. One level is the single snapshot a save
// always discarded.
void TestUndoStack::historyAfterSave()
{
    QFETCH(int, levels);
    QFETCH(bool, written);
    Document document;
    document.setUndoLimits(levels, 0);
    setLines(document, {"a"});
    document.SetCSVFile(QStringLiteral("/tmp/x.csv"), false);
    change(document, QStringLiteral("Sort"), {"b"});
    change(document, QStringLiteral("Add Column"), {"c"});
    QVERIFY(document.undo());
    QVERIFY(document.ldbChanged());

    if (written)
        document.SetCSVFile(QStringLiteral("/tmp/x.csv"), false);
    document.undoAfterSave(written);
    if (levels == 1) {
        QVERIFY(!document.hasSnapshot());
        QVERIFY(!document.canRedo());
        return;
    }
    QCOMPARE(document.snapshotName(), QStringLiteral("Sort"));
    QVERIFY(document.redo());
    QCOMPARE(linesOf(document), QStringList{"c"});
    QVERIFY(document.ldbChanged());
    QVERIFY(document.undo());
    QCOMPARE(linesOf(document), QStringList{"b"});
    QCOMPARE(document.ldbChanged(), !written);
    QVERIFY(document.undo());
    QCOMPARE(linesOf(document), QStringList{"a"});
    QCOMPARE(document.ldbChanged(), written);
}

// A level taken before a change that changed nothing holds the text the save then wrote:
// going back to it gives the saved document, not a changed one.
void TestUndoStack::levelHoldingTheSavedTextIsUnchanged()
{
    Document document;
    setLines(document, {"a"});
    document.SetCSVFile(QStringLiteral("/tmp/x.csv"), false);
    change(document, QStringLiteral("Sort"), {"b"});
    document.StoreListview(QStringLiteral("Remove Duplicates"));
    QVERIFY(document.ldbChanged());

    document.SetCSVFile(QStringLiteral("/tmp/x.csv"), false);
    document.undoAfterSave(true);
    QVERIFY(document.undo());
    QCOMPARE(linesOf(document), QStringList{"b"});
    QVERIFY(!document.ldbChanged());
    QVERIFY(document.undo());
    QCOMPARE(linesOf(document), QStringList{"a"});
    QVERIFY(document.ldbChanged());
    QVERIFY(document.redo());
    QVERIFY(!document.ldbChanged());
}

QTEST_GUILESS_MAIN(TestUndoStack)
#include "tst_undostack.moc"
