// The filter rule against records. Every case is judged twice, as the grid judges the record
// it has split and as the save and the delete judge a raw line: the two must agree, or the
// grid would mark rows the bulk operations treat otherwise.

#include "ops/filter.h"

#include "../linesupport.h"
#include "common/operationcontext.h"
#include "common/prompter.h"

#include <QRandomGenerator>
#include <QTest>

#include <string>

namespace {

using testsupport::linesOf;
using testsupport::storeOf;

// The rule in a table cell: "scope:match:sense:case", e.g. "col1:exact:reverse:ignore".
// scope is "record" or "colN" (N from 0); match "global" or "exact"; sense "normal" or
// "reverse"; case "case" (sensitive), "ignore" or "turkic" (insensitive, Turkish i's).
FilterRule parseRule(const QString &spec, const QString &text, int columns)
{
    // Splits the spec into its four colon-separated parts, and all four are read through at().
    const QStringList parts = spec.split(QLatin1Char(':'));
    FilterRule rule;
    rule.text = text.toStdString();
    // A scope not starting with "col" leaves scope and column at FilterRule's defaults, which the
    // "record" specs rely on; "col12" gives column 12.
    if (parts.at(0).startsWith(QLatin1String("col"))) {
        rule.scope = FilterScope::Column;
        rule.column = parts.at(0).mid(3).toInt();
    }
    rule.match = parts.at(1) == QLatin1String("exact") ? FilterMatch::Exact : FilterMatch::Global;
    rule.sense = parts.at(2) == QLatin1String("reverse") ? FilterSense::Reverse : FilterSense::Normal;
    // Any case word other than "case" makes the rule insensitive, so "ignore" and "turkic" differ
    // only in the fold locale set on the next line.
    rule.caseRule = parts.at(3) == QLatin1String("case") ? CaseRule::Sensitive : CaseRule::Insensitive;
    rule.locale = parts.at(3) == QLatin1String("turkic") ? FoldLocale::Turkic : FoldLocale::Default;
    // The grid's column count decides which fields an exact record match looks at and how many
    // fields a short record is counted as missing.
    rule.columnCount = columns;
    return rule;
}

// Both verdicts on one line; empty when they agree, else both.
QString disagreement(const RecordFilter &filter, std::string_view line)
{
    // Builds the grid's path: a TNewCSV splitter with '"' as the quote and the filter's own
    // separator, fed the raw line. judge(splitter) then sees the split record, while judge(line)
    // sees the raw bytes of the same line.
    TNewCSV splitter;
    splitter.setDQUtf8("\"");
    splitter.setSeparatorUtf8(filter.separator());
    splitter.SetSourceString(line);
    const FilterVerdict grid = filter.judge(splitter);
    const FilterVerdict bulk = filter.judge(line);
    // Agreement needs both the mark and the count of missing fields to be equal, and the message
    // gives both pairs only when they differ.
    if (grid.marked == bulk.marked && grid.missingFields == bulk.missingFields)
        return QString();
    return QStringLiteral("grid %1/%2, bulk %3/%4")
        .arg(grid.marked)
        .arg(grid.missingFields)
        .arg(bulk.marked)
        .arg(bulk.missingFields);
}

} // namespace

class TestFilter : public QObject
{
    Q_OBJECT

private slots:
    void rulesAgainstRecords_data();
    void rulesAgainstRecords();
    void gridAndBulkAgreeOnRandomRecords();
    void refusal();
    void passKeepsAndReports_data();
    void passKeepsAndReports();
    void stopLeavesNothingUsable();
    void markedRowsAreTheGridsRows();
};

