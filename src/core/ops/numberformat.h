#pragma once

#include "values.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

class OperationContext;

// " Thousands Separators and Decimal Marks ": number values of chosen columns read in one
// convention and written in another, with decimal arithmetic throughout: a value is a sign
// and a string of digits, so no digit is ever lost to binary fractions.

// " Change ", in the order of its items.
enum class NumberChange
{
    EuToUs,
    UsToEu,
    StayEu,
    StayUs,
};

// The decimal mark and the thousands mark of a convention.
struct NumberMarks
{
    char decimal = '.';
    char thousands = ',';
};

// EU: "," marks decimals and "." groups thousands; US the reverse.
NumberMarks sourceMarks(NumberChange change);
NumberMarks targetMarks(NumberChange change);

// The texts of " Change " for the command line: eu-us, us-eu, eu, us.
std::optional<NumberChange> numberChangeNamed(const QString &text);

// A number as read: its sign and its digits, the integer part without leading zeros.
struct DecimalNumber
{
    bool negative = false;
    std::string integer;  // "" for 0
    std::string fraction; // as written, trailing zeros kept
};

enum class NumberRead
{
    Number,  // a number of the convention (an empty or blank value reads as 0)
    Faulty,  // only the characters of numbers, but no number of the convention
    Foreign, // a character no number has: not a number at all
};

// Reads value in the convention of marks. Spaces (also no-break spaces) and the currency
// signs are left out; what remains must be at most one "+" or "-" at the front or the end
// ("12-" is negative), integer digits plain or grouped (one to three, then groups of three
// after each thousands mark), optionally the decimal mark and its digits, and at least one
// digit (",5" and "12," are numbers).
NumberRead readDecimal(std::string_view value, NumberMarks marks, DecimalNumber &number);

// Rounds number to decimals places, half away from zero ("1,005" to two places is 1,01). A
// number that rounds to zero loses its minus.
void roundDecimal(DecimalNumber &number, int decimals);

// Where the locale puts its currency symbol around the text of an amount.
struct CurrencyPattern
{
    std::string prefix; // "$" for en_US
    std::string suffix; // U+00A0 and the euro sign for de_DE
};
CurrencyPattern currencyPatternOf(const QLocale &locale);

enum class MinusPosition
{
    Front,
    Back,
};

struct NumberLayout
{
    NumberChange change = NumberChange::EuToUs;
    int decimals = 0; // 0 .. kMaxDecimals
    bool thousands = false;
    bool currency = false;
    MinusPosition minus = MinusPosition::Front; // with the currency sign only
    CurrencyPattern pattern;                    // with the currency sign only
};
inline constexpr int kMaxDecimals = 30;

// The rounded number as text: the integer part without leading zeros (grouped by three
// with the target's thousands mark when asked, and always with the currency sign), the
// target's decimal mark and exactly decimals digits (none for 0). A negative number has
// "-" in front; with the currency sign the symbol goes around the amount and one "-" in
// front of or after the whole.
void writeDecimal(std::string &out, const DecimalNumber &number, const NumberLayout &layout);

// The value in the new layout; a value that is no number stays, and is faulty when it has
// only the characters of numbers.
std::string_view changeNumber(std::string_view value, const NumberLayout &layout, std::string &scratch,
                              bool &faulty);

// Every checked field of the chosen lines through changeNumber. A line reported (a value
// that is no number, or a checked column the line lacks) is reported once; its other
// fields change.
ValuePassOutcome changeNumberFormat(LineStore &lines, const ValueTarget &target,
                                    const std::vector<int> &columns, const NumberLayout &layout,
                                    OperationContext &context);
