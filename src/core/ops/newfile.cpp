#include "newfile.h"

#include "common/linebreaks.h"
#include "document/newcsv.h"
#include "ops/rows.h"

#include <algorithm>
#include <vector>

namespace {

// A separator that is a quote or a line break would not read back into the fields written:
// the quote starts a quoted value, and a line break starts another record.
bool unusableSeparator(std::string_view separator)
{
    return separator == "\"" || separator == "\r" || separator == "\n";
}

} // namespace

NewFileLines newFileLines(const NewFileRequest &request)
{
    NewFileLines result;
    const std::string_view separator = request.separator;
    if (separator.empty() || !isSingleCharacter(separator)) {
        result.refusal = NewFileRefusal::NothingToDo;
        return result;
    }
    if (unusableSeparator(separator)) {
        result.refusal = NewFileRefusal::BadSeparator;
        return result;
    }

    TNewCSV splitter;
    const bool hasCaptions = !request.captions.empty();
    if (hasCaptions) {
        splitter.setDQUtf8("\"");
        splitter.setSeparatorUtf8(separator);
        splitter.SetSourceString(withoutLineBreaks(request.captions));
    }
    const int fields = std::max(request.fields, hasCaptions ? splitter.FieldCount() : 0);
    if (fields <= 0) {
        result.refusal = NewFileRefusal::NothingToDo;
        return result;
    }
    result.fields = fields;
    result.hasCaptions = hasCaptions;
    if (hasCaptions) {
        std::vector<std::string_view> captions = splitter.fields();
        captions.resize(std::size_t(fields));
        result.lines.append(rebuildLine(captions, separator, request.options));
    }
    // The empty records are separators only: nothing in them for the writer to quote.
    const int rows = std::clamp(request.rows, 1, kMostNewFileRows);
    addEmptyRows(result.lines, std::size_t(rows), emptyRecord(fields, separator), result.lines.size());
    return result;
}

QString newFileRefusalMessage(NewFileRefusal refusal)
{
    switch (refusal) {
    case NewFileRefusal::NothingToDo:
        return QStringLiteral("Nothing to do");
    case NewFileRefusal::BadSeparator:
        return QStringLiteral("A double quote or a line break can't be the separator");
    }
    return QString();
}
