// Whole rows: delete, move, add empty ones, paste, and copy rows or columns into a clipboard
// file. A clipboard file stands in for the clipboard: UTF-8 without a mark, a line feed after
// every line.

#include "cli.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/linetext.h"
#include "document/newcsv.h"
#include "document/safefile.h"
#include "ops/rows.h"

#include <QFile>

#include <climits>

namespace {

const QString kStartRow = QStringLiteral("--start-row");

int startRowOf(const CliArgs &args)
{
    // --start-row defaults to 1 and is accepted from 1 to 1000000000.
    return args.intValue(kStartRow, 1, 1, 1000000000);
}

QString rowMissing(qint64 row, std::size_t lines)
{
    return QStringLiteral("Row %1 does not exist: the file has %2 rows").arg(row).arg(qulonglong(lines));
}

// The rows of --rows as 0-based spans; every one must exist.
RowSpans rowsOf(const CliArgs &args, std::size_t lineCount)
{
    RowSpans rows;
    for (const NumberRange &range : args.numberRanges(QStringLiteral("--rows"))) {
        // A range that ends past the file is refused, and the message names the first row that
        // does not exist. With 5 lines, --rows 3-8 names max(3,6)=6, and --rows 7-9 names 7.
        if (std::size_t(range.last) > lineCount)
            throw FileError{rowMissing(std::max<qint64>(range.first, qint64(lineCount) + 1), lineCount)};
        // Inclusive 1-based ranges become inclusive 0-based spans, so 2-4 becomes {1, 3}.
        rows.push_back({std::size_t(range.first - 1), std::size_t(range.last - 1)});
    }
    return rows;
}

// The file, with the rows --rows names. The list is read before the file, so a wrong one is
// a usage error; then every row must exist.
struct FileRows
{
    LoadedText text;
    RowSpans rows;
};

FileRows loadWithRows(const CliArgs &args, CliContext &context)
{
    const int startRow = startRowOf(args);
    // The list is parsed once and the result discarded, only so that a malformed list fails before
    // the file is read.
    args.numberRanges(QStringLiteral("--rows"));
    FileRows file{context.load(args.positional().at(0), startRow), {}};
    file.rows = rowsOf(args, file.text.lines.size());
    return file;
}

void writeClip(const QString &path, const std::string &text)
{
    SafeFile file;
    // Opening, writing and committing must all succeed; the first failure stops the chain and is
    // reported with file.error().
    if (!file.open(path) || !file.write(text) || !file.commit())
        throw FileError{QStringLiteral("Cannot save/create file: %1: %2").arg(path, file.error())};
}

LineStore readClip(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError{QStringLiteral("Error with loading %1: %2").arg(path, file.errorString())};
    QByteArray bytes = file.readAll();
    // A leading UTF-8 byte order mark is dropped before the text is split into lines.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return linesFromText(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// Where --at puts lines: before row ROW (1-based). With pastEnd the row after the last one
// may be named too. nullopt when --at is not given.
std::optional<std::size_t> rowAt(const CliArgs &args, std::size_t lineCount, bool pastEnd)
{
    if (!args.value(QStringLiteral("--at")))
        return std::nullopt;
    const int row = args.intValue(QStringLiteral("--at"), 1, 1, INT_MAX);
    // With 5 lines, --at 6 is accepted only when pastEnd is set; --at 7 is always refused.
    if (std::size_t(row) > lineCount + (pastEnd ? 1 : 0))
        throw FileError{rowMissing(row, lineCount)};
    return std::size_t(row);
}

int deleteRowsCommand(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv, {QStringLiteral("--rows"), QStringLiteral("--clip"), kStartRow}, {});
    args.expectPositional(2);
    FileRows file = loadWithRows(args, context);
    ScriptedPrompter prompter;
    PlainOperationContext operation(prompter);
    // result.deleted holds the removed lines, which feed the optional clipboard file.
    const DeletedRows result = deleteRows(file.text.lines, file.rows, operation);
    // The clipboard gets the deleted lines in the order they were deleted: the last first.
    if (const auto clip = args.value(QStringLiteral("--clip")))
        writeClip(*clip, joinLines(result.deleted, LineOrder::Reversed));
    context.save(args.positional().at(1), file.text, file.text.lines, file.text.encoding);
    return ExitOk;
}

int moveRowsCommand(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv, {QStringLiteral("--rows"), QStringLiteral("--to"), kStartRow}, {});
    args.expectPositional(2);
    // --to is checked before IN is loaded, so a wrong value fails as a usage error.
    const QString to = args.value(QStringLiteral("--to")).value_or(QString());
    if (to != QLatin1String("top") && to != QLatin1String("bottom"))
        throw UsageError{QStringLiteral("--to takes top or bottom")};
    FileRows file = loadWithRows(args, context);
    ScriptedPrompter prompter;
    PlainOperationContext operation(prompter);
    moveRows(file.text.lines, file.rows, to == QLatin1String("top") ? MoveTarget::Top : MoveTarget::Bottom,
             operation);
    context.save(args.positional().at(1), file.text, file.text.lines, file.text.encoding);
    return ExitOk;
}

