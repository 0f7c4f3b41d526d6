#pragma once

#include "fieldcounter.h"
#include "newcsv.h"

#include <optional>
#include <string_view>

// Reads one field of a raw line without splitting the rest: the scan stops at the field's
// end, and the field is split alone only when it holds a quote. The value is the one the
// splitter gives for that field of the whole line. Not thread-safe: a quoted field's value
// lives in the reader's own splitter until the next read.
class FieldReader
{
public:
    FieldReader(std::string_view separator, std::string_view quote = "\"");

    struct Field
    {
        std::string_view value;
        FieldCounter::Span span; // where the field lies in the line, quotes included
    };
    // Nullopt when the line has no field `index`.
    std::optional<Field> read(std::string_view line, int index) const;

private:
    FieldCounter counter_;
    std::string quote_;
    mutable TNewCSV splitter_;
};
