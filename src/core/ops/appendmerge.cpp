/*
 * Implements Append and Merge: each file is read the way a load reads it (readCsvFile) and its
 * lines are added to the document's LineStore, below it for Append and beside it for Merge.
 * appendFiles works through the files in order, drops each file's leading lines by the first-line
 * option, and either splices the remaining lines in as read or rebuilds each one to the document's
 * field count with TNewCSV and appendFieldRange. It changes lines in place, so a Stop or an
 * unreadable file returns with the earlier files already appended. mergeFile instead builds a
 * fresh store and swaps it in only after the last line. Both report progress and check for Stop
 * through the OperationContext at every step.
 */
#include "appendmerge.h"

#include "common/operationcontext.h"
#include "document/fieldcounter.h"
#include "document/loader.h"
#include "document/newcsv.h"

namespace {

constexpr std::string_view kMergeQuote = "\"";

// How many lines at the top of an appended file the first-line option drops.
std::size_t appendDroppedLines(const AppendOptions &options)
{
    switch (options.firstLines) {
    case FirstLines::All:
        return 0;
    case FirstLines::Omit:
        return 1;
    case FirstLines::Skip:
        // With Skip the lines above the start row go: startRow 3 drops 2 lines; a startRow of 1 or
        // less drops none.
        return options.startRow > 1 ? std::size_t(options.startRow - 1) : 0;
    }
    return 0;
}

// Progress over several files counts each file as an equal part.
constexpr qint64 kAppendFileSteps = 1000;

} // namespace

QString appendToEmptyMessage()
{
    return QStringLiteral("The current file has no lines: there is nothing to append the files to.");
}

QString mergeWithEmptyMessage()
{
    return QStringLiteral("The current file has no lines: there is nothing to merge the file with.");
}

AppendOutcome appendFiles(LineStore &lines, const QStringList &files, const AppendOptions &options,
                          const CodePage &ansi, OperationContext &context)
{
    AppendOutcome outcome;
    // An empty document returns the default outcome: no file counted, nothing stopped, no failure.
    if (lines.empty())
        return outcome;
    const FieldCounter counter(options.separator, kMergeQuote);
    const auto documentFields = int(counter.count(lines.front()));
    TNewCSV splitter;
    splitter.setDQUtf8(kMergeQuote);
    splitter.setSeparatorUtf8(options.separator);
    // Each file covers kAppendFileSteps steps: with 3 files the total is 3000, and file j runs
    // from j*1000 to (j+1)*1000.
    const qint64 total = qint64(files.size()) * kAppendFileSteps;
    std::string rebuilt;

    for (qsizetype j = 0; j < files.size(); ++j) {
        context.progress(j * kAppendFileSteps, total);
        if (context.stopRequested()) {
            outcome.stopped = true;
            return outcome;
        }
        LoadedText text;
        const LoadOutcome read = readCsvFile(files.at(j), 1, ansi, text);
        if (read.status == LoadStatus::Failed) {
            outcome.failedFile = files.at(j);
            outcome.reason = read.reason;
            return outcome;
        }
        // Counted before the line check, so a file that keeps no line after the first-line option
        // still counts as appended.
        ++outcome.filesAppended;
        const std::size_t first = appendDroppedLines(options);
        // A one-line file with Omit gives first 1 and count 0, and is skipped.
        const std::size_t count = text.lines.size() > first ? text.lines.size() - first : 0;
        if (count == 0)
            continue;
        // The file is fitted by its first line: when that has the document's field count,
        // every line goes in as it was read, without a copy of its text.
        const auto fileFields = int(counter.count(text.lines.line(first)));
        // Only the first kept line decides; later lines of a matching file go in as read whatever
        // their own field count.
        if (fileFields == documentFields) {
            lines.appendFrom(text.lines, first, count);
            outcome.linesAdded += qint64(count);
            continue;
        }
        lines.reserve(lines.size() + count);
        for (std::size_t i = 0; i < count; ++i) {
            context.progress(j * kAppendFileSteps + qint64(i) * kAppendFileSteps / qint64(count), total);
            if (context.stopRequested()) {
                outcome.stopped = true;
                return outcome;
            }
            splitter.SetSourceString(text.lines.line(first + i));
            rebuilt.clear();
            // Fields 0 to documentFields of the source line are written again with the document's
            // separator and write options.
            appendFieldRange(rebuilt, splitter, 0, documentFields, options.separator, options.options);
            lines.append(rebuilt);
        }
        outcome.linesAdded += qint64(count);
    }
    context.progress(total, total);
    return outcome;
}

MergeOutcome mergeFile(LineStore &lines, const QString &file, std::string_view separator,
                       const CodePage &ansi, OperationContext &context)
{
    MergeOutcome outcome;
    LoadedText text;
    const LoadOutcome read = readCsvFile(file, 1, ansi, text);
    // read stays false here, which is how a caller tells an unreadable file from the other
    // outcomes.
    if (read.status == LoadStatus::Failed) {
        outcome.reason = read.reason;
        return outcome;
    }
    outcome.read = true;
    const LineStore &added = text.lines;
    // The empty file is checked before the empty document, so it reports empty even when the
    // document has no lines.
    if (added.empty()) {
        outcome.empty = true;
        return outcome;
    }
    // An empty document returns with read true and lines untouched.
    if (lines.empty())
        return outcome;

    const FieldCounter counter(separator, kMergeQuote);
    const std::size_t documentFields = counter.count(lines.front());
    const std::size_t fileFields = counter.count(added.front());
    const std::size_t documentLines = lines.size();
    // The longer side sets the line count: 5 document lines and 3 file lines give 5 merged lines,
    // the last 2 padded on the file's side.
    const std::size_t total = std::max(documentLines, added.size());

    LineStore merged;
    merged.reserve(total);
    std::string line;
    for (std::size_t i = 0; i < total; ++i) {
        context.progress(qint64(i), qint64(total));
        // Returning before the swap leaves the document's lines exactly as they were.
        if (context.stopRequested()) {
            outcome.stopped = true;
            return outcome;
        }
        line.clear();
        if (i < documentLines) {
            const std::string_view own = lines.line(i);
            line.append(own);
            // A short line is padded first, so that the file's values land in the new columns.
            for (std::size_t f = counter.count(own); f < documentFields; ++f)
                line.append(separator);
            // Example: documentFields 4 and own line "a,b" give "a,b,," and then ",x,y", so x and
            // y land in columns 5 and 6.
            if (i < added.size()) {
                line.append(separator);
                line.append(added.line(i));
            } else {
                // Each separator adds one empty field: with fileFields 3, "a,b,c,d" becomes
                // "a,b,c,d,,,".
                for (std::size_t f = 0; f < fileFields; ++f)
                    line.append(separator);
            }
        } else {
            // With documentFields 2, file line "x" becomes ",,x": two empty fields, then the
            // file's values.
            for (std::size_t f = 0; f < documentFields; ++f)
                line.append(separator);
            line.append(added.line(i));
        }
        merged.append(line);
    }
    context.progress(qint64(total), qint64(total));
    lines.swap(merged);
    return outcome;
}
