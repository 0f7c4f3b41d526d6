#pragma once

#include "document/linestore.h"
#include "document/recordwriter.h"

#include <QString>

#include <optional>
#include <string>

// The lines of a new file: what "New ..." writes and `tabvou-cli new` writes.

struct NewFileRequest
{
    std::string separator = ",";
    int fields = 0;
    int rows = 1; // 1 to kMostNewFileRows
    // The first line's captions as the user types a line: split with the separator, quotes
    // allowed. Empty: no caption line.
    std::string captions;
    WriteOptions options; // how the captions are written
};

// The dialog offers at most this many empty rows, and so does the command line.
constexpr int kMostNewFileRows = 25;
// A new file has at most this many fields: more is a typing slip, not a table.
constexpr int kMostNewFileFields = 1000000;

enum class NewFileRefusal
{
    NothingToDo,  // no separator, or no fields and no captions
    BadSeparator, // a double quote or a line break
};

struct NewFileLines
{
    std::optional<NewFileRefusal> refusal;
    int fields = 0;           // the field count of every line
    bool hasCaptions = false; // the first line holds the captions
    LineStore lines;
};

// The captions line when there are captions, then `rows` empty records of `fields` fields.
// The field count is the larger of the request's and the captions'. Line breaks in the
// captions become spaces. An empty record of one field is an empty line: the file then holds
// one line break and opens as one row.
NewFileLines newFileLines(const NewFileRequest &request);

// "Nothing to do", "A double quote or a line break can't be the separator".
QString newFileRefusalMessage(NewFileRefusal refusal);
