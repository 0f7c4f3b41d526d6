/*
 * Checks a save-selection request and writes the chosen rows and columns of the stored lines to a
 * sink without touching the document. selectionRefusal is the check to make first; saveSelection
 * then clips the requested row spans to the store and, for each row, has one SelectionLine produce
 * the text that goes to the sink. SelectionLine reuses a single output buffer and a single
 * LineFields splitter across rows, so a view it returns may point into that buffer and holds only
 * until the next build call. Stop and progress are checked once per row, and incomplete records
 * are reported through the operation context.
 */
#include "saveselection.h"

#include "linefields.h"
#include "linepass.h"

#include "common/operationcontext.h"
#include "document/plainfields.h"

#include <algorithm>
#include <climits>

QString normalSaveMessage()
{
    return QStringLiteral("Use the normal way of saving");
}

QString noRowsSelectedMessage()
{
    return QStringLiteral("No rows selected for saving");
}

QString noColumnsSelectedMessage()
{
    return QStringLiteral("No columns selected for saving");
}

// The checks run in a fixed order and the first that fails wins: with both options on, no rows and
// no columns, the row message is the one returned.
std::optional<QString> selectionRefusal(const SelectionRequest &request)
{
    if (!request.useColumns && !request.useRows)
        return normalSaveMessage();
    if (request.useRows && countRows(request.rows) == 0)
        return noRowsSelectedMessage();
    if (request.useColumns && request.columns.empty())
        return noColumnsSelectedMessage();
    return std::nullopt;
}

namespace {

// The saved line of one record: the stored line itself or one built into out; nullopt when
// the record is left out. faulty tells whether it is reported.
class SelectionLine
{
public:
    // sameSeparator_ lets a rows-only save hand back the stored line itself; plainRows_ picks the
    // cursor path, which skips the LineFields split when quoting is off and both separators pass
    // PlainFieldCursor::usable.
    explicit SelectionLine(const SelectionRequest &request)
        : request_(request), fields_(request.documentSeparator),
          sameSeparator_(request.documentSeparator == request.outputSeparator),
          plainRows_(!request.options.dq && PlainFieldCursor::usable(request.documentSeparator) &&
                     PlainFieldCursor::usable(request.outputSeparator))
    {
    }

    // The returned view points either into line or into out, so the caller must use it before the
    // next call clears out.
    std::optional<std::string_view> build(std::string_view line, std::string &out, bool &faulty)
    {
        out.clear();
        faulty = false;
        if (!request_.useColumns)
            return buildRow(line, out);
        fields_.split(line);
        const std::string_view separator = request_.outputSeparator;
        for (std::size_t k = 0; k < request_.columns.size(); ++k) {
            const int field = request_.columns[k];
            // Any checked column past the fields read drops the whole record: columns {0, 3} on
            // "a,b" (2 fields) stop at 3 >= 2, so nothing is saved and the row is reported.
            if (field < 0 || field >= fields_.count()) {
                faulty = true;
                return std::nullopt;
            }
            if (k > 0)
                out.append(separator);
            appendField(out, fields_[field], separator, request_.options);
        }
        // The record is saved, but it is still flagged when it has more fields than the grid:
        // columnCount 3 with a 4-field line gives faulty true.
        faulty = fields_.count() > request_.columnCount;
        return out;
    }

private:
    std::string_view buildRow(std::string_view line, std::string &out)
    {
        // out is left empty here; the view aliases the stored line.
        if (sameSeparator_)
            return line;
        if (plainRows_) {
            // This path takes only the first character of each separator.
            PlainFieldCursor(line, request_.documentSeparator[0])
                .append(out, request_.outputSeparator[0], INT_MAX, request_.options.trim);
            return out;
        }
        fields_.split(line);
        const std::string_view separator = request_.outputSeparator;
        for (int f = 0; f < fields_.count(); ++f) {
            if (f > 0)
                out.append(separator);
            appendField(out, fields_[f], separator, request_.options);
        }
        return out;
    }

    // Held by reference: the request must outlive the builder, as it does within one saveSelection
    // call.
    const SelectionRequest &request_;
    LineFields fields_;
    bool sameSeparator_;
    bool plainRows_;
};

} // namespace

SelectionOutcome saveSelection(const LineStore &lines, const SelectionRequest &request,
                               OperationContext &context, const LineSink &sink)
{
    SelectionOutcome outcome;
    const std::size_t count = lines.size();
    // The rows as spans; all lines when the rows are not chosen.
    RowSpans spans;
    // Spans that start past the last line are dropped and the rest are clipped: with 10 lines, {8,
    // 20} becomes {8, 9} and {12, 15} is skipped.
    if (request.useRows) {
        for (const RowSpan &span : request.rows)
            if (span.first < count)
                spans.push_back({span.first, std::min(span.last, count - 1)});
    } else if (count > 0) {
        spans.push_back({0, count - 1});
    }
    // Counted after clipping, so progress runs over the rows actually visited.
    const std::size_t total = countRows(spans);
    SelectionLine builder(request);
    std::string out;
    std::size_t done = 0;
    for (const RowSpan &span : spans) {
        for (std::size_t row = span.first; row <= span.last; ++row, ++done) {
            // On Stop the outcome keeps the counts so far, and the final progress call is skipped.
            if (context.stopRequested()) {
                outcome.stopped = true;
                return outcome;
            }
            context.progress(qint64(done), qint64(total));
            bool faulty = false;
            if (const std::optional<std::string_view> saved = builder.build(lines.line(row), out, faulty)) {
                // A refusing sink ends the run at once: this row is not counted as saved, and its
                // faulty flag is not reported.
                if (!sink(*saved)) {
                    outcome.sinkFailed = true;
                    return outcome;
                }
                ++outcome.saved;
            }
            // A row can be reported and saved (extra fields) or reported only (a missing column),
            // so this is checked apart from saving.
            if (faulty) {
                ++outcome.reported;
                context.addError(faultyRowText(lines, row));
            }
        }
    }
    context.progress(qint64(total), qint64(total));
    return outcome;
}
