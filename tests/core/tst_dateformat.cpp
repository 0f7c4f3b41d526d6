// Date and number formats: the per-value conversions as tables (dates checked against the
// calendar, numbers read and rounded in decimal), and the passes over chosen columns with
// their reports.
#include "../linesupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "ops/dateformat.h"
#include "ops/numberformat.h"

#include <QTest>

using testsupport::linesOf;
using testsupport::storeOf;

namespace {

// Takes the bytes as UTF-8 with an explicit length, since a string_view need not end in a zero
// byte.
QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Builds the target for a pass: "," as separator, the grid's column count, and the rows from
// firstRow on. A firstRow of 1 skips the caption line.
ValueTarget targetOf(int columnCount, std::size_t firstRow = 0)
{
    ValueTarget target;
    target.separator = ",";
    target.columnCount = columnCount;
    target.rows = RowChoice::from(firstRow);
    return target;
}

// The euro sign and the no-break space, as they appear in the expected German currency text.
const QString kEuro = QStringLiteral("\u20AC");
const QString kNbsp = QStringLiteral("\u00A0");

} // namespace

class TestDateFormat : public QObject
{
    Q_OBJECT

private slots:
    void changeDate_data();
    void changeDate();
    void names();
    void separatorRefusal_data();
    void separatorRefusal();
    void datePass();
    void readNumber_data();
    void readNumber();
    void changeNumber_data();
    void changeNumber();
    void currencyPatterns();
    void numberPass();
};

