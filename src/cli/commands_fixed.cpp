// fixed and save-selection: new files made from parts of the document, as the pages "Fixed
// Length" and "Save" write them.

#include "cli.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "ops/fixedlength.h"
#include "ops/saveselection.h"

namespace {

const QString kSep = QStringLiteral("--sep");
const QString kFixedStartRow = QStringLiteral("--start-row");

// Both commands read --start-row the same way: default 1, accepted from 1 to 1000000000.
int fixedStartRowOf(const CliArgs &args)
{
    return args.intValue(kFixedStartRow, 1, 1, 1000000000);
}

// Writes OUT as the document writer does (IN's encoding and mark, the set-aside lines in
// front), then lists the reported records: nothing is printed unless OUT was written.
void writeAndReport(const QString &out, const LoadedText &text, const CliContext &context,
                    const std::function<bool(const LineSink &, OperationContext &)> &produce)
{
    // The operation context is handed to produce, so any messages the pass records end up in
    // operation.errors and are printed after a successful write.
    ScriptedPrompter prompter;
    PlainOperationContext operation(prompter);
    OutputFile file;
    file.path = out;
    // The lines skipped before --start-row go in front of OUT only when some were skipped.
    file.front = text.linesSkipped ? &text.skipped : nullptr;
    file.encoding = text.encoding;
    file.ansi = &context.ansi();
    // writeOutputFile hands produce a sink. A failed write throws with the reported failure text,
    // so nothing from operation.errors is printed in that case.
    const OutputWrite written =
        writeOutputFile(file, [&](const LineSink &sink) { return produce(sink, operation); });
    if (!written.written)
        throw FileError{QStringLiteral("Cannot save/create file: %1: %2").arg(out, written.failure)};
    for (const QString &line : std::as_const(operation.errors))
        printLine(line);
}

// Splits the list on commas, and every part must parse as an int from kMinFixedWidth to
// kMaxFixedWidth. For example "8,12,5" gives {8,12,5}, while an empty part as in "8,,5" fails
// toInt and is refused.
std::vector<qint64> widthList(const QString &text)
{
    std::vector<qint64> widths;
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int width = part.toInt(&ok);
        if (!ok || width < kMinFixedWidth || width > kMaxFixedWidth)
            throw UsageError{QStringLiteral("--widths takes widths from %1 to %2, such as 8,12,5")
                                 .arg(kMinFixedWidth)
                                 .arg(kMaxFixedWidth)};
        widths.push_back(width);
    }
    return widths;
}

int fixedCommand(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv, {QStringLiteral("--widths"), kSep, kFixedStartRow}, {QStringLiteral("--measure")});
    args.expectPositional(2);
    const bool measure = args.flag(QStringLiteral("--measure"));
    const std::optional<QString> widthText = args.value(QStringLiteral("--widths"));
    // Exactly one of --measure and --widths must be given: both or neither is a usage error.
    if (measure == widthText.has_value())
        throw UsageError{QStringLiteral("give either --measure or --widths LIST")};
    // The widths are parsed before IN is loaded, so a bad list fails as a usage error without
    // reading the file.
    std::vector<qint64> widths = widthText ? widthList(*widthText) : std::vector<qint64>{};
    const auto asked = args.separator(kSep);
    const LoadedText text = context.load(args.positional().at(0), fixedStartRowOf(args));
    const std::string separator = splitSeparator(asked, text).toStdString();
    // The column count is needed either to spread a single width or to check that the number of
    // widths matches.
    const int columns = columnCountOf(text.lines, separator);

    FixedLayout layout;
    if (!measure) {
        // One width stands for every column.
        if (widths.size() == 1)
            widths.assign(std::size_t(columns), widths.front());
        else if (int(widths.size()) != columns)
            throw FileError{widthCountMessage(widths.size(), columns)};
        layout.widths = std::move(widths);
    }
    // Measuring happens inside produce, so it runs only as part of the write. In measure mode the
    // last field is also set to AsIs; with given widths layout.last keeps its default.
    writeAndReport(args.positional().at(1), text, context, [&](const LineSink &sink, OperationContext &operation) {
        if (measure) {
            layout.widths = measureFixedWidths(text.lines, separator, columns, operation).widths;
            layout.last = LastField::AsIs;
        }
        const FixedOutcome outcome = writeFixedLines(text.lines, separator, layout, operation, sink);
        // The write counts as successful only if the pass neither stopped nor met a failing sink.
        return !outcome.stopped && !outcome.sinkFailed;
    });
    return ExitOk;
}

