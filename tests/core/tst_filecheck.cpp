// "Check CSV File" and "Repair CSV File" on the engine: the report's exact lines, the
// repaired lines and Stop.

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/document.h"
#include "ops/filecheck.h"

#include <QTest>

namespace {

// A fixed moment passed in as the clock, so the report's closing timestamp line is the same on
// every run.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));
QDateTime fixedClock()
{
    return kNow;
}

// Builds a store with one stored line per entry, in order.
LineStore storeOf(const QStringList &lines)
{
    LineStore store;
    for (const QString &line : lines)
        store.append(line.toStdString());
    return store;
}

// Reads a store back in index order so tests can compare its contents after a check or repair.
QStringList linesOf(const LineStore &store)
{
    QStringList list;
    for (std::size_t i = 0; i < store.size(); ++i)
        list << store.lineText(i);
    return list;
}

// Appends the closing blank line and the timestamp line of a finished report; the data tables list
// reports without these two lines.
QStringList withTimestamp(QStringList report)
{
    report << QString() << QStringLiteral("created at: ") + checkTimestamp(kNow);
    return report;
}

} // namespace

class TestFileCheck : public QObject
{
    Q_OBJECT

private slots:
    void report_data();
    void report();
    void repairThenCheckIsClean();
    void stopKeepsRepairedLines_data();
    void stopKeepsRepairedLines();
    void documentMarkedChangedOnlyWhenRepaired();
    void timestampUsesShortDateAndLongTime();
};