void TestDateFormat::changeDate_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("oldSep");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("newSep");
    QTest::addColumn<bool>("plainDayMonth");
    QTest::addColumn<QString>("expected");
    // faulty tells whether the value is reported. A faulty value is always kept as it was, and so
    // is any value that is not a date.
    QTest::addColumn<bool>("faulty");

    // A two-digit year is widened, so 18 becomes 2018. The "-" in the layout name gives way to the
    // new separator "/".
    QTest::newRow("widened year, slash") << "7-3-18" << "dmy" << "-" << "yyyy-mm-dd" << "/" << false
                                         << "2018/03/07" << false;
    // Narrowing drops the century, so 2018 becomes 18. Plain day and month drop their leading
    // zeros, so 03 and 07 become 3 and 7.
    QTest::newRow("d-m, narrowed year") << "07-03-2018" << "dmy" << "-" << "mm-dd-yy" << "-" << true
                                        << "3-7-18" << false;
    // The text after the date, from the blank on, is kept as it is, and so is "10:30 PM" in the
    // next row.
    QTest::newRow("time kept") << "31-12-2018 10:30" << "dmy" << "-" << "yyyy-mm-dd" << "-" << false
                               << "2018-12-31 10:30" << false;
    QTest::newRow("time of two words") << "31-12-2018 10:30 PM" << "dmy" << "-" << "yyyy-mm-dd" << "-"
                                       << false << "2018-12-31 10:30 PM" << false;
    // Blanks around each part are trimmed before the parts are read and padded.
    QTest::newRow("parts trimmed") << " 1 - 2 - 2018 " << "dmy" << "-" << "dd-mm-yyyy" << "." << false
                                   << "01.02.2018" << false;
    QTest::newRow("mdy to dmy") << "12/31/2018" << "mdy" << "/" << "dd-mm-yy" << "-" << false
                                << "31-12-18" << false;
    QTest::newRow("ymd to mdy") << "2018.2.9" << "ymd" << "." << "mm-dd-yyyy" << "/" << false
                                << "02/09/2018" << false;
    // In ymd order the day part ends at the blank before the time, so "31 23:59" is not read as
    // the day.
    QTest::newRow("ymd day before the time") << "2018-12-31 23:59" << "ymd" << "-" << "dd-mm-yyyy"
                                             << "." << false << "31.12.2018 23:59" << false;
    QTest::newRow("leap day") << "29-02-2016" << "dmy" << "-" << "yyyy-mm-dd" << "-" << false
                              << "2016-02-29" << false;
    QTest::newRow("leap day of a two-digit year") << "29-2-24" << "dmy" << "-" << "yy-mm-dd" << "-"
                                                  << false << "24-02-29" << false;
    // Not dates: reported and kept.
    QTest::newRow("letters") << "a-b-c" << "dmy" << "-" << "yyyy-mm-dd" << "-" << false << "a-b-c" << true;
    // April has 30 days, so 31 fails the calendar check.
    QTest::newRow("no 31 April") << "31-04-2018" << "dmy" << "-" << "yyyy-mm-dd" << "-" << false
                                 << "31-04-2018" << true;
    // 1900 divides by 100 but not by 400, so it is no leap year and its 29 February is refused.
    QTest::newRow("no 29 February 1900") << "29-02-1900" << "dmy" << "-" << "yyyy-mm-dd" << "-" << false
                                         << "29-02-1900" << true;
    QTest::newRow("month 13") << "1-13-2018" << "dmy" << "-" << "yyyy-mm-dd" << "-" << false
                              << "1-13-2018" << true;
    QTest::newRow("four parts") << "1-2-2018-x" << "dmy" << "-" << "yyyy-mm-dd" << "-" << false
                                << "1-2-2018-x" << true;
    // A year must have two or four digits, so three are refused.
    QTest::newRow("three-digit year") << "1-2-201" << "dmy" << "-" << "yyyy-mm-dd" << "-" << false
                                      << "1-2-201" << true;
    // A day of three digits is refused even though its value, 1, would be fine.
    QTest::newRow("day of three digits") << "001-2-2018" << "dmy" << "-" << "yyyy-mm-dd" << "-" << false
                                         << "001-2-2018" << true;
    QTest::newRow("empty part") << "1--2018" << "dmy" << "-" << "yyyy-mm-dd" << "-" << false << "1--2018"
                                << true;
    // A day of 0 is outside the month and is reported.
    QTest::newRow("day 0") << "0-2-2018" << "dmy" << "-" << "yyyy-mm-dd" << "-" << false << "0-2-2018"
                           << true;
    // Fewer than three parts: not a date, nothing said.
    QTest::newRow("two parts") << "12-2018" << "dmy" << "-" << "yyyy-mm-dd" << "-" << false << "12-2018"
                               << false;
    // Empty text has fewer than three parts, so it is not read as a date and nothing is reported.
    QTest::newRow("empty") << "" << "dmy" << "-" << "yyyy-mm-dd" << "-" << false << "" << false;
    // With "-" as the old separator, "1/2/2018" has only one part, so it is left alone without a
    // report.
    QTest::newRow("other separator") << "1/2/2018" << "dmy" << "-" << "yyyy-mm-dd" << "-" << false
                                     << "1/2/2018" << false;
    // The "-" inside quotes does not split, so only two parts remain and the value is kept
    // silently.
    QTest::newRow("separator inside quotes") << "\"1-2\"-2018" << "dmy" << "-" << "yyyy-mm-dd" << "-"
                                             << false << "\"1-2\"-2018" << false;
}

void TestDateFormat::changeDate()
{
    QFETCH(QString, value);
    QFETCH(QString, from);
    QFETCH(QString, oldSep);
    QFETCH(QString, to);
    QFETCH(QString, newSep);
    QFETCH(bool, plainDayMonth);
    QFETCH(QString, expected);
    QFETCH(bool, faulty);

    DateChange change;
    // The names are dereferenced without a check, so every row must use names that exist.
    change.from = *dateOrderNamed(from);
    change.oldSeparator = oldSep.toStdString();
    change.to = *dateLayoutNamed(to);
    change.newSeparator = newSep.toStdString();
    change.dayMonth = plainDayMonth ? DayMonthDigits::Plain : DayMonthDigits::Two;
    const std::string v = value.toStdString();
    std::string scratch;
    bool reported = false;
    // v and scratch stay alive across the call because text() reads the result as a view of bytes.
    QCOMPARE(text(::changeDate(v, change, scratch, reported)), expected);
    QCOMPARE(reported, faulty);
}

