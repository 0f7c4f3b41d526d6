/*
 * Tests TNewCSV, which splits one line into fields using a separator string and a quote string.
 * Each test sets separator and quote with setSeparator and setDQ, hands a line to SetSourceString
 * (optionally with a field limit), and then reads FieldList, FieldCount, field or SourceString.
 * The table rows pin down quoting, doubled quotes, empty and multi-character settings and
 * non-ASCII text. The random test checks that a limited split always agrees with the full one.
 * GetItemAt takes the separator as an argument and reads the quote from the object.
 */
#include "document/newcsv.h"

#include "../testsupport.h"

#include <random>

class TestNewCSV : public QObject
{
    Q_OBJECT

private slots:
    // A fresh object has a comma separator, no quote, and an already split default line of three
    // fields.
    void freshSplitterHoldsThreeFields()
    {
        TNewCSV s;
        QCOMPARE(s.Separator(), QStringLiteral(","));
        QCOMPARE(s.DQ(), QString());
        QCOMPARE(s.FieldList(), QStringList({"one", "two", "three"}));
        QCOMPARE(s.SourceString(), std::string_view("one,two,three"));
    }

    void split_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("quote");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        const QString q = QStringLiteral("\"");
        // An empty line still yields one empty field.
        QTest::newRow("empty line") << "," << q << "" << QStringList{""};
        QTest::newRow("trailing separator") << "," << q << "a,b," << QStringList{"a", "b", ""};
        QTest::newRow("separator in quotes") << "," << q << "\"a,b\",c" << QStringList{"a,b", "c"};
        QTest::newRow("doubled quote") << "," << q << "\"a\"\"b\",c" << QStringList{"a\"b", "c"};
        QTest::newRow("empty quoted") << "," << q << "\"\"" << QStringList{""};
        QTest::newRow("quoted quote") << "," << q << "\"\"\"\"" << QStringList{"\""};
        // A quote opens and closes quoting even mid-value. The quote characters are dropped, so
        // the comma between them stays inside the first field.
        QTest::newRow("quote inside unquoted value") << "," << q << "ab\"c,d\"e,f" << QStringList{"abc,de", "f"};
        // An unclosed quote runs to the end of the line, keeping every later separator as text.
        QTest::newRow("unclosed quote") << "," << q << "\"abc,def" << QStringList{"abc,def"};
        QTest::newRow("no trimming") << "," << q << " a , b " << QStringList{" a ", " b "};
        // A separator of two characters never matches, so the line stays one field.
        QTest::newRow("two-character separator") << "||" << q << "a||b|c" << QStringList{"a||b|c"};
        QTest::newRow("empty separator") << "" << q << "a,b;c" << QStringList{"a,b;c"};
        // With no quote set, quote characters are ordinary text and the comma inside them splits.
        QTest::newRow("empty quote keeps quotes") << "," << "" << "\"a,b\"" << QStringList{"\"a", "b\""};
        // Outside quotes, a doubled quote opens and at once closes quoting, so both characters
        // vanish.
        QTest::newRow("doubled quote outside quotes") << "," << q << "a\"\"b" << QStringList{"ab"};
        QTest::newRow("only separators") << ";" << q << ";;" << QStringList{"", "", ""};
        QTest::newRow("tab") << "\t" << q << "a\t\"b\tc\"\t" << QStringList{"a", "b\tc", ""};
        QTest::newRow("non-ASCII separator") << "§" << q << "é§\"x§y\"§ü" << QStringList{"é", "x§y", "ü"};
        // The separator is three bytes in UTF-8 and must be matched whole, next to two-byte
        // letters on both sides.
        QTest::newRow("euro separator, accents around")
            << "€" << q << "a€€ß€" << QStringList{"a", "", "ß", ""};
        QTest::newRow("non-ASCII quote") << "," << "«" << "«a,b«,c" << QStringList{"a,b", "c"};
        // Like the separator, a quote of two characters is not used, so its characters stay as
        // text.
        QTest::newRow("two-character quote is plain") << "," << "''" << "'a,b'" << QStringList{"'a", "b'"};
        QTest::newRow("non-ASCII text, ASCII separator") << "," << q << "ä,\"ö,ü\",€" << QStringList{"ä", "ö,ü", "€"};
    }

    void split()
    {
        QFETCH(QString, separator);
        QFETCH(QString, quote);
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        TNewCSV s;
        s.setSeparator(separator);
        s.setDQ(quote);
        s.SetSourceString(line);
        QCOMPARE(s.FieldList(), fields);
        QCOMPARE(s.FieldCount(), fields.size());
        // SourceString must hand back the line exactly as given, whatever the split did.
        QCOMPARE(testsupport::text(s.SourceString()), line);
    }

    // A split limited to the leading fields gives exactly the full split's first fields.
    void limitedSplit_data() { split_data(); }

    void limitedSplit()
    {
        QFETCH(QString, separator);
        QFETCH(QString, quote);
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        TNewCSV s;
        s.setSeparator(separator);
        s.setDQ(quote);
        // The loop runs one past the field count, where mid returns all fields, so a limit above
        // the count must change nothing.
        for (int limit = 1; limit <= fields.size() + 1; ++limit) {
            s.SetSourceString(line.toStdString(), limit);
            QCOMPARE(s.FieldList(), fields.mid(0, limit));
        }
    }

    void limitedSplitOfRandomLines()
    {
        // Comma and quote appear twice each, so they come up more often than the other pieces.
        const char pieces[] = {'a', 'b', ',', ',', '"', '"', ' ', ';'};
        std::mt19937 rng(11);
        TNewCSV full;
        TNewCSV limited;
        // Both objects keep the default comma separator.
        for (TNewCSV *s : {&full, &limited})
            s->setDQ(QStringLiteral("\""));
        for (int round = 0; round < 20000; ++round) {
            std::string line;
            // Lines of 0 to 15 characters and limits of 1 to 5, so limits both below and above the
            // field count occur.
            const int n = int(rng() % 16);
            for (int i = 0; i < n; ++i)
                line += pieces[rng() % sizeof(pieces)];
            full.SetSourceString(line);
            const int limit = 1 + int(rng() % 5);
            limited.SetSourceString(line, limit);
            // A limited split yields the limit or the full count, whichever is smaller.
            QCOMPARE(limited.FieldCount(), std::min(limit, full.FieldCount()));
            for (int f = 0; f < limited.FieldCount(); ++f)
                QCOMPARE(limited.field(f), full.field(f));
        }
    }

    void fieldListIsReplacedBySplits()
    {
        TNewCSV s;
        s.setDQ(QStringLiteral("\""));
        // The second split must replace the four fields, not append to them.
        s.SetSourceString(std::string_view("a,b,c,d"));
        s.SetSourceString(std::string_view("x"));
        QCOMPARE(s.FieldList(), QStringList{"x"});
    }

    void getItemAt_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QString>("item");
        QTest::newRow("first") << ";" << "a;b;c" << 0 << "a";
        QTest::newRow("last") << ";" << "a;b;c" << 2 << "c";
        // A position past the last field gives an empty string, the same as an empty source.
        QTest::newRow("beyond") << ";" << "a;b;c" << 3 << "";
        QTest::newRow("empty source") << ";" << "" << 0 << "";
        // The quote set by setDQ also applies here, so the quoted field comes back without its
        // quotes.
        QTest::newRow("quoted") << "," << "\"x,y\",z" << 0 << "x,y";
    }

    void getItemAt()
    {
        QFETCH(QString, separator);
        QFETCH(QString, source);
        QFETCH(int, pos);
        QFETCH(QString, item);
        TNewCSV s;
        s.setDQ(QStringLiteral("\""));
        QCOMPARE(s.GetItemAt(separator, source, pos), item);
    }
};

// The splitter needs no Qt application object, so the test runs without one.
QTEST_APPLESS_MAIN(TestNewCSV)
#include "tst_newcsv.moc"
