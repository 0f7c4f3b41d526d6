// The lines of a new file: empty records of the asked field count, the captions line, the
// refusals.
#include "../linesupport.h"

#include "ops/newfile.h"

#include <QTest>

using testsupport::linesOf;

// Tests newFileLines, which turns a NewFileRequest into the starting lines, field count and
// caption flag of a new file, or into a refusal.
class TestNewFile : public QObject
{
    Q_OBJECT

private slots:
    void builds_data();
    void builds();
};

void TestNewFile::builds_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("captions");
    QTest::addColumn<bool>("quoteAll");
    // The fieldCount column is 0 for refused rows.
    QTest::addColumn<QStringList>("expected"); // one entry "<refused: message>" when refused
    QTest::addColumn<int>("fieldCount");

    // Three fields give two separators per empty record.
    QTest::newRow("3 fields, 2 rows") << ";" << 3 << 2 << "" << false << QStringList{";;", ";;"} << 3;
    // One field and one row: one empty record, an empty line (a line break in the file).
    QTest::newRow("1 field, 1 row") << "," << 1 << 1 << "" << false << QStringList{""} << 1;
    QTest::newRow("tab, 25 rows") << "\t" << 2 << 25 << "" << false << QStringList(25, "\t") << 2;
    // Forty rows asked for but twenty-five given; the caption line, when present, comes in
    // addition to these.
    QTest::newRow("rows past 25 are cut") << "," << 2 << 40 << "" << false << QStringList(25, ",") << 2;
    // The captions line is padded with empty fields to four, and the one record gets three
    // separators.
    QTest::newRow("captions pad to the fields")
        << "," << 4 << 1 << "Name,Town" << false << QStringList{"Name,Town,,", ",,,"} << 4;
    // Three captions raise the field count from 1 to 3, and every record widens to match.
    QTest::newRow("captions widen the fields")
        << ";" << 1 << 2 << "a;b;c" << false << QStringList{"a;b;c", ";;", ";;"} << 3;
    // Captions alone make at least one field, so the record is an empty one-field line.
    QTest::newRow("captions without fields") << "," << 0 << 1 << "Only" << false << QStringList{"Only", ""} << 1;
    // Captions are read as a line: quotes group, and they are written by the writer.
    QTest::newRow("quoted caption")
        << "," << 2 << 1 << R"("Last, First",Age)" << false << QStringList{R"("Last, First",Age)", ","} << 2;
    QTest::newRow("caption with a quote")
        << "," << 2 << 1 << R"("5"" disk",x)" << false << QStringList{R"("5"" disk",x)", ","} << 2;
    // The spaces around the first caption are trimmed. The empty quoted caption is written as an
    // empty field.
    QTest::newRow("caption of spaces and quotes")
        << "," << 2 << 1 << R"( a ,"")" << false << QStringList{"a,", ","} << 2;
    // Quote mode quotes the non-empty captions only; the padding field and the records stay bare.
    QTest::newRow("captions in quote mode")
        << "," << 3 << 1 << "a,b" << true << QStringList{R"("a","b",)", ",,"} << 3;
    // Both CR LF and LF inside captions become a space, leaving two captions.
    QTest::newRow("line breaks in captions")
        << "," << 1 << 1 << "a\r\nb,c\nd" << false << QStringList{"a b,c d", ","} << 2;
    QTest::newRow("no fields") << "," << 0 << 1 << "" << false << QStringList{"<refused: Nothing to do>"} << 0;
    QTest::newRow("no separator") << "" << 3 << 1 << "" << false << QStringList{"<refused: Nothing to do>"} << 0;
    // Double quote, CR and LF as separators are each refused; each row is named by the character's
    // code.
    for (const char *sep : {"\"", "\r", "\n"})
        QTest::newRow(qPrintable(QStringLiteral("separator %1").arg(int(sep[0]))))
            << sep << 3 << 1 << "" << false
            << QStringList{"<refused: A double quote or a line break can't be the separator>"} << 0;
}

void TestNewFile::builds()
{
    QFETCH(QString, separator);
    QFETCH(int, fields);
    QFETCH(int, rows);
    QFETCH(QString, captions);
    QFETCH(bool, quoteAll);
    QFETCH(QStringList, expected);
    QFETCH(int, fieldCount);

    NewFileRequest request;
    request.separator = separator.toStdString();
    request.fields = fields;
    request.rows = rows;
    request.captions = captions.toStdString();
    request.options.dq = quoteAll;
    const NewFileLines result = newFileLines(request);
    // A refusal becomes one marker string, so a single compare checks both outcomes against
    // expected.
    const QStringList got = result.refusal
                                ? QStringList{QStringLiteral("<refused: %1>").arg(newFileRefusalMessage(*result.refusal))}
                                : linesOf(result.lines);
    QCOMPARE(got, expected);
    QCOMPARE(result.fields, fieldCount);
    // Captions count only when there was no refusal and the captions text was not empty.
    QCOMPARE(result.hasCaptions, !result.refusal && !captions.isEmpty());
}

QTEST_GUILESS_MAIN(TestNewFile)
#include "tst_newfile.moc"
