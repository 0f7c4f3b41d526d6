/*
 * Tests the writer that turns cell values into CSV text. PrepareForSave decides, from WriteOptions
 * and the separator, whether each value is trimmed and whether it is quoted. QuoteField wraps a
 * value in a given quote and doubles that quote inside it. rebuildLine joins a record's values
 * after passing each one through the writer. A random round trip then splits rebuildLine's output
 * with TNewCSV and expects the original values back, which ties the writer's quoting to what the
 * splitter reads.
 */
#include "document/newcsv.h"
#include "document/recordwriter.h"

#include "../testsupport.h"

#include <QRandomGenerator>

namespace {

// Default options. The rows show that it trims values and quotes one only when it holds the
// separator or a quote.
WriteOptions plain() { return WriteOptions{}; }
// dq with dqan: every non-empty value is quoted, including blanks that trim to nothing. Empty
// values are quoted only when emptyCells is set.
WriteOptions quoteAll(bool emptyCells = false)
{
    WriteOptions o;
    o.dq = true;
    o.dqan = true;
    o.dqEmptyCells = emptyCells;
    return o;
}
// dq with dqa and without dqan: a value starting with a letter or a space is quoted. A digit-first
// one is quoted only when it needs quotes to split back.
WriteOptions quoteAlpha()
{
    WriteOptions o;
    o.dq = true;
    o.dqan = false;
    o.dqa = true;
    return o;
}

} // namespace

// Needed so WriteOptions can be a QTest data column.
Q_DECLARE_METATYPE(WriteOptions)

class TestRecordWriter : public QObject
{
    Q_OBJECT

private slots:
    void prepareForSave_data()
    {
        QTest::addColumn<WriteOptions>("options");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        WriteOptions noTrim;
        noTrim.trim = false;
        QTest::newRow("plain trims") << plain() << "," << " x " << "x";
        QTest::newRow("plain keeps spaces without trim") << noTrim << "," << " x " << " x ";
        QTest::newRow("plain quotes separator") << plain() << "," << "a,b" << "\"a,b\"";
        QTest::newRow("plain doubles quote") << plain() << "," << "a\"b" << "\"a\"\"b\"";
        QTest::newRow("plain empty") << plain() << "," << "" << "";
        // The separator check runs on the raw value, and trimming happens inside the quotes, so "
        // a;b " is written as "a;b" in quotes.
        QTest::newRow("plain looks before trimming") << plain() << ";" << " a;b " << "\"a;b\"";
        QTest::newRow("plain other separator ignores comma") << plain() << ";" << "a,b" << "a,b";
        // An empty separator never forces quotes.
        QTest::newRow("plain empty separator") << plain() << "" << "a,b" << "a,b";
        QTest::newRow("all numbers quoted") << quoteAll() << "," << "12" << "\"12\"";
        QTest::newRow("all empty") << quoteAll() << "," << "" << "";
        QTest::newRow("all empty cells quoted") << quoteAll(true) << "," << "" << "\"\"";
        // Two spaces trim to empty but still count as a value, so unlike the empty row above they
        // are quoted.
        QTest::newRow("all blank is not empty") << quoteAll() << "," << "  " << "\"\"";
        QTest::newRow("all trims inside quotes") << quoteAll() << "," << " a " << "\"a\"";
        QTest::newRow("alpha digit first unquoted") << quoteAlpha() << "," << "12abc" << "12abc";
        QTest::newRow("alpha letters quoted") << quoteAlpha() << "," << "abc" << "\"abc\"";
        // A digit from another script counts as a digit, so the value stays unquoted.
        QTest::newRow("alpha other-script digit") << quoteAlpha() << "," << "٣x" << "٣x";
        // The digit test looks at the untrimmed first character. The leading space makes the value
        // quoted, and the trimmed 12 goes inside.
        QTest::newRow("alpha space before digit quoted") << quoteAlpha() << "," << " 12" << "\"12\"";
        // A digit-first value that holds the separator or a quote is quoted, so the line
        // still splits back into the same values.
        QTest::newRow("alpha digit with separator") << quoteAlpha() << "," << "1,5" << "\"1,5\"";
        QTest::newRow("alpha digit with quote") << quoteAlpha() << "," << "5\"" << "\"5\"\"\"";
        QTest::newRow("alpha empty") << quoteAlpha() << "," << "" << "";
    }

    void prepareForSave()
    {
        QFETCH(WriteOptions, options);
        QFETCH(QString, separator);
        QFETCH(QString, value);
        QFETCH(QString, written);
        QCOMPARE(PrepareForSave(value, separator, options), written);
    }