void TestFilter::rulesAgainstRecords_data()
{
    // Each row gives a raw line, its separator, the grid's column count, a rule spec for
    // parseRule, the filter text, and the expected mark and missing-field count.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("columns"); // the grid's column count
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<int>("missing");

    // In record-scope rows the raw line is searched, so in the first row "c,d" matches across the
    // boundary of two fields.
    const QString c = QStringLiteral(",");
    // The whole record: the raw line, quotes and separators included.
    QTest::newRow("record: text across two fields") << "abc,def,ghi" << c << 3 << "record:global:normal:case" << "c,d" << true << 0;
    QTest::newRow("record: not there") << "abc,def,ghi" << c << 3 << "record:global:normal:case" << "xyz" << false << 0;
    QTest::newRow("record: not there, reversed") << "abc,def,ghi" << c << 3 << "record:global:reverse:case" << "xyz" << true << 0;
    // Quote characters in the line are searchable text under record scope, so "\"Smith, J" is
    // found.
    QTest::newRow("record: quote characters are part of the line") << "\"Smith, John\",Paris" << c << 2 << "record:global:normal:case" << "\"Smith, J" << true << 0;
    // Empty text marks no record under record scope, reversed or not; the reversed form is the one
    // refusesBulk rejects.
    QTest::newRow("record: empty text marks nothing") << "a,b,c" << c << 3 << "record:global:normal:case" << "" << false << 0;
    QTest::newRow("record: empty text reversed marks nothing") << "a,b,c" << c << 3 << "record:global:reverse:case" << "" << false << 0;
    QTest::newRow("record: capitals match small letters") << "ÄPFEL,birne" << c << 2 << "record:global:normal:ignore" << "äpfel" << true << 0;
    QTest::newRow("record: capitals, case sensitive") << "ÄPFEL,birne" << c << 2 << "record:global:normal:case" << "äpfel" << false << 0;
    // Insensitive matching folds the Kelvin sign to the same k as a capital K.
    QTest::newRow("record: kelvin sign is a k") << "\u212Aelvin,x" << c << 2 << "record:global:normal:ignore" << "KELVIN" << true << 0;

    // Exact on the whole record: some field among the grid's columns equals the text.
    QTest::newRow("exact: a field equals") << "a,b,c" << c << 3 << "record:exact:normal:case" << "b" << true << 0;
    QTest::newRow("exact: a part is not enough") << "a,bb,c" << c << 3 << "record:exact:normal:case" << "b" << false << 0;
    QTest::newRow("exact: reversed") << "a,b,c" << c << 3 << "record:exact:reverse:case" << "x" << true << 0;
    QTest::newRow("exact: fields past the columns are not looked at") << "a,b,c,d" << c << 3 << "record:exact:normal:case" << "d" << false << 0;
    // "a,b" with three columns counts one missing field, yet the fields present are still
    // compared, so "b" marks it.
    QTest::newRow("exact: short record, missing field reported") << "a,b" << c << 3 << "record:exact:normal:case" << "b" << true << 1;
    QTest::newRow("exact: short record, reversed, still compared") << "a,b" << c << 3 << "record:exact:reverse:case" << "x" << true << 1;
    // One field against three columns counts two missing fields.
    QTest::newRow("exact: two fields missing") << "a" << c << 3 << "record:exact:normal:case" << "x" << false << 2;
    QTest::newRow("exact: empty text finds an empty field") << "a,,c" << c << 3 << "record:exact:normal:case" << "" << true << 0;
    QTest::newRow("exact: empty text, no empty field") << "a,b,c" << c << 3 << "record:exact:normal:case" << "" << false << 0;
    // A missing field is never treated as an empty one, so empty text does not match it.
    QTest::newRow("exact: a missing field is not an empty one") << "a,b" << c << 3 << "record:exact:normal:case" << "" << false << 1;
    QTest::newRow("exact: quoted value") << "x,\"a,b\",y" << c << 3 << "record:exact:normal:case" << "a,b" << true << 0;
    QTest::newRow("exact: capitals") << "a,HELLO,c" << c << 3 << "record:exact:normal:ignore" << "hello" << true << 0;

    // One column.
    QTest::newRow("column: contains") << "a,hello,c" << c << 3 << "col1:global:normal:case" << "ell" << true << 0;
    QTest::newRow("column: another column holds it") << "ell,x,c" << c << 3 << "col1:global:normal:case" << "ell" << false << 0;
    QTest::newRow("column: reversed") << "ell,x,c" << c << 3 << "col1:global:reverse:case" << "ell" << true << 0;
    QTest::newRow("column: empty text, empty field") << "a,,c" << c << 3 << "col1:global:normal:case" << "" << true << 0;
    QTest::newRow("column: empty text, field not empty") << "a,b,c" << c << 3 << "col1:global:normal:case" << "" << false << 0;
    QTest::newRow("column: empty text reversed") << "a,b,c" << c << 3 << "col1:global:reverse:case" << "" << true << 0;
    QTest::newRow("column: exact, empty text") << "a,,c" << c << 3 << "col1:exact:normal:case" << "" << true << 0;
    QTest::newRow("column: exact") << "a,Lyon,c" << c << 3 << "col1:exact:normal:case" << "Lyon" << true << 0;
    QTest::newRow("column: exact, more than the text") << "a,Lyons,c" << c << 3 << "col1:exact:normal:case" << "Lyon" << false << 0;
    QTest::newRow("column: exact reversed") << "a,Lyons,c" << c << 3 << "col1:exact:reverse:case" << "Lyon" << true << 0;
    // Under column scope a record lacking the column is never marked, reversed or not, and counts
    // one missing field.
    QTest::newRow("column: short record never marked") << "a" << c << 3 << "col1:global:normal:case" << "" << false << 1;
    QTest::newRow("column: short record reversed never marked") << "a" << c << 3 << "col1:global:reverse:case" << "x" << false << 1;
    // Column 5 of a three-column grid counts one missing field, not three.
    QTest::newRow("column: past the last field") << "a,b,c" << c << 3 << "col5:global:normal:case" << "a" << false << 1;
    QTest::newRow("column: the last field") << "a,b,last" << c << 3 << "col2:exact:normal:case" << "last" << true << 0;
    QTest::newRow("column: quoted separator") << "x,\"a,b\",y" << c << 3 << "col1:exact:normal:case" << "a,b" << true << 0;
    QTest::newRow("column: doubled quotes") << "x,\"say \"\"hi\"\"\",y" << c << 3 << "col1:exact:normal:case" << "say \"hi\"" << true << 0;
    // Quotes inside an unquoted field open and close quoted text: the separator between them is
    // kept and the quotes are dropped, so the value is abc,de.
    QTest::newRow("column: quotes inside a field") << "x,ab\"c,d\"e,y" << c << 3 << "col1:exact:normal:case" << "abc,de" << true << 0;
    // Column values are compared without their quotes, so a leading quote in the text does not
    // match.
    QTest::newRow("column: quote characters are not in the value") << "x,\"ab\",y" << c << 3 << "col1:global:normal:case" << "\"ab" << false << 0;
    QTest::newRow("column: the column after a quoted one") << "\"a,b\",c,Lyon" << c << 3 << "col2:exact:normal:case" << "Lyon" << true << 0;
    QTest::newRow("column: capitals") << "a,ZÜRICH" << c << 2 << "col1:exact:normal:ignore" << "zürich" << true << 0;
    QTest::newRow("column: capitals, case sensitive") << "a,ZÜRICH" << c << 2 << "col1:exact:normal:case" << "zürich" << false << 0;
    QTest::newRow("column: dotted capital I, default rules") << "\u0130stanbul" << c << 1 << "col0:exact:normal:ignore" << "istanbul" << false << 0;
    QTest::newRow("column: dotted capital I, Turkish rules") << "\u0130stanbul" << c << 1 << "col0:exact:normal:turkic" << "istanbul" << true << 0;
    QTest::newRow("column: dotless i, Turkish rules") << "IRMAK" << c << 1 << "col0:exact:normal:turkic" << "\u0131rmak" << true << 0;
    // Fields of 200 and 90 characters; column 2 is searched for a run of b's.
    QTest::newRow("column: long line") << QString(200, u'a') + ",x," + QString(90, u'b') << c << 3 << "col2:global:normal:case" << "bbb" << true << 0;

    // Other separators.
    QTest::newRow("tab") << "a\tb c\td" << "\t" << 3 << "col1:exact:normal:case" << "b c" << true << 0;
    // A multibyte separator splits on its whole byte sequence, and a quoted field may hold it.
    QTest::newRow("multibyte separator") << "a§\"b§c\"§d" << "§" << 3 << "col1:exact:normal:case" << "b§c" << true << 0;
    QTest::newRow("multibyte separator, short") << "a§b" << "§" << 3 << "col2:global:normal:case" << "b" << false << 1;
}

