#pragma once

#include <QString>

#include <span>
#include <string>
#include <string_view>

class TNewCSV;

// How field values are written back into a line. The options dialog fills this; every
// rebuild of a line goes through it.
struct WriteOptions
{
    bool trim = true;          // drop characters of code 32 and below at both ends
    bool dq = false;           // quote mode
    bool dqan = true;          // quote mode: quote every non-empty value
    bool dqa = false;          // quote mode: only values not starting with a digit (used when dqan is off)
    bool dqEmptyCells = false; // quote mode: write an empty value as ""

    bool operator==(const WriteOptions &) const = default;
};

// q, then text with every q doubled, then q.
std::string QuoteField(std::string_view text, std::string_view q = "\"");
QString QuoteField(const QString &text, const QString &q);

// The text under which value is written in a line whose separator is separator.
std::string PrepareForSave(std::string_view value, std::string_view separator, const WriteOptions &options);
QString PrepareForSave(const QString &value, const QString &separator, const WriteOptions &options);
// The same, appended to out (no allocation per field).
void appendField(std::string &out, std::string_view value, std::string_view separator,
                 const WriteOptions &options);

// A line rebuilt from its values: every value through the writer, joined by separator.
void rebuildLine(std::string &out, std::span<const std::string_view> values, std::string_view separator,
                 const WriteOptions &options);
std::string rebuildLine(std::span<const std::string_view> values, std::string_view separator,
                        const WriteOptions &options);
// Appends the first count fields of the split line (all it has when it has fewer) through
// the writer, joined by separator; returns how many it wrote.
int appendFields(std::string &out, const TNewCSV &splitter, int count, std::string_view separator,
                 const WriteOptions &options);
// Appends exactly count fields of the split line, from field first on, joined by separator:
// the ones the line has through the writer, the ones it lacks as bare separators (empty
// fields). Returns how many of them the line has.
int appendFieldRange(std::string &out, const TNewCSV &splitter, int first, int count,
                     std::string_view separator, const WriteOptions &options);
