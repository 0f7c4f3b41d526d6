/*
 * Fills one column in four ways: a fixed value, or one value per row from a list, both edited
 * through a pass over the single chosen field; a new column of seeded random numbers; and a new
 * first column of row numbers. The new numbers are zero-padded by appendNumber and written through
 * the record writer.
 */
#include "fillcolumns.h"

#include "common/linebreaks.h"

#include "common/operationcontext.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// Both edits of an existing column run through this pass over field column alone.
ValuePass onePass(const ValueTarget &target, int column)
{
    ValuePass pass;
    pass.separator = target.separator;
    pass.options = target.options;
    pass.columnCount = target.columnCount;
    pass.fields = {column};
    pass.shortLines = ShortLines::NeedChosen;
    pass.rows = target.rows;
    return pass;
}

// The numbers of a random column: a small generator of our own (xoshiro256**, seeded through
// splitmix64), so a seed gives the same column with every compiler and library.
class RandomNumbers
{
public:
    // Each state word is the mixed value of seed after one more fixed step.
    explicit RandomNumbers(std::uint64_t seed)
    {
        for (std::uint64_t &s : state_) {
            seed += 0x9E3779B97F4A7C15ULL;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            s = z ^ (z >> 31);
        }
    }

    // The result and t are read from state_[1] before it changes; the xors run in this order
    // because each reads words that the ones before it have just updated.
    std::uint64_t next()
    {
        const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotl(state_[3], 45);
        return result;
    }

    // Uniform over 0 .. bound - 1 (bound > 0): draws that would favour the low numbers are
    // drawn again.
    std::uint64_t below(std::uint64_t bound)
    {
        // limit is the largest multiple of bound within the range, and keeping only draws below it
        // makes every remainder equally likely. On a range of 0..15 with bound 6, limit would be
        // 12.
        const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                    std::numeric_limits<std::uint64_t>::max() % bound;
        std::uint64_t x = next();
        while (x >= limit)
            x = next();
        return x % bound;
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t state_[4] = {};
};

// Pads the digits on the left to width: 7 at width 3 becomes 007, and width 0 pads nothing.
void appendNumber(std::string &out, std::uint64_t number, int width, std::string_view separator,
                  const WriteOptions &options)
{
    std::string digits = std::to_string(number);
    if (int(digits.size()) < width)
        digits.insert(0, std::size_t(width) - digits.size(), '0');
    appendField(out, digits, separator, options);
}

} // namespace

int numberWidth(std::size_t count)
{
    return int(std::to_string(count).size());
}

// ---- Edit Column ----

ValuePassOutcome editColumn(LineStore &lines, const ValueTarget &target, int column, std::string_view value,
                            OperationContext &context)
{
    // The edit ignores the old field and always yields value.
    return applyValueEdit(
        lines, onePass(target, column), [value](std::string_view, std::string &) { return value; },
        context);
}

// ---- Add Data to Column ----

std::string_view fillEntryValue(std::string_view entry, std::string &scratch)
{
    // The result may be a view into scratch, valid until scratch is next used. "a""b" gives a"b,
    // while "a"b" is returned whole.
    if (entry.size() < 2 || entry.front() != '"' || entry.back() != '"')
        return entry;
    const std::string_view inner = entry.substr(1, entry.size() - 2);
    scratch.clear();
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] != '"') {
            scratch.push_back(inner[i]);
            continue;
        }
        // Inside, a quote comes only doubled; anything else is no quoted field.
        if (i + 1 >= inner.size() || inner[i + 1] != '"')
            return entry;
        scratch.push_back('"');
        ++i;
    }
    return scratch;
}

