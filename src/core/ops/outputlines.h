#pragma once

#include "document/encoding.h"
#include "document/linestore.h"

#include <QString>

#include <functional>
#include <string_view>

// Operations that make a new file from the document (fixed-length text, a saved selection)
// hand their lines one at a time to a sink instead of collecting them: a large document is
// written without a second copy of it in memory. The sink returns false to give up.
using LineSink = std::function<bool(std::string_view line)>;

// Where such a file goes, written as the document writer writes: in an encoding with its
// mark, every line followed by CR LF, the lines above the start row (front, may be null)
// first.
struct OutputFile
{
    QString path;
    const LineStore *front = nullptr;
    TextEncoding encoding = TextEncoding::Utf8;
    const CodePage *ansi = nullptr;
    QString backup; // the target's old content is kept under this name (empty: none)
};

struct OutputWrite
{
    bool written = false;      // the target holds the new text
    bool backupFailed = false; // not written because the backup could not be made
    QString failure;           // the system's reason when neither was the case
};

// Opens a temporary file beside the target and lets produce feed the lines into it; the
// target is replaced (and its backup made) only when produce returns true, having fed every
// line. A produce that stops, or a write that fails, leaves the target as it was.
OutputWrite writeOutputFile(const OutputFile &file, const std::function<bool(const LineSink &)> &produce);