void TestFilter::rulesAgainstRecords()
{
    QFETCH(QString, line);
    QFETCH(QString, separator);
    QFETCH(int, columns);
    QFETCH(QString, rule);
    QFETCH(QString, text);
    QFETCH(bool, marked);
    QFETCH(int, missing);

    // The rule's text and the separator are passed to the filter as UTF-8 std::strings.
    const RecordFilter filter(parseRule(rule, text, columns), separator.toStdString());
    const std::string raw = line.toStdString();
    // The raw-line verdict is checked against the expected values, and then the split-record
    // verdict must match it.
    const FilterVerdict bulk = filter.judge(std::string_view(raw));
    QCOMPARE(bulk.marked, marked);
    QCOMPARE(bulk.missingFields, missing);
    QCOMPARE(disagreement(filter, raw), QString());
}

// Random records and rules over an alphabet of separators, quotes, letters in both cases
// and multibyte characters: the grid's verdict and the bulk verdict never differ.
void TestFilter::gridAndBulkAgreeOnRandomRecords()
{
    // The comma appears twice to make separators drawn more often. The escaped entries are
    // multibyte UTF-8 sequences, and ';' is a separator in the rounds that choose it.
    const std::string alphabet[] = {",", ",", "\"", "a", "A", "b", " ", "\xC3\xA4", "\xC3\x84", "\xE2\x84\xAA", "k", ";"};
    const QString specs[] = {"record:global", "record:exact", "col0:global", "col1:exact", "col2:global", "col3:exact"};
    // A fixed seed makes every run draw the same 30000 cases, so a failure repeats.
    QRandomGenerator random(61);
    auto randomText = [&](int maxLength) {
        std::string text;
        // bounded(maxLength + 1) gives a length from 0 to maxLength inclusive, so empty needles
        // and empty lines are drawn too.
        const int length = int(random.bounded(maxLength + 1));
        for (int k = 0; k < length; ++k)
            text += alphabet[random.bounded(int(std::size(alphabet)))];
        return text;
    };
    for (int round = 0; round < 30000; ++round) {
        const QString spec = specs[random.bounded(int(std::size(specs)))] +
                             (random.bounded(2) ? QStringLiteral(":reverse") : QStringLiteral(":normal")) +
                             (random.bounded(2) ? QStringLiteral(":ignore") : QStringLiteral(":case"));
        const std::string needle = randomText(2);
        // The column count is drawn from 0 to 4, so rules may name columns the grid lacks, and one
        // filter in four uses ';'.
        const RecordFilter filter(parseRule(spec, QString::fromStdString(needle), int(random.bounded(5))),
                                  random.bounded(4) == 0 ? ";" : ",");
        const std::string line = randomText(40);
        const QString differs = disagreement(filter, line);
        // The failure message gives the spec, the needle in brackets, the line in brackets and
        // both verdicts.
        if (!differs.isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 [%2] on [%3]: %4")
                                 .arg(spec, QString::fromStdString(needle), QString::fromStdString(line), differs)));
    }
}

