// split-cols, split-rows, append and merge: files made from the document or added to it.

#include "cli.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/fieldcounter.h"
#include "ops/appendmerge.h"
#include "ops/splitfile.h"

#include <climits>

namespace {

// These option names are shared by all four commands in this file, so their spelling stays the
// same everywhere.
const QString kFilesSepOption = QStringLiteral("--sep");
const QString kFilesStartRowOption = QStringLiteral("--start-row");

// The program's refusals are message boxes of several lines; here they are one line.
QString refusalOnOneLine(const QString &message)
{
    // Splits only on CRLF and drops empty parts, so paragraph gaps vanish: "A\r\n\r\nB" becomes "A
    // B". A bare \n is left inside its part.
    const QStringList parts = message.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char(' '));
}

int filesStartRow(const CliArgs &args)
{
    return args.intValue(kFilesStartRowOption, 1, 1, 1000000000);
}

// Counts fields on the first line only, with a double quote as the quote character. An empty
// document gives 0, and split-cols then refuses.
int firstLineFieldCount(const LineStore &lines, const std::string &separator)
{
    if (lines.empty())
        return 0;
    return int(FieldCounter(separator, "\"").count(lines.front()));
}

// Splits IN into two files by column; their names are built from IN and the prefix. --preview
// prints those names without loading IN, but still refuses a prefix with no placeholder. The real
// split refuses unless K is between 2 and the first line's field count: with 5 fields, K=1 gives
// startColumn 0 and K=6 gives 5, and both are refused.
int runSplitCols(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv,
                       QStringList{kFilesSepOption, kFilesStartRowOption, QStringLiteral("--col"), QStringLiteral("--prefix")} +
                           CliArgs::writerValueOptions(),
                       QStringList{QStringLiteral("--preview")} + CliArgs::writerFlagOptions());
    args.expectPositional(1);
    const QString in = args.positional().at(0);
    const QString prefix = args.value(QStringLiteral("--prefix")).value_or(QStringLiteral("_?_"));
    if (!args.value(QStringLiteral("--col")))
        throw UsageError{QStringLiteral("--col K is required")};
    // Any integer is accepted here; the range check against the document comes after loading.
    const int column = args.intValue(QStringLiteral("--col"), 0, INT_MIN, INT_MAX);
    const WriteOptions options = args.writeOptions();
    const auto asked = args.separator(kFilesSepOption);
    const int startRow = filesStartRow(args);
    const QString first = columnSplitFileName(in, prefix, 1);
    const QString second = columnSplitFileName(in, prefix, 2);

    if (args.flag(QStringLiteral("--preview"))) {
        if (!prefixHasPlaceholder(prefix))
            throw FileError{refusalOnOneLine(columnPreviewRefusal())};
        printLine(first);
        printLine(second);
        return ExitOk;
    }

    const LoadedText text = context.load(in, startRow);
    ColumnSplit split;
    split.separator = splitSeparator(asked, text).toStdString();
    split.columnCount = firstLineFieldCount(text.lines, split.separator);
    // Columns count from 1 here: the second file starts at column K.
    split.startColumn = column - 1;
    split.options = options;
    if (split.startColumn < 1 || split.startColumn >= split.columnCount || !prefixHasPlaceholder(prefix))
        throw FileError{refusalOnOneLine(columnSplitRefusal())};
    // Neither output file may be IN itself, since writing it would overwrite the document being
    // split.
    for (const QString &name : {first, second})
        if (sameFile(name, in))
            throw FileError{refusalOnOneLine(overwritesDocumentMessage(name))};

    ScriptedPrompter prompter;
    PlainOperationContext operation(prompter);
    ColumnFiles files;
    files.first = first;
    files.second = second;
    // Skipped lines are passed only when loading actually skipped some; otherwise front stays
    // null.
    files.front = text.linesSkipped ? &text.skipped : nullptr;
    files.encoding = text.encoding;
    files.ansi = &context.ansi();
    const ColumnFilesOutcome outcome = splitColumnsToFiles(text.lines, split, files, operation);
    if (!outcome.failedPath.isEmpty())
        throw FileError{QStringLiteral("Cannot save/create file: %1: %2").arg(outcome.failedPath, outcome.failure)};
    printLine(first);
    printLine(second);
    // Errors collected by the operation are printed after the two names and do not change the exit
    // code.
    for (const QString &line : std::as_const(operation.errors))
        printLine(line);
    return ExitOk;
}

