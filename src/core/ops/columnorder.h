#pragma once

#include "document/linestore.h"
#include "document/recordwriter.h"

#include <span>
#include <string_view>

class OperationContext;

struct ColumnOrderOutcome
{
    bool stopped = false; // the lines were left as they were
    int errors = 0;       // positions a line had no field for
};

// Rewrites every line in a new field order: position p of the new line holds field
// order[p] of the old one, written through the record writer and joined by separator.
//
// The work goes into a fresh store that replaces lines only when every line is done, so a
// Stop leaves the document exactly as it was. A line that lacks a field the order asks for
// gets an empty field in that position (its other values keep their columns) and is
// reported as "Row N: line". Fields beyond the order's length stay where they were.
ColumnOrderOutcome applyColumnOrder(LineStore &lines, std::span<const int> order,
                                    std::string_view separator, const WriteOptions &options,
                                    OperationContext &context);