int addRowsCommand(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv, {QStringLiteral("--count"), QStringLiteral("--at"), QStringLiteral("--sep"), kStartRow},
                       {});
    args.expectPositional(2);
    const auto countText = args.value(QStringLiteral("--count"));
    if (!countText)
        throw UsageError{QStringLiteral("--count is required")};
    bool ok = false;
    // A count of 0 is accepted; negative numbers and non-numbers are refused.
    const qlonglong count = countText->toLongLong(&ok);
    if (!ok || count < 0)
        throw UsageError{QStringLiteral("--count must be a whole number from 0")};
    const auto asked = args.separator(QStringLiteral("--sep"));
    const int startRow = startRowOf(args);
    LoadedText text = context.load(args.positional().at(0), startRow);
    // maxRowsToAdd bounds the count by the document's current size.
    if (qulonglong(count) > maxRowsToAdd(text.lines.size()))
        throw FileError{rowsToAddMessage(text.lines.size())};
    // Without --at the default is lineCount+1, so at = lineCount and the rows are appended. --at 1
    // gives 0, which inserts them before the first row.
    const std::size_t at = rowAt(args, text.lines.size(), true).value_or(text.lines.size() + 1) - 1;

    // An empty record has as many fields as the document's first line.
    const std::string separator = splitSeparator(asked, text).toStdString();
    TNewCSV splitter;
    splitter.setDQUtf8("\"");
    splitter.setSeparatorUtf8(separator);
    splitter.SetSourceString(text.lines.empty() ? std::string_view() : text.lines.front());
    // Every added row is the same empty record, built with the first line's field count and the
    // separator.
    addEmptyRows(text.lines, std::size_t(count), emptyRecord(splitter.FieldCount(), separator), at);
    context.save(args.positional().at(1), text, text.lines, text.encoding);
    return ExitOk;
}

int pasteCommand(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv, {QStringLiteral("--clip"), QStringLiteral("--at"), kStartRow},
                       {QStringLiteral("--below")});
    args.expectPositional(2);
    const auto clip = args.value(QStringLiteral("--clip"));
    if (!clip)
        throw UsageError{QStringLiteral("--clip is required")};
    const bool below = args.flag(QStringLiteral("--below"));
    // --below only changes where --at puts the lines, so it needs --at.
    if (below && !args.value(QStringLiteral("--at")))
        throw UsageError{QStringLiteral("--below needs --at")};
    const int startRow = startRowOf(args);
    LoadedText text = context.load(args.positional().at(0), startRow);
    // Without --at the lines go after the last row.
    std::size_t at = text.lines.size();
    if (const auto row = rowAt(args, text.lines.size(), false))
        at = below ? *row : *row - 1;
    // The clipboard file is read only after IN has loaded.
    const LineStore pasted = readClip(*clip);
    insertLines(text.lines, pasted, at);
    context.save(args.positional().at(1), text, text.lines, text.encoding);
    return ExitOk;
}

