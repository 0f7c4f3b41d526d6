/*
 * Reads number values in one convention of decimal and thousands marks and rewrites them in
 * another, keeping each value as a sign and two strings of digits so no arithmetic goes through
 * binary floating point. A value flows through changeNumber: readDecimal strips spaces and
 * currency signs and splits the rest into a DecimalNumber, roundDecimal rounds those digit
 * strings, and writeDecimal builds the new text with the target marks and, when asked, the prefix
 * and suffix that currencyPatternOf cut from a locale. changeNumberFormat hands changeNumber to
 * applyValueEdit for the chosen columns.
 */
#include "numberformat.h"

#include "common/operationcontext.h"

#include <algorithm>

namespace {

// The length of the space or currency sign value starts with (UTF-8), 0 for anything else.
// These are dropped while reading: "$ 1,234.50" and "1.234,50 €" are numbers.
std::size_t droppedCharacter(std::string_view value)
{
    // Matched as byte prefixes in this order; the first match gives the length to skip, so a
    // multi-byte sign is passed over whole.
    static const std::string_view dropped[] = {
        " ",
        "$",
        "\xC2\xA0",     // no-break space, as currency texts have it
        "\xE2\x80\xAF", // narrow no-break space
        "\xE2\x82\xAC", // euro sign
        "\xC2\xA3",     // pound sign
        "\xC3\x98",     // the currency-like letters files of old carry
        "\xC6\x92",
        "\xC3\x91",
        "\xC3\xBA",
    };
    for (const std::string_view d : dropped)
        if (value.substr(0, d.size()) == d)
            return d.size();
    return 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Integer digits plain ("1234") or grouped ("1.234.567"): nothing else.
bool readInteger(std::string_view text, char thousands, std::string &digits)
{
    digits.clear();
    if (text.find(thousands) == std::string_view::npos) {
        if (!std::all_of(text.begin(), text.end(), isDigit))
            return false;
        digits.assign(text);
        return true;
    }
    std::size_t start = 0;
    bool first = true;
    // Walks the groups between thousands marks: the first may hold one to three digits, each later
    // one exactly three. With "," as the mark, "1,234,567" gives "1234567", while "1,23" and
    // ",234" fail.
    while (true) {
        const std::size_t mark = text.find(thousands, start);
        const std::string_view group = text.substr(start, mark == std::string_view::npos ? mark : mark - start);
        const bool sized = first ? (!group.empty() && group.size() <= 3) : group.size() == 3;
        if (!sized || !std::all_of(group.begin(), group.end(), isDigit))
            return false;
        digits.append(group);
        if (mark == std::string_view::npos)
            return true;
        start = mark + 1;
        first = false;
    }
}

void appendGrouped(std::string &out, std::string_view digits, char mark)
{
    // A mark goes before each digit that has a multiple of three digits after it: "1234567"
    // becomes "1,234,567" with ",".
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.push_back(mark);
        out.push_back(digits[i]);
    }
}

} // namespace

NumberMarks sourceMarks(NumberChange change)
{
    // Values are read in EU marks for EuToUs and StayEu and in US marks otherwise; targetMarks
    // mirrors this for the written side.
    const bool eu = change == NumberChange::EuToUs || change == NumberChange::StayEu;
    return eu ? NumberMarks{',', '.'} : NumberMarks{'.', ','};
}

NumberMarks targetMarks(NumberChange change)
{
    const bool eu = change == NumberChange::UsToEu || change == NumberChange::StayEu;
    return eu ? NumberMarks{',', '.'} : NumberMarks{'.', ','};
}

std::optional<NumberChange> numberChangeNamed(const QString &text)
{
    static const char *const names[] = {"eu-us", "us-eu", "eu", "us"};
    // The index is cast to NumberChange, so the names must stay in the enum's order; the match is
    // exact and case-sensitive.
    for (int i = 0; i < 4; ++i)
        if (text == QLatin1String(names[i]))
            return NumberChange(i);
    return std::nullopt;
}

NumberRead readDecimal(std::string_view value, NumberMarks marks, DecimalNumber &number)
{
    number = DecimalNumber();
    std::string rest;
    bool currencySign = false;
    // Keeps only the characters numbers use and skips the dropped ones; any other character makes
    // the value Foreign at once, before signs or marks are checked.
    for (std::size_t p = 0; p < value.size();) {
        const char c = value[p];
        if (isDigit(c) || c == '.' || c == ',' || c == '-' || c == '+') {
            rest.push_back(c);
            ++p;
        } else if (const std::size_t n = droppedCharacter(value.substr(p))) {
            currencySign = currencySign || c != ' ';
            p += n;
        } else {
            return NumberRead::Foreign;
        }
    }
    // An empty field is a zero; a currency sign alone is no amount.
    if (rest.empty())
        return currencySign ? NumberRead::Faulty : NumberRead::Number;

    std::string_view body = rest;
    // One sign is taken from the front, or else from the back; a sign left in the body, as in
    // "-12-" or "1-2", makes the value Faulty.
    if (body.front() == '-' || body.front() == '+') {
        number.negative = body.front() == '-';
        body.remove_prefix(1);
    } else if (body.back() == '-' || body.back() == '+') {
        number.negative = body.back() == '-';
        body.remove_suffix(1);
    }
    if (body.find_first_of("+-") != std::string_view::npos)
        return NumberRead::Faulty;

    // The first decimal mark splits the value, and a second one fails the fraction's digit test.
    // Read with EU marks, "1.500" is 1500 while "1.5" fails, its group being one digit.
    const std::size_t mark = body.find(marks.decimal);
    const std::string_view integer = body.substr(0, mark);
    const std::string_view fraction =
        mark == std::string_view::npos ? std::string_view() : body.substr(mark + 1);
    if (!std::all_of(fraction.begin(), fraction.end(), isDigit) || integer.size() + fraction.size() == 0)
        return NumberRead::Faulty;
    if (!readInteger(integer, marks.thousands, number.integer))
        return NumberRead::Faulty;
    if (number.integer.empty() && fraction.empty())
        return NumberRead::Faulty;
    // Leading zeros go, and an all-zero part such as "000" becomes empty, the form of 0.
    number.integer.erase(0, std::min(number.integer.find_first_not_of('0'), number.integer.size()));
    number.fraction.assign(fraction);
    return NumberRead::Number;
}