// Each row gives the input lines, separator, mode, expected report and expected lines afterwards;
// in Check mode the lines afterwards equal the input.
void TestFileCheck::report_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("repair");
    QTest::addColumn<QStringList>("report"); // without the closing empty line and time
    QTest::addColumn<QStringList>("after");

    const QString comma = QStringLiteral(",");
    const QStringList fiveLines{"a,b,c", "1,2,3", "4,5,6", "7,8,9", "a,b,c,d"};
    // The column count in this note comes from the first line: "a,b,c" gives 3.
    const QString header3 =
        QStringLiteral("(They had less/more columns than the first row which has 3 columns)");

    QTest::newRow("clean") << QStringList{"a,b,c", "1,2,3"} << comma << false
                           << QStringList{"No errors found in: /data/f.csv"}
                           << QStringList{"a,b,c", "1,2,3"};
    QTest::newRow("clean repair") << QStringList{"a,b,c", "1,2,3"} << comma << true
                                  << QStringList{"No errors found in: /data/f.csv"}
                                  << QStringList{"a,b,c", "1,2,3"};
    QTest::newRow("empty document") << QStringList{} << comma << false
                                    << QStringList{"No errors found in: /data/f.csv"} << QStringList{};
    QTest::newRow("line 5 too long")
        << fiveLines << comma << false << QStringList{"Found: 1 errors in: /data/f.csv",
                                                      header3,
                                                      "",
                                                      "line 5: a,b,c,d [with: 4 columns]",
                                                      "",
                                                      "Run [Edit] [Repair CSV File] to repair your file"}
        << fiveLines;
    // The same input repaired: the extra field is dropped, so "a,b,c,d" becomes "a,b,c", and the
    // closing hint asks for a save instead.
    QTest::newRow("line 5 repaired")
        << fiveLines << comma << true << QStringList{"Found: 1 errors in: /data/f.csv",
                                                     header3,
                                                     "",
                                                     "Repaired line 5: a,b,c,d [with: 4 columns]",
                                                     "",
                                                     "Save your file before you go on"}
        << QStringList{"a,b,c", "1,2,3", "4,5,6", "7,8,9", "a,b,c"};
    // Short lines are padded with empty fields: "a" becomes "a,,". The empty line counts as one
    // field and becomes ",,", and its report entry has nothing between the colon and the bracket.
    QTest::newRow("short line padded") << QStringList{"a,b,c", "a", ""} << comma << true
                                       << QStringList{"Found: 2 errors in: /data/f.csv",
                                                      header3,
                                                      "",
                                                      "Repaired line 2: a [with: 1 columns]",
                                                      "Repaired line 3:  [with: 1 columns]",
                                                      "",
                                                      "Save your file before you go on"}
                                       << QStringList{"a,b,c", "a,,", ",,"};
    // A separator inside quotes does not split, so the line has three fields and is no error.
    QTest::newRow("quoted separator is one field")
        << QStringList{"a,b,c", "\"x,y\",2,3"} << comma << false
        << QStringList{"No errors found in: /data/f.csv"} << QStringList{"a,b,c", "\"x,y\",2,3"};
    // The open quote swallows the rest of the line; the writer quotes the value that holds
    // the separator, so the repaired line reads back with three fields.
    QTest::newRow("unbalanced quote") << QStringList{"a,b,c", "x,\"y,z"} << comma << true
                                      << QStringList{"Found: 1 errors in: /data/f.csv",
                                                     header3,
                                                     "",
                                                     "Repaired line 2: x,\"y,z [with: 2 columns]",
                                                     "",
                                                     "Save your file before you go on"}
                                      << QStringList{"a,b,c", "x,\"y,z\","};
    // The repaired line is rebuilt from the split values. The blanks around p are not kept, the
    // quoted value comes back quoted with its quote doubled, and the fourth field t is dropped.
    QTest::newRow("kept fields go through the writer")
        << QStringList{"a,b,c", " p ,\"q\"\"r\",s,t"} << comma << true
        << QStringList{"Found: 1 errors in: /data/f.csv",
                       header3,
                       "",
                       "Repaired line 2:  p ,\"q\"\"r\",s,t [with: 4 columns]",
                       "",
                       "Save your file before you go on"}
        << QStringList{"a,b,c", "p,\"q\"\"r\",s"};
    // The separator argument decides: with ";", "1,2;3;4" has three fields and passes, while "x;y"
    // is padded to "x;y;".
    QTest::newRow("document separator") << QStringList{"a;b;c", "x;y", "1,2;3;4"} << QStringLiteral(";")
                                        << true << QStringList{"Found: 1 errors in: /data/f.csv",
                                                               header3,
                                                               "",
                                                               "Repaired line 2: x;y [with: 2 columns]",
                                                               "",
                                                               "Save your file before you go on"}
                                        << QStringList{"a;b;c", "x;y;", "1,2;3;4"};
    // The first line decides, even when most lines disagree with it.
    QTest::newRow("first line decides")
        << QStringList{"a,b", "1,2,3", "4,5,6"} << comma << true
        << QStringList{"Found: 2 errors in: /data/f.csv",
                       "(They had less/more columns than the first row which has 2 columns)",
                       "",
                       "Repaired line 2: 1,2,3 [with: 3 columns]",
                       "Repaired line 3: 4,5,6 [with: 3 columns]",
                       "",
                       "Save your file before you go on"}
        << QStringList{"a,b", "1,2", "4,5"};
}

// Runs checkLines on a bare store with the fixed clock. Besides the report and the lines, it
// expects no stop, repaired equal to errors in Repair mode and zero in Check mode, and no prompt.
void TestFileCheck::report()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, separator);
    QFETCH(bool, repair);
    QFETCH(QStringList, report);
    QFETCH(QStringList, after);

    LineStore store = storeOf(lines);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const FileCheckResult result =
        checkLines(store, separator.toStdString(), QStringLiteral("/data/f.csv"), WriteOptions{},
                   repair ? CheckMode::Repair : CheckMode::Check, context, fixedClock);
    QCOMPARE(result.report, withTimestamp(report));
    QCOMPARE(linesOf(store), after);
    QVERIFY(!result.stopped);
    QCOMPARE(result.repaired, repair ? result.errors : 0);
    QVERIFY(prompter.shown().empty());
}

// Line "1" has 1 field, "1,2,3,4,5" has 5 and "x,\"y" has 2, so Repair finds 3 errors; the last
// line has three fields and passes. A second pass over the repaired lines must find none.
void TestFileCheck::repairThenCheckIsClean()
{
    Document document;
    document.lines() = storeOf({"a,b,c", "1", "1,2,3,4,5", "x,\"y", "\"u,v\",w,\"\""});
    document.SetCSVFile(QStringLiteral("/data/f.csv"), false);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const FileCheckResult repaired =
        checkDocument(document, WriteOptions{}, CheckMode::Repair, context, fixedClock);
    QCOMPARE(repaired.errors, 3);
    const FileCheckResult checked =
        checkDocument(document, WriteOptions{}, CheckMode::Check, context, fixedClock);
    QCOMPARE(checked.errors, 0);
    QCOMPARE(checked.report, withTimestamp({"No errors found in: /data/f.csv"}));
}

