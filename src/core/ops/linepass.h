#pragma once

#include "linefields.h"

#include "common/operationcontext.h"
#include "document/linestore.h"
#include "document/recordwriter.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The longest line an operation writes. The line store and the splitter keep lengths and
// offsets in 32 bits; an operation whose result would be longer fails with a message.
inline constexpr std::size_t kMaxLineBytes = std::size_t(std::numeric_limits<std::int32_t>::max());

// Which lines a pass goes through.
struct RowChoice
{
    // Every line from this index on (1 leaves a caption line alone).
    std::size_t firstRow = 0;
    // When listed: exactly these lines (ascending, distinct), instead of firstRow onwards.
    // Indexes past the last line are left out.
    bool listed = false;
    std::vector<std::size_t> rows;

    static RowChoice from(std::size_t first) { return RowChoice{first, false, {}}; }
    static RowChoice only(std::vector<std::size_t> rows) { return RowChoice{0, true, std::move(rows)}; }
};

// The loop of every pass over lines: before each of count steps the Stop flag is tested and
// the progress reported (which is where the window handles its events). False when stopped.
template <class Step> bool forEachStep(std::size_t count, OperationContext &context, Step &&step)
{
    for (std::size_t k = 0; k < count; ++k) {
        if (context.stopRequested())
            return false;
        context.progress(qint64(k), qint64(count));
        step(k);
    }
    context.progress(qint64(count), qint64(count));
    return true;
}

// What a line edit made of one line.
struct LineVerdict
{
    bool changed = false; // out holds the new line
    int faults = 0;       // times the line is reported ("Row N: line"); with changed false it stays
};

// Gets a line's fields (split with the document's separator) and writes the new line into out
// (empty when called). row is the line's index.
using LineEdit = std::function<LineVerdict(std::size_t row, const LineFields &fields, std::string &out)>;

struct LinePassOutcome
{
    bool stopped = false;
    std::size_t linesDone = 0;    // lines of the choice gone through (all of them unless stopped)
    std::size_t linesChanged = 0; // lines stored back changed
    int errors = 0;               // reports made
};

// The pass of every operation that changes lines one by one: for each chosen line (Stop
// checked and progress reported first) split it once, let edit build the new line into a
// reused buffer, and store it back only when it changed; a line reported as faulty goes to
// the context's error list as "Row N: line". Lines that do not change keep their bytes.
//
// A line longer than kMaxLineBytes ends the pass with an OperationFailure; the lines done
// before it stay changed (the caller's snapshot brings them back).
LinePassOutcome applyLineEdit(LineStore &lines, std::string_view separator, const RowChoice &rows,
                              const LineEdit &edit, OperationContext &context);

// The line rebuilt from values, one for each field of fields, into out: exactly what
// rebuildLine writes (every value through the record writer, joined by the separator). A
// value left as the split gave it is copied as the line's own bytes wherever those are what
// the writer would write (a value without blanks to trim, quoted in the line only because it
// holds the separator or not at all), so changing one field of a line costs little more than
// copying the line.
void rebuildFrom(std::string &out, const LineFields &fields, std::span<const std::string_view> values,
                 std::string_view separator, const WriteOptions &options);

// Fails with an OperationFailure when a new line for line index row would be longer than
// kMaxLineBytes.
void checkLineLength(const std::string &line, std::size_t row);

// "Row N: line" for line index row, as faulty records are listed.
QString faultyRowText(const LineStore &lines, std::size_t row);