    void quoteField()
    {
        QCOMPARE(QuoteField(QStringLiteral("a\"b\""), QStringLiteral("\"")), QStringLiteral("\"a\"\"b\"\"\""));
        // The quote character is a parameter, and the same character is the one doubled inside.
        QCOMPARE(QuoteField(QStringLiteral("x'y"), QStringLiteral("'")), QStringLiteral("'x''y'"));
        // An empty value still gets both quotes.
        QCOMPARE(QuoteField(QString(), QStringLiteral("\"")), QStringLiteral("\"\""));
    }

    void rebuildPassesEveryFieldThroughTheWriter()
    {
        const std::vector<std::string_view> values{" a ", "b;c", "", "d\"e"};
        // Each value goes through PrepareForSave: " a " is trimmed, "b;c" is quoted, the quote in
        // d"e is doubled, and the empty value stays empty unless empty cells are quoted.
        QCOMPARE(testsupport::text(rebuildLine(values, ";", plain())), QStringLiteral("a;\"b;c\";;\"d\"\"e\""));
        QCOMPARE(testsupport::text(rebuildLine(values, ";", quoteAll(true))),
                 QStringLiteral("\"a\";\"b;c\";\"\";\"d\"\"e\""));
    }

    // Random values with separators, quotes, spaces and non-ASCII text go through the writer
    // and come back the same from the splitter (trimmed when trimming is on).
    void roundTrip_data()
    {
        QTest::addColumn<WriteOptions>("options");
        QTest::addColumn<QString>("separator");
        WriteOptions noTrim;
        noTrim.trim = false;
        WriteOptions alphaNoTrim = quoteAlpha();
        alphaNoTrim.trim = false;
        for (const QString &sep : {QStringLiteral(","), QStringLiteral(";"), QStringLiteral("\t"),
                                   QStringLiteral("|"), QStringLiteral("§")}) {
            QTest::addRow("plain %s", qPrintable(sep)) << plain() << sep;
            QTest::addRow("plain no trim %s", qPrintable(sep)) << noTrim << sep;
            QTest::addRow("all %s", qPrintable(sep)) << quoteAll() << sep;
            QTest::addRow("all empty cells %s", qPrintable(sep)) << quoteAll(true) << sep;
            QTest::addRow("alpha %s", qPrintable(sep)) << quoteAlpha() << sep;
            QTest::addRow("alpha no trim %s", qPrintable(sep)) << alphaNoTrim << sep;
        }
    }

    void roundTrip()
    {
        QFETCH(WriteOptions, options);
        QFETCH(QString, separator);
        // Pieces include every separator tried, single and doubled quotes, spaces and non-ASCII
        // text, so random values often hold the separator or a quote.
        const QStringList pieces{"a", "Z", "7", "0", " ", "  ", ",", ";", "\t", "|", "§", "\"", "\"\"",
                                 "é", "€", "٣", "漢", "x y", "-", "'"};
        // A fixed seed makes every run check the same 3000 lines, so a failure repeats.
        QRandomGenerator rng(20261213);
        TNewCSV splitter;
        // The splitter uses the same double quote as the writer, and the same separator.
        splitter.setDQ(QStringLiteral("\""));
        splitter.setSeparator(separator);
        const std::string sep = separator.toStdString();
        for (int round = 0; round < 3000; ++round) {
            const int count = 1 + int(rng.bounded(6));
            std::vector<std::string> values;
            for (int v = 0; v < count; ++v) {
                QString value;
                const int length = int(rng.bounded(5));
                for (int k = 0; k < length; ++k)
                    value += pieces.at(int(rng.bounded(pieces.size())));
                values.push_back(value.toStdString());
            }
            // The views point into values, which must stay alive until the line is built.
            const std::vector<std::string_view> views(values.begin(), values.end());
            const std::string line = rebuildLine(views, sep, options);
            splitter.SetSourceString(std::string_view(line));
            QStringList expected;
            for (const std::string &v : values) {
                QString e = QString::fromStdString(v);
                // Models trimming as removing code units up to 32 (spaces, tabs and controls) from
                // both ends.
                if (options.trim) {
                    while (!e.isEmpty() && e.front().unicode() <= 32)
                        e.remove(0, 1);
                    while (!e.isEmpty() && e.back().unicode() <= 32)
                        e.chop(1);
                }
                expected << e;
            }
            // QCOMPARE runs only on a mismatch, so passing rounds log nothing, and the failing
            // line is printed first.
            if (splitter.FieldList() != expected) {
                qWarning() << "line" << QString::fromStdString(line) << "expected" << expected;
                QCOMPARE(splitter.FieldList(), expected);
            }
        }
    }
};

// No application object is needed for these pure string functions.
QTEST_APPLESS_MAIN(TestRecordWriter)
#include "tst_recordwriter.moc"