ValuePassOutcome fillColumn(LineStore &lines, const ValueTarget &target, int column,
                            const LineStore &entries, OperationContext &context)
{
    const ValuePass pass = onePass(target, column);
    std::vector<std::string_view> values;
    std::string scratch;
    // A row with no entry or too few fields stays and counts one fault, and a field that already
    // equals the value keeps its bytes. Otherwise the field views are gathered, the column's view
    // is replaced and the line is rebuilt into out.
    const LineEdit edit = [&](std::size_t row, const LineFields &fields, std::string &out) {
        LineVerdict verdict;
        if (row >= entries.size() || column >= fields.count()) {
            verdict.faults = 1;
            return verdict;
        }
        const std::string_view value = fillEntryValue(entries.line(row), scratch);
        if (value == fields[column])
            return verdict;
        values.clear();
        for (int f = 0; f < fields.count(); ++f)
            values.push_back(fields[f]);
        values[std::size_t(column)] = value;
        rebuildFrom(out, fields, values, pass.separator, pass.options);
        verdict.changed = true;
        return verdict;
    };
    return applyLineEdit(lines, pass.separator, pass.rows, edit, context);
}

// ---- Add Random Numbers ----

ColumnOutcome addRandomColumn(LineStore &lines, const RandomColumnRequest &request,
                              OperationContext &context)
{
    const std::string_view sep = request.separator;
    const std::size_t n = lines.size();
    // A caption needs a line, so n - 1 never wraps: 5 lines with a caption give m = 4, and rows 1
    // to 4 get numbers 1 to 4.
    const bool withCaption = !request.caption.isEmpty() && n > 0;
    const std::uint64_t m = withCaption ? n - 1 : n;
    const int width = request.zeros ? numberWidth(n) : 0;
    RandomNumbers random(request.seed);

    // Unique numbers: a shuffle of 1 ... m, every arrangement equally likely.
    std::vector<std::uint64_t> arrangement;
    if (request.unique) {
        arrangement.resize(m);
        std::iota(arrangement.begin(), arrangement.end(), std::uint64_t(1));
        // Fisher–Yates from the end: with m = 3 it draws below(3), then below(2).
        for (std::uint64_t i = m; i > 1; --i)
            std::swap(arrangement[i - 1], arrangement[random.below(i)]);
    }

    // Each returned view is the separator followed by the new field; numbered is reused, so its
    // view lasts only until the next row.
    std::string captionText;
    if (withCaption) {
        captionText.assign(sep);
        appendField(captionText, withoutLineBreaks(request.caption.toStdString()), sep, request.options);
    }
    std::string numbered;
    return addColumnWith(
        lines, sep, request.columnCount,
        [&](std::size_t row) -> std::string_view {
            if (withCaption && row == 0)
                return captionText;
            const std::size_t k = withCaption ? row - 1 : row;
            // Without unique, rows draw independently, so numbers can repeat.
            const std::uint64_t number = request.unique ? arrangement[k] : random.below(m) + 1;
            numbered.assign(sep);
            appendNumber(numbered, number, width, sep, request.options);
            return numbered;
        },
        context);
}

// ---- Add Row Number ----

ColumnOutcome addRowNumbers(LineStore &lines, const RowNumbersRequest &request, OperationContext &context)
{
    ColumnOutcome outcome;
    const std::string_view sep = request.separator;
    const int width = request.zeros ? numberWidth(lines.size()) : 0;
    LineStore result;
    result.reserve(lines.size());
    std::string out;
    // The lines are built apart, so a stop leaves the store untouched. Numbers start at 0 but
    // width counts the lines: 10 lines give 00 to 09.
    outcome.stopped = !forEachStep(lines.size(), context, [&](std::size_t row) {
        out.clear();
        appendNumber(out, row, width, sep, request.options);
        out.append(sep).append(lines.line(row));
        checkLineLength(out, row);
        result.append(out);
    });
    if (outcome.stopped)
        return outcome;

    if (request.captionLine && !request.caption.isEmpty() && !result.empty()) {
        // The caption line: the caption, then every field the line had, each through the writer.
        LineFields fields(sep);
        fields.split(lines.line(0));
        std::vector<std::string_view> values;
        const std::string caption = withoutLineBreaks(request.caption.toStdString());
        values.push_back(caption);
        for (int f = 0; f < fields.count(); ++f)
            values.push_back(fields[f]);
        rebuildLine(out, values, sep, request.options);
        checkLineLength(out, 0);
        result.set(0, out);
    }
    lines.swap(result);
    return outcome;
}
