#pragma once

#include "document/linestore.h"
#include "document/recordwriter.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

class OperationContext;
class TextOrder;

enum class SortDirection
{
    Ascending,
    Descending
};

// Whether the header line (the column captions) stays where it is, as line 0.
enum class HeaderLine
{
    Sorted,
    Kept
};

// Whether the user's Stop ends the sort (the column sort has it; the others run through).
enum class Stoppable
{
    Yes,
    No
};

struct SortOutcome
{
    bool stopped = false; // the lines were left as they were
    // The multi-column sort: the line (from 0) that lacks a field it needs; the lines were
    // left as they were.
    std::optional<std::size_t> missingFieldLine;
};

// All three sorts order texts by `order` (the locale's collation, with or without case),
// keep equal keys in document order (so sorting a sorted document changes nothing), and take
// O(n log n) time on any input. Each builds the new line order in one pass and replaces the
// lines only at the end, so a Stop or a failure leaves them as they were.
//
// Progress runs over three passes (keys, sorting, placing the lines) as 0..3n. The keys are
// built and the sort is done on worker threads; the calling thread only reports progress
// (which is where the window handles its events) and watches for Stop.

// The column sort: the lines ordered by field `column` (from 0); a line without that field
// has an empty key.
SortOutcome sortByColumn(LineStore &lines, HeaderLine header, int column, std::string_view separator,
                         const TextOrder &order, SortDirection direction, OperationContext &context,
                         Stoppable stoppable = Stoppable::Yes);

// The global sort: whole raw lines as text, quotes and separators included.
SortOutcome sortWholeLines(LineStore &lines, HeaderLine header, const TextOrder &order,
                           SortDirection direction, OperationContext &context);

// The multi-column sort. Every line is rebuilt in the column order `columnOrder` (position r
// of the new line holds field columnOrder[r], through the record writer; fields past the end
// of the list keep their places), then the lines are ordered by the fields at `sortPositions`
// (positions in the new order), compared one after the other: the first decides, the second
// only on a tie, and so on. The header line is rebuilt in the new order too but stays first.
// A line with fewer fields than the order needs stops the sort: missingFieldLine names it.
SortOutcome sortByColumns(LineStore &lines, HeaderLine header, const std::vector<int> &columnOrder,
                          const std::vector<int> &sortPositions, std::string_view separator,
                          const WriteOptions &options, const TextOrder &order, SortDirection direction,
                          OperationContext &context);

// "Check two or more columns for sort order": the multi-column sort's refusal.
QString tooFewSortColumnsMessage();
