#pragma once

#include "encoding.h"
#include "linestore.h"

#include <QString>

class OperationContext;

// What reading a file gives: its lines from the start row on, the lines above the start
// row set aside, and how the file was encoded.
struct LoadedText
{
    LineStore lines;
    LineStore skipped;
    bool linesSkipped = false;
    TextEncoding encoding = TextEncoding::Ansi;
    TextDecoder decoder = TextDecoder::Ansi;
};

enum class LoadStatus {
    Ok,
    Empty,  // the file (from the start row on) holds no line
    Failed, // the file can't be read, or the start row lies more than one beyond its end
};

struct LoadOutcome
{
    LoadStatus status = LoadStatus::Failed;
    QString reason; // why a load failed, for the command line and the logs
};

// Reads path: detects its encoding from the first bytes, decodes it to UTF-8, splits it at
// CR LF, LF or CR and sets aside the startRow - 1 lines above the start row (startRow
// counts from 1 because users count rows from 1). out is filled only as far as the load
// got; callers replace their document with it only when the status is Ok. A context hears
// how far the load got (the file is read in large blocks, so a window can keep painting and
// show a gauge meanwhile).
LoadOutcome readCsvFile(const QString &path, int startRow, const CodePage &ansi, LoadedText &out,
                        OperationContext *context = nullptr);
// The same for a file's bytes already in memory.
LoadOutcome readCsvBytes(std::string_view bytes, int startRow, const CodePage &ansi, LoadedText &out);

// Reads the first maxLines lines of path as readCsvFile reads them (encoding, decoding, line
// breaks), with ordinary reads of no more of the file than those lines take and the first
// bytes the encoding is decided on. Nothing is set aside. A preview of a file that another
// program cuts short meanwhile just shows fewer lines.
LoadOutcome readCsvHead(const QString &path, std::size_t maxLines, const CodePage &ansi, LoadedText &out);

// Sets aside the lines above startRow: moves the first startRow - 1 lines of lines into
// skipped. Returns false when there are fewer lines than that.
bool DeleteFirstLines(LineStore &lines, int startRow, LineStore &skipped, bool &linesSkipped);
