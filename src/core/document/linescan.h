#pragma once

#include "linestore.h"

#include <string_view>

// Finds the lines of text, which end at CR LF, LF or CR, and appends a reference to each
// (line breaks excluded). A break at the very end does not start another line, so "a\r\n"
// is one line and an empty text has none.
void indexLines(std::string_view text, HugeArray<LineStore::Ref> &refs);

// True when text holds a byte of 0x80 or above.
bool hasNonAscii(std::string_view text);
