/*
 * Column operations on the document's lines: Add Column, Delete Columns, Copy and Move Column, and
 * a line of generic column names. Add works on each line's raw bytes with FieldCounter and
 * separatorOffset, so the existing fields keep their quoting, and swaps in the new store only when
 * not stopped. Delete and Copy pass a LineEdit callback to applyLineEdit, which calls it once for
 * each line's split fields. Move builds a permutation with moveOrder and hands it to
 * applyColumnOrder. New values are written through appendField with the caller's WriteOptions.
 */
#include "columns.h"

#include "common/linebreaks.h"

#include "common/operationcontext.h"
#include "document/fieldcounter.h"
#include "document/newcsv.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

// Where field n of line ends: the offset of the n-th separator outside quotes (n from 1), or
// npos when the line has no more than n fields. The splitter's rules: a doubled quote inside
// quotes is a quote of the value, any other quote flips the quoted state.
std::size_t separatorOffset(std::string_view line, std::string_view separator, std::size_t n)
{
    const std::string_view quote = "\"";
    auto at = [&](std::size_t p, std::string_view what) { return line.substr(p, what.size()) == what; };
    bool inQuotes = false;
    std::size_t p = 0;
    while (p < line.size()) {
        if (at(p, quote)) {
            // Example: in "a""b",c (with its outer quotes) the doubled quote is skipped whole, the
            // closing quote ends the quoted part, and n 1 returns 6, the comma's offset.
            if (inQuotes && at(p + 1, quote)) {
                p += 2;
                continue;
            }
            inQuotes = !inQuotes;
            ++p;
        } else if (!inQuotes && at(p, separator)) {
            // n counts down from 1 or more; a field count of n or less leaves the loop and gives
            // npos.
            if (--n == 0)
                return p;
            p += separator.size();
        } else {
            ++p;
        }
    }
    return std::string_view::npos;
}

} // namespace

QString columnSeparatorRefusal(std::string_view separator)
{
    // An empty string means no refusal: the operation may run.
    if (isSingleCharacter(separator))
        return {};
    return QStringLiteral("The file's separator is not one character, so its lines have no columns "
                          "to work on.\r\nChoose a separator of one character and refresh the file.");
}

// ---- Add Column ----

std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    // The text is trimmed first, so " 12 " gives 12; "1.5" or "" gives nullopt.
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

ColumnOutcome addColumn(LineStore &lines, const AddColumnRequest &request, OperationContext &context)
{
    const std::string_view sep = request.separator;

    // Without a running number every line gets the same text: prepared once.
    std::string constant(sep);
    // The constant starts with the separator, so it becomes a field of its own; an empty value
    // gives the separator alone, an empty field.
    const std::string value = withoutLineBreaks(request.value.toStdString());
    if (!value.empty())
        appendField(constant, value, sep, request.options);
    std::string captionText;
    const bool withCaption = !request.caption.isEmpty();
    if (withCaption) {
        captionText.assign(sep);
        appendField(captionText, withoutLineBreaks(request.caption.toStdString()), sep, request.options);
    }
    qint64 running = 0;
    if (request.increment) {
        const std::optional<qint64> start = wholeNumber(request.value);
        if (!start)
            throw OperationFailure(QStringLiteral("The value is no whole number to count from."));
        running = *start;
    }

    std::string numbered;
    return addColumnWith(
        lines, sep, request.columnCount,
        [&](std::size_t n) -> std::string_view {
            if (n == 0 && withCaption)
                return captionText;
            if (!request.increment)
                return constant;
            if (__builtin_add_overflow(running, *request.increment, &running))
                throw OperationFailure(
                    QStringLiteral("Row %1: the running number would go past the whole numbers a "
                                   "field can hold (%2 to %3).")
                        .arg(qulonglong(n + 1))
                        .arg(std::numeric_limits<qint64>::min())
                        .arg(std::numeric_limits<qint64>::max()));
            // The returned view points into numbered, which is overwritten on the next call, so
            // each value must be used before the next line is asked for.
            numbered.assign(sep);
            appendField(numbered, std::to_string(running), sep, request.options);
            return numbered;
        },
        context);
}

ColumnOutcome addColumnWith(LineStore &lines, std::string_view sep, int columnCount,
                            const std::function<std::string_view(std::size_t row)> &added,
                            OperationContext &context)
{
    ColumnOutcome outcome;
    const FieldCounter counter(sep, "\"");
    // A negative column count becomes 0, which appends the new field at the end of every line.
    const std::size_t columns = std::size_t(std::max(columnCount, 0));
    LineStore result;
    result.reserve(lines.size());
    std::string out;
    // forEachStep gives false on a Stop; the new store replaces lines only after every line is
    // done.
    outcome.stopped = !forEachStep(lines.size(), context, [&](std::size_t n) {
        const std::string_view field = added(n);
        const std::string_view line = lines.line(n);
        const std::size_t fields = counter.count(line);
        out.clear();
        // With columns 4, "a,b" is padded to "a,b,," and then ",x" is added, putting x in column
        // 5.
        if (fields <= columns || columns == 0) {
            out.append(line);
            for (std::size_t f = fields; f < columns; ++f)
                out.append(sep);
            out.append(field);
        } else {
            // Fields past the grid's columns follow the new one.
            const std::size_t at = separatorOffset(line, sep, columns);
            out.append(line.substr(0, at)).append(field).append(line.substr(at));
        }
        checkLineLength(out, n);
        result.append(out);
    });
    if (!outcome.stopped)
        lines.swap(result);
    return outcome;
}