// Splits IN into --files N files named from BASE and --ext, which defaults to .csv. --headers and
// --skipped set whether the caption line and the skipped lines are included.
int runSplitRows(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv, {kFilesStartRowOption, QStringLiteral("--files"), QStringLiteral("--ext")},
                       {QStringLiteral("--headers"), QStringLiteral("--skipped")});
    args.expectPositional(2);
    if (!args.value(QStringLiteral("--files")))
        throw UsageError{QStringLiteral("--files N is required")};
    SplitIntoFiles split;
    // Any whole number is taken: a count the lines can't be split into is the program's refusal.
    split.files = args.intValue(QStringLiteral("--files"), 0, INT_MIN, INT_MAX);
    split.extension = args.value(QStringLiteral("--ext")).value_or(QStringLiteral(".csv"));
    split.captionLine = args.flag(QStringLiteral("--headers"));
    split.skippedLines = args.flag(QStringLiteral("--skipped"));
    const QString in = args.positional().at(0);
    const LoadedText text = context.load(in, filesStartRow(args));

    SplitTarget target;
    target.chosenName = args.positional().at(1);
    target.documentFile = in;
    target.encoding = text.encoding;
    target.ansi = &context.ansi();
    ScriptedPrompter prompter;
    PlainOperationContext operation(prompter);
    const SplitFilesResult result = splitIntoFiles(text.lines, text.skipped, split, target, operation);
    // Entries are printed before the refusal and failure checks, so they appear even when the
    // command then fails.
    for (const QString &entry : result.entries)
        printLine(entry);
    if (result.refusal)
        throw FileError{refusalOnOneLine(*result.refusal)};
    if (!result.failedPath.isEmpty())
        throw FileError{QStringLiteral("Cannot save/create file: %1: %2").arg(result.failedPath, result.failure)};
    return ExitOk;
}

// Maps --first to FirstLines. A missing option means all, and any value other than all, omit or
// skip is a usage error.
FirstLines appendFirstLinesOption(const CliArgs &args)
{
    const QString first = args.value(QStringLiteral("--first")).value_or(QStringLiteral("all"));
    if (first == QLatin1String("all"))
        return FirstLines::All;
    if (first == QLatin1String("omit"))
        return FirstLines::Omit;
    if (first == QLatin1String("skip"))
        return FirstLines::Skip;
    throw UsageError{QStringLiteral("--first takes all, omit or skip")};
}

// Appends every FILE after IN and OUT, taken from position 2 onward, to IN's lines and saves the
// result as OUT. An empty document is refused before a separator is chosen. OUT is written only
// when every FILE has loaded.
int runAppend(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv, QStringList{kFilesSepOption, kFilesStartRowOption, QStringLiteral("--first")} + CliArgs::writerValueOptions(),
                       CliArgs::writerFlagOptions());
    if (args.positional().size() < 3)
        throw UsageError{QStringLiteral("expected IN, OUT and at least one FILE")};
    AppendOptions options;
    options.firstLines = appendFirstLinesOption(args);
    options.startRow = filesStartRow(args);
    options.options = args.writeOptions();
    const auto asked = args.separator(kFilesSepOption);
    LoadedText text = context.load(args.positional().at(0), options.startRow);
    if (text.lines.empty())
        throw FileError{appendToEmptyMessage()};
    options.separator = splitSeparator(asked, text).toStdString();

    ScriptedPrompter prompter;
    PlainOperationContext operation(prompter);
    const AppendOutcome outcome =
        appendFiles(text.lines, args.positional().mid(2), options, context.ansi(), operation);
    if (!outcome.failedFile.isEmpty())
        throw FileError{QStringLiteral("Error with loading %1: %2").arg(outcome.failedFile, outcome.reason)};
    context.save(args.positional().at(1), text, text.lines, text.encoding);
    return ExitOk;
}

// Merges the single FILE into IN's lines and saves the result as OUT. As with append, an empty
// document is refused first, and OUT is written only after FILE was read.
int runMerge(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv, {kFilesSepOption, kFilesStartRowOption}, {});
    args.expectPositional(3);
    const auto asked = args.separator(kFilesSepOption);
    LoadedText text = context.load(args.positional().at(0), filesStartRow(args));
    if (text.lines.empty())
        throw FileError{mergeWithEmptyMessage()};
    const std::string separator = splitSeparator(asked, text).toStdString();

    ScriptedPrompter prompter;
    PlainOperationContext operation(prompter);
    const QString file = args.positional().at(2);
    const MergeOutcome outcome = mergeFile(text.lines, file, separator, context.ansi(), operation);
    if (!outcome.read)
        throw FileError{QStringLiteral("Error with loading %1: %2").arg(file, outcome.reason)};
    context.save(args.positional().at(1), text, text.lines, text.encoding);
    return ExitOk;
}

// The usage text for split-cols lists the writer options that writerValueOptions and
// writerFlagOptions add to its accepted options.
const RegisterCommand splitColsCommand(
    QStringLiteral("split-cols"),
    QStringLiteral("split-cols IN --col K [--prefix P] [--preview] [--sep C|tab] [--start-row N] "
                   "[--quote none|all|alpha] [--quote-empty] [--no-trim]"),
    runSplitCols);
const RegisterCommand splitRowsCommand(
    QStringLiteral("split-rows"),
    QStringLiteral("split-rows IN BASE --files N [--ext EXT] [--headers] [--skipped] [--start-row N]"),
    runSplitRows);
const RegisterCommand appendCommand(
    QStringLiteral("append"),
    QStringLiteral("append IN OUT FILE... [--first all|omit|skip] [--sep C|tab] [--start-row N] "
                   "[--quote none|all|alpha] [--quote-empty] [--no-trim]"),
    runAppend);
const RegisterCommand mergeCommand(QStringLiteral("merge"),
                                   QStringLiteral("merge IN OUT FILE [--sep C|tab] [--start-row N]"), runMerge);

} // namespace
