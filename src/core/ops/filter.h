#pragma once

#include "common/casefold.h"
#include "document/fieldreader.h"
#include "document/linestore.h"
#include "document/newcsv.h"

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class OperationContext;

// What the filter compares the text with: the whole record, or one field of it.
enum class FilterScope
{
    Record,
    Column
};
// " Options ": "Global" looks for the text inside; "Exact" wants it equal.
enum class FilterMatch
{
    Global,
    Exact
};
// "Reverse Filter" marks the records the rule would leave.
enum class FilterSense
{
    Normal,
    Reverse
};

// The filter rule as the page's controls set it.
struct FilterRule
{
    std::string text; // UTF-8
    FilterScope scope = FilterScope::Record;
    int column = 0; // the chosen column's field, from 0
    FilterMatch match = FilterMatch::Global;
    FilterSense sense = FilterSense::Normal;
    CaseRule caseRule = CaseRule::Sensitive;
    FoldLocale locale = FoldLocale::Default;
    // The grid's columns: "Exact" on the whole record compares fields 0 to columnCount - 1.
    int columnCount = 0;
};

// The refusal of "Save Filtered Items ..." and "Delete Filtered Items" when the filter is
// off, the window is busy or no file is loaded, and for the rule that marks no row while
// treating every record alike (see refusesBulk).
QString filterRefusalText();

// The rule marks no row of the grid, yet reversed it would select every record for a save
// or delete: empty text, whole record, "Global", "Reverse Filter". The bulk operations refuse
// it rather than act on rows the grid does not show as marked.
bool refusesBulk(const FilterRule &rule);

// What the rule says about one record.
struct FilterVerdict
{
    bool marked = false;
    // Fields the rule needed that the record lacks; each is one "Row N: line" report. With
    // "Column Filter" a record lacking the column is never marked.
    int missingFields = 0;
};

// The filter rule, applied to one record at a time. The grid judges the record it has just
// split for painting; the save, the delete and the command line judge raw lines and split
// only what the rule needs. Both give the same verdict for the same line, so the grid never
// marks a row the bulk operations would treat otherwise.
//
// Case-insensitive comparisons fold case per character (TextMatcher), so lengths and
// positions never change. Not thread-safe: it keeps scratch buffers.
class RecordFilter
{
public:
    // separator: the document separator the lines are split with (quote: the double quote).
    RecordFilter(FilterRule rule, std::string_view separator);

    const FilterRule &rule() const { return rule_; }
    std::string_view separator() const { return separator_; }

    // The record the splitter holds (its raw line and its fields).
    FilterVerdict judge(const TNewCSV &record) const;
    // A raw line of the document.
    FilterVerdict judge(std::string_view line) const;

private:
    // The verdict on one field value (column scope).
    bool fieldHits(std::string_view value) const;
    // The verdict before "Reverse Filter".
    FilterVerdict judgeRecordExact(const TNewCSV &record) const;
    bool reversed() const { return rule_.sense == FilterSense::Reverse; }

    FilterRule rule_;
    std::string separator_;
    TextMatcher matcher_;
    FieldReader cells_;
    mutable TNewCSV splitter_; // raw lines whose fields are needed
};

// One pass of the rule over the document's lines.
enum class FilterKeep
{
    Marked,  // "Save Filtered Items ...": the lines the rule marks
    Unmarked // "Delete Filtered Items": every other line
};

struct FilterPass
{
    LineStore lines;        // the lines kept, in document order (their text is shared)
    std::size_t marked = 0; // lines the rule marked
    std::size_t reports = 0;
    bool stopped = false; // Stop: lines is incomplete and must not be used
};

// Judges every line in order, reporting progress and each missing field ("Row N: line",
// N from 1) to context; Stop ends the pass early.
FilterPass filterLines(const LineStore &lines, const RecordFilter &filter, FilterKeep keep,
                       OperationContext &context);

// The rows (from 0) the grid marks, in order.
std::vector<std::size_t> markedRows(const LineStore &lines, const RecordFilter &filter);