void TestDateFormat::names()
{
    // Each of the six layout names maps to a layout whose text is the same name.
    for (const char *name : {"dd-mm-yyyy", "dd-mm-yy", "mm-dd-yyyy", "mm-dd-yy", "yyyy-mm-dd", "yy-mm-dd"})
        QCOMPARE(dateLayoutText(*dateLayoutNamed(QLatin1String(name))), QLatin1String(name));
    // Layout names always use "-"; the separator is set apart, so "dd/mm/yyyy" is not a name.
    QVERIFY(!dateLayoutNamed(QStringLiteral("dd/mm/yyyy")));
    // orderOf gives the order of the parts whatever the width of the year.
    QCOMPARE(orderOf(DateLayout::DdMmYy), DateOrder::Dmy);
    QCOMPARE(orderOf(DateLayout::MmDdYyyy), DateOrder::Mdy);
    QCOMPARE(orderOf(DateLayout::YyMmDd), DateOrder::Ymd);
    QCOMPARE(dateOrderText(*dateOrderNamed(QStringLiteral("ymd"))), QStringLiteral("ymd"));
}

void TestDateFormat::separatorRefusal_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("refused");
    QTest::newRow("dash") << "-" << false;
    QTest::newRow("slash") << "/" << false;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("space") << " " << true;
    QTest::newRow("tab") << "\t" << true;
    QTest::newRow("colon") << ":" << true;
}

void TestDateFormat::separatorRefusal()
{
    QFETCH(QString, separator);
    QFETCH(bool, refused);
    // The refusal text is compared exactly. Empty text, a blank, a tab and ":" are refused, and
    // "-" and "/" give an empty refusal.
    QCOMPARE(newDateSeparatorRefusal(separator),
             refused ? QStringLiteral("Time Separator or Space(s) are not allowded") : QString());
}

void TestDateFormat::datePass()
{
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    DateChange change;
    // Only the layout is set; the other members keep their defaults. As the expected lines show,
    // these read day, month, year with "-", so "1-2-2018" becomes "2018-02-01".
    change.to = DateLayout::YyyyMmDd;
    // The caption line is left alone; the short line changes the field it has and is reported
    // once; the faulty value is reported once although two are faulty; untouched lines keep
    // their bytes.
    LineStore lines = storeOf({"from,to", "1-2-2018,3-4-2019", "5-6-2020", "a-b-c,31-4-2018",
                               "x, \"kept\" ", "9-9-2009,\"10-10-2010\""});
    const ValuePassOutcome outcome =
        changeDateFormat(lines, targetOf(2, 1), ColumnSet{false, {0, 1}}, change, context);
    QCOMPARE(linesOf(lines), QStringList({"from,to", "2018-02-01,2019-04-03", "2020-06-05", "a-b-c,31-4-2018",
                                          "x, \"kept\" ", "2009-09-09,2010-10-10"}));
    // Reports count rows from 1: "Row 3" is store index 2. "5-6-2020" lacks column 1, so it is
    // reported once. The line with two faulty values is reported once too. "x" has one part and is
    // left without a report. The quoted date in the last line is written without its quotes.
    QCOMPARE(context.errors, QStringList({"Row 3: 5-6-2020", "Row 4: a-b-c,31-4-2018"}));
    QCOMPARE(outcome.errors, 2);

    // Every field, the caption line too.
    LineStore all = storeOf({"d-m-y,7-3-18", "1-1-2001"});
    PlainOperationContext second(prompter);
    change.to = DateLayout::DdMmYy;
    // ColumnSet{true, {}} takes every field, and the rows start at 0. The caption line is done as
    // well: "7-3-18" changes, and "d-m-y" gets the line reported.
    changeDateFormat(all, targetOf(2), ColumnSet{true, {}}, change, second);
    // 2001 is narrowed to 01 in the two-digit layout.
    QCOMPARE(linesOf(all), QStringList({"d-m-y,07-03-18", "01-01-01"}));
    QCOMPARE(second.errors, QStringList({"Row 1: d-m-y,7-3-18"}));
}

