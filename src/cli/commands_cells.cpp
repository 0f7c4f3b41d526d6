// One cell, and new files: set-cell writes one field of one record as the cell edit strip
// does; new writes a new file of empty records as the new file dialog does.

#include "cli.h"

#include "ops/celledit.h"
#include "ops/newfile.h"

#include <climits>

namespace {

// One name serves both the option list handed to CliArgs and the later intValue read, so the two
// cannot drift apart.
const QString kCellStartRow = QStringLiteral("--start-row");

// A required option's value.
QString required(const CliArgs &args, const QString &option)
{
    // An option given with an empty value still counts as present here; only a missing option
    // throws UsageError, which main turns into exit 2 with the usage line.
    const std::optional<QString> value = args.value(option);
    if (!value)
        throw UsageError{QStringLiteral("%1 is required").arg(option)};
    return *value;
}

// Takes IN and OUT, changes at most one field and writes OUT even when the field is left as it
// was.
int setCellCommand(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv,
                       QStringList{QStringLiteral("--row"), QStringLiteral("--col"), QStringLiteral("--value"),
                                   QStringLiteral("--sep"), kCellStartRow} +
                           CliArgs::writerValueOptions(),
                       CliArgs::writerFlagOptions());
    args.expectPositional(2);
    // Presence is checked here because intValue would otherwise fall back to 1 and quietly edit
    // row or column 1.
    required(args, QStringLiteral("--row"));
    required(args, QStringLiteral("--col"));
    const QString value = required(args, QStringLiteral("--value"));
    const int row = args.intValue(QStringLiteral("--row"), 1, 1, INT_MAX);
    const int column = args.intValue(QStringLiteral("--col"), 1, 1, INT_MAX);
    const WriteOptions options = args.writeOptions();
    const auto asked = args.separator(QStringLiteral("--sep"));
    // The start row decides where the loaded lines begin; lines before it are kept aside by the
    // loader and written back in front on save.
    const int startRow = args.intValue(kCellStartRow, 1, 1, 1000000000);

    LoadedText text = context.load(args.positional().at(0), startRow);
    const std::string separator = splitSeparator(asked, text).toStdString();
    // Rows count within text.lines, from its first line: with 3 loaded lines, --row 4 gives "Row 4
    // does not exist: the file has 3 rows" and exit 1, with nothing written.
    if (std::size_t(row) > text.lines.size())
        throw FileError{QStringLiteral("Row %1 does not exist: the file has %2 rows")
                            .arg(row)
                            .arg(qulonglong(text.lines.size()))};
    // The columns are the grid's: as many as the first line has fields.
    const int columns = columnCountOf(text.lines, separator);
    if (column > columns)
        throw FileError{
            QStringLiteral("Column %1 does not exist: the file has %2 columns").arg(column).arg(columns)};
    // Example: --row 2 --col 3 reaches lineWithCell as line index 1 and field index 2.
    const std::size_t index = std::size_t(row) - 1;
    // When lineWithCell gives nullopt the line stays as loaded; the save below happens in either
    // case.
    if (const std::optional<std::string> line =
            lineWithCell(text.lines.line(index), column - 1, value.toStdString(), separator, options))
        text.lines.set(index, *line);
    // OUT keeps the input's encoding and its set-aside lines.
    context.save(args.positional().at(1), text, text.lines, text.encoding);
    return ExitOk;
}

// Takes only OUT; no file is read, and the record shape comes from the options alone.
int newCommand(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv,
                       QStringList{QStringLiteral("--fields"), QStringLiteral("--rows"), QStringLiteral("--sep"),
                                   QStringLiteral("--encoding"), QStringLiteral("--captions")} +
                           CliArgs::writerValueOptions(),
                       CliArgs::writerFlagOptions());
    args.expectPositional(1);
    NewFileRequest request;
    // Fields default to 0 and rows to 1; a value outside its range is rejected by intValue before
    // anything is built.
    request.fields = args.intValue(QStringLiteral("--fields"), 0, 0, kMostNewFileFields);
    request.rows = args.intValue(QStringLiteral("--rows"), 1, 1, kMostNewFileRows);
    // The numbers of the Encode menu; ANSI, as the dialog starts with.
    const auto encoding = TextEncoding(args.intValue(QStringLiteral("--encoding"), int(TextEncoding::Ansi), 0, 4));
    request.separator = args.separator(QStringLiteral("--sep")).value_or(QStringLiteral(",")).toStdString();
    request.captions = args.value(QStringLiteral("--captions")).value_or(QString()).toStdString();
    request.options = args.writeOptions();

    // A refusal becomes a FileError with the operation's own message, so the exit is 1 and OUT is
    // not touched.
    const NewFileLines made = newFileLines(request);
    if (made.refusal)
        throw FileError{newFileRefusalMessage(*made.refusal)};
    // A new file replaces whatever had its name; nothing of an older file goes in front.
    context.save(args.positional().at(0), LoadedText{}, made.lines, encoding);
    return ExitOk;
}

// Built during static initialisation, each registration puts its usage and function into
// commands() under its name; a later registration of the same name would replace it.
const RegisterCommand setCellRegistration(
    QStringLiteral("set-cell"),
    QStringLiteral("set-cell IN OUT --row R --col C --value V [--sep C|tab] [--start-row N] "
                   "[--quote none|all|alpha] [--quote-empty] [--no-trim]"),
    setCellCommand);
const RegisterCommand newRegistration(
    QStringLiteral("new"),
    QStringLiteral("new OUT [--fields N] [--rows N] [--sep C|tab] [--encoding 0-4] [--captions TEXT] "
                   "[--quote none|all|alpha] [--quote-empty] [--no-trim]"),
    newCommand);

} // namespace
