#pragma once

#include "document/newcsv.h"

#include <string>
#include <string_view>
#include <vector>

// The fields of one line as views, split the way TNewCSV splits it (the document's
// separator, the double quote as quote character).
//
// A value is made of the stretches of the line between the quote characters the splitter
// drops. Most values are one such stretch ("a,b" quoted or not), so their views point into
// the line itself and nothing is copied; only a value of several stretches (a doubled quote,
// a quote in the middle) is built in a buffer of its own. The views stay valid until the
// next split, and as long as the line.
//
// Column operations split every line once with it and write the line back through the
// record writer, so the writer sees exactly the values the grid shows.
class LineFields
{
public:
    explicit LineFields(std::string_view separator);

    void split(std::string_view line);

    int count() const { return int(views_.size()); }
    std::string_view operator[](int i) const { return views_[std::size_t(i)]; }
    // Field i, or an empty view past the last field.
    std::string_view fieldOrEmpty(int i) const
    {
        return i >= 0 && i < count() ? views_[std::size_t(i)] : std::string_view();
    }

    // Whether raw() is known: with a separator of one byte the split notes where each field
    // stands in the line.
    bool rawKnown() const { return rawKnown_; }
    // The line's own bytes of field i, quotes included, without the separators around it.
    std::string_view raw(int i) const
    {
        const std::size_t begin = i == 0 ? 0 : ends_[std::size_t(i) - 1] + 1;
        return line_.substr(begin, ends_[std::size_t(i)] - begin);
    }

private:
    void splitQuoted(std::string_view line, char separator);

    TNewCSV splitter_;   // separators of several bytes with quotes
    std::string buffer_; // values of several stretches, reserved to the line's length
    std::string separator_;
    bool usable_ = false; // the separator is one character; otherwise a line is one field
    std::vector<std::string_view> views_;
    std::string_view line_;
    bool rawKnown_ = false;
    std::vector<std::size_t> ends_; // where each field ends in the line (rawKnown_ only)
};
