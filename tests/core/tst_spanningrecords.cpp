// Records whose quoted value holds a line break: found from the quotes of each line, joined
// into one line with a space for each break, and listed by the file check with their row and
// the file's lines.

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/linestore.h"
#include "ops/filecheck.h"
#include "ops/spanningrecords.h"

#include "../linesupport.h"

#include <QTest>

using testsupport::linesOf;
using testsupport::storeOf;

namespace {

using Records = QList<QPair<int, int>>;

// Turns each record's first and last zero-based line index into an int pair, which QCOMPARE can
// compare and print against the rows' expectations.
Records recordsOf(const std::vector<SpanningRecord> &found)
{
    Records records;
    for (const SpanningRecord &r : found)
        records << qMakePair(int(r.first), int(r.last));
    return records;
}

// A fixed clock makes the report's closing timestamp line predictable; checkListsRecords builds
// the expected line from the same value through checkTimestamp.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));
QDateTime fixedClock()
{
    return kNow;
}

} // namespace

class TestSpanningRecords : public QObject
{
    Q_OBJECT

private slots:
    void findAndJoin_data();
    void findAndJoin();
    void joinKeepsOtherLinesShared();
    void questionOnlyWhenRecordsSpan();
    void checkListsRecords_data();
    void checkListsRecords();
};

void TestSpanningRecords::findAndJoin_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Records>("records");
    QTest::addColumn<QStringList>("joined");

    // A quoted comma closed on its own line and an empty line do not start a record, so nothing
    // changes.
    QTest::newRow("none") << QStringList{"a,b", R"("x,y",z)", ""} << Records{}
                          << QStringList{"a,b", R"("x,y",z)", ""};
    QTest::newRow("two lines") << QStringList{"a,b", R"(1,"first)", R"(second",2)", "3,4"}
                               << Records{{1, 2}}
                               << QStringList{"a,b", R"(1,"first second",2)", "3,4"};
    // Lines inside the value, blank ones too, each give a space.
    QTest::newRow("four lines, one blank") << QStringList{R"("a)", "b", "", R"(c",d)"} << Records{{0, 3}}
                                           << QStringList{R"("a b  c",d)"};
    // Doubled quotes inside the value are a quote of the value, before and after the break.
    QTest::newRow("doubled quotes") << QStringList{R"(x,"say ""hi"")", R"(there""",y)"} << Records{{0, 1}}
                                    << QStringList{R"(x,"say ""hi"" there""",y)"};
    // Two records next to each other, each closing before the next opens, give two separate pairs
    // rather than one long record.
    QTest::newRow("two records side by side")
        << QStringList{R"("a)", R"(b")", R"("c)", R"(d")", "e"} << Records{{0, 1}, {2, 3}}
        << QStringList{R"("a b")", R"("c d")", "e"};
    // Nothing closes the quote: no record to join, the lines stay.
    QTest::newRow("quote never closed") << QStringList{"a,b", R"(c,"d)", "e,f"} << Records{}
                                        << QStringList{"a,b", R"(c,"d)", "e,f"};
    // The first record closes and is joined; the open quote after it is never closed, so its lines
    // stay unchanged.
    QTest::newRow("closed record, then an open quote")
        << QStringList{R"("a)", R"(b")", R"("c)", "d"} << Records{{0, 1}}
        << QStringList{R"("a b")", R"("c)", "d"};
}

void TestSpanningRecords::findAndJoin()
{
    QFETCH(QStringList, lines);
    QFETCH(Records, records);
    QFETCH(QStringList, joined);

    LineStore store = storeOf(lines);
    // Finding does not modify the store; only the join below changes it.
    const std::vector<SpanningRecord> found = findSpanningRecords(store);
    QCOMPARE(recordsOf(found), records);
    // The returned index of each record is its first line minus the lines removed by earlier
    // joins: records {0, 1} and {2, 3} give {0, 1}, as the second record moves up by the one line
    // the first join removed.
    const std::vector<std::size_t> at = joinSpanningRecords(store, found);
    QCOMPARE(linesOf(store), joined);
    // Each joined record stands where its first line stood, less the lines joined before it.
    QCOMPARE(at.size(), found.size());
    // Each joined line must equal joinedRecord applied to an untouched store of the original
    // lines, so the join and joinedRecord agree.
    for (std::size_t k = 0; k < found.size(); ++k)
        QCOMPARE(store.line(at[k]), joinedRecord(storeOf(lines), found[k]));
    // Joined, nothing spans lines any more.
    QVERIFY(findSpanningRecords(store).empty());
}