void TestDateFormat::readNumber_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("convention");
    QTest::addColumn<int>("read"); // NumberRead
    // The digits column holds the sign, the integer digits, "|" and the fraction digits, so
    // "+1234|5" means positive 1234 with fraction 5.
    QTest::addColumn<QString>("digits"); // sign, integer, "|", fraction

    const int number = int(NumberRead::Number);
    const int faulty = int(NumberRead::Faulty);
    const int foreign = int(NumberRead::Foreign);
    // Under eu, "." groups and "," marks the decimals; the group marks are dropped from the
    // integer digits.
    QTest::newRow("grouped eu") << "1.234,5" << "eu" << number << "+1234|5";
    QTest::newRow("grouped us") << "1,234,567.25" << "us" << number << "+1234567|25";
    // Leading zeros are dropped, so "0012" gives integer 12 and no fraction.
    QTest::newRow("plain") << "0012" << "eu" << number << "+12|";
    QTest::newRow("leading mark") << ",5" << "eu" << number << "+|5";
    QTest::newRow("trailing mark") << "12," << "eu" << number << "+12|";
    // A minus after the digits is read as the sign.
    QTest::newRow("minus at the end") << "12-" << "eu" << number << "-12|";
    QTest::newRow("plus in front") << "+7" << "us" << number << "+7|";
    // Blanks, no-break spaces and the euro sign are dropped before reading.
    QTest::newRow("spaces and euro dropped") << QStringLiteral("\u20AC 1 234,50") << "eu" << number
                                             << "+1234|50";
    QTest::newRow("no-break space") << QStringLiteral("1.234,50\u00A0\u20AC") << "eu" << number
                                    << "+1234|50";
    // Empty or blank text reads as a number with no digits, which the change tests write as zero.
    QTest::newRow("empty") << "" << "eu" << number << "+|";
    QTest::newRow("blank") << "   " << "eu" << number << "+|";
    // Under eu, "." is a group mark with one digit after it, so the text is faulty rather than
    // 1.5.
    QTest::newRow("a group of two") << "1.5" << "eu" << faulty << "";
    QTest::newRow("a date") << "2018-12-31" << "eu" << faulty << "";
    QTest::newRow("two decimal marks") << "1,2,3" << "eu" << faulty << "";
    QTest::newRow("group after the mark") << "1,234.5" << "eu" << faulty << "";
    // The first group before a group mark may not have four digits.
    QTest::newRow("first group of four") << "1234.567" << "eu" << faulty << "";
    QTest::newRow("sign in the middle") << "1-2" << "us" << faulty << "";
    QTest::newRow("two signs") << "-12-" << "us" << faulty << "";
    QTest::newRow("sign alone") << "-" << "us" << faulty << "";
    QTest::newRow("mark alone") << "." << "us" << faulty << "";
    QTest::newRow("currency alone") << "$" << "us" << faulty << "";
    // Foreign means text that holds letters or a tab. Faulty means text that looks like a number
    // but breaks the rules. The change tests leave both kinds as they are, but only faulty values
    // are reported.
    QTest::newRow("letters") << "12 kg" << "eu" << foreign << "";
    QTest::newRow("tab") << "1\t2" << "eu" << foreign << "";
}

