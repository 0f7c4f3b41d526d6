#pragma once

#include <cstddef>

class Document;

// Pads line row, which has fieldCount fields, with empty fields up to columns fields by
// appending separators, and marks the document changed. Existing values are not
// re-quoted. Returns false (and changes nothing) when the line is long enough.
bool RepairLine(Document &document, std::size_t row, int fieldCount, int columns);
