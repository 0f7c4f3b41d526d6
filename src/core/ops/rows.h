#pragma once

#include "document/linestore.h"
#include "document/recordwriter.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class OperationContext;

// Whole rows of the document: deleting, moving and copying a set of rows, adding empty
// rows, putting lines in, copying chosen columns, and building the line of one record from
// its values.
//
// Every operation here makes the new line list in one pass over runs of rows, copying line
// references a run at a time; it never inserts or erases line by line, which would move
// every reference after the place each time.

// Rows first..last (0-based, both included).
struct RowSpan
{
    std::size_t first = 0;
    std::size_t last = 0;

    std::size_t count() const { return last - first + 1; }
    bool operator==(const RowSpan &) const = default;
};
// Spans in ascending order that neither overlap nor touch (mergeRowSpans makes them so).
using RowSpans = std::vector<RowSpan>;

// Sorts spans and merges those that overlap or touch.
RowSpans mergeRowSpans(RowSpans spans);
std::size_t countRows(const RowSpans &rows);

struct DeletedRows
{
    bool stopped = false; // Stop was pressed: nothing was deleted
    LineStore deleted;    // the deleted lines in row order
};

// Deletes rows (which must lie within lines). Stop is honoured until the new list replaces
// the old one, so a stopped delete changes nothing.
DeletedRows deleteRows(LineStore &lines, const RowSpans &rows, OperationContext &context);

enum class MoveTarget
{
    Top,
    Bottom
};

// Moves rows as one block to the top or the bottom, keeping their order and the order of
// the others. False when Stop was pressed (nothing moved).
bool moveRows(LineStore &lines, const RowSpans &rows, MoveTarget to, OperationContext &context);

// The lines of rows, in row order.
LineStore copyRows(const LineStore &lines, const RowSpans &rows);

// Puts all of pasted into lines before line at (at == lines.size() appends), as one block.
void insertLines(LineStore &lines, const LineStore &pasted, std::size_t at);

// An empty record of columns fields: columns - 1 separators (nothing for one column).
std::string emptyRecord(int columns, std::string_view separator);
// The most rows one "Add Rows" may add to a document of lineCount lines: no more than ten
// million at a time, and the grid counts its rows in an int.
std::size_t maxRowsToAdd(std::size_t lineCount);
// The message for a count outside 0 .. maxRowsToAdd.
QString rowsToAddMessage(std::size_t lineCount);
// Puts count copies of record before line at (at == lines.size() appends). The copies share
// one text.
void addEmptyRows(LineStore &lines, std::size_t count, std::string_view record, std::size_t at);

// What copying chosen columns gives: one line per document line, or the first line that
// lacks a chosen field.
struct ColumnCopy
{
    bool stopped = false; // Stop was pressed: no lines
    bool complete = true;
    std::size_t failedRow = 0; // 0-based
    int failedField = 0;       // 0-based
    int fieldCount = 0;        // the fields the failed row has
    LineStore lines;
};

// For every line: fields (0-based, in the given order), each through the record writer with
// separator, joined by separator. Lines are split with documentSeparator. A line that lacks
// one of the fields ends the copy (complete false, no lines), and so does Stop.
ColumnCopy copyColumns(const LineStore &lines, std::span<const int> fields,
                       std::string_view documentSeparator, std::string_view separator,
                       const WriteOptions &options, OperationContext &context);
// "Row 4 has 2 fields; column 3 has no value there. Nothing was copied."
QString missingFieldMessage(const ColumnCopy &copy);

// The line of one record from its values in field order: every value through the record
// writer, joined by separator. A line break inside a value (typed or pasted) becomes a
// space, so one record never becomes two lines. Fields of original beyond the values (a
// record longer than the grid is wide) are kept after them.
std::string recordLine(const QStringList &values, std::string_view original, std::string_view separator,
                       const WriteOptions &options);