void TestDateFormat::readNumber()
{
    QFETCH(QString, value);
    QFETCH(QString, convention);
    QFETCH(int, read);
    QFETCH(QString, digits);
    DecimalNumber number;
    const std::string v = value.toStdString();
    // Only the source convention matters for reading, so StayEu and StayUs stand for "eu" and
    // "us", and sourceMarks gives their marks.
    const NumberChange change = convention == QLatin1String("eu") ? NumberChange::StayEu : NumberChange::StayUs;
    QCOMPARE(int(readDecimal(v, sourceMarks(change), number)), read);
    if (read == int(NumberRead::Number))
        QCOMPARE(QString(number.negative ? '-' : '+') + QString::fromStdString(number.integer) + '|' +
                     QString::fromStdString(number.fraction),
                 digits);
}

void TestDateFormat::changeNumber_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("thousands");
    QTest::addColumn<bool>("currency");
    QTest::addColumn<bool>("minusBack");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("faulty");

    QTest::newRow("eu-us grouped") << "1.234,5" << "eu-us" << 2 << true << false << false << "C"
                                   << "1,234.50" << false;
    QTest::newRow("eu-us plain") << "1.234,5" << "eu-us" << 2 << false << false << false << "C"
                                 << "1234.50" << false;
    QTest::newRow("us-eu grouped") << "1,234.5" << "us-eu" << 2 << true << false << false << "C"
                                   << "1.234,50" << false;
    QTest::newRow("whole number") << "12" << "eu-us" << 2 << false << false << false << "C" << "12.00"
                                  << false;
    QTest::newRow("empty is zero") << "" << "eu-us" << 2 << false << false << false << "C" << "0.00"
                                   << false;
    // With no decimals the decimal mark goes, and 7,9 rounds up to 8.
    QTest::newRow("no decimals, no mark") << "7,9" << "eu" << 0 << false << false << false << "C" << "8"
                                          << false;
    // The digits are rounded in decimal, so the 5 in the third place takes 1,005 up to 1.01. A
    // binary double would hold a value just under 1.005.
    QTest::newRow("half away from zero") << "1,005" << "eu-us" << 2 << false << false << false << "C"
                                         << "1.01" << false;
    // Half rounds away from zero on the negative side too, so -2,5 becomes -3.
    QTest::newRow("negative half away from zero") << "-2,5" << "eu" << 0 << false << false << false << "C"
                                                  << "-3" << false;
    // The carry runs through every 9 into a new integer digit, and then the integer is grouped:
    // 1,000.00.
    QTest::newRow("carry through the integer") << "999,999" << "eu-us" << 2 << true << false << false
                                               << "C" << "1,000.00" << false;
    // A value that rounds to zero loses its minus.
    QTest::newRow("zero has no minus") << "-0,001" << "eu-us" << 2 << false << false << false << "C"
                                       << "0.00" << false;
    // All 41 digits come through exactly, which no machine number of fixed width could hold.
    QTest::newRow("no digit lost") << "12345678901234567890,123456789012345678901" << "eu-us" << 21
                                   << false << false << false << "C"
                                   << "12345678901234567890.123456789012345678901" << false;
    // A fraction is padded with zeros up to as many as thirty decimals.
    QTest::newRow("thirty decimals") << "0,1" << "eu-us" << 30 << false << false << false << "C"
                                     << "0.100000000000000000000000000000" << false;
    QTest::newRow("leading zeros go") << "000123" << "us" << 0 << true << false << false << "C" << "123"
                                      << false;
    // "1.000-" reads as minus one thousand and is written with the minus in front by default.
    QTest::newRow("minus at the end read") << "1.000-" << "eu-us" << 1 << true << false << false << "C"
                                           << "-1,000.0" << false;
    // With currency on, the result is grouped although thousands is off, and en_US puts "$" before
    // the number.
    QTest::newRow("currency en_US") << "1234,5" << "eu-us" << 2 << false << true << false << "en_US"
                                    << "$1,234.50" << false;
    QTest::newRow("currency de_DE") << "1234,5" << "eu" << 2 << false << true << false << "de_DE"
                                    << "1.234,50" + kNbsp + kEuro << false;
    // The marks follow the change, here eu to us, and only the text before and after the number
    // comes from the locale.
    QTest::newRow("currency marks of the item") << "1234,5" << "eu-us" << 2 << false << true << false
                                                << "de_DE" << "1,234.50" + kNbsp + kEuro << false;
    // MinusPosition::Back puts the minus after the currency suffix.
    QTest::newRow("currency minus back") << "-12,5" << "eu" << 2 << false << true << true << "de_DE"
                                         << "12,50" + kNbsp + kEuro + "-" << false;
    // A front minus goes before the "$" prefix.
    QTest::newRow("currency minus front") << "12,5-" << "eu-us" << 2 << false << true << false << "en_US"
                                          << "-$12.50" << false;
    QTest::newRow("a letter stays") << "12 kg" << "eu-us" << 2 << false << false << false << "C"
                                    << "12 kg" << false;
    QTest::newRow("us value as eu stays") << "1.5" << "eu-us" << 2 << false << false << false << "C"
                                          << "1.5" << true;
}

