#pragma once

#include "columnorder.h"
#include "linepass.h"

#include "document/linestore.h"
#include "document/recordwriter.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class OperationContext;

// Why a column operation cannot run on lines written with this separator; empty when it
// can. Columns exist only where the separator is one character: with any other separator
// every line is a single field.
QString columnSeparatorRefusal(std::string_view separator);

// ---- Add Column ----

// The text of "Value for Column:" as a whole number, the way the running number reads it;
// nullopt when it is none (the running number is then left out).
std::optional<qint64> wholeNumber(const QString &text);

struct AddColumnRequest
{
    std::string_view separator; // the document's
    WriteOptions options;
    int columnCount = 0; // the grid's columns before the new one
    QString value;       // "Value for Column:"
    QString caption;     // "Column Caption:", trimmed; when not empty it goes into line 0
    // The increment of the running number; only with a value that is a whole number.
    std::optional<qint64> increment;
};

struct ColumnOutcome
{
    bool stopped = false; // the lines were left as they were
    int errors = 0;       // lines reported as "Row N: line"
};

// Puts the new column at position columnCount of every line: a shorter line gets empty
// fields up to there first, so the value always lands in the new column; fields a longer
// line has past the grid's columns follow the new one. Line 0 gets the caption when there is
// one. With an increment the lines get value + increment, value + 2 x increment, ...; a
// running number that leaves the 64-bit range fails with an OperationFailure.
// The new lines replace the old ones only when all are done.
ColumnOutcome addColumn(LineStore &lines, const AddColumnRequest &request, OperationContext &context);
// The same placing with the new field's text given per line: added(row) returns the
// separator and the field as written.
ColumnOutcome addColumnWith(LineStore &lines, std::string_view separator, int columnCount,
                            const std::function<std::string_view(std::size_t row)> &added,
                            OperationContext &context);

// ---- Delete Columns ----

// The columns that stay when the given ones (any order) go: ascending.
std::vector<int> keptColumns(int columnCount, std::span<const int> deleted);
// Every line becomes its fields at the keep positions (ascending), each through the writer;
// a position the line lacks is left out, and fields past the last kept one go. After a Stop
// the lines done so far stay changed (the caller's snapshot brings them back).
ColumnOutcome deleteColumns(LineStore &lines, std::span<const int> keep, std::string_view separator,
                            const WriteOptions &options, OperationContext &context);

// ---- Copy and Move Column ----

// Field target := field source in every line, all fields written through the writer. A line
// with fewer fields than the grid's columns stays as it is and is reported. Lines whose
// target already holds the source's value keep their bytes.
ColumnOutcome copyColumn(LineStore &lines, int source, int target, int columnCount,
                         std::string_view separator, const WriteOptions &options,
                         OperationContext &context);

// The order table that moves column source to position target; the columns between shift
// one place towards source.
std::vector<int> moveOrder(int columnCount, int source, int target);
// Rewrites every line with moveOrder, the way "Set New Column Order" does.
ColumnOrderOutcome moveColumn(LineStore &lines, int source, int target, int columnCount,
                              std::string_view separator, const WriteOptions &options,
                              OperationContext &context);

// ---- Column names ----

// The line of generic captions: prefix + " " + (k + colstart) for every column k, each
// through the writer, joined by the separator.
std::string captionLine(const QString &prefix, int columnCount, int colstart, std::string_view separator,
                        const WriteOptions &options);
