#pragma once

#include <string>
#include <string_view>

// A record is one line: a value typed or pasted into it (a field, an option of the command
// line) never carries a line break into the line store. text with every line break (CR LF,
// CR, LF, U+2028, U+2029) turned into one space goes to out.
inline void flattenLineBreaks(std::string_view text, std::string &out)
{
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out.push_back(' ');
        } else if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
                   (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
            i += 2;
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
}

inline std::string flattenLineBreaks(std::string_view text)
{
    std::string out;
    flattenLineBreaks(text, out);
    return out;
}
