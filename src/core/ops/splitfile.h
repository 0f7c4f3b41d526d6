#pragma once

#include "document/encoding.h"
#include "document/linestore.h"
#include "document/recordwriter.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class OperationContext;

// Two ways of writing parts of the document to new files; the document itself stays as it
// is. "Split File" cuts every line at a column and writes the two halves to two files named
// from a prefix; "Split File ..." cuts the line list into a number of consecutive runs and
// writes each run to its own numbered file.

// ---- split by columns ----

// The refusals of "Split File" and "Preview Filenames".
QString columnSplitRefusal();
QString columnPreviewRefusal();

// The name of column file fileNumber (1 or 2): the document's folder, the prefix with every
// "?" replaced by the number, then the document's file name. The folder is the text of
// documentPath up to its last "/", so a name given without one stays without one.
QString columnSplitFileName(const QString &documentPath, const QString &prefix, int fileNumber);
bool prefixHasPlaceholder(const QString &prefix);

struct ColumnSplit
{
    int startColumn = 1; // the first column of the second file (from 0); the first file gets those before it
    int columnCount = 0; // the document's columns; fields beyond them are left out, and reported
    std::string separator = ",";
    WriteOptions options;
};

// Cuts every line: fields 0 .. startColumn-1 go to the first half, startColumn ..
// columnCount-1 to the second, each through the record writer; sink gets both halves of each
// line in order and returns false to give up. Every line gives exactly one line to each half,
// so the two files stay paired line for line: a field a short line lacks is an empty field,
// and the line is reported as "Row N: line"; so is a line with fields past the document's
// columns, which go to neither file (nothing is dropped without a word).
using ColumnSplitSink = std::function<bool(std::string_view first, std::string_view second)>;

struct ColumnSplitOutcome
{
    qint64 faulty = 0; // lines that lacked fields or had fields past the columns
    bool stopped = false;
    bool sinkFailed = false;
};

ColumnSplitOutcome splitColumns(const LineStore &lines, const ColumnSplit &split, OperationContext &context,
                                const ColumnSplitSink &sink);

// The halves as two lists.
struct ColumnSplitParts
{
    LineStore first;
    LineStore second;
    qint64 faulty = 0;
    bool stopped = false;
};
ColumnSplitParts splitColumns(const LineStore &lines, const ColumnSplit &split, OperationContext &context);

// Where the two column files go: as the document writer writes, in an encoding with its
// mark and with the lines above the start row (front, may be null) at the top of each.
struct ColumnFiles
{
    QString first;
    QString second;
    const LineStore *front = nullptr;
    TextEncoding encoding = TextEncoding::Utf8;
    const CodePage *ansi = nullptr;
};

struct ColumnFilesOutcome
{
    qint64 faulty = 0;
    bool stopped = false; // nothing was written
    QString failedPath;   // the file that could not be written
    QString failure;
};

// Splits the lines straight into the two files, without holding the halves. The files
// replace existing ones of their names only when every line was written.
ColumnFilesOutcome splitColumnsToFiles(const LineStore &lines, const ColumnSplit &split,
                                       const ColumnFiles &files, OperationContext &context);

// ---- split into files ----

QString decreaseFilesMessage();
QString tooFewFilesMessage();
QString overwritesDocumentMessage(const QString &path);

// The lines file k holds: first .. last of the store (from 0, both included).
struct SplitRange
{
    qint64 first = 0;
    qint64 last = -1;
};

// Every file but the last gets the share lines / files rounded to the nearest whole number
// (halves to the even one), the first one line more since its range starts at line 0, the
// last file the rest. Empty when the count can't split that many lines: below 1, more files
// than lines, or a share so large that a range would run past the last line or come out
// empty (6 lines into 4 files: share 2, the third file would need lines 5 to 6).
std::vector<SplitRange> splitRanges(qint64 lineCount, int files);

// ".csv" for an extension of blanks, a dot in front when it has none.
QString normalizedExtension(const QString &extension);
// The folder and base name of chosen (its name without the text from its last dot), "_",
// the file number, then the extension.
QString numberedFileName(const QString &chosen, int fileNumber, const QString &extension);
// The split list's entry of a file written: "File2: |/out/part_2.csv| from Row: 4 to: 6".
QString splitListEntry(int fileNumber, const QString &path, const SplitRange &range);

struct SplitIntoFiles
{
    int files = 0;
    QString extension = QStringLiteral(".csv");
    bool captionLine = false;  // every file begins with line 0 (the captions)
    bool skippedLines = false; // every file begins with the lines above the start row
};

// Where and how the files are written.
struct SplitTarget
{
    QString chosenName;   // the name the numbered names are made from
    QString documentFile; // never overwritten; empty when the document has none
    TextEncoding encoding = TextEncoding::Utf8;
    const CodePage *ansi = nullptr;
};

struct SplitFilesResult
{
    std::optional<QString> refusal; // nothing was written
    QStringList entries;            // one list entry per file written
    QStringList paths;
    QString failedPath; // the file whose write failed (the files before it stay)
    QString failure;    // the system's reason
    bool stopped = false;
};

// Writes the numbered files. skipped holds the lines above the start row; they stand at the
// top of every file exactly once when split.skippedLines is set, and nowhere when it is not.
// The caption line is written once per file: the first file's range starts with it. writing,
// when given, is told each name before its file is written.
SplitFilesResult splitIntoFiles(const LineStore &lines, const LineStore &skipped,
                                const SplitIntoFiles &split, const SplitTarget &target,
                                OperationContext &context,
                                const std::function<void(const QString &)> &writing = {});

// True when both names lead to the same file (links followed).
bool sameFile(const QString &a, const QString &b);