int copyRowsCommand(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv, {QStringLiteral("--rows"), kStartRow}, {});
    args.expectPositional(2);
    const FileRows file = loadWithRows(args, context);
    // The second positional is the clipboard file, written through writeClip rather than with the
    // document's encoding.
    writeClip(args.positional().at(1), joinLines(copyRows(file.text.lines, file.rows)));
    return ExitOk;
}

int copyColumnsCommand(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv,
                       QStringList{QStringLiteral("--cols"), QStringLiteral("--sep"), kStartRow} +
                           CliArgs::writerValueOptions(),
                       CliArgs::writerFlagOptions());
    args.expectPositional(2);
    const WriteOptions options = args.writeOptions();
    const auto asked = args.separator(QStringLiteral("--sep"));
    const int startRow = startRowOf(args);
    // The list is parsed before loading so that a malformed list fails as a usage error; it is
    // parsed again below for use.
    args.numberRanges(QStringLiteral("--cols"));
    const LoadedText text = context.load(args.positional().at(0), startRow);
    const std::string separator = splitSeparator(asked, text).toStdString();
    // The document has as many columns as its first line has fields.
    TNewCSV splitter;
    splitter.setDQUtf8("\"");
    splitter.setSeparatorUtf8(separator);
    splitter.SetSourceString(text.lines.empty() ? std::string_view() : text.lines.front());
    // An empty document has 0 columns, so any --cols is then refused.
    const int columns = text.lines.empty() ? 0 : splitter.FieldCount();
    std::vector<int> fields;
    for (const NumberRange &range : args.numberRanges(QStringLiteral("--cols"))) {
        // With 3 columns, --cols 2-5 is refused as column max(2,4)=4.
        if (range.last > columns)
            throw FileError{QStringLiteral("Column %1 does not exist: the file has %2 columns")
                                .arg(std::max(range.first, columns + 1))
                                .arg(columns)};
        // Each range is expanded into 0-based indexes in order; overlapping ranges add the same
        // column again.
        for (int c = range.first; c <= range.last; ++c)
            fields.push_back(c - 1);
    }
    ScriptedPrompter prompter;
    PlainOperationContext operation(prompter);
    // The document's separator serves both for reading the fields and for joining the copied ones.
    const ColumnCopy copy = copyColumns(text.lines, fields, separator, separator, options, operation);
    // An incomplete copy is refused, so the clipboard file is not written.
    if (!copy.complete)
        throw FileError{missingFieldMessage(copy)};
    writeClip(args.positional().at(1), joinLines(copy.lines));
    return ExitOk;
}

const RegisterCommand deleteRowsRegistration(
    QStringLiteral("delete-rows"), QStringLiteral("delete-rows IN OUT --rows LIST [--clip FILE] [--start-row N]"),
    deleteRowsCommand);
const RegisterCommand moveRowsRegistration(
    QStringLiteral("move-rows"),
    QStringLiteral("move-rows IN OUT --rows LIST --to top|bottom [--start-row N]"), moveRowsCommand);
const RegisterCommand addRowsRegistration(
    QStringLiteral("add-rows"),
    QStringLiteral("add-rows IN OUT --count N [--at ROW] [--sep C|tab] [--start-row N]"), addRowsCommand);
const RegisterCommand pasteRegistration(
    QStringLiteral("paste"),
    QStringLiteral("paste IN OUT --clip FILE [--at ROW] [--below] [--start-row N]   (no --at: after the last row)"),
    pasteCommand);
const RegisterCommand copyRowsRegistration(QStringLiteral("copy-rows"),
                                           QStringLiteral("copy-rows IN CLIP --rows LIST [--start-row N]"),
                                           copyRowsCommand);
const RegisterCommand copyColumnsRegistration(
    QStringLiteral("copy-columns"),
    QStringLiteral("copy-columns IN CLIP --cols LIST [--sep C|tab] [--quote none|all|alpha] [--quote-empty] "
                   "[--no-trim] [--start-row N]"),
    copyColumnsCommand);

} // namespace
