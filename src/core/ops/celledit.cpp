#include "celledit.h"

#include "common/linebreaks.h"
#include "document/document.h"
#include "document/fieldreader.h"

#include <algorithm>

namespace {

constexpr std::string_view kCellQuote = "\"";

} // namespace

std::optional<std::string> lineWithCell(std::string_view line, int field, std::string_view text,
                                        std::string_view separator, const WriteOptions &options)
{
    if (field < 0)
        return std::nullopt;
    const std::string value = withoutLineBreaks(text);
    const FieldReader reader(separator, kCellQuote);
    std::string out;
    if (const std::optional<FieldReader::Field> found = reader.read(line, field)) {
        if (found->value == value)
            return std::nullopt;
        out.reserve(line.size() + value.size() + 2);
        out.append(line.substr(0, found->span.begin));
        appendField(out, value, separator, options);
        out.append(line.substr(found->span.end));
    } else {
        if (value.empty())
            return std::nullopt;
        // The line has fewer fields: its last one is where the new ones start.
        const FieldCounter counter(separator, kCellQuote);
        const std::size_t count = counter.count(line);
        out.reserve(line.size() + value.size() + std::size_t(field) * separator.size() + 4);
        // Every quote flips the quoting state (a doubled one inside quotes flips it twice),
        // so an odd number of them leaves the line inside an open quote, and a separator
        // appended now would belong to the last value. The writer closes that value first.
        const std::optional<FieldReader::Field> last =
            std::count(line.begin(), line.end(), kCellQuote[0]) % 2 == 1 ? reader.read(line, int(count) - 1)
                                                                      : std::nullopt;
        if (last) {
            const std::string lastValue(last->value);
            out.append(line.substr(0, last->span.begin));
            appendField(out, lastValue, separator, options);
        } else {
            out.append(line);
        }
        for (std::size_t k = count; k < std::size_t(field); ++k)
            out.append(separator);
        out.append(separator);
        appendField(out, value, separator, options);
    }
    if (out == line)
        return std::nullopt;
    return out;
}

QString cellEditUndoName()
{
    return QStringLiteral("Cell Edit");
}

bool writeCell(Document &document, std::size_t row, int field, std::string_view text,
               const WriteOptions &options, CellUndo undo)
{
    if (row >= document.lineCount())
        return false;
    std::optional<std::string> changed =
        lineWithCell(document.lines().line(row), field, text, document.separatorUtf8(), options);
    if (!changed)
        return false;
    if (undo == CellUndo::NewLevel || !document.hasSnapshot())
        document.StoreListview(cellEditUndoName());
    document.lines().set(row, *changed);
    document.setChanged(true);
    // Levels past the depth or the memory bound go now, not at the next operation.
    document.trimUndo();
    return true;
}
