/*
 * Builds new line lists for row edits by copying runs of line references given as RowSpans, which
 * the passes expect ascending and separate, as mergeRowSpans leaves them. deleteRows and moveRows
 * fill a fresh list and swap it in only at the end, reporting progress and checking Stop between
 * runs, so a stopped edit leaves the lines as they were. The column and record helpers split lines
 * with TNewCSV, a double quote as the quote, and write each value through appendField.
 */
#include "rows.h"

#include "common/linebreaks.h"
#include "common/operationcontext.h"
#include "document/newcsv.h"

#include <algorithm>
#include <climits>

namespace {

constexpr std::size_t kMostRowsAtOnce = 10'000'000;
// The grid counts its rows in an int.
constexpr std::size_t kMostLines = std::size_t(INT_MAX);

// Appends the lines of rows to out, a span at a time. False when Stop was pressed.
bool appendRows(LineStore &out, const LineStore &lines, const RowSpans &rows, OperationContext &context,
                qint64 &done, qint64 total)
{
    for (const RowSpan &span : rows) {
        context.progress(done, total);
        if (context.stopRequested())
            return false;
        out.appendFrom(lines, span.first, span.count());
        done += qint64(span.count());
    }
    return true;
}

// Appends the lines between and around rows to out. False when Stop was pressed.
bool appendOtherRows(LineStore &out, const LineStore &lines, const RowSpans &rows,
                     OperationContext &context, qint64 &done, qint64 total)
{
    // next is the first row after the previous span; each gap before a span is copied, then the
    // tail after the last one, so the spans must be ascending and separate.
    std::size_t next = 0;
    for (const RowSpan &span : rows) {
        context.progress(done, total);
        if (context.stopRequested())
            return false;
        out.appendFrom(lines, next, span.first - next);
        done += qint64(span.first - next);
        next = span.last + 1;
    }
    out.appendFrom(lines, next, lines.size() - next);
    done += qint64(lines.size() - next);
    return true;
}

// rows with everything at or past limit left out.
RowSpans within(const RowSpans &rows, std::size_t limit)
{
    // Relies on ascending spans: the first span starting at or past limit ends the loop, and a
    // span that crosses limit is cut to end at limit - 1.
    RowSpans inside;
    inside.reserve(rows.size());
    for (const RowSpan &span : rows) {
        if (span.first >= limit)
            break;
        inside.push_back({span.first, std::min(span.last, limit - 1)});
    }
    return inside;
}

} // namespace

RowSpans mergeRowSpans(RowSpans spans)
{
    // Sorted by first, then last; a span starting at or before the merged end plus one joins it,
    // so {2,4} and {5,7} become {2,7}.
    std::sort(spans.begin(), spans.end(), [](const RowSpan &a, const RowSpan &b) {
        return a.first < b.first || (a.first == b.first && a.last < b.last);
    });
    RowSpans merged;
    merged.reserve(spans.size());
    for (const RowSpan &s : spans) {
        if (!merged.empty() && s.first <= merged.back().last + 1)
            merged.back().last = std::max(merged.back().last, s.last);
        else
            merged.push_back(s);
    }
    return merged;
}

std::size_t countRows(const RowSpans &rows)
{
    std::size_t n = 0;
    for (const RowSpan &span : rows)
        n += span.count();
    return n;
}

DeletedRows deleteRows(LineStore &lines, const RowSpans &asked, OperationContext &context)
{
    DeletedRows result;
    const RowSpans rows = within(asked, lines.size());
    // Both passes together visit each line once, so done reaches total at the end.
    const qint64 total = qint64(lines.size());
    qint64 done = 0;
    LineStore kept;
    kept.reserve(lines.size() - countRows(rows));
    result.deleted.reserve(countRows(rows));
    // On Stop the partial deleted list is dropped and lines stays untouched, since the swap is
    // never reached.
    if (!appendRows(result.deleted, lines, rows, context, done, total) ||
        !appendOtherRows(kept, lines, rows, context, done, total)) {
        result.stopped = true;
        result.deleted.clear();
        return result;
    }
    context.progress(total, total);
    lines.swap(kept);
    return result;
}

bool moveRows(LineStore &lines, const RowSpans &asked, MoveTarget to, OperationContext &context)
{
    const RowSpans rows = within(asked, lines.size());
    const qint64 total = qint64(lines.size());
    qint64 done = 0;
    LineStore moved;
    moved.reserve(lines.size());
    // The && skips the second pass once the first is stopped; Top puts the chosen rows first,
    // Bottom after the others.
    const bool finished =
        to == MoveTarget::Top ? appendRows(moved, lines, rows, context, done, total) &&
                                    appendOtherRows(moved, lines, rows, context, done, total)
                              : appendOtherRows(moved, lines, rows, context, done, total) &&
                                    appendRows(moved, lines, rows, context, done, total);
    if (!finished)
        return false;
    context.progress(total, total);
    lines.swap(moved);
    return true;
}

