#pragma once

#include "common/casefold.h"
#include "document/linestore.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class OperationContext;

// "Remove Duplicates" and "Remove Blank Lines": the two clean-ups that drop whole lines.

// What makes two records the same.
enum class DuplicateKey
{
    WholeLine, // the raw lines, quotes and separators included
    Columns,   // the values of the chosen columns
};

struct DuplicateOptions
{
    DuplicateKey key = DuplicateKey::WholeLine;
    // Columns: the field indexes (from 0) compared; order and repeats don't matter.
    std::vector<int> columns;
    std::string separator = ",";
    FoldLocale fold = FoldLocale::Default;
};

struct DuplicateOutcome
{
    bool stopped = false;  // the lines were left as they were
    std::size_t found = 0; // duplicates found (up to the stop)
    // The duplicates in document order, sharing their text with the document; after a stop
    // the ones found so far.
    LineStore duplicates;
};

// Keeps the first record of every group of equal records and removes the others, in one
// pass that builds the new line list and swaps it in at the end (nothing changes when there
// are no duplicates, or after a Stop).
//
// Equal means equal after Unicode case folding: letter case is ignored, but characters that
// merely look or sort alike (full-width letters, superscript digits, ignorable characters)
// are different data. With DuplicateKey::Columns the chosen fields are compared one by one,
// a field a short line lacks counting as empty; «ab,c» and «a,bc» are different records.
DuplicateOutcome removeDuplicates(LineStore &lines, const DuplicateOptions &options,
                                  OperationContext &context);

struct BlankLinesOutcome
{
    bool stopped = false;    // the lines were left as they were
    std::size_t removed = 0; // 0 after a stop
};

// Called once, just before the lines are replaced: the window takes its undo snapshot there,
// so that finding nothing to remove leaves its Undo as it was.
using BeforeChange = std::function<void()>;

// Removes the lines of length zero. A line of spaces or of separators only is not blank.
BlankLinesOutcome removeBlankLines(LineStore &lines, OperationContext &context,
                                   const BeforeChange &beforeChange = {});

// The closing messages, shared by the window and tabvou-cli.
QString duplicatesRemovedMessage(std::size_t found); // "Removed 3 duplicates" / "No duplicates found"
QString blankLinesRemovedMessage(std::size_t removed); // "Removed: 2 blank lines" / "No blank lines found"

// The default file for the duplicates in folder: "duplicates.csv", or when that exists the
// first of "duplicates_dup1.csv", "duplicates_dup2.csv", ... that doesn't.
QString defaultDuplicatesFileName(const QString &folder);