void TestFileCheck::stopKeepsRepairedLines_data()
{
    QTest::addColumn<bool>("repair");
    QTest::newRow("check") << false;
    QTest::newRow("repair") << true;
}

void TestFileCheck::stopKeepsRepairedLines()
{
    QFETCH(bool, repair);
    const QStringList lines{"a,b,c", "1,2", "1,2,3", "1,2,3,4", "1,2,3", "x", "1,2,3"};
    Document document;
    document.lines() = storeOf(lines);
    document.SetCSVFile(QStringLiteral("f.csv"), false);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    context.stopAfter = 4; // the user presses Stop while the fifth line is up
    const FileCheckResult result = checkDocument(
        document, WriteOptions{}, repair ? CheckMode::Repair : CheckMode::Check, context, fixedClock);
    QVERIFY(result.stopped);
    QCOMPARE(result.errors, 2);
    // The prefix of each line entry in the partial report follows the mode, just as in a finished
    // report.
    const QString word = repair ? QStringLiteral("Repaired line ") : QStringLiteral("line ");
    // The partial report: what was found so far, without the closing lines.
    QCOMPARE(result.report,
             (QStringList{"Errors found in: f.csv",
                          "(They had less/more columns than the first row which has 3 columns)", "",
                          word + "2: 1,2 [with: 2 columns]", word + "4: 1,2,3,4 [with: 4 columns]"}));
    if (repair) {
        QCOMPARE(linesOf(document.lines()),
                 (QStringList{"a,b,c", "1,2,", "1,2,3", "1,2,3", "1,2,3", "x", "1,2,3"}));
        QVERIFY(document.ldbChanged());
    } else {
        // Check mode leaves the lines and the changed flag untouched, even when it stops.
        QCOMPARE(linesOf(document.lines()), lines);
        QVERIFY(!document.ldbChanged());
    }
    // Neither mode leaves a snapshot behind after stopping.
    QVERIFY(!document.hasSnapshot());
}

// A Repair pass that finds nothing does not mark the document changed, and neither does a Check
// pass that finds "e". Only the Repair pass that pads "e" to "e," does.
void TestFileCheck::documentMarkedChangedOnlyWhenRepaired()
{
    Document document;
    document.lines() = storeOf({"a,b", "c,d"});
    document.SetCSVFile(QStringLiteral("f.csv"), false);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    checkDocument(document, WriteOptions{}, CheckMode::Repair, context, fixedClock);
    QVERIFY(!document.ldbChanged());
    document.lines().append("e");
    checkDocument(document, WriteOptions{}, CheckMode::Check, context, fixedClock);
    QVERIFY(!document.ldbChanged());
    checkDocument(document, WriteOptions{}, CheckMode::Repair, context, fixedClock);
    QVERIFY(document.ldbChanged());
    QCOMPARE(document.lines().lineText(2), QStringLiteral("e,"));
    // The context's last total equals the document's line count: three after "e" was appended.
    QCOMPARE(context.lastTotal, 3);
}

// checkTimestamp takes a locale and is expected to use that locale's short date and long time.
// Only the start is compared, because a long time format can carry a time-zone name after the
// seconds.
void TestFileCheck::timestampUsesShortDateAndLongTime()
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString text = checkTimestamp(kNow, german);
    QVERIFY2(text.startsWith(QStringLiteral("05.03.24 14:07:09")), qPrintable(text));
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QString usText = checkTimestamp(kNow, us);
    // The US short date has no leading zeros and its time is 12-hour, so 14:07:09 reads 2:07:09.
    QVERIFY2(usText.startsWith(QStringLiteral("3/5/24 2:07:09")), qPrintable(usText));
}

QTEST_GUILESS_MAIN(TestFileCheck)
#include "tst_filecheck.moc"
