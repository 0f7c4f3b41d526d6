#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <vector>

class LineStore;
class Prompter;

// A record whose quoted value holds a line break: the file is read line by line, so the
// break ends a line while the quote is still open, and the record lies on several lines of
// the document. first and last are the lines (from 0) it starts and ends on.
//
// The splitter flips its in-quotes state at every quote but the two of a doubled quote
// inside quotes, which flip nothing; either way an even number of quotes leaves the state
// as it was. So a line leaves a quote open exactly when it holds an odd number of quotes
// (counted from the state the line before left), and finding these records costs one
// search for quotes over the text.
struct SpanningRecord
{
    std::size_t first = 0;
    std::size_t last = 0;

    bool operator==(const SpanningRecord &) const = default;
};

// The records of lines that span more than one line, in document order. A quote still
// open at the end of the document makes no such record: nothing closes it, so there is
// nothing to join its line with.
std::vector<SpanningRecord> findSpanningRecords(const LineStore &lines);

// The one line a record becomes: its lines with each line break turned into a space.
std::string joinedRecord(const LineStore &lines, const SpanningRecord &record);

// Joins every record into one line (records in document order, as found above), in one
// pass that builds the new list of lines. Returns the line (from 0) each joined record
// stands on afterwards.
std::vector<std::size_t> joinSpanningRecords(LineStore &lines, const std::vector<SpanningRecord> &records);

// What the window says at opening a document that has such records ("" when count is 0).
QString spanningRecordsStatus(std::size_t count);
// The question a column operation asks before it runs on such a document.
QString spanningRecordsQuestion(std::size_t count);
// Before an operation that works on the fields of every line: true when no record spans
// lines, or when the user answers Yes to spanningRecordsQuestion.
bool spanningRecordsAccepted(const LineStore &lines, Prompter &prompter);
// The repair's offer to join them.
QString spanningRecordsJoinQuestion(std::size_t count);
