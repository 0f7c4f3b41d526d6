#pragma once

#include "linestore.h"

#include <string>
#include <string_view>

// Lines to and from one piece of text, as the clipboard and the clipboard files of the
// command line carry them: a line break after every line, read back with the same line
// splitting as a loaded file.

// The lines of utf8, split at CR LF, LF or CR. A break at the very end does not start
// another line, so "a\nb\n" is two lines and an empty text has none.
LineStore linesFromText(std::string_view utf8);
// The same for UTF-16 text in the machine's byte order (a QString's), turned into UTF-8 as
// it is stored; unpaired surrogates become U+FFFD.
LineStore linesFromUtf16(std::u16string_view text);

// Which way the lines are written out.
enum class LineOrder
{
    AsStored,
    Reversed, // the last line first
};

// Every line followed by a line feed.
std::string joinLines(const LineStore &lines, LineOrder order = LineOrder::AsStored);