void roundDecimal(DecimalNumber &number, int decimals)
{
    const std::size_t keep = std::size_t(std::max(decimals, 0));
    if (number.fraction.size() > keep) {
        const bool up = number.fraction[keep] >= '5';
        number.fraction.resize(keep);
        if (up) {
            // Carry through the fraction, then the integer part.
            std::string digits = number.integer + number.fraction;
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9')
                digits[--i] = '0';
            if (i == 0)
                digits.insert(digits.begin(), '1');
            else
                ++digits[i - 1];
            number.integer = digits.substr(0, digits.size() - keep);
            number.fraction = digits.substr(digits.size() - keep);
        }
    }
    // A shorter fraction is padded with zeros, so "5" to three places is "500"; a result of all
    // zeros loses its minus, so -0.004 to two places is plain zero.
    number.fraction.resize(keep, '0');
    const bool zero = number.integer.find_first_not_of('0') == std::string::npos &&
                      number.fraction.find_first_not_of('0') == std::string::npos;
    if (zero) {
        number.negative = false;
        number.integer.clear();
    }
}

CurrencyPattern currencyPatternOf(const QLocale &locale)
{
    // The locale's text of an amount of one, cut around its figures.
    const QString text = locale.toCurrencyString(1.5, QString(), 1);
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isDigit()) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    CurrencyPattern pattern;
    if (first < 0)
        return pattern;
    pattern.prefix = text.left(first).toStdString();
    pattern.suffix = text.mid(last + 1).toStdString();
    // A minus sign is ours to place.
    for (std::string *part : {&pattern.prefix, &pattern.suffix})
        part->erase(std::remove(part->begin(), part->end(), '-'), part->end());
    return pattern;
}

void writeDecimal(std::string &out, const DecimalNumber &number, const NumberLayout &layout)
{
    const NumberMarks marks = targetMarks(layout.change);
    std::string amount;
    const std::string_view integer = number.integer.empty() ? std::string_view("0") : number.integer;
    if (layout.thousands || layout.currency)
        appendGrouped(amount, integer, marks.thousands);
    else
        amount.append(integer);
    if (layout.decimals > 0) {
        amount.push_back(marks.decimal);
        // The fraction is cut or padded with zeros to exactly decimals digits, so the width holds
        // even for a number that was not rounded first.
        amount.append(number.fraction, 0, std::size_t(layout.decimals));
        amount.append(std::size_t(layout.decimals) - std::min(number.fraction.size(), std::size_t(layout.decimals)),
                      '0');
    }
    out.clear();
    if (!layout.currency) {
        if (number.negative)
            out.push_back('-');
        out.append(amount);
        return;
    }
    // With a "$" prefix, Front gives "-$1,234.50" and Back gives "$1,234.50-".
    if (number.negative && layout.minus == MinusPosition::Front)
        out.push_back('-');
    out.append(layout.pattern.prefix).append(amount).append(layout.pattern.suffix);
    if (number.negative && layout.minus == MinusPosition::Back)
        out.push_back('-');
}

std::string_view changeNumber(std::string_view value, const NumberLayout &layout, std::string &scratch,
                              bool &faulty)
{
    DecimalNumber number;
    // Foreign values come back unchanged without touching faulty; Faulty ones come back unchanged
    // and set it. A Number comes back as a view of scratch, valid until scratch is next written.
    switch (readDecimal(value, sourceMarks(layout.change), number)) {
    case NumberRead::Foreign:
        return value;
    case NumberRead::Faulty:
        faulty = true;
        return value;
    case NumberRead::Number:
        break;
    }
    roundDecimal(number, layout.decimals);
    writeDecimal(scratch, number, layout);
    return scratch;
}

ValuePassOutcome changeNumberFormat(LineStore &lines, const ValueTarget &target,
                                    const std::vector<int> &columns, const NumberLayout &layout,
                                    OperationContext &context)
{
    if (columns.empty())
        return {};
    ValuePass pass;
    pass.separator = target.separator;
    pass.options = target.options;
    pass.columnCount = target.columnCount;
    pass.rows = target.rows;
    pass.fields = columns;
    pass.shortLines = ShortLines::EditPresent;
    pass.reportOnce = true;
    // The lambda keeps layout by reference, so layout must stay alive while applyValueEdit runs.
    return applyValueEdit(
        lines, pass,
        [&layout](std::string_view value, std::string &scratch, bool &faulty) {
            return changeNumber(value, layout, scratch, faulty);
        },
        context);
}
