/*
 * Writes lines as fixed-width text, each field followed by spaces up to its width, with no
 * separators. Widths come either from measureFixedWidths, which takes the widest value per column
 * but the last, or from field ends through layoutFromFieldEnds. writeFixedLines pads every line,
 * sends it to a sink and reports lines with the wrong field count or an overlong field.
 */
#include "fixedlength.h"

#include "linefields.h"
#include "linepass.h"
#include "values.h"

#include "common/operationcontext.h"

#include <algorithm>

// A longer value is kept whole; the returned length lets the caller see that it overflowed.
qint64 appendPadded(std::string &out, std::string_view value, qint64 width)
{
    out.append(value);
    const qint64 length = characterCount(value);
    if (length < width)
        out.append(std::size_t(width - length), ' ');
    return length;
}

FixedMeasure measureFixedWidths(const LineStore &lines, std::string_view separator, int columns,
                                OperationContext &context)
{
    FixedMeasure measure;
    measure.widths.assign(std::size_t(std::max(columns, 0)), 0);
    // The last column keeps width 0, and with fewer than two columns no pass runs. Lines with
    // fewer fields than columns are skipped.
    const int measured = columns - 1;
    if (measured <= 0)
        return measure;
    LineFields fields(separator);
    measure.stopped = !forEachStep(lines.size(), context, [&](std::size_t n) {
        fields.split(lines.line(n));
        if (fields.count() < columns)
            return;
        for (int j = 0; j < measured; ++j)
            measure.widths[std::size_t(j)] =
                std::max(measure.widths[std::size_t(j)], characterCount(fields[j]));
    });
    return measure;
}

std::optional<FixedLayout> layoutFromFieldEnds(std::span<const int> fieldEnds, int columns)
{
    // Ends 5 and 12 with 3 columns give widths 5, 7 and 0; an end below the one before it gives 0.
    if (fieldEnds.empty() || columns != int(fieldEnds.size()) + 1)
        return std::nullopt;
    FixedLayout layout;
    layout.last = LastField::AsIs;
    int from = 0;
    for (const int end : fieldEnds) {
        layout.widths.push_back(std::max(end - from, 0));
        from = end;
    }
    layout.widths.push_back(0);
    return layout;
}

FixedOutcome writeFixedLines(const LineStore &lines, std::string_view separator, const FixedLayout &layout,
                             OperationContext &context, const LineSink &sink)
{
    FixedOutcome outcome;
    const int columns = int(layout.widths.size());
    if (columns == 0)
        return outcome;
    const int padded = layout.last == LastField::Padded ? columns : columns - 1;
    LineFields fields(separator);
    std::string out;
    const std::size_t total = lines.size();
    for (std::size_t n = 0; n < total; ++n) {
        if (context.stopRequested()) {
            outcome.stopped = true;
            return outcome;
        }
        context.progress(qint64(n), qint64(total));
        fields.split(lines.line(n));
        // Lines with fewer fields are reported, not written; longer ones are written with their
        // first columns fields and are still reported.
        bool faulty = fields.count() != columns;
        if (fields.count() >= columns) {
            out.clear();
            for (int j = 0; j < padded; ++j) {
                const qint64 width = layout.widths[std::size_t(j)];
                // appendPadded runs before faulty is read, so every field is still written after a
                // fault.
                faulty = appendPadded(out, fields[j], width) > width || faulty;
            }
            if (padded < columns)
                out.append(fields[columns - 1]);
            checkLineLength(out, n);
            if (!sink(out)) {
                outcome.sinkFailed = true;
                return outcome;
            }
            ++outcome.written;
        }
        if (faulty) {
            ++outcome.reported;
            context.addError(faultyRowText(lines, n));
        }
    }
    context.progress(qint64(total), qint64(total));
    return outcome;
}

QString widthCountMessage(std::size_t widths, int columns)
{
    return QStringLiteral("%1 widths given for %2 columns").arg(qulonglong(widths)).arg(columns);
}
