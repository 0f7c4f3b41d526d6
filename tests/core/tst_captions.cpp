/*
 * Checks the column captions that columnCaptions builds, driven by a table. Captions come either
 * from a prefix and numbers counted from colstart, or from the start row's fields, which can be
 * numbered and trimmed. Each row fills CaptionOptions in the order useStartRow, numberPrefix,
 * prefix, colstart, and passes the fields as UTF-8 string views.
 */
#include "ops/captions.h"

#include <QTest>

class TestCaptions : public QObject
{
    Q_OBJECT

private slots:
    void captions_data();
    void captions();
};

void TestCaptions::captions_data()
{
    QTest::addColumn<bool>("useStartRow");
    QTest::addColumn<bool>("numberPrefix");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("colstart");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("trim");
    QTest::addColumn<QStringList>("expected");

    // Without the start row a caption is the prefix, a space and a number counted from colstart,
    // so 0 gives Column 0 to Column 2. The fields are not used.
    QTest::newRow("generic from one") << false << false << "Column" << 1 << QStringList{"a", "b", "c"}
                                      << 3 << true << QStringList{"Column 1", "Column 2", "Column 3"};
    QTest::newRow("generic from zero") << false << false << "Column" << 0 << QStringList{"a", "b", "c"}
                                       << 3 << true << QStringList{"Column 0", "Column 1", "Column 2"};
    // numberPrefix changes nothing without the start row, and columns alone sets the count: one
    // field still gives two captions.
    QTest::newRow("own prefix") << false << true << "Field" << 1 << QStringList{"a"} << 2 << true
                                << QStringList{"Field 1", "Field 2"};
    QTest::newRow("start row trimmed at build")
        << true << false << "Column" << 1 << QStringList{" a\t", "b "} << 2 << true
        << QStringList{"a", "b"};
    // With both options set, each caption is its position counted from 1, an underscore and the
    // trimmed field.
    QTest::newRow("number prefix at build") << true << true << "Column" << 1 << QStringList{"a", " b"}
                                            << 2 << true << QStringList{"1_a", "2_b"};
    // Keep skips trimming, so the blank before b survives.
    QTest::newRow("number prefix on refresh keeps blanks")
        << true << true << "Column" << 1 << QStringList{"a", " b"} << 2 << false
        << QStringList{"1_a", "2_ b"};
    // Missing fields give empty captions, so there are still three captions.
    QTest::newRow("start row shorter than the columns")
        << true << false << "Column" << 1 << QStringList{"a"} << 3 << true << QStringList{"a", "", ""};
}

void TestCaptions::captions()
{
    QFETCH(bool, useStartRow);
    QFETCH(bool, numberPrefix);
    QFETCH(QString, prefix);
    QFETCH(int, colstart);
    QFETCH(QStringList, fields);
    QFETCH(int, columns);
    QFETCH(bool, trim);
    QFETCH(QStringList, expected);

    // utf8 owns the strings the views point into, so it must outlive the call.
    std::vector<std::string> utf8;
    for (const QString &f : fields)
        utf8.push_back(f.toStdString());
    std::vector<std::string_view> views(utf8.begin(), utf8.end());
    const CaptionOptions options{useStartRow, numberPrefix, prefix, colstart};
    QCOMPARE(columnCaptions(options, views, columns, trim ? CaptionTrim::Trim : CaptionTrim::Keep),
             expected);
}

QTEST_GUILESS_MAIN(TestCaptions)
#include "tst_captions.moc"
