// The error list that long operations report through, the failure report, and the rule
// that maps an error line to the row it names.

#include "common/errorlist.h"
#include "common/prompter.h"

#include <QTest>

namespace {

// Stands in for the text window: keeps the lines and counts how often it was shown.
class RecordingView : public ErrorListView
{
public:
    void clearErrorLines() override { lines.clear(); }
    void appendErrorLine(const QString &line) override { lines << line; }
    void insertErrorLine(int position, const QString &line) override
    {
        // Clamps the position to the list size, so an insert past the end appends instead of
        // indexing out of range.
        lines.insert(std::min<qsizetype>(position, lines.size()), line);
    }
    void showErrorList() override { ++shown; }

    // Every line the error list wrote, in order; tests fill it beforehand to see whether
    // operationStarted clears it.
    QStringList lines;
    // Counts showErrorList calls; the tests expect one show for a finished operation with errors
    // and none otherwise.
    int shown = 0;
};

} // namespace

class TestErrorList : public QObject
{
    Q_OBJECT

private slots:
    void operationWithShowErrorsOn();
    void operationWithShowErrorsOff();
    void nothingShownWithoutErrors();
    void insertAtPosition();
    void failureReport_data();
    void failureReport();
    void reportedRow_data();
    void reportedRow();
};

// With showing on, starting clears the earlier line. Finishing after two recorded failures writes
// a header naming the file, then each failure in recording order, shows the view once and returns
// true.
void TestErrorList::operationWithShowErrorsOn()
{
    RecordingView view;
    view.lines = {"from an earlier operation"};
    ErrorList list(&view);
    list.setShowErrors(true);
    list.operationStarted();
    QVERIFY(view.lines.isEmpty());
    list.recordFailed(QStringLiteral("Row 3: a,b"));
    list.recordFailed(QStringLiteral("Row 7: c"));
    QVERIFY(list.operationFinished(QStringLiteral("/home/u/f.csv")));
    QCOMPARE(view.lines, (QStringList{"Errors found in: /home/u/f.csv", "Row 3: a,b", "Row 7: c"}));
    QCOMPARE(view.shown, 1);
}

// showErrors is never set here, and the test expects this default to record silently: finishing
// returns false, the prior line stays and nothing is shown.
void TestErrorList::operationWithShowErrorsOff()
{
    RecordingView view;
    view.lines = {"kept"};
    ErrorList list(&view);
    list.operationStarted();
    list.recordFailed(QStringLiteral("Row 3: a,b"));
    QVERIFY(!list.operationFinished(QStringLiteral("f.csv")));
    QCOMPARE(view.lines, QStringList{"kept"});
    QCOMPARE(view.shown, 0);
}

// Failures recorded before operationStarted do not count, so finishing returns false and writes
// nothing, even with showing on.
void TestErrorList::nothingShownWithoutErrors()
{
    RecordingView view;
    ErrorList list(&view);
    list.setShowErrors(true);
    list.recordFailed(QStringLiteral("Row 1: from before"));
    list.operationStarted(); // a new operation forgets what the last one recorded
    QVERIFY(!list.operationFinished(QStringLiteral("f.csv")));
    QCOMPARE(view.shown, 0);
    QVERIFY(view.lines.isEmpty());
}

// The direct-write calls go straight to the view; addedLines counts every line written through
// them, inserts included, and clearing brings it back to zero.
void TestErrorList::insertAtPosition()
{
    RecordingView view;
    ErrorList list(&view);
    list.Add2ErrorForm(QStringLiteral("one"));
    list.Add2ErrorForm(QStringLiteral("three"));
    list.Insert2ErrorForm(1, QStringLiteral("two"));
    QCOMPARE(view.lines, (QStringList{"one", "two", "three"}));
    QCOMPARE(list.addedLines(), 3);
    list.ClearErrorForm();
    QCOMPARE(list.addedLines(), 0);
    QVERIFY(view.lines.isEmpty());
}

void TestErrorList::failureReport_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("restore the snapshot") << true;
    QTest::newRow("keep the lines") << false;
}

// Each row runs the failure report once, expecting one Error-kind message with the fixed
// check-and-repair hint and exactly one hook call carrying the restore flag unchanged.
void TestErrorList::failureReport()
{
    QFETCH(bool, restore);
    ErrorList list;
    QStringList calls;
    // Records each hook call as a word, so the comparison checks both how many calls there were
    // and which flag each one got.
    list.setRecoveryHook([&](bool restoreSnapshot) { calls << (restoreSnapshot ? "restore" : "keep"); });
    ScriptedPrompter prompter;
    list.KomUitDeFout(restore, prompter);
    QCOMPARE(prompter.shown().size(), std::size_t(1));
    QCOMPARE(prompter.shown().front().kind, MessageKind::Error);
    QCOMPARE(prompter.lastMessage(),
             QStringLiteral(
                 "An Error occurred.\r\n\r\nPlease run [File][Check CSV Files] to see if your file is "
                 "corrupted,\r\nif corrupted then run [Edit][Repair CSV File]."));
    QCOMPARE(calls, QStringList{restore ? "restore" : "keep"});
}

void TestErrorList::reportedRow_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("row"); // -1: the line names no row

    QTest::newRow("error list row") << "Row 12: a,b" << 11;
    QTest::newRow("check report line") << "line 5: a,b,c,d [with: 4 columns]" << 4;
    QTest::newRow("first row") << "Row 1: x" << 0;
    // Lines that do not start with the row word or the line word give no row, and neither do zero,
    // signed, mixed or colon-less numbers, a lone word or an empty line.
    QTest::newRow("header") << "Errors found in: /tmp/f.csv" << -1;
    QTest::newRow("found line") << "Found: 3 errors in: f.csv" << -1;
    QTest::newRow("repaired line") << "Repaired line 5: a,b,c,d [with: 4 columns]" << -1;
    QTest::newRow("created at") << "created at: 05.03.24 14:07:09" << -1;
    QTest::newRow("row zero") << "Row 0: x" << -1;
    QTest::newRow("negative") << "Row -3: x" << -1;
    QTest::newRow("sign") << "Row +3: x" << -1;
    QTest::newRow("not a number") << "Row 1a: x" << -1;
    QTest::newRow("no colon") << "Row 12 a,b" << -1;
    QTest::newRow("one word") << "Row" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestErrorList::reportedRow()
{
    QFETCH(QString, line);
    QFETCH(int, row);
    const auto found = ErrorList::reportedRow(line);
    // value_or(-1) turns an empty result into the -1 the table uses for "no row".
    QCOMPARE(found.value_or(-1), row);
}

QTEST_GUILESS_MAIN(TestErrorList)
#include "tst_errorlist.moc"
