/*
 * Rewrites every line in a new field order: each line is split by TNewCSV with a double quote and
 * the document's separator, the fields named by the order are written through appendField into a
 * fresh store, and that store replaces the lines only after the last line.
 */
#include "columnorder.h"

#include "common/operationcontext.h"
#include "document/newcsv.h"

#include <string>

ColumnOrderOutcome applyColumnOrder(LineStore &lines, std::span<const int> order,
                                    std::string_view separator, const WriteOptions &options,
                                    OperationContext &context)
{
    ColumnOrderOutcome outcome;
    TNewCSV splitter;
    splitter.setDQUtf8("\"");
    splitter.setSeparatorUtf8(separator);

    const std::size_t total = lines.size();
    const int columns = int(order.size());
    LineStore reordered;
    reordered.reserve(total);
    std::string out;
    for (std::size_t n = 0; n < total; ++n) {
        context.progress(qint64(n), qint64(total));
        const std::string_view line = lines.line(n);
        splitter.SetSourceString(line);
        // The check comes before any line is written, and a Stop returns before the swap, so the
        // lines stay as they were.
        if (context.stopRequested()) {
            outcome.stopped = true;
            return outcome;
        }
        const int fields = splitter.FieldCount();
        out.clear();
        // Example: an order of 3 on a 5-field line gives 5 positions, and fields 3 and 4 keep
        // their places.
        const int positions = std::max(fields, columns);
        for (int p = 0; p < positions; ++p) {
            if (p > 0)
                out.append(separator);
            // Past the order's end a field keeps its own place.
            const int source = p < columns ? order[p] : p;
            if (source >= 0 && source < fields) {
                appendField(out, splitter.field(source), separator, options);
            } else {
                // Nothing is written between the separators, so the position stays an empty field;
                // each missing position adds its own error and its own report, so a line lacking
                // two fields is reported twice.
                ++outcome.errors;
                context.addError(QStringLiteral("Row %1: ").arg(qulonglong(n + 1)) +
                                 lines.lineText(n));
            }
        }
        reordered.append(out);
    }
    context.progress(qint64(total), qint64(total));
    lines.swap(reordered);
    return outcome;
}
