/*
 * Rebuilds each line of a document for saving with another separator or quoting, returning a new
 * line list with a missing-field count and a stop flag. Lines go through a single-pass field
 * cursor when possible, and through a full TNewCSV split otherwise.
 */
#include "saverebuild.h"

#include "common/operationcontext.h"
#include "newcsv.h"
#include "plainfields.h"

#include <string>

SaveRebuild rebuildForSave(const LineStore &lines, std::string_view documentSeparator,
                           std::string_view newSeparator, int columnCount, const WriteOptions &options,
                           OperationContext &context)
{
    SaveRebuild result;
    TNewCSV splitter;
    splitter.setDQUtf8("\"");
    splitter.setSeparatorUtf8(documentSeparator);
    result.lines.reserve(lines.size());
    // The cursor path needs no quoting requested, at least one column and separators the cursor
    // accepts. Otherwise every line is split.
    const bool plain = !options.dq && columnCount > 0 && PlainFieldCursor::usable(documentSeparator) &&
                       PlainFieldCursor::usable(newSeparator);
    std::string line;
    const qint64 total = qint64(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // On a Stop, result holds only the lines rebuilt before it.
        if (context.stopRequested()) {
            result.stopped = true;
            break;
        }
        line.clear();
        if (plain) {
            // Values quoted only where they must be: one read of the line, no split.
            const int have = PlainFieldCursor(lines.line(i), documentSeparator[0])
                                 .append(line, newSeparator[0], columnCount, options.trim);
            // With columnCount 5 and a line of 3 fields, have is 3 and errors grows by 2.
            result.errors += columnCount - have;
        } else {
            splitter.SetSourceString(lines.line(i));
            result.errors += columnCount - appendFields(line, splitter, columnCount, newSeparator, options);
        }
        result.lines.append(line);
        context.progress(qint64(i) + 1, total);
    }
    return result;
}