void TestSpanningRecords::joinKeepsOtherLinesShared()
{
    // Enough lines for several index blocks, with a record in the middle of them.
    LineStore store;
    // Three times kBlockLines, so the store spans more than one index block and the join must work
    // across them.
    const std::size_t total = 3 * LineStore::kBlockLines;
    for (std::size_t i = 0; i < total; ++i)
        store.append(i == 5000 ? "x,\"a" : (i == 5001 ? "b\",y" : "line " + std::to_string(i)));
    // The copy is taken before joining and keeps the original lines for the comparisons below.
    const LineStore before = store;
    const std::vector<SpanningRecord> found = findSpanningRecords(store);
    QCOMPARE(found.size(), std::size_t(1));
    QCOMPARE(joinSpanningRecords(store, found), std::vector<std::size_t>{5000});
    QCOMPARE(store.size(), total - 1);
    QCOMPARE(store.line(4999), std::string_view("line 4999"));
    QCOMPARE(store.line(5000), std::string_view("x,\"a b\",y"));
    QCOMPARE(store.line(5001), std::string_view("line 5002"));
    QCOMPARE(store.line(total - 2), before.line(total - 1));
    // The lines that were not joined point at the text the copy holds: nothing was copied.
    QCOMPARE(store.line(10).data(), before.line(10).data());
    QCOMPARE(store.line(total - 2).data(), before.line(total - 1).data());
}

void TestSpanningRecords::questionOnlyWhenRecordsSpan()
{
    ScriptedPrompter prompter;
    // With no record spanning lines, the answer is yes and no question is shown at all.
    QVERIFY(spanningRecordsAccepted(storeOf({"a,b", R"("c,d",e)"}), prompter));
    QVERIFY(prompter.shown().empty());

    const LineStore spanning = storeOf({R"("a)", R"(b")", R"("c)", R"(d")"});
    // Each queued answer is used by the next question, so No makes the call return false and Yes
    // makes it return true.
    prompter.answer(DialogButton::No);
    QVERIFY(!spanningRecordsAccepted(spanning, prompter));
    prompter.answer(DialogButton::Yes);
    QVERIFY(spanningRecordsAccepted(spanning, prompter));
    // Both questions carry the same text with the number of spanning records, here 2, from the
    // four lines holding two records.
    QCOMPARE(prompter.messages(),
             QStringList(2, QStringLiteral("2 records span more than one line and will be changed as "
                                           "separate lines. Continue?")));
    // The question offers only Yes and No.
    QCOMPARE(prompter.shown().back().buttons, DialogButton::Yes | DialogButton::No);
}

