/*
 * Pads a short line with empty fields by appending separators: "a,b,c" with three fields, padded
 * to five, becomes "a,b,c,,".
 */
#include "repairline.h"

#include "document/document.h"

#include <string>

bool RepairLine(Document &document, std::size_t row, int fieldCount, int columns)
{
    const int missing = columns - fieldCount;
    // A row past the end, or no missing fields, changes nothing.
    if (missing <= 0 || row >= document.lineCount())
        return false;
    const std::string_view separator = document.separatorUtf8();
    const std::string_view line = document.lines().line(row);
    std::string padded;
    padded.reserve(line.size() + std::size_t(missing) * separator.size());
    padded.append(line);
    for (int k = 0; k < missing; ++k)
        padded.append(separator);
    document.lines().set(row, padded);
    document.setChanged(true);
    return true;
}