// ---- Delete Columns ----

std::vector<int> keptColumns(int columnCount, std::span<const int> deleted)
{
    // Example: columnCount 4 with deleted {1, 3} keeps {0, 2}; deleted indices outside the range
    // have no effect.
    std::vector<int> keep;
    for (int k = 0; k < columnCount; ++k)
        if (std::find(deleted.begin(), deleted.end(), k) == deleted.end())
            keep.push_back(k);
    return keep;
}

ColumnOutcome deleteColumns(LineStore &lines, std::span<const int> keep, std::string_view separator,
                            const WriteOptions &options, OperationContext &context)
{
    const LineEdit edit = [&](std::size_t, const LineFields &fields, std::string &out) {
        bool first = true;
        for (const int k : keep) {
            // Ends at the first kept column the line lacks, so with keep ascending, as keptColumns
            // gives it, a short line loses its trailing columns.
            if (k >= fields.count())
                break;
            if (!first)
                out.append(separator);
            first = false;
            appendField(out, fields[k], separator, options);
        }
        return LineVerdict{true, 0};
    };
    return ColumnOutcome{applyLineEdit(lines, separator, RowChoice::from(0), edit, context).stopped, 0};
}

// ---- Copy and Move Column ----

ColumnOutcome copyColumn(LineStore &lines, int source, int target, int columnCount,
                         std::string_view separator, const WriteOptions &options,
                         OperationContext &context)
{
    std::vector<std::string_view> values;
    const LineEdit edit = [&](std::size_t, const LineFields &fields, std::string &out) {
        LineVerdict verdict;
        // A line shorter than the grid, or one lacking the source or target field, is counted as a
        // fault and rewritten by nothing here.
        if (fields.count() < columnCount || std::max(source, target) >= fields.count()) {
            verdict.faults = 1;
            return verdict;
        }
        // Equal values give nothing to write, so the line keeps its bytes.
        if (fields[source] == fields[target])
            return verdict;
        values.clear();
        for (int f = 0; f < fields.count(); ++f)
            values.push_back(fields[f]);
        // Only the target is overwritten; the source keeps its value, which makes this a copy, not
        // a move.
        values[std::size_t(target)] = fields[source];
        rebuildFrom(out, fields, values, separator, options);
        verdict.changed = true;
        return verdict;
    };
    const LinePassOutcome pass = applyLineEdit(lines, separator, RowChoice::from(0), edit, context);
    return ColumnOutcome{pass.stopped, pass.errors};
}

std::vector<int> moveOrder(int columnCount, int source, int target)
{
    std::vector<int> order(std::size_t(std::max(columnCount, 0)));
    for (int i = 0; i < columnCount; ++i)
        order[std::size_t(i)] = i;
    // Any index out of range gives the unchanged order, so the move rewrites the lines without
    // moving a column.
    if (source < 0 || target < 0 || source >= columnCount || target >= columnCount)
        return order;
    // Example with 5 columns: source 3 and target 1 give [0,3,1,2,4]; source 1 and target 3 give
    // [0,2,3,1,4].
    if (target < source) {
        for (int i = target + 1; i <= source; ++i)
            order[std::size_t(i)] = i - 1;
    } else {
        for (int i = source; i < target; ++i)
            order[std::size_t(i)] = i + 1;
    }
    order[std::size_t(target)] = source;
    return order;
}

ColumnOrderOutcome moveColumn(LineStore &lines, int source, int target, int columnCount,
                              std::string_view separator, const WriteOptions &options,
                              OperationContext &context)
{
    const std::vector<int> order = moveOrder(columnCount, source, target);
    return applyColumnOrder(lines, order, separator, options, context);
}

// ---- Column names ----

std::string captionLine(const QString &prefix, int columnCount, int colstart, std::string_view separator,
                        const WriteOptions &options)
{
    std::string line;
    for (int k = 0; k < columnCount; ++k) {
        if (k > 0)
            line.append(separator);
        // Prefix "Column", 3 columns and colstart 1 give the fields "Column 1", "Column 2" and
        // "Column 3"; the sum is taken in qint64 so a large colstart cannot overflow an int.
        const QString caption =
            withoutLineBreaks(prefix) + QLatin1Char(' ') + QString::number(qint64(k) + colstart);
        appendField(line, caption.toStdString(), separator, options);
    }
    return line;
}