void TestSpanningRecords::checkListsRecords_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("repair");
    QTest::addColumn<bool>("join");
    QTest::addColumn<int>("linesAbove");
    QTest::addColumn<QStringList>("report"); // without the closing empty line and time
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("errors");

    // Zero-based indexes 1 and 2 form one record, 4 to 6 another, and "2,Bob" at index 3 has two
    // columns where the header has three, so there are three errors in all.
    const QStringList doc{"id,name,note", R"(1,Ann,"first)", R"(second")", "2,Bob", R"(3,Eve,"a)", "b",
                          R"(c")"};
    // Expected explanation line that follows the error count whenever a line has the wrong number
    // of columns.
    const QString header = QStringLiteral("(They had less/more columns than the first row which has 3 columns)");
    QTest::newRow("check") << doc << false << false << 0
                           << QStringList{"Found: 3 errors in: f.csv",
                                          header,
                                          "",
                                          "line 4: 2,Bob [with: 2 columns]",
                                          "",
                                          "Records that span more than one line: 2",
                                          R"(Row 2: lines 2-3: 1,Ann,"first second")",
                                          R"(Row 5: lines 5-7: 3,Eve,"a b c")",
                                          "",
                                          "Run [Edit] [Repair CSV File] to repair your file"}
                           << doc << 3;
    // The file's line numbers count the lines above the start row; rows don't.
    QTest::newRow("check, start row 3") << doc << false << false << 2
                                        << QStringList{"Found: 3 errors in: f.csv",
                                                       header,
                                                       "",
                                                       "line 4: 2,Bob [with: 2 columns]",
                                                       "",
                                                       "Records that span more than one line: 2",
                                                       R"(Row 2: lines 4-5: 1,Ann,"first second")",
                                                       R"(Row 5: lines 7-9: 3,Eve,"a b c")",
                                                       "",
                                                       "Run [Edit] [Repair CSV File] to repair your file"}
                                        << doc << 3;
    // Declined: the records' lines stay as they are, the short line is repaired.
    QTest::newRow("repair, records left") << doc << true << false << 0
                                          << QStringList{"Found: 3 errors in: f.csv",
                                                         header,
                                                         "",
                                                         "Repaired line 4: 2,Bob [with: 2 columns]",
                                                         "",
                                                         "Records that span more than one line: 2",
                                                         R"(Row 2: lines 2-3: 1,Ann,"first second")",
                                                         R"(Row 5: lines 5-7: 3,Eve,"a b c")",
                                                         "",
                                                         "Save your file before you go on"}
                                          << QStringList{"id,name,note", R"(1,Ann,"first)", R"(second")",
                                                         "2,Bob,", R"(3,Eve,"a)", "b", R"(c")"}
                                          << 3;
    // Joined first, then counted: rows are those of the joined lines.
    QTest::newRow("repair, records joined") << doc << true << true << 0
                                            << QStringList{"Found: 3 errors in: f.csv",
                                                           header,
                                                           "",
                                                           "Repaired line 3: 2,Bob [with: 2 columns]",
                                                           "",
                                                           "Records that span more than one line: 2",
                                                           R"(Row 2: joined lines 2-3: 1,Ann,"first second")",
                                                           R"(Row 4: joined lines 5-7: 3,Eve,"a b c")",
                                                           "",
                                                           "Save your file before you go on"}
                                            << QStringList{"id,name,note", R"(1,Ann,"first second")",
                                                           "2,Bob,", R"(3,Eve,"a b c")"}
                                            << 3;
    // Nothing but records that span lines: no column header line.
    QTest::newRow("only records") << QStringList{"a,b", R"(1,"x)", R"(y")"} << false << false << 0
                                  << QStringList{"Found: 1 errors in: f.csv", "",
                                                 "Records that span more than one line: 1",
                                                 R"(Row 2: lines 2-3: 1,"x y")", "",
                                                 "Run [Edit] [Repair CSV File] to repair your file"}
                                  << QStringList{"a,b", R"(1,"x)", R"(y")"} << 1;
}

void TestSpanningRecords::checkListsRecords()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, repair);
    QFETCH(bool, join);
    QFETCH(int, linesAbove);
    QFETCH(QStringList, report);
    QFETCH(QStringList, after);
    QFETCH(int, errors);

    LineStore store = storeOf(lines);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    SpanningCheck spanning;
    // Join merges each record into one line before the lines are counted and checked; Leave keeps
    // the lines as they are.
    spanning.action = join ? SpanningLines::Join : SpanningLines::Leave;
    spanning.linesAbove = std::size_t(linesAbove);
    const FileCheckResult result =
        checkLines(store, ",", QStringLiteral("f.csv"), WriteOptions{},
                   repair ? CheckMode::Repair : CheckMode::Check, context, fixedClock, spanning);
    // The report always ends with an empty line and the creation time from the fixed clock, so
    // both are appended to each row's expectation.
    report << QString() << QStringLiteral("created at: ") + checkTimestamp(kNow);
    QCOMPARE(result.report, report);
    QCOMPARE(linesOf(store), after);
    QCOMPARE(result.errors, qint64(errors));
    // The count of spanning records: 1 for the three-line row and 2 for every row built from the
    // seven-line document.
    QCOMPARE(result.spanning, qint64(lines.size() == 3 ? 1 : 2));
}

QTEST_GUILESS_MAIN(TestSpanningRecords)
#include "tst_spanningrecords.moc"
