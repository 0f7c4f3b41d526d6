#pragma once

#include "outputlines.h"
#include "rows.h"

#include "document/linestore.h"
#include "document/recordwriter.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class OperationContext;

// "Save Selection ...": the checked columns of all lines, the selected rows with all their
// fields, or the checked columns of the selected rows, written to a new file with the
// separator the user has chosen. The document is not changed.

QString normalSaveMessage();       // neither option is on
QString noRowsSelectedMessage();   // "Use Selected Rows" without a selected row
QString noColumnsSelectedMessage(); // "Use Selected Columns" without a checked column

struct SelectionRequest
{
    bool useColumns = false;
    std::vector<int> columns; // the checked columns' fields, in the list's order
    bool useRows = false;
    RowSpans rows;           // the selected rows (0-based), ascending
    int columnCount = 0;     // the grid's columns
    std::string documentSeparator = ","; // the stored lines are split with it
    std::string outputSeparator = ",";   // the saved lines are written with it
    WriteOptions options;
};

// The refusal the request meets before anything is asked or written, in the order the
// checks are made; nullopt when it can be saved.
std::optional<QString> selectionRefusal(const SelectionRequest &request);

struct SelectionOutcome
{
    bool stopped = false;
    bool sinkFailed = false;
    std::size_t saved = 0;    // lines given to the sink
    std::size_t reported = 0; // records listed as "Row N: line"
};

// The lines of the selection, in row order, to sink. With columns, each line is the checked
// fields of the record, each through the record writer for the output separator, joined by
// it; a record that lacks a checked column is left out and reported ("Row N: line"), and a
// record with fields past the grid's columns is saved with its checked fields and reported,
// since what lies past the columns can't be checked. With rows only, a row is its stored
// line as it is when the two separators are the same, else every field of it through the
// writer, joined by the output separator. Rows past the last line are ignored.
SelectionOutcome saveSelection(const LineStore &lines, const SelectionRequest &request,
                               OperationContext &context, const LineSink &sink);
