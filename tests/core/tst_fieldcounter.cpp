// The check counts fields without splitting; a count that disagrees with the splitter
// would report good lines as bad or miss bad ones, so every case compares the two. Join and
// split copy fields as the raw bytes between the separators the counter finds, so every
// case also checks that each such piece reads as the splitter's field. The filter reads one
// field through its span, which must give the splitter's value.

#include "document/fieldcounter.h"
#include "document/newcsv.h"

#include <QRandomGenerator>
#include <QTest>

#include <string>

namespace {

// Every field's span, split on its own, gives the splitter's value for that field, and the
// line has no span past its last field. Empty when all agree, else what went wrong.
QString spanMismatch(const FieldCounter &counter, const TNewCSV &splitter, std::string_view line)
{
    TNewCSV alone;
    alone.setSeparatorUtf8(splitter.separatorUtf8());
    alone.setDQUtf8(splitter.dqUtf8());
    for (int i = 0; i <= splitter.FieldCount(); ++i) {
        const auto span = counter.span(line, std::size_t(i));
        if (i == splitter.FieldCount()) {
            if (span)
                return QStringLiteral("a span for field %1 of %2").arg(i).arg(splitter.FieldCount());
            break;
        }
        if (!span)
            return QStringLiteral("no span for field %1").arg(i);
        alone.SetSourceString(line.substr(span->begin, span->end - span->begin));
        if (alone.FieldCount() != 1 || alone.field(0) != splitter.field(i))
            return QStringLiteral("field %1: span gives \"%2\", split gives \"%3\"")
                .arg(i)
                .arg(alone.fieldText(0), splitter.fieldText(i));
    }
    return QString();
}

// The raw piece of every field, found with separatorOffsets, split on its own, gives the
// splitter's field; with a limit only that many separators are found. An empty text when
// all is well, else what went wrong.
QString piecesDisagree(const FieldCounter &counter, TNewCSV &splitter, std::string_view line)
{
    splitter.SetSourceString(line);
    const std::vector<std::string_view> fields = splitter.fields();
    std::vector<std::uint32_t> offsets;
    counter.separatorOffsets(line, fields.size() + 5, offsets);
    if (offsets.size() + 1 != fields.size())
        return QStringLiteral("%1 separators for %2 fields").arg(offsets.size()).arg(fields.size());
    TNewCSV piece;
    piece.setSeparator(splitter.Separator());
    piece.setDQ(splitter.DQ());
    std::size_t begin = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t end = i < offsets.size() ? offsets[i] : line.size();
        piece.SetSourceString(line.substr(begin, end - begin));
        if (piece.FieldCount() != 1 || piece.field(0) != fields[i])
            return QStringLiteral("field %1 reads differently").arg(i);
        begin = end + counter.separatorSize();
    }
    std::vector<std::uint32_t> first;
    counter.separatorOffsets(line, 1, first);
    if (first.size() != std::min<std::size_t>(1, offsets.size()) || (!first.empty() && first[0] != offsets[0]))
        return QStringLiteral("the first separator alone is found elsewhere");
    return QString();
}

} // namespace

class TestFieldCounter : public QObject
{
    Q_OBJECT

private slots:
    void agreesWithSplitter_data();
    void agreesWithSplitter();
    void agreesOnRandomLines_data();
    void agreesOnRandomLines();
};

