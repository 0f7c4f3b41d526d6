#include "linepass.h"

#include "common/operationcontext.h"
#include "common/textutil.h"

#include <algorithm>

namespace {

// Whether the writer writes value (field f as split, unchanged) as the line's own bytes of the
// field. Plain mode and a separator of one byte only.
bool writesAsItself(const LineFields &fields, int f, std::string_view value, char separator, bool trim)
{
    const std::string_view split = fields[f];
    if (value.data() != split.data() || value.size() != split.size())
        return false; // a new value
    if (trim && !value.empty() && (isBlank(value.front()) || isBlank(value.back())))
        return false;
    const std::string_view raw = fields.raw(f);
    // Not quoted in the line: it holds neither a quote nor the separator.
    if (raw.data() == value.data() && raw.size() == value.size())
        return true;
    // Quoted in the line as a quote, the value, a quote: the writer quotes it the same way when
    // it holds the separator and no quote.
    return raw.size() == value.size() + 2 && value.data() == raw.data() + 1 && raw.front() == '"' &&
           raw.back() == '"' && value.find('"') == std::string_view::npos &&
           value.find(separator) != std::string_view::npos;
}

} // namespace

QString faultyRowText(const LineStore &lines, std::size_t row)
{
    return QStringLiteral("Row %1: ").arg(qulonglong(row + 1)) + lines.lineText(row);
}

void rebuildFrom(std::string &out, const LineFields &fields, std::span<const std::string_view> values,
                 std::string_view separator, const WriteOptions &options)
{
    if (!fields.rawKnown() || options.dq || separator.size() != 1 ||
        values.size() != std::size_t(fields.count())) {
        rebuildLine(out, values, separator, options);
        return;
    }
    out.clear();
    const char sep = separator[0];
    // Fields [runFirst, f) are copied in one piece, with the separators between them.
    int runFirst = -1;
    auto flush = [&](int end) {
        if (runFirst < 0)
            return;
        if (runFirst > 0)
            out.push_back(sep);
        const std::string_view first = fields.raw(runFirst);
        const std::string_view last = fields.raw(end - 1);
        out.append(first.data(), std::size_t(last.data() + last.size() - first.data()));
        runFirst = -1;
    };
    const int count = int(values.size());
    for (int f = 0; f < count; ++f) {
        if (writesAsItself(fields, f, values[std::size_t(f)], sep, options.trim)) {
            if (runFirst < 0)
                runFirst = f;
            continue;
        }
        flush(f);
        if (f > 0)
            out.push_back(sep);
        appendField(out, values[std::size_t(f)], separator, options);
    }
    flush(count);
}

void checkLineLength(const std::string &line, std::size_t row)
{
    if (line.size() > kMaxLineBytes)
        throw OperationFailure(
            QStringLiteral("Row %1 would become longer than %2 bytes, more than a line "
                           "can hold.")
                .arg(qulonglong(row + 1))
                .arg(qulonglong(kMaxLineBytes)));
}

LinePassOutcome applyLineEdit(LineStore &lines, std::string_view separator, const RowChoice &rows,
                              const LineEdit &edit, OperationContext &context)
{
    LinePassOutcome outcome;
    LineFields fields(separator);
    std::string out;

    const std::size_t count = lines.size();
    const std::size_t total = rows.listed ? rows.rows.size() : count - std::min(rows.firstRow, count);
    outcome.stopped = !forEachStep(total, context, [&](std::size_t k) {
        const std::size_t row = rows.listed ? rows.rows[k] : rows.firstRow + k;
        outcome.linesDone = k + 1;
        if (row >= count)
            return;
        fields.split(lines.line(row));
        out.clear();
        const LineVerdict verdict = edit(row, fields, out);
        for (int f = 0; f < verdict.faults; ++f) {
            ++outcome.errors;
            context.addError(faultyRowText(lines, row));
        }
        if (!verdict.changed)
            return;
        checkLineLength(out, row);
        lines.set(row, out);
        ++outcome.linesChanged;
    });
    return outcome;
}
