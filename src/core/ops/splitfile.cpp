/*
 * Splits a document in two ways: by columns, each line cut at a start column into two halves, and
 * into several files of consecutive line ranges. splitColumns reads each line once, reports
 * progress, watches for Stop, and counts lines whose field count differs from the expected one. It
 * hands each pair of halves to a sink: the in-memory version collects them, and the file version
 * writes them to two files and commits both at the end. splitIntoFiles works out the ranges and
 * names and refuses before writing if any name is the open document. It then writes each file,
 * optionally preceded by the skipped lines and the caption line.
 */
#include "splitfile.h"

#include "common/operationcontext.h"
#include "document/newcsv.h"
#include "document/plainfields.h"
#include "document/textwriter.h"

#include <QDir>
#include <QFileInfo>

// ---- split by columns ----

QString columnSplitRefusal()
{
    return QStringLiteral("Nothing to do because:\r\n\r\n1. you did not load a file or;\r\n2. you did "
                          "not select a column greater than one or;\r\n3. the prefix does not contain "
                          "a question mark or;\r\n4. the opened file contains only one column.");
}

QString columnPreviewRefusal()
{
    return QStringLiteral("Nothing to do because:\r\n\r\n1. you did not load a file or;\r\n2. the "
                          "prefix does not contain a question mark.");
}

bool prefixHasPlaceholder(const QString &prefix)
{
    return prefix.contains(QLatin1Char('?'));
}

QString columnSplitFileName(const QString &documentPath, const QString &prefix, int fileNumber)
{
    // With no slash, lastIndexOf gives -1, so the folder is empty and the name is the whole path.
    const qsizetype slash = documentPath.lastIndexOf(QLatin1Char('/'));
    const QString folder = documentPath.left(slash + 1);
    const QString name = documentPath.mid(slash + 1);
    QString numbered = prefix;
    // Every ? becomes the number. For example, prefix "p?_", file 2 and "/d/a.csv" give
    // "/d/p2_a.csv".
    numbered.replace(QLatin1Char('?'), QString::number(fileNumber));
    return folder + numbered + name;
}

ColumnSplitOutcome splitColumns(const LineStore &lines, const ColumnSplit &split, OperationContext &context,
                                const ColumnSplitSink &sink)
{
    ColumnSplitOutcome outcome;
    const int k = split.startColumn;
    // The first half takes fields 0..k-1 and the second the next columnCount - k. For example, 5
    // columns with k = 2 give 2 and 3 fields; the max keeps a start past the last column at 0.
    const int secondCount = std::max(0, split.columnCount - k);
    const std::string_view separator = split.separator;
    // Plain quoting and a one-byte separator: each half is written while the line is read.
    const bool plain = !split.options.dq && PlainFieldCursor::usable(separator);
    TNewCSV splitter;
    splitter.setDQUtf8("\"");
    splitter.setSeparatorUtf8(separator);

    const std::size_t total = lines.size();
    // Cleared per line rather than recreated, so their buffers are reused.
    std::string one;
    std::string two;
    for (std::size_t i = 0; i < total; ++i) {
        context.progress(qint64(i), qint64(total));
        if (context.stopRequested()) {
            outcome.stopped = true;
            return outcome;
        }
        const std::string_view line = lines.line(i);
        one.clear();
        two.clear();
        int have = 0;
        bool beyond = false; // fields past the document's columns, which neither file gets
        if (plain) {
            PlainFieldCursor cursor(line, separator[0]);
            // Each append reports how many fields it actually took from the line.
            const int inFirst = cursor.append(one, separator[0], k, split.options.trim);
            const int inSecond = cursor.append(two, separator[0], secondCount, split.options.trim);
            have = inFirst + inSecond;
            beyond = cursor.more();
            // A field the line lacks is an empty field: only its separator is written.
            for (int f = std::max(inFirst, 1); f < k; ++f)
                one.append(separator);
            for (int f = std::max(inSecond, 1); f < secondCount; ++f)
                two.append(separator);
        } else {
            splitter.SetSourceString(line);
            have = appendFieldRange(one, splitter, 0, k, separator, split.options) +
                   appendFieldRange(two, splitter, k, secondCount, separator, split.options);
            beyond = splitter.FieldCount() > k + secondCount;
        }
        // A faulty line is still split and passed to the sink; it is only counted and reported.
        if (have < k + secondCount || beyond) {
            ++outcome.faulty;
            // Rows are reported counting from 1.
            context.addError(QStringLiteral("Row %1: ").arg(qulonglong(i + 1)) + lines.lineText(i));
        }
        // A sink returning false ends the split at once, with the remaining lines unread.
        if (!sink(one, two)) {
            outcome.sinkFailed = true;
            return outcome;
        }
    }
    context.progress(qint64(total), qint64(total));
    return outcome;
}

