#include "saverebuild.h"

#include "common/operationcontext.h"
#include "newcsv.h"

SaveRebuild rebuildForSave(const LineStore &lines, std::string_view documentSeparator,
                           std::string_view newSeparator, int columnCount, const WriteOptions &options,
                           OperationContext &context)
{
    SaveRebuild result;
    TNewCSV splitter;
    splitter.setDQUtf8("\"");
    splitter.setSeparatorUtf8(documentSeparator);
    result.lines.reserve(lines.size());
    std::string line;
    const qint64 total = qint64(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (context.stopRequested()) {
            result.stopped = true;
            break;
        }
        splitter.SetSourceString(lines.line(i));
        line.clear();
        const int have = splitter.FieldCount();
        for (int f = 0; f < columnCount; ++f) {
            if (f >= have) {
                ++result.errors;
                continue;
            }
            if (f > 0)
                line.append(newSeparator);
            appendField(line, splitter.field(f), newSeparator, options);
        }
        result.lines.append(line);
        context.progress(qint64(i) + 1, total);
    }
    return result;
}
