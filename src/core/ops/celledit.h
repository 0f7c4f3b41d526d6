#pragma once

#include "document/recordwriter.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class Document;

// Writing one field of one record: what the cell edit strip, direct editing, the cell
// editor window and `tabvou-cli set-cell` do.
//
// Only the field's own bytes change. The rest of the line keeps its bytes, quoting and all,
// so editing one cell never requotes the fields next to it.

// The line with field `field` (0-based) holding text, or nullopt when the line already
// holds that value there (a field the line lacks counts as empty) or the write would give
// the same bytes. Line breaks in text become spaces first. The field's value is written by
// the record writer (quoting, trimming); a field the line lacks is added after empty fields,
// and when the line ends inside an open quote its last field is first rewritten by the
// writer, so the added fields stay fields of their own.
std::optional<std::string> lineWithCell(std::string_view line, int field, std::string_view text,
                                        std::string_view separator, const WriteOptions &options);

// Whether a write joins the undo level of the writes before it.
enum class CellUndo
{
    NewLevel,  // a level of its own, named "Cell Edit"
    SameLevel, // the lines were changed only by the writes of this level since it was taken
};

// The name of a cell write's undo level.
QString cellEditUndoName();

// Writes text into field `field` of line `row` of the document, split with the document's
// separator. A write that changes the line takes an undo level (or joins the one given) and
// marks the document changed; one that changes nothing leaves the document, its flag and
// its history alone. Returns whether the line changed. A row past the last line changes
// nothing.
bool writeCell(Document &document, std::size_t row, int field, std::string_view text,
               const WriteOptions &options, CellUndo undo);
