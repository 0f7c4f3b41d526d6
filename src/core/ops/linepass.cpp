#include "linepass.h"

#include "common/operationcontext.h"

#include <algorithm>

QString faultyRowText(const LineStore &lines, std::size_t row)
{
    return QStringLiteral("Row %1: ").arg(qulonglong(row + 1)) + lines.lineText(row);
}

LinePassOutcome applyLineEdit(LineStore &lines, std::string_view separator, const RowChoice &rows,
                              const LineEdit &edit, OperationContext &context)
{
    LinePassOutcome outcome;
    LineFields fields(separator);
    std::string out;

    const std::size_t count = lines.size();
    const std::size_t total = rows.listed ? rows.rows.size() : count - std::min(rows.firstRow, count);
    for (std::size_t k = 0; k < total; ++k) {
        const std::size_t row = rows.listed ? rows.rows[k] : rows.firstRow + k;
        if (context.stopRequested()) {
            outcome.stopped = true;
            return outcome;
        }
        context.progress(qint64(k), qint64(total));
        outcome.linesDone = k + 1;
        if (row >= count)
            continue;
        fields.split(lines.line(row));
        out.clear();
        const LineVerdict verdict = edit(row, fields, out);
        for (int f = 0; f < verdict.faults; ++f) {
            ++outcome.errors;
            context.addError(faultyRowText(lines, row));
        }
        if (!verdict.changed)
            continue;
        if (out.size() > kMaxLineBytes)
            throw OperationFailure(QStringLiteral("Row %1 would become longer than %2 bytes, more than "
                                                  "a line can hold.")
                                       .arg(qulonglong(row + 1))
                                       .arg(qulonglong(kMaxLineBytes)));
        lines.set(row, out);
        ++outcome.linesChanged;
    }
    context.progress(qint64(total), qint64(total));
    return outcome;
}