void TestFieldCounter::agreesWithSplitter_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("quote");
    QTest::addColumn<int>("expected");

    const QString c = QStringLiteral(",");
    const QString q = QStringLiteral("\"");
    QTest::newRow("empty line") << QByteArray() << c << q << 1;
    QTest::newRow("trailing separator") << QByteArray("a,b,") << c << q << 3;
    QTest::newRow("only separators") << QByteArray(",,,") << c << q << 4;
    QTest::newRow("quoted separator") << QByteArray("\"a,b\",c") << c << q << 2;
    QTest::newRow("doubled quote") << QByteArray("\"a\"\"b\",c") << c << q << 2;
    QTest::newRow("two quotes") << QByteArray("\"\"") << c << q << 1;
    QTest::newRow("four quotes") << QByteArray("\"\"\"\"") << c << q << 1;
    QTest::newRow("quotes open a stretch") << QByteArray("ab\"c,d\"e,f") << c << q << 2;
    QTest::newRow("unclosed quote") << QByteArray("\"abc,def") << c << q << 1;
    QTest::newRow("unclosed after fields") << QByteArray("a,b,\"c,d,e") << c << q << 3;
    QTest::newRow("doubled quote outside quotes") << QByteArray("a\"\",b") << c << q << 2;
    QTest::newRow("quote pair then separator") << QByteArray("\"\",\"\",") << c << q << 3;
    QTest::newRow("blanks kept") << QByteArray(" a , b ") << c << q << 2;
    QTest::newRow("no quote char") << QByteArray("\"a,b\"") << c << QString() << 2;
    QTest::newRow("two-char separator") << QByteArray("a||b||c") << QStringLiteral("||") << q << 1;
    QTest::newRow("empty separator") << QByteArray("a,b") << QString() << q << 1;
    QTest::newRow("tab") << QByteArray("a\tb\t\"c\td\"") << QStringLiteral("\t") << q << 3;
    QTest::newRow("separator is the quote") << QByteArray("a\"b\"c") << q << q << 1;
    QTest::newRow("multibyte separator") << QByteArray("a\xC2\xA7"
                                                       "b\xC2\xA7\"c\xC2\xA7"
                                                       "d\"")
                                         << QStringLiteral("\u00A7") << q << 3;
    QTest::newRow("multibyte quote")
        << QByteArray("\xC2\xABx,y\xC2\xAB,z") << c << QStringLiteral("\u00AB") << 2;
    QTest::newRow("non-ascii text") << QByteArray("\xC3\xA9,\xE2\x82\xAC,\"\xC3\xA9,\"") << c << q << 3;
    // Lines longer than one 16-byte block, with the interesting bytes on block edges.
    QTest::newRow("long plain") << QByteArray("aaaaaaaaaaaaaaa,bbbbbbbbbbbbbbbb,cccccccccccccccccccc,d")
                                << c << q << 4;
    QTest::newRow("quote pair across block edge")
        << QByteArray("\"aaaaaaaaaaaaaa\"\"aaaa,aaaaaaaaaaaaa\",b,cccccccccccccccccc,") << c << q << 4;
    QTest::newRow("quote at block end")
        << QByteArray("aaaaaaaaaaaaaaa\"bbbbbbbbbbb,bbbbbb\",c") << c << q << 2;
    QTest::newRow("separator at block end")
        << QByteArray("aaaaaaaaaaaaaaa,bbbbbbbbbbbbbbb,") << c << q << 3;
    QTest::newRow("open quote over blocks")
        << QByteArray("x,\"aaaaaaaaaaaaaaaaaaaaaaaa,aaaaaaaaaaaaaaaaaaaaaaaaaaaaa,aaaaaaaaa") << c << q
        << 2;
}

void TestFieldCounter::agreesWithSplitter()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, separator);
    QFETCH(QString, quote);
    QFETCH(int, expected);

    TNewCSV splitter;
    splitter.setSeparator(separator);
    splitter.setDQ(quote);
    splitter.SetSourceString(std::string_view(line.constData(), std::size_t(line.size())));
    QCOMPARE(splitter.FieldCount(), expected);

    const FieldCounter counter(separator.toStdString(), quote.toStdString());
    const std::string_view text(line.constData(), std::size_t(line.size()));
    QCOMPARE(int(counter.count(text)), expected);
    QCOMPARE(spanMismatch(counter, splitter, text), QString());
    QCOMPARE(piecesDisagree(counter, splitter, text), QString());
}

void TestFieldCounter::agreesOnRandomLines_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("quote");
    QTest::newRow("comma") << QStringLiteral(",") << QStringLiteral("\"");
    QTest::newRow("semicolon") << QStringLiteral(";") << QStringLiteral("\"");
    QTest::newRow("no quote") << QStringLiteral(",") << QString();
    QTest::newRow("multibyte separator") << QStringLiteral("\u00A7") << QStringLiteral("\"");
}

// Random lines over an alphabet of separators, quotes and ordinary characters, long enough
// to cross several blocks, must count as the splitter splits them.
void TestFieldCounter::agreesOnRandomLines()
{
    QFETCH(QString, separator);
    QFETCH(QString, quote);
    const std::string alphabet[] = {",", ";", "\"", "a", "b", " ", "\xC2\xA7", "\xC3\xA9"};
    QRandomGenerator random(20241213);
    TNewCSV splitter;
    splitter.setSeparator(separator);
    splitter.setDQ(quote);
    const FieldCounter counter(separator.toStdString(), quote.toStdString());
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        const int length = int(random.bounded(70));
        for (int k = 0; k < length; ++k)
            line += alphabet[random.bounded(int(std::size(alphabet)))];
        splitter.SetSourceString(std::string_view(line));
        if (int(counter.count(line)) != splitter.FieldCount())
            QFAIL(qPrintable(QStringLiteral("count %1, split %2: %3")
                                 .arg(counter.count(line))
                                 .arg(splitter.FieldCount())
                                 .arg(QString::fromStdString(line))));
        const QString spans = spanMismatch(counter, splitter, line);
        if (!spans.isEmpty())
            QFAIL(qPrintable(spans + QStringLiteral(": ") + QString::fromStdString(line)));
        const QString pieces = piecesDisagree(counter, splitter, line);
        if (!pieces.isEmpty())
            QFAIL(qPrintable(pieces + QStringLiteral(": ") + QString::fromStdString(line)));
    }
}

QTEST_GUILESS_MAIN(TestFieldCounter)
#include "tst_fieldcounter.moc"
