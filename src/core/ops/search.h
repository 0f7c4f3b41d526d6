#pragma once

#include "common/casefold.h"
#include "document/fieldreader.h"
#include "document/linestore.h"
#include "document/recordwriter.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class OperationContext;

// Search and replace: the global search and the global replace over the raw lines (quotes and
// separators included), and the column search over the values of one column.
//
// Every case-insensitive match goes through TextMatcher: case is folded per character on the
// original text, and a match is cut from the original at its own positions, so a character
// whose lower case is longer or shorter ("İ", the Kelvin sign, "ẞ") never moves a cut onto a
// separator. An empty search text is found nowhere (the column search gives it a meaning of
// its own: the empty cell).

// ---- Global search ----

// "Search item: " + text + " not found".
QString notFoundText(const QString &text);
// The label after a match: "found at row: " + row (from 1).
QString foundAtRowText(std::size_t row);

// The first line from `from` on whose raw text holds the matcher's text; nullopt when none.
std::optional<std::size_t> findLine(const LineStore &lines, const TextMatcher &matcher, std::size_t from);

// ---- Global replace ----

// Why a global replace does not start; nullopt when it may. The texts are the program's own
// ("Nothing to do ...", "Don't use the current separator [;] to replace"). A search or
// replacement text holding a line break is refused as well: the replace works line by line,
// and a line break inside a text would merge or split records.
enum class ReplaceRefusal
{
    EmptySearch,
    Separator,
    LineBreak
};
std::optional<ReplaceRefusal> globalReplaceRefusal(std::string_view find, std::string_view with,
                                                   std::string_view separator);
QString replaceRefusalText(ReplaceRefusal refusal, const QString &separator);

// Appends text to out with every match of matcher replaced by with, scanning left to right
// and going on after each replacement (a replacement is never searched again). Returns the
// number of replacements; 0 leaves out as it was.
std::size_t replaceAllInto(std::string &out, std::string_view text, const TextMatcher &matcher,
                           std::string_view with);

struct ReplaceResult
{
    std::size_t replacements = 0; // occurrences replaced
    std::size_t changedLines = 0;
    bool stopped = false; // Stop: lines before the stop were changed, the others not
};

// The global replace: one pass, line by line; only lines that change are stored again.
ReplaceResult replaceInLines(LineStore &lines, const TextMatcher &matcher, std::string_view with,
                             OperationContext &context);

// ---- Column search ----

// "Exact": the cell equals the text; otherwise the text occurs in the cell.
enum class CellMatch
{
    Contains,
    Exact
};

struct ColumnSearchRule
{
    std::string text; // UTF-8; empty: the empty cell is searched for
    int column = 0;   // the field, from 0
    CellMatch match = CellMatch::Contains;
    CaseRule caseRule = CaseRule::Sensitive;
    FoldLocale locale = FoldLocale::Default;
};

// What the column search run does at a match: stop there ("Find"), or replace and go on
// ("Replace all").
enum class ColumnRunMode
{
    Find,
    ReplaceAll
};

// The column search's rule, applied to one raw line at a time. Not thread-safe: it keeps
// scratch buffers.
class ColumnSearch
{
public:
    ColumnSearch(ColumnSearchRule rule, std::string_view separator);

    const ColumnSearchRule &rule() const { return rule_; }

    enum class Cell
    {
        Missing, // the line has no such field: it cannot be read
        NoMatch,
        Match
    };
    // cell, when given, receives the field read (for replaceIn).
    Cell judge(std::string_view line, FieldReader::Field *cell = nullptr) const;

    // "Replace all" on one line: out gets the line with the column's value replaced (every
    // occurrence of the text under the run's own case rule; an empty text stands for the
    // empty cell, which becomes with). Only the changed field goes through the record
    // writer; the rest of the line is kept as it is. False (out untouched) when the line does
    // not match or would not change.
    bool replaceIn(std::string_view line, std::string_view with, const WriteOptions &options,
                   std::string &out) const;
    // The same for a line judge() found to match, with the field it read there.
    bool replaceIn(std::string_view line, const FieldReader::Field &cell, std::string_view with,
                   const WriteOptions &options, std::string &out) const;

private:
    bool cellHits(std::string_view value) const;

    ColumnSearchRule rule_;
    std::string separator_;
    TextMatcher matcher_;
    FieldReader cells_;
};

// One run of the column search from row `from` (0-based).
struct ColumnRun
{
    std::optional<std::size_t> found; // Find: the row of the match the run ended on
    std::size_t examined = 0;         // rows whose cell was read and tested
    std::size_t replaced = 0;         // Replace all: the rows replaced
    std::size_t errors = 0;           // rows whose cell could not be read
    std::size_t lastRow = 0;          // the row the run ended at (Stop: the row it stopped at)
    bool stopped = false;

    // The window's "continue" flag after the run: it examined a row or ended on a match.
    bool continues() const { return found.has_value() || examined > 0; }
};

// Find: stops at the first matching row. Replace all: replaces in every matching row
// (lines changes; the caller took an undo snapshot when it wants one). Each row whose cell
// cannot be read goes to context as "Row N: line" (N from 1). Progress and Stop are asked
// once per row.
ColumnRun runColumnSearch(LineStore &lines, const ColumnSearch &search, ColumnRunMode mode,
                          std::string_view with, const WriteOptions &options, std::size_t from,
                          OperationContext &context);

// The status line after a run that did not end on a match: "Search is ready" (", N items
// replaced" in replace mode), "No match found" when no row was examined, "Stopped by user"
// (", N items replaced" when rows were examined in replace mode).
QString columnRunStatus(const ColumnRun &run, ColumnRunMode mode);
