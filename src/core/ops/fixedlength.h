#pragma once

#include "outputlines.h"

#include "document/linestore.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class OperationContext;

// Fixed-length text: every field padded with blanks to a width and the fields of a record
// written one after the other, with no separator and no quotes. The widths are either
// measured (the longest field of each column) or set by the user in the field length
// manager; writing is the same for both.

// The widths the field length manager takes: a width is typed and stepped within these.
inline constexpr int kMinFixedWidth = 1;
inline constexpr int kMaxFixedWidth = 65534;
// The width every manager row starts with.
inline constexpr int kDefaultFixedWidth = 65;

// How the last field of a record is written: the manager pads every field; the measured
// save leaves the last one as it is (it is not measured).
enum class LastField
{
    Padded,
    AsIs
};

// One width per column; the column count is widths.size().
struct FixedLayout
{
    std::vector<qint64> widths;
    LastField last = LastField::Padded;
};

// value, then blanks up to width characters (code points). A value of width characters or
// more is appended whole, never cut. Returns the value's length in characters.
qint64 appendPadded(std::string &out, std::string_view value, qint64 width);

struct FixedMeasure
{
    bool stopped = false;
    // Column j's longest field in characters for j < columns - 1; the last column is not
    // measured and has 0.
    std::vector<qint64> widths;
};

// One pass over all lines measures every column but the last at once. Only records that
// will be written count: a record with fewer fields than columns is left out of the file,
// so its fields don't widen a column. A single column needs no pass.
FixedMeasure measureFixedWidths(const LineStore &lines, std::string_view separator, int columns,
                                OperationContext &context);

// The widths a fixed-width import gives: fieldEnds are the character offsets at which it
// cut every line (see fieldEnds in textimport.h), so w(0) = end 0 and w(j) = end j - end
// j-1, and written with the last field as it is the lines keep the columns they were read
// from. nullopt when the document no longer has ends + 1 columns.
std::optional<FixedLayout> layoutFromFieldEnds(std::span<const int> fieldEnds, int columns);

struct FixedOutcome
{
    bool stopped = false;
    bool sinkFailed = false;
    std::size_t written = 0;  // lines given to the sink
    std::size_t reported = 0; // records listed as "Row N: line"
};

// One pass over the lines, each record split with separator and written as fields 0 ..
// columns-1, each padded to its width (the last by layout.last). A record is reported once
// ("Row N: line", N from 1) when it has fewer fields than columns (it is left out), when it
// has fields past the last column (they are not written), or when a field is longer than
// its width (it is written whole, so the positions after it shift).
//
// A line longer than kMaxLineBytes ends the pass with an OperationFailure.
FixedOutcome writeFixedLines(const LineStore &lines, std::string_view separator, const FixedLayout &layout,
                             OperationContext &context, const LineSink &sink);

// The refusal of a width list that doesn't give one width for each column.
QString widthCountMessage(std::size_t widths, int columns);
