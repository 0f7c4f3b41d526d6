#pragma once

#include "linestore.h"
#include "recordwriter.h"

#include <string_view>

class OperationContext;

struct SaveRebuild
{
    LineStore lines; // every line rewritten for the new separator and quoting
    long long errors = 0; // fields that did not exist (lines shorter than the column count)
    bool stopped = false;
};

// Rewrites every line for saving with another separator or other quoting: each line is
// split with the document separator and written again from its fields 0 .. columnCount-1,
// each through the record writer for the new separator. A field a short line lacks counts
// as an error and is left out; fields beyond the column count are dropped. The lines are
// built into a new list, so the document stays as it was until the caller takes them.
SaveRebuild rebuildForSave(const LineStore &lines, std::string_view documentSeparator,
                           std::string_view newSeparator, int columnCount, const WriteOptions &options,
                           OperationContext &context);