// The one rule that marks no row yet would select every record for the bulk operations.
void TestFilter::refusal()
{
    // Only the rule with record scope, a global match, reversed sense and empty text is refused.
    // Changing the sense, giving text, or using column scope or an exact match each lifts the
    // refusal.
    FilterRule rule = parseRule(QStringLiteral("record:global:reverse:case"), QString(), 3);
    QVERIFY(refusesBulk(rule));
    rule.sense = FilterSense::Normal;
    QVERIFY(!refusesBulk(rule));
    rule = parseRule(QStringLiteral("record:global:reverse:case"), QStringLiteral("x"), 3);
    QVERIFY(!refusesBulk(rule));
    for (const char *spec : {"col0:global:reverse:case", "record:exact:reverse:case"})
        QVERIFY(!refusesBulk(parseRule(QLatin1String(spec), QString(), 3)));
    QCOMPARE(filterRefusalText(), QStringLiteral("Enable filter or input filter text or load file"));
}

void TestFilter::passKeepsAndReports_data()
{
    // keepMarked chooses between the save, which keeps marked lines, and the delete, which keeps
    // the rest; the header line is treated as an ordinary line here.
    QTest::addColumn<bool>("keepMarked");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("save: the marked lines") << true << QStringList{"a,1", "c,1"};
    QTest::newRow("delete: every other line") << false << QStringList{"h1,h2", "b", "d,2", "e,12"};
}