void TestDateFormat::changeNumber()
{
    QFETCH(QString, value);
    QFETCH(QString, change);
    QFETCH(int, decimals);
    QFETCH(bool, thousands);
    QFETCH(bool, currency);
    QFETCH(bool, minusBack);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QFETCH(bool, faulty);

    NumberLayout layout;
    layout.change = *numberChangeNamed(change);
    layout.decimals = decimals;
    layout.thousands = thousands;
    layout.currency = currency;
    layout.minus = minusBack ? MinusPosition::Back : MinusPosition::Front;
    // The pattern is taken for every row, and the "C" rows keep currency off, so their pattern is
    // not used.
    layout.pattern = currencyPatternOf(QLocale(locale));
    const std::string v = value.toStdString();
    std::string scratch;
    bool reported = false;
    QCOMPARE(text(::changeNumber(v, layout, scratch, reported)), expected);
    QCOMPARE(reported, faulty);
}

void TestDateFormat::currencyPatterns()
{
    // currencyPatternOf splits the locale's currency format into the text before the number and
    // the text after it.
    const CurrencyPattern us = currencyPatternOf(QLocale(QStringLiteral("en_US")));
    QCOMPARE(text(us.prefix), QStringLiteral("$"));
    QCOMPARE(text(us.suffix), QString());
    const CurrencyPattern de = currencyPatternOf(QLocale(QStringLiteral("de_DE")));
    QCOMPARE(text(de.prefix), QString());
    QCOMPARE(text(de.suffix), kNbsp + kEuro);
}

void TestDateFormat::numberPass()
{
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    NumberLayout layout;
    layout.decimals = 2;
    layout.thousands = true;
    // The layout keeps its default change, which reads eu marks and writes us ones, as "1.234,5"
    // becoming "1,234.50" shows.
    LineStore lines = storeOf({"a,b,c", "\"1.234,5\",x,\"2,5\"", "1.5,y", "12 kg,z,", "7"});
    // Columns 0 and 2 are changed, and the rows start at index 1, so the caption line stays.
    const ValuePassOutcome outcome = changeNumberFormat(lines, targetOf(3, 1), {0, 2}, layout, context);
    // "1,234.50" is quoted again because it now holds the separator, while "2.50" needs no quotes.
    // The empty third field becomes 0.00. "12 kg" is foreign and is left without a report.
    QCOMPARE(linesOf(lines), QStringList({"a,b,c", "\"1,234.50\",x,2.50", "1.5,y", "12 kg,z,0.00", "7.00"}));
    // "1.5" is faulty under eu marks. "7" is changed to 7.00, but its line lacks column 2, so that
    // row is reported as well.
    QCOMPARE(context.errors, QStringList({"Row 3: 1.5,y", "Row 5: 7"}));
    QCOMPARE(outcome.errors, 2);
}

QTEST_GUILESS_MAIN(TestDateFormat)
#include "tst_dateformat.moc"
