#include "document/document.h"
#include "document/linestore.h"

#include "../testsupport.h"

#include <QSignalSpy>

namespace {
QStringList linesOf(const LineStore &store)
{
    QStringList out;
    for (std::size_t i = 0; i < store.size(); ++i)
        out << store.lineText(i);
    return out;
}
} // namespace

class TestLineStore : public QObject
{
    Q_OBJECT

private slots:
    void editing()
    {
        LineStore s;
        s.append("b");
        s.append("d");
        s.insert(0, "a");
        s.insert(2, "c");
        QCOMPARE(linesOf(s), (QStringList{"a", "b", "c", "d"}));
        s.set(1, "B!");
        s.erase(2);
        QCOMPARE(linesOf(s), (QStringList{"a", "B!", "d"}));
        s.move(0, 2);
        QCOMPARE(linesOf(s), (QStringList{"B!", "d", "a"}));
        s.move(2, 0);
        QCOMPARE(linesOf(s), (QStringList{"a", "B!", "d"}));
        QCOMPARE(s.textBytes(), std::size_t(4));
        s.append("");
        QCOMPARE(s.size(), std::size_t(4));
        QCOMPARE(s.line(3), std::string_view());
        s.clear();
        QVERIFY(s.empty());
        QCOMPARE(s.textBytes(), std::size_t(0));
    }

    void setFromItsOwnLine()
    {
        LineStore s;
        s.append("first");
        for (int i = 0; i < 20000; ++i) // forces new append chunks while reading from old ones
            s.set(0, s.line(0));
        QCOMPARE(s.lineText(0), QStringLiteral("first"));
    }

    // A copy shares the text and is not disturbed by later changes to the original.
    void copyIsASnapshot()
    {
        LineStore s;
        for (int i = 0; i < 1000; ++i)
            s.append(std::to_string(i));
        const LineStore snapshot = s;
        for (int i = 0; i < 1000; ++i)
            s.set(std::size_t(i), "changed " + std::to_string(i));
        s.erase(0, 10);
        QCOMPARE(snapshot.size(), std::size_t(1000));
        QCOMPARE(snapshot.lineText(999), QStringLiteral("999"));
        QCOMPARE(s.lineText(0), QStringLiteral("changed 10"));

        // The snapshot can be changed too without touching the original.
        LineStore copy = snapshot;
        copy.set(0, "mine");
        QCOMPARE(snapshot.lineText(0), QStringLiteral("0"));
    }

    // Rewriting the same lines again and again gives the memory of dropped text back.
    void churnIsCompacted()
    {
        LineStore s;
        const std::string line(1000, 'x');
        for (int i = 0; i < 1000; ++i)
            s.append(line);
        std::string changed = line;
        for (int round = 0; round < 300; ++round) {
            changed[0] = char('a' + round % 26);
            for (std::size_t i = 0; i < s.size(); ++i)
                s.set(i, changed);
        }
        QVERIFY2(s.heldBytes() < 200u * 1024 * 1024, "dead text was not given back");
        QCOMPARE(s.line(500), std::string_view(changed));
        QCOMPARE(s.textBytes(), std::size_t(1000 * 1000));
    }

    void appendAndInsertFrom()
    {
        LineStore a;
        a.append("1");
        a.append("2");
        a.append("3");
        LineStore b;
        b.append("x");
        b.appendFrom(a, 1, 2);
        b.insertFrom(0, a);
        a.clear(); // b keeps the shared text alive
        QCOMPARE(linesOf(b), (QStringList{"1", "2", "3", "x", "2", "3"}));
        QCOMPARE(b.textBytes(), std::size_t(6));
    }

    void identity()
    {
        Document doc;
        QSignalSpy spy(&doc, &Document::identityChanged);
        QCOMPARE(doc.fileName(), QStringLiteral("[none]"));
        QVERIFY(!doc.hasFileName());
        doc.SetCSVFile(QStringLiteral("/tmp/a.csv"), true);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("/tmp/a.csv"));
        QVERIFY(doc.ldbChanged());
        doc.SetCSVFile(QStringLiteral("/tmp/a.csv"), true);
        QCOMPARE(spy.size(), 1);
    }

    // Undo puts the lines back and the changed flag as it was when the snapshot was taken;
    // it is consumed; loading another file or closing empties it.
    void snapshot()
    {
        Document doc;
        doc.lines().append("a,b,c");
        doc.SetCSVFile(QStringLiteral("/tmp/x.csv"), true); // edited before the snapshot, not saved
        doc.StoreListview();
        doc.lines().set(0, "c,a,b");
        doc.setChanged(true);
        QVERIFY(doc.hasSnapshot());
        QVERIFY(doc.restoreSnapshot());
        QCOMPARE(doc.lines().lineText(0), QStringLiteral("a,b,c"));
        QVERIFY(doc.ldbChanged());
        QVERIFY(!doc.restoreSnapshot());

        doc.setChanged(false);
        doc.StoreListview();
        doc.lines().set(0, "z");
        doc.setChanged(true);
        QVERIFY(doc.restoreSnapshot());
        QVERIFY(!doc.ldbChanged());

        doc.StoreListview();
        doc.adopt(LoadedText{});
        QVERIFY(!doc.hasSnapshot());
        doc.StoreListview();
        doc.clear();
        QVERIFY(!doc.hasSnapshot());
        QCOMPARE(doc.fileName(), QStringLiteral("[none]"));
    }

    // The preview and the report window show a store as one text: a NUL inside a line stays.
    void joined()
    {
        LineStore store;
        QCOMPARE(store.joined('\n'), QByteArray());
        store.append("a,b");
        QCOMPARE(store.joined('\n'), QByteArray("a,b"));
        store.append(std::string_view("x\0y", 3));
        store.append("");
        QCOMPARE(store.joined('\n'), QByteArray("a,b\nx\0y\n", 8));
    }
};

QTEST_GUILESS_MAIN(TestLineStore)
#include "tst_linestore.moc"