void TestFilter::passKeepsAndReports()
{
    QFETCH(bool, keepMarked);
    QFETCH(QStringList, kept);
    const LineStore lines = storeOf({"h1,h2", "a,1", "b", "c,1", "d,2", "e,12"});
    // Column 1 must equal "1" exactly, so "a,1" and "c,1" are marked. "e,12" is not marked, "b"
    // lacks the column and is left unmarked, and "h1,h2" is unmarked.
    const RecordFilter filter(parseRule(QStringLiteral("col1:exact:normal:case"), QStringLiteral("1"), 2), ",");
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const FilterPass pass =
        filterLines(lines, filter, keepMarked ? FilterKeep::Marked : FilterKeep::Unmarked, context);
    QVERIFY(!pass.stopped);
    QCOMPARE(linesOf(pass.lines), kept);
    // Both modes report two marked lines and one report, whichever side is kept.
    QCOMPARE(pass.marked, std::size_t(2));
    QCOMPARE(pass.reports, std::size_t(1));
    // The record without the column, once, numbered from 1.
    QCOMPARE(context.errors, QStringList{"Row 3: b"});
    // Progress ends by reporting all six lines of six done.
    QCOMPARE(context.lastDone, qint64(6));
    QCOMPARE(context.lastTotal, qint64(6));
}

void TestFilter::stopLeavesNothingUsable()
{
    QStringList text;
    for (int i = 0; i < 100; ++i)
        text << QStringLiteral("x,%1").arg(i);
    const LineStore lines = storeOf(text);
    const RecordFilter filter(parseRule(QStringLiteral("record:global:normal:case"), QStringLiteral("x"), 2), ",");
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    // stopAfter is set to 40 for a hundred lines, so pass.stopped is set and progress has not
    // reached the end.
    context.stopAfter = 40;
    const FilterPass pass = filterLines(lines, filter, FilterKeep::Unmarked, context);
    QVERIFY(pass.stopped);
    QVERIFY(context.lastDone < 100);
    // The lines themselves are untouched.
    QCOMPARE(linesOf(lines), text);
}

void TestFilter::markedRowsAreTheGridsRows()
{
    const LineStore lines = storeOf({"h1,h2", "a,1", "b", "c,1", "\"x,1\",2"});
    const RecordFilter filter(parseRule(QStringLiteral("record:global:normal:case"), QStringLiteral(",1"), 2), ",");
    // markedRows returns zero-based indices. Record scope sees the raw text, so the quoted "x,1"
    // line matches ",1" along with "a,1" and "c,1".
    QCOMPARE(markedRows(lines, filter), (std::vector<std::size_t>{1, 3, 4}));
    // Under column 0 only the quoted field's value x,1 holds ",1", while "a" and "c" do not.
    const RecordFilter column(parseRule(QStringLiteral("col0:global:normal:case"), QStringLiteral(",1"), 2), ",");
    QCOMPARE(markedRows(lines, column), (std::vector<std::size_t>{4}));
}

QTEST_GUILESS_MAIN(TestFilter)
#include "tst_filter.moc"
