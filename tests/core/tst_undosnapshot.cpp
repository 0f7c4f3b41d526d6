/*
 * Tests the Document's single snapshot slot. StoreListview fills the slot with a copy of the
 * current lines, and restoreSnapshot puts them back and empties it, returning false when it is
 * already empty. Restoring also brings back the changed flag the document had when the snapshot
 * was taken, while the file name stays. Adopting a loaded text or clearing the document empties
 * the slot.
 */
#include "../linesupport.h"

#include "document/document.h"

#include <QTest>

using testsupport::linesOf;

// The one undo slot of the document: what taking and restoring a snapshot keep and drop.
class TestUndoSnapshot : public QObject
{
    Q_OBJECT

private slots:
    void restoreConsumesTheSnapshot();
    void changedFlagReturnsToItsSnapshotValue_data();
    void changedFlagReturnsToItsSnapshotValue();
    void loadingAnotherFileEmptiesTheSlot();
    void closingEmptiesTheSlot();
    void laterChangesDoNotReachTheSnapshot();
};

void TestUndoSnapshot::restoreConsumesTheSnapshot()
{
    Document document;
    testsupport::setLines(document, {"a,b,c", "1,2,3"});
    // Nothing has been stored yet, so restore has nothing to give back.
    QVERIFY(!document.restoreSnapshot());
    document.StoreListview();
    QVERIFY(document.hasSnapshot());
    testsupport::setLines(document, {"c,a,b", "3,1,2"});
    QVERIFY(document.restoreSnapshot());
    QCOMPARE(linesOf(document), (QStringList{"a,b,c", "1,2,3"}));
    QVERIFY(!document.hasSnapshot());
    // A second restore finds the slot empty because the first one consumed it.
    QVERIFY(!document.restoreSnapshot());
}

void TestUndoSnapshot::changedFlagReturnsToItsSnapshotValue_data()
{
    QTest::addColumn<bool>("changedAtSnapshot");
    QTest::newRow("saved document") << false;
    // Edits made before the snapshot and never saved must keep the exit prompt.
    QTest::newRow("unsaved edits before the snapshot") << true;
}

void TestUndoSnapshot::changedFlagReturnsToItsSnapshotValue()
{
    QFETCH(bool, changedAtSnapshot);
    Document document;
    testsupport::setLines(document, {"a"});
    // The second argument gives the changed flag at snapshot time. ldbChanged must return to that
    // value after restore, even though setChanged(true) came in between.
    document.SetCSVFile(QStringLiteral("/tmp/x.csv"), changedAtSnapshot);
    document.StoreListview();
    document.lines().set(0, "b");
    document.setChanged(true);
    QVERIFY(document.restoreSnapshot());
    QCOMPARE(document.ldbChanged(), changedAtSnapshot);
    QCOMPARE(document.fileName(), QStringLiteral("/tmp/x.csv"));
}

void TestUndoSnapshot::loadingAnotherFileEmptiesTheSlot()
{
    Document document;
    testsupport::setLines(document, {"old"});
    document.StoreListview();
    LoadedText text;
    text.lines.append("new");
    // Adopting the loaded text drops the old snapshot, so restore cannot bring back "old" over the
    // new file.
    document.adopt(std::move(text));
    QVERIFY(!document.hasSnapshot());
    QVERIFY(!document.restoreSnapshot());
    QCOMPARE(linesOf(document), QStringList{"new"});
}

void TestUndoSnapshot::closingEmptiesTheSlot()
{
    Document document;
    testsupport::setLines(document, {"old"});
    document.StoreListview();
    document.clear();
    QVERIFY(!document.hasSnapshot());
}

void TestUndoSnapshot::laterChangesDoNotReachTheSnapshot()
{
    Document document;
    testsupport::setLines(document, {"a", "b"});
    document.StoreListview();
    // Set, erase and append cover changing, removing and adding lines. The snapshot must hold its
    // own copy, since none of these reach it.
    document.lines().set(0, "changed");
    document.lines().erase(1);
    document.lines().append("added");
    QCOMPARE(document.snapshot()->lineText(0), QStringLiteral("a"));
    QCOMPARE(document.snapshot()->size(), std::size_t(2));
    QVERIFY(document.restoreSnapshot());
    QCOMPARE(linesOf(document), (QStringList{"a", "b"}));
}

QTEST_GUILESS_MAIN(TestUndoSnapshot)
#include "tst_undosnapshot.moc"