LineStore copyRows(const LineStore &lines, const RowSpans &rows)
{
    LineStore copied;
    for (const RowSpan &span : within(rows, lines.size()))
        copied.appendFrom(lines, span.first, span.count());
    return copied;
}

void insertLines(LineStore &lines, const LineStore &pasted, std::size_t at)
{
    // Any at past the end appends, not only at == lines.size().
    if (at >= lines.size())
        lines.appendFrom(pasted, 0, pasted.size());
    else
        lines.insertFrom(at, pasted);
}

std::string emptyRecord(int columns, std::string_view separator)
{
    std::string record;
    // Starting at 1, three columns give ",," with "," as separator, and one column or fewer gives
    // an empty string.
    for (int k = 1; k < columns; ++k)
        record.append(separator);
    return record;
}

std::size_t maxRowsToAdd(std::size_t lineCount)
{
    // For 5 lines this is ten million; only near INT_MAX lines does the grid limit give less, and
    // at or past it nothing may be added.
    return lineCount >= kMostLines ? 0 : std::min(kMostRowsAtOnce, kMostLines - lineCount);
}

QString rowsToAddMessage(std::size_t lineCount)
{
    return QStringLiteral("Number of Rows must be a whole number from 0 to %1.")
        .arg(qulonglong(maxRowsToAdd(lineCount)));
}

void addEmptyRows(LineStore &lines, std::size_t count, std::string_view record, std::size_t at)
{
    if (count == 0)
        return;
    LineStore one;
    one.append(record);
    LineStore block;
    block.reserve(count);
    // Every copy is appended from the one-line store rather than from record itself, which is how
    // the copies share one text.
    for (std::size_t k = 0; k < count; ++k)
        block.appendFrom(one, 0, 1);
    insertLines(lines, block, at);
}

ColumnCopy copyColumns(const LineStore &lines, std::span<const int> fields,
                       std::string_view documentSeparator, std::string_view separator,
                       const WriteOptions &options, OperationContext &context)
{
    ColumnCopy copy;
    TNewCSV splitter;
    splitter.setDQUtf8("\"");
    splitter.setSeparatorUtf8(documentSeparator);
    const std::size_t total = lines.size();
    copy.lines.reserve(total);
    std::string out;
    for (std::size_t n = 0; n < total; ++n) {
        // Progress and Stop are checked per line; a Stop drops every line built so far.
        context.progress(qint64(n), qint64(total));
        if (context.stopRequested()) {
            copy.stopped = true;
            copy.lines.clear();
            return copy;
        }
        splitter.SetSourceString(lines.line(n));
        out.clear();
        bool first = true;
        for (const int field : fields) {
            // Each line is checked against its own field count, so one short line anywhere ends
            // the copy; a negative field fails the same way.
            if (field < 0 || field >= splitter.FieldCount()) {
                copy.complete = false;
                copy.failedRow = n;
                copy.failedField = field;
                copy.fieldCount = splitter.FieldCount();
                copy.lines.clear();
                return copy;
            }
            if (!first)
                out.append(separator);
            first = false;
            appendField(out, splitter.field(field), separator, options);
        }
        copy.lines.append(out);
    }
    context.progress(qint64(total), qint64(total));
    return copy;
}

QString missingFieldMessage(const ColumnCopy &copy)
{
    // failedRow and failedField are 0-based and shown plus one.
    return QStringLiteral("Row %1 has %2 field(s); column %3 has no value there. Nothing was copied.")
        .arg(qulonglong(copy.failedRow + 1))
        .arg(copy.fieldCount)
        .arg(copy.failedField + 1);
}

std::string recordLine(const QStringList &values, std::string_view original, std::string_view separator,
                       const WriteOptions &options)
{
    std::string line;
    std::string value;
    for (qsizetype k = 0; k < values.size(); ++k) {
        if (k > 0)
            line.append(separator);
        flattenLineBreaks(values.at(k).toStdString(), value);
        appendField(line, value, separator, options);
    }
    // The original is split with the same separator, and its fields from index values.size() on
    // are written after the values: two values over "a,b,c,d" keep c and d.
    if (!original.empty()) {
        TNewCSV splitter;
        splitter.setDQUtf8("\"");
        splitter.setSeparatorUtf8(separator);
        splitter.SetSourceString(original);
        for (int k = int(values.size()); k < splitter.FieldCount(); ++k) {
            line.append(separator);
            appendField(line, splitter.field(k), separator, options);
        }
    }
    return line;
}
