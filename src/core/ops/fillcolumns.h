#pragma once

#include "columns.h"
#include "values.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class OperationContext;

// Filling a column: one value into an existing column, values line by line from a list, a
// new column of random numbers, and a new first column of row numbers.

// ---- Edit Column ----

// Field column := value in the chosen lines; a line without field column stays and is
// reported. Lines that hold the value already keep their bytes.
ValuePassOutcome editColumn(LineStore &lines, const ValueTarget &target, int column, std::string_view value,
                            OperationContext &context);

// ---- Add Data to Column ----

// The value an entry of a fill list stands for: an entry that is one quoted field (a quote,
// text with its quotes doubled, a quote), as "Copy to Clipboard" writes a value, is that
// value; any other entry is taken as it is.
std::string_view fillEntryValue(std::string_view entry, std::string &scratch);

// Field column of line i := the value of entries line i, from the first line on. A line
// without an entry or without field column stays and is reported; entries past the last
// line are not used.
ValuePassOutcome fillColumn(LineStore &lines, const ValueTarget &target, int column,
                            const LineStore &entries, OperationContext &context);

// ---- Add Random Numbers ----

struct RandomColumnRequest
{
    std::string_view separator; // the document's
    WriteOptions options;
    int columnCount = 0; // the grid's columns before the new one
    QString caption;     // trimmed; when not empty it goes into line 0
    bool unique = false; // each number once
    bool zeros = false;  // padded with "0" to the digits of the line count
    std::uint64_t seed = 0;
};

// A new column after the grid's columns (short lines padded first, as Add Column does).
// With n lines and m = n - 1 with a caption, else n, every line but the caption's gets a
// number from 1 to m: drawn independently, or, with unique, a random arrangement of 1 ... m
// in which every number occurs once. The same seed on the same lines gives the same numbers.
ColumnOutcome addRandomColumn(LineStore &lines, const RandomColumnRequest &request,
                              OperationContext &context);

// ---- Add Row Number ----

struct RowNumbersRequest
{
    std::string_view separator;
    WriteOptions options;
    QString caption;           // with captionLine: the first field of line 0
    bool captionLine = false;  // line 0 holds the column captions
    bool zeros = false;        // padded with "0" to the digits of the line count
};

// Puts the line's index from 0 in front of every line; with a caption line and a caption,
// line 0 is then rebuilt with the caption as its first field. The new lines replace the old
// ones only when all are done.
ColumnOutcome addRowNumbers(LineStore &lines, const RowNumbersRequest &request, OperationContext &context);

// The number of decimal digits of count: the width numbers are padded to.
int numberWidth(std::size_t count);