ColumnSplitParts splitColumns(const LineStore &lines, const ColumnSplit &split, OperationContext &context)
{
    ColumnSplitParts parts;
    parts.first.reserve(lines.size());
    parts.second.reserve(lines.size());
    const ColumnSplitOutcome outcome =
        splitColumns(lines, split, context, [&](std::string_view one, std::string_view two) {
            parts.first.append(one);
            parts.second.append(two);
            return true;
        });
    parts.faulty = outcome.faulty;
    parts.stopped = outcome.stopped;
    return parts;
}

ColumnFilesOutcome splitColumnsToFiles(const LineStore &lines, const ColumnSplit &split,
                                       const ColumnFiles &files, OperationContext &context)
{
    ColumnFilesOutcome outcome;
    LineFileWriter first(files.encoding, *files.ansi);
    LineFileWriter second(files.encoding, *files.ansi);
    auto failed = [&](const QString &path, const LineFileWriter &writer) {
        outcome.failedPath = path;
        outcome.failure = writer.error();
        return outcome;
    };
    if (!first.open(files.first, true))
        return failed(files.first, first);
    if (!second.open(files.second, true))
        return failed(files.second, second);
    // The skipped lines head both files.
    if (files.front) {
        if (!first.add(*files.front))
            return failed(files.first, first);
        if (!second.add(*files.front))
            return failed(files.second, second);
    }

    // Records which writer refused, so the failure names the right path.
    bool firstFailed = false;
    const ColumnSplitOutcome halves =
        splitColumns(lines, split, context, [&](std::string_view one, std::string_view two) {
            if (!first.add(one)) {
                firstFailed = true;
                return false;
            }
            // The second half is written only after the first succeeded.
            return second.add(two);
        });
    outcome.faulty = halves.faulty;
    outcome.stopped = halves.stopped;
    // After a Stop neither file is committed.
    if (halves.stopped)
        return outcome;
    if (halves.sinkFailed)
        return firstFailed ? failed(files.first, first) : failed(files.second, second);
    // Commits happen only after every line was written to both files.
    if (!first.commit())
        return failed(files.first, first);
    if (!second.commit())
        return failed(files.second, second);
    return outcome;
}

// ---- split into files ----

QString decreaseFilesMessage()
{
    return QStringLiteral("Decrease Number of Files ");
}

QString tooFewFilesMessage()
{
    return QStringLiteral("Set the Number of Files to 1 or more ");
}

QString overwritesDocumentMessage(const QString &path)
{
    return QStringLiteral("A split file would overwrite the open file:\r\n") + path;
}

std::vector<SplitRange> splitRanges(qint64 lineCount, int files)
{
    // There must be at least one line per file.
    if (files < 1 || lineCount < files)
        return {};
    // lineCount / files to the nearest whole number, halves to the even one.
    qint64 share = lineCount / files;
    const qint64 rest = lineCount % files;
    if (2 * rest > files || (2 * rest == files && share % 2 == 1))
        ++share;
    std::vector<SplitRange> ranges;
    ranges.reserve(std::size_t(files));
    qint64 first = 0;
    for (int k = 1; k <= files; ++k) {
        // File k ends at line k * share and the last file takes the remainder. With 10 over 4 this
        // gives 0-2, 3-4, 5-6, 7-9.
        const qint64 last = k == files ? lineCount - 1 : qint64(k) * share;
        // Rounding up can run past the lines. With 5 over 3 the share is 2: 0-2, 3-4, then the
        // third would start at 5 and end at 4, so no ranges are returned.
        if (last > lineCount - 1 || last < first)
            return {};
        ranges.push_back(SplitRange{first, last});
        first = last + 1;
    }
    return ranges;
}

