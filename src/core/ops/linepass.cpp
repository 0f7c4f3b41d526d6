#include "linepass.h"

#include "common/operationcontext.h"

#include <algorithm>

QString faultyRowText(const LineStore &lines, std::size_t row)
{
    return QStringLiteral("Row %1: ").arg(qulonglong(row + 1)) + lines.lineText(row);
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