// Saves chosen columns, rows, or both to OUT, optionally with a different separator. The requested
// indexes are checked against the loaded file before anything is written.
int saveSelectionCommand(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv,
                       QStringList{QStringLiteral("--cols"), QStringLiteral("--rows"), QStringLiteral("--to-sep"),
                                   kSep, kFixedStartRow} +
                           CliArgs::writerValueOptions(),
                       CliArgs::writerFlagOptions());
    args.expectPositional(2);
    const auto asked = args.separator(kSep);
    const auto to = args.separator(QStringLiteral("--to-sep"));
    SelectionRequest request;
    request.options = args.writeOptions();
    const std::optional<std::vector<int>> columns = args.indexList(QStringLiteral("--cols"));
    const bool rows = args.value(QStringLiteral("--rows")).has_value();
    const std::vector<NumberRange> rowRanges = rows ? args.numberRanges(QStringLiteral("--rows")) : std::vector<NumberRange>{};
    // At least one of --cols and --rows is required; without either, the command refuses with
    // normalSaveMessage.
    if (!columns && !rows)
        throw FileError{normalSaveMessage()};

    const LoadedText text = context.load(args.positional().at(0), fixedStartRowOf(args));
    request.documentSeparator = splitSeparator(asked, text).toStdString();
    // Without --to-sep the output keeps the document's separator.
    request.outputSeparator = to ? to->toStdString() : request.documentSeparator;
    request.columnCount = columnCountOf(text.lines, request.documentSeparator);
    if (columns) {
        request.useColumns = true;
        request.columns = *columns;
        // The column indexes are 0-based here, which is why the message adds 1. Only the last
        // listed index is compared with the column count.
        if (request.columns.back() >= request.columnCount)
            throw FileError{QStringLiteral("Column %1 does not exist: the file has %2 columns")
                                .arg(request.columns.back() + 1)
                                .arg(request.columnCount)};
    }
    if (rows) {
        request.useRows = true;
        for (const NumberRange &r : rowRanges)
            request.rows.push_back({std::size_t(r.first - 1), std::size_t(r.last - 1)});
        // Only the end of the last range is checked: with 10 lines, --rows 5-11 is refused as "Row
        // 11".
        if (std::size_t(rowRanges.back().last) > text.lines.size())
            throw FileError{QStringLiteral("Row %1 does not exist: the file has %2 rows")
                                .arg(rowRanges.back().last)
                                .arg(qulonglong(text.lines.size()))};
    }
    writeAndReport(args.positional().at(1), text, context, [&](const LineSink &sink, OperationContext &operation) {
        const SelectionOutcome outcome = saveSelection(text.lines, request, operation, sink);
        return !outcome.stopped && !outcome.sinkFailed;
    });
    return ExitOk;
}

const RegisterCommand fixedRegistration(
    QStringLiteral("fixed"),
    QStringLiteral("fixed IN OUT (--measure | --widths W[,W...]) [--sep C|tab] [--start-row N]"), fixedCommand);
const RegisterCommand saveSelectionRegistration(
    QStringLiteral("save-selection"),
    QStringLiteral("save-selection IN OUT [--cols LIST] [--rows LIST] [--to-sep C|tab] [--sep C|tab] "
                   "[--start-row N] [--quote none|all|alpha] [--quote-empty] [--no-trim]"),
    saveSelectionCommand);

} // namespace
