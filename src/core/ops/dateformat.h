#pragma once

#include "values.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

class OperationContext;

// " Date Format ": date values of chosen columns from one day-month-year order and separator
// to another.

// The order the old dates are written in (" Old Date ").
enum class DateOrder
{
    Dmy,
    Mdy,
    Ymd,
};

// "New Date Format:", in the order of its list.
enum class DateLayout
{
    DdMmYyyy,
    DdMmYy,
    MmDdYyyy,
    MmDdYy,
    YyyyMmDd,
    YyMmDd,
};

// " Day Month": two digits always, or no leading zero.
enum class DayMonthDigits
{
    Two,   // "dd-mm"
    Plain, // "d-m"
};

struct DateChange
{
    DateOrder from = DateOrder::Dmy;
    std::string oldSeparator = "-";
    DateLayout to = DateLayout::DdMmYyyy;
    std::string newSeparator = "-";
    DayMonthDigits dayMonth = DayMonthDigits::Two;
};

// The texts of the lists, as the window shows them and the command line takes them.
QString dateOrderText(DateOrder order);
std::optional<DateOrder> dateOrderNamed(const QString &text);
QString dateLayoutText(DateLayout layout);
std::optional<DateLayout> dateLayoutNamed(const QString &text);
// The order a date written in layout is read in: a second change starts where the first ended.
DateOrder orderOf(DateLayout layout);

// Why separator cannot be the new one, or empty when it can: nothing but blanks, or the
// time separator ":", would make a date that reads as a time or as two words.
QString newDateSeparatorRefusal(const QString &separator);

// The value as a date of the new layout. Only dates change: the value split at the old
// separator must have three parts, each read without blanks at its ends; the third part
// ends at its first space, and what follows is kept as the time. Day and month are one or
// two digits, the year two (20yy) or four; the month 1 to 12 and the day one that month
// has in that year. A value with fewer parts is returned as it is; one of three or more
// parts that is no date too, with faulty set.
std::string_view changeDate(std::string_view value, const DateChange &change, std::string &scratch,
                            bool &faulty);

// Every chosen field of the chosen lines through changeDate. A line reported (a value that
// is no date, or a chosen column the line lacks) is reported once; its other fields change.
ValuePassOutcome changeDateFormat(LineStore &lines, const ValueTarget &target, const ColumnSet &columns,
                                  const DateChange &change, OperationContext &context);
