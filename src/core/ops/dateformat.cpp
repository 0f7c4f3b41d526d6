/*
 * Converts date values in chosen columns from one day-month-year order and separator to a new
 * layout. changeDate splits a value at the old separator outside double quotes, trims the parts,
 * sets aside a trailing time, maps the parts to day, month and year by the old order, checks their
 * ranges with leap years, and writes the new layout into the caller's scratch string.
 * changeDateFormat runs changeDate over each chosen field through applyValueEdit. The text tables
 * are indexed by enum value, so their order must match the enums' declaration order.
 */
#include "dateformat.h"

#include "common/operationcontext.h"
#include "common/textutil.h"

#include <array>

namespace {

// Indexed by DateOrder: entry i is the text of DateOrder(i), both ways.
const std::array<const char *, 3> kOrderTexts{"dmy", "mdy", "ymd"};
// Indexed by DateLayout in the same way as kOrderTexts.
const std::array<const char *, 6> kLayoutTexts{"dd-mm-yyyy", "dd-mm-yy",   "mm-dd-yyyy",
                                               "mm-dd-yy",   "yyyy-mm-dd", "yy-mm-dd"};

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool allDigits(std::string_view text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Assumes digits only; changeDate checks allDigits first, and at most four digits reach here.
int numberOf(std::string_view digits)
{
    int n = 0;
    for (const char c : digits)
        n = n * 10 + (c - '0');
    return n;
}

bool leapYear(int year)
{
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysIn(int month, int year)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12; changeDate checks it before calling. Example: daysIn(2, 2024) is 29.
    return month == 2 && leapYear(year) ? 29 : days[month - 1];
}

// The parts of value between the separators outside double quotes, as far as the fourth:
// a date has exactly three.
int splitParts(std::string_view value, std::string_view separator, std::array<std::string_view, 4> &parts)
{
    // With no separator the whole value is one part, so changeDate returns it unchanged.
    if (separator.empty())
        return 1;
    int count = 0;
    std::size_t start = 0;
    bool quoted = false;
    // A double quote toggles the quoted state, so a separator inside quotes does not split.
    // Example: 12-05-2023 with "-" gives 12, 05 and 2023.
    for (std::size_t p = 0; p < value.size();) {
        if (value[p] == '"') {
            quoted = !quoted;
            ++p;
        } else if (!quoted && value.compare(p, separator.size(), separator) == 0) {
            parts[std::size_t(count++)] = value.substr(start, p - start);
            if (count == 3)
                break;
            p += separator.size();
            start = p;
        } else {
            ++p;
        }
    }
    // Any text after a third separator, even none as in 12-05-2023-, makes four parts, which
    // changeDate reports as faulty.
    if (count == 3) {
        parts[3] = {}; // a fourth part: the rest after the third separator
        return 4;
    }
    // Fewer than three separators: the rest is the last part, so 1-2 gives two parts.
    parts[std::size_t(count++)] = value.substr(start);
    return count;
}

// Day or month as written: two digits ("07") or without a leading zero ("7").
void appendDayMonth(std::string &out, std::string_view digits, DayMonthDigits style)
{
    // Two pads 7 to 07; Plain drops one leading zero, 07 to 7.
    if (style == DayMonthDigits::Two && digits.size() == 1)
        out.push_back('0');
    else if (style == DayMonthDigits::Plain && digits.size() == 2 && digits.front() == '0')
        digits.remove_prefix(1);
    out.append(digits);
}

bool fourDigitYear(DateLayout layout)
{
    return layout == DateLayout::DdMmYyyy || layout == DateLayout::MmDdYyyy ||
           layout == DateLayout::YyyyMmDd;
}

} // namespace

QString dateOrderText(DateOrder order)
{
    return QLatin1String(kOrderTexts[std::size_t(order)]);
}

std::optional<DateOrder> dateOrderNamed(const QString &text)
{
    for (std::size_t i = 0; i < kOrderTexts.size(); ++i)
        if (text == QLatin1String(kOrderTexts[i]))
            return DateOrder(i);
    return std::nullopt;
}

QString dateLayoutText(DateLayout layout)
{
    return QLatin1String(kLayoutTexts[std::size_t(layout)]);
}

std::optional<DateLayout> dateLayoutNamed(const QString &text)
{
    for (std::size_t i = 0; i < kLayoutTexts.size(); ++i)
        if (text == QLatin1String(kLayoutTexts[i]))
            return DateLayout(i);
    return std::nullopt;
}

DateOrder orderOf(DateLayout layout)
{
    switch (layout) {
    case DateLayout::DdMmYyyy:
    case DateLayout::DdMmYy:
        return DateOrder::Dmy;
    case DateLayout::MmDdYyyy:
    case DateLayout::MmDdYy:
        return DateOrder::Mdy;
    case DateLayout::YyyyMmDd:
    case DateLayout::YyMmDd:
        break;
    }
    return DateOrder::Ymd;
}

QString newDateSeparatorRefusal(const QString &separator)
{
    // The check is the same in every locale: a date with a ":" reads as a time anywhere.
    const QString bare = separator.trimmed();
    // Refused when only blanks remain or when a ':' appears anywhere in the text.
    if (bare.isEmpty() || bare == QLatin1String(":") || separator.contains(QLatin1Char(':')))
        return QStringLiteral("Time Separator or Space(s) are not allowded");
    return {};
}

std::string_view changeDate(std::string_view value, const DateChange &change, std::string &scratch,
                            bool &faulty)
{
    std::array<std::string_view, 4> parts;
    const int count = splitParts(value, change.oldSeparator, parts);
    // Fewer than three parts is no date attempt: returned as it is, without faulty.
    if (count < 3)
        return value;
    if (count > 3) {
        faulty = true;
        return value;
    }
    const std::string_view first = trimmed(parts[0]);
    const std::string_view second = trimmed(parts[1]);
    std::string_view third = trimmed(parts[2]);
    // The year (or the day) ends at the first space; what follows is the time, kept whole.
    std::string_view time;
    // The time keeps its leading space: 01-02-2023 10:00 gives year 2023 and time " 10:00",
    // appended after the new date.
    if (const std::size_t space = third.find(' '); space != std::string_view::npos) {
        time = third.substr(space);
        third = third.substr(0, space);
    }

    std::string_view day;
    std::string_view month;
    std::string_view year;
    switch (change.from) {
    case DateOrder::Dmy:
        day = first, month = second, year = third;
        break;
    case DateOrder::Mdy:
        month = first, day = second, year = third;
        break;
    case DateOrder::Ymd:
        year = first, month = second, day = third;
        break;
    }

    const auto dayOrMonth = [](std::string_view digits) {
        return !digits.empty() && digits.size() <= 2 && allDigits(digits);
    };
    if (!dayOrMonth(day) || !dayOrMonth(month) || (year.size() != 2 && year.size() != 4) ||
        !allDigits(year)) {
        faulty = true;
        return value;
    }
    // A two-digit year is read in this century, as the new four-digit year writes it.
    const int fullYear = year.size() == 2 ? 2000 + numberOf(year) : numberOf(year);
    const int m = numberOf(month);
    const int d = numberOf(day);
    if (m < 1 || m > 12 || d < 1 || d > daysIn(m, fullYear)) {
        faulty = true;
        return value;
    }

    std::string newYear;
    // A four-digit layout prefixes a two-digit year with 20; a two-digit layout keeps the last two
    // digits, 2023 becomes 23.
    if (fourDigitYear(change.to))
        newYear = year.size() == 4 ? std::string(year) : "20" + std::string(year);
    else
        newYear = std::string(year.substr(year.size() - 2));

    // The result lives in scratch; the returned view is valid only until scratch changes again.
    scratch.clear();
    const std::string_view sep = change.newSeparator;
    // Example: from Dmy, 7-3-2023 to YyMmDd with "/" and Two gives 23/03/07.
    switch (change.to) {
    case DateLayout::DdMmYyyy:
    case DateLayout::DdMmYy:
        appendDayMonth(scratch, day, change.dayMonth);
        scratch.append(sep);
        appendDayMonth(scratch, month, change.dayMonth);
        scratch.append(sep).append(newYear);
        break;
    case DateLayout::MmDdYyyy:
    case DateLayout::MmDdYy:
        appendDayMonth(scratch, month, change.dayMonth);
        scratch.append(sep);
        appendDayMonth(scratch, day, change.dayMonth);
        scratch.append(sep).append(newYear);
        break;
    case DateLayout::YyyyMmDd:
    case DateLayout::YyMmDd:
        scratch.append(newYear).append(sep);
        appendDayMonth(scratch, month, change.dayMonth);
        scratch.append(sep);
        appendDayMonth(scratch, day, change.dayMonth);
        break;
    }
    scratch.append(time);
    return scratch;
}

ValuePassOutcome changeDateFormat(LineStore &lines, const ValueTarget &target, const ColumnSet &columns,
                                  const DateChange &change, OperationContext &context)
{
    ValuePass pass;
    pass.separator = target.separator;
    pass.options = target.options;
    pass.columnCount = target.columnCount;
    pass.rows = target.rows;
    pass.everyField = columns.all;
    pass.fields = columns.checked;
    pass.shortLines = ShortLines::EditPresent;
    pass.reportOnce = true;
    // No column chosen: nothing is edited and the default outcome is returned.
    if (!pass.everyField && pass.fields.empty())
        return {};
    return applyValueEdit(
        lines, pass,
        [&change](std::string_view value, std::string &scratch, bool &faulty) {
            return changeDate(value, change, scratch, faulty);
        },
        context);
}
