#pragma once

#include "document/linestore.h"
#include "document/recordwriter.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

class OperationContext;

// Joining two columns into one and splitting one column into two. Both change the number
// of fields of every line they touch, so each is one pass that builds the new line list
// and replaces the document's lines only when every line is done: a Stop leaves the lines
// as they were. Only the fields that change go through the record writer; the other
// fields of a line are copied as the bytes they were. Characters are counted as Unicode
// code points.

// Whether the first line holds the column captions ("Use Start Row as Column Captions").
enum class CaptionLine
{
    Data,
    Captions
};

struct JoinRule
{
    int first = 0;       // 0-based column that receives the joined value
    int second = 1;      // 0-based column appended to it and then removed
    std::string between; // "Add Text Between": written between the two values
    CaptionLine firstLine = CaptionLine::Data;
};

// Where a split divides a field.
enum class SplitAt
{
    Position, // after a number of characters
    Text,     // before or after an occurrence of a text
    Number    // where the first run of number characters begins or ends
};
enum class TextSide
{
    After, // "Split after Text"
    Before // "Split before Text"
};
enum class SearchFrom
{
    Start,
    End // "Split from End": the last occurrence
};
enum class NumberSide
{
    BeforeFirst, // "before first Number(s)"
    AfterLast    // "after last Number(s)"
};
// Which characters make up a number.
enum class NumberChars
{
    Plain,     // digits, "," and "."
    WithSigns, // "Include Signs (+ -)": digits, ",", ".", "+" and "-"
    Address    // "Split Addresses": digits only
};

struct SplitRule
{
    int column = 0; // 0-based
    SplitAt at = SplitAt::Position;
    int position = 0; // SplitAt::Position: characters in the first part (any integer)
    std::string text; // SplitAt::Text: the search text
    TextSide side = TextSide::After;
    SearchFrom from = SearchFrom::Start;
    NumberSide numberSide = NumberSide::BeforeFirst;
    NumberChars numberChars = NumberChars::Plain;
};

struct SplitParts
{
    std::string_view first;
    std::string_view second;
    bool operator==(const SplitParts &) const = default;
};

struct ColumnPassOutcome
{
    bool stopped = false; // the lines were left as they were
    int errors = 0;       // lines that lacked a column the operation needs (left unchanged)
};

// The refusal of a join, before anything changes: "Select different columns".
std::optional<QString> joinRefusal(const JoinRule &rule);

// The first column's field becomes first + between + second, and the second column's field
// is dropped, on every line (from line 1 when it holds the captions; the caption line
// only loses the second column's field). A line lacking either column is left unchanged
// and reported as "Row N: line".
ColumnPassOutcome joinColumns(LineStore &lines, const JoinRule &rule, std::string_view separator,
                              const WriteOptions &options, OperationContext &context);

// Divides the field of rule.column of every line (the caption line included) into two
// fields, the first part in the column and the second in a new column right after it. A
// line lacking the column is left unchanged and reported as "Row N: line".
ColumnPassOutcome splitColumn(LineStore &lines, const SplitRule &rule, std::string_view separator,
                              const WriteOptions &options, OperationContext &context);

// The two parts rule divides field into (UTF-8; views into field).
SplitParts splitField(std::string_view field, const SplitRule &rule);
