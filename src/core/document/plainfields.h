#pragma once

#include <string>
#include <string_view>

// Reads the fields of a line whose separator is one ASCII byte (and whose quote is the double
// quote) and writes them again for another one-byte separator, values quoted only where they
// must be: the line is read once and each value goes to the output as it is read (quotes
// resolved as the splitter resolves them), then quoted only when it holds the new separator
// or a quote, exactly as splitting the line and writing every value in plain mode gives it,
// without the split's per-value bookkeeping.
//
// The fields are taken from the front, a run at a time, so a line can be cut into parts.
class PlainFieldCursor
{
public:
    PlainFieldCursor(std::string_view line, char separator) : p_(line.data()), end_(p_ + line.size()), from_(separator) {}

    // True while fields are left (a line always has at least one, an empty line one empty one).
    bool more() const { return more_; }

    // Appends the next count fields (fewer when the line has fewer left) to out, joined by
    // to, each trimmed when trim is set. Returns how many it appended.
    int append(std::string &out, char to, int count, bool trim);

    // Whether the separators can be handled here: one ASCII byte that is not the quote.
    static bool usable(std::string_view separator)
    {
        return separator.size() == 1 && static_cast<unsigned char>(separator[0]) < 0x80 &&
               separator[0] != '"';
    }

private:
    const char *p_;
    const char *end_;
    char from_;
    bool more_ = true;
};
