#pragma once

#include "document/encoding.h"
#include "document/linestore.h"
#include "document/recordwriter.h"

#include <QString>
#include <QStringList>

#include <string>

class OperationContext;

// "Append File(s)" puts the lines of other files below the document's lines, "Merge File"
// puts the lines of one file beside them. The files are read exactly as a load reads a
// file (encoding detected from the mark or the UTF-8 test, any line break).

// Which of its first lines each appended file gives up.
enum class FirstLines
{
    All,  // "All Lines"
    Omit, // "Omit First Line"
    Skip, // "Skip First Lines": the lines above the document's start row
};

struct AppendOptions
{
    FirstLines firstLines = FirstLines::All;
    int startRow = 1; // the document's start row (from 1), for FirstLines::Skip
    std::string separator = ",";
    WriteOptions options; // for the lines rebuilt to the document's field count
};

// A document without lines has no field count to fit the files to.
QString appendToEmptyMessage();
QString mergeWithEmptyMessage();

struct AppendOutcome
{
    int filesAppended = 0; // files read and appended (also those that gave no line)
    qint64 linesAdded = 0;
    bool stopped = false;
    QString failedFile; // the file that could not be read; the files before it stay appended
    QString reason;
};

// Appends the files in order. Each file is fitted to the field count F of the document's
// first line by the field count of its own first line (after the first-line option): when
// that differs, every line of the file is rebuilt to exactly F fields through the record
// writer (missing fields empty, extra ones dropped); when it is F the lines go in as read.
// A file with no line left adds nothing. The document's own lines above its start row are
// not touched; the lines a file gives up are dropped. lines must not be empty.
AppendOutcome appendFiles(LineStore &lines, const QStringList &files, const AppendOptions &options,
                          const CodePage &ansi, OperationContext &context);

struct MergeOutcome
{
    bool read = false;  // false: the file could not be read (reason says why)
    bool empty = false; // the file has no line: nothing changed
    bool stopped = false;
    QString reason;
};

// Joins line i of the file to document line i with the separator. A document line with
// fewer fields than the first line is first padded to its field count, so the file's values
// land in the new columns; document lines without a file line get as many empty fields as
// the file's first line has; file lines beyond the document's end become new lines made of
// the first line's field count of empty fields followed by the file line. The file's lines
// are taken as they are (not split or quoted again). The new lines replace the old ones only
// when all are done. lines must not be empty.
MergeOutcome mergeFile(LineStore &lines, const QString &file, std::string_view separator,
                       const CodePage &ansi, OperationContext &context);