QString normalizedExtension(const QString &extension)
{
    // "csv" and " .csv " both become ".csv", and a blank extension becomes ".csv".
    QString e = extension.trimmed();
    if (e.isEmpty())
        return QStringLiteral(".csv");
    if (!e.startsWith(QLatin1Char('.')))
        e.prepend(QLatin1Char('.'));
    return e;
}

QString numberedFileName(const QString &chosen, int fileNumber, const QString &extension)
{
    const qsizetype slash = chosen.lastIndexOf(QLatin1Char('/'));
    QString name = chosen.mid(slash + 1);
    // The dot is searched only in the name after the slash, so a dot in a folder is never cut. For
    // example, "/d/out.txt", 3 and ".csv" give "/d/out_3.csv".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return chosen.left(slash + 1) + name + QLatin1Char('_') + QString::number(fileNumber) + extension;
}

QString splitListEntry(int fileNumber, const QString &path, const SplitRange &range)
{
    return QStringLiteral("File%1: |%2| from Row: %3 to: %4")
        .arg(fileNumber)
        .arg(path)
        .arg(range.first)
        .arg(range.last);
}

bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo x(a);
    const QFileInfo y(b);
    // QFileInfo gives an empty canonical path for a missing file, so two files that do not exist
    // yet are compared by their cleaned absolute paths instead.
    if (x.exists() && y.exists())
        return x.canonicalFilePath() == y.canonicalFilePath();
    return QDir::cleanPath(x.absoluteFilePath()) == QDir::cleanPath(y.absoluteFilePath());
}

SplitFilesResult splitIntoFiles(const LineStore &lines, const LineStore &skipped,
                                const SplitIntoFiles &split, const SplitTarget &target,
                                OperationContext &context,
                                const std::function<void(const QString &)> &writing)
{
    SplitFilesResult result;
    // Checked apart from splitRanges, which also returns nothing here, so this case gets its own
    // message.
    if (split.files < 1) {
        result.refusal = tooFewFilesMessage();
        return result;
    }
    const std::vector<SplitRange> ranges = splitRanges(qint64(lines.size()), split.files);
    if (ranges.empty()) {
        result.refusal = decreaseFilesMessage();
        return result;
    }
    const QString extension = normalizedExtension(split.extension);
    QStringList names;
    // All names are built first so the overwrite check covers the whole set before anything is
    // written.
    for (int k = 1; k <= split.files; ++k)
        names << numberedFileName(target.chosenName, k, extension);
    // Checked before anything is written: no file of the set may replace the document's own.
    if (!target.documentFile.isEmpty()) {
        for (const QString &name : names)
            if (sameFile(name, target.documentFile)) {
                result.refusal = overwritesDocumentMessage(name);
                return result;
            }
    }

    // Leading skipped lines go only where the option is on and there are some.
    const LineStore *front = split.skippedLines && !skipped.empty() ? &skipped : nullptr;
    LineStore caption;
    if (split.captionLine)
        caption.appendFrom(lines, 0, 1);
    for (int k = 1; k <= split.files; ++k) {
        context.progress(k - 1, split.files);
        if (context.stopRequested()) {
            result.stopped = true;
            return result;
        }
        const QString &name = names.at(k - 1);
        const SplitRange &range = ranges.at(std::size_t(k - 1));
        // Tells the caller which file is being written before it is written.
        if (writing)
            writing(name);
        LineStore part;
        // The range is inclusive, hence the + 1.
        part.appendFrom(lines, std::size_t(range.first), std::size_t(range.last - range.first + 1));
        // The first file starts with the caption line already.
        const LineStore *captionPart = split.captionLine && k > 1 ? &caption : nullptr;
        QString error;
        // Each file gets, in this order, the skipped lines, the caption and its own range.
        if (!WriteLinesEncoded(name, {front, captionPart, &part}, target.encoding, true, *target.ansi,
                               &error)) {
            // Writing stops at the first failure; files already written stay listed in paths.
            result.failedPath = name;
            result.failure = error;
            return result;
        }
        result.paths << name;
        result.entries << splitListEntry(k, name, range);
    }
    context.progress(split.files, split.files);
    return result;
}
