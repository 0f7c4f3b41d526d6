/*
 * Checks how colour text becomes a 32-bit value and how a value becomes text again. The reads
 * table covers each accepted spelling and each refused one. The writes table checks that
 * colorToText gives a name where the value has one and hex otherwise, and that colorFromText reads
 * that text back to the same value.
 */
#include "common/colortext.h"

#include <QTest>

class TestColorText : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void writes_data();
    void writes();
};

void TestColorText::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint32>("value");

    // "$" starts hex digits, names match without regard to case, and plain digits are read as
    // decimal.
    QTest::newRow("grid background") << "$00E1FFFF" << true << quint32(0x00E1FFFF);
    QTest::newRow("lower case hex") << "$00c1ffff" << true << quint32(0x00C1FFFF);
    QTest::newRow("short hex") << "$FF" << true << quint32(0xFF);
    QTest::newRow("name") << "clYellow" << true << quint32(0x00FFFF);
    QTest::newRow("name in other case") << "CLRED" << true << quint32(0x0000FF);
    QTest::newRow("system colour") << "clWindow" << true << quint32(0xFF000005);
    QTest::newRow("decimal") << "65535" << true << quint32(65535);
    // Taken as a 32-bit two's-complement number, -16777211 is 0xFF000005, the value clWindow
    // gives.
    QTest::newRow("negative decimal is a system colour") << "-16777211" << true << quint32(0xFF000005);
    QTest::newRow("spaces around") << "  $00FF0000 " << true << quint32(0x00FF0000);
    QTest::newRow("empty") << "" << false << quint32(0);
    QTest::newRow("unknown name") << "clPink" << false << quint32(0);
    QTest::newRow("bad hex") << "$00GG0000" << false << quint32(0);
    // Nine hex digits need more than 32 bits, so the text is refused rather than cut short.
    QTest::newRow("too large") << "$1FFFFFFFF" << false << quint32(0);
}

void TestColorText::reads()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(quint32, value);
    const auto read = colorFromText(text);
    QCOMPARE(read.has_value(), valid);
    if (valid)
        QCOMPARE(*read, value);
}

void TestColorText::writes_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("unnamed") << quint32(0x00E1FFFE) << "$00E1FFFE";
    QTest::newRow("named") << quint32(0x00FFFF) << "clYellow";
    // 0xC0C0C0 has two names, and the writer must give clSilver.
    QTest::newRow("first of two names") << quint32(0xC0C0C0) << "clSilver";
    QTest::newRow("system") << quint32(0xFF000018) << "clInfoBk";
    // 0xFF000019 has no name, so it is written as "$" and eight hex digits.
    QTest::newRow("unnamed system number") << quint32(0xFF000019) << "$FF000019";
}

void TestColorText::writes()
{
    QFETCH(quint32, value);
    QFETCH(QString, text);
    QCOMPARE(colorToText(value), text);
    QCOMPARE(colorFromText(text), std::optional<quint32>(value));
}

QTEST_GUILESS_MAIN(TestColorText)
#include "tst_colortext.moc"
