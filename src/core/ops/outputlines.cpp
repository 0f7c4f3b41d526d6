/*
 * Streams produced lines into a LineFileWriter and replaces the target only after a complete run
 * with no failed write.
 */
#include "outputlines.h"

#include "document/textwriter.h"

OutputWrite writeOutputFile(const OutputFile &file, const std::function<bool(const LineSink &)> &produce)
{
    OutputWrite result;
    LineFileWriter writer(file.encoding, *file.ansi);
    writer.keepBackup(file.backup);
    bool writeFailed = false;
    // The sink latches a write failure and returns false for every later line, so produce stops
    // feeding.
    const LineSink sink = [&](std::string_view line) {
        if (!writer.add(line))
            writeFailed = true;
        return !writeFailed;
    };
    if (!writer.open(file.path, true) || (file.front && !writer.add(*file.front))) {
        result.failure = writer.error();
        return result;
    }
    const bool complete = produce(sink);
    // A produce that stops skips commit, so written stays false with no failure text.
    if (writeFailed || (complete && !writer.commit())) {
        result.backupFailed = writer.backupFailed();
        result.failure = writer.error();
        return result;
    }
    result.written = complete;
    return result;
}
