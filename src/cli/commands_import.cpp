// import and preview: text files made into CSV documents, as the import wizard makes them.

#include "cli.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "ops/textimport.h"

#include <climits>

namespace {

// The wizard's messages stand on several lines; the command line has one for them.
FileError refused(const QString &message)
{
    // simplified() joins the lines of the message and collapses each run of whitespace into one
    // space.
    return FileError{message.simplified()};
}

// Reads at most --rows lines from the start of FILE and prints them as they are. --rows defaults
// to kDefaultPreviewRows and is bounded by 1 and kMaxPreviewRows. A failed load and an empty file
// each end in an error.
int preview(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv, {QStringLiteral("--rows")}, {});
    args.expectPositional(1);
    const QString file = args.positional().at(0);
    const int rows = args.intValue(QStringLiteral("--rows"), kDefaultPreviewRows, 1, kMaxPreviewRows);
    LoadedText text;
    const LoadOutcome outcome = readCsvHead(file, std::size_t(rows), context.ansi(), text);
    if (outcome.status == LoadStatus::Failed)
        throw FileError{QStringLiteral("Error with loading %1: %2").arg(file, outcome.reason)};
    if (outcome.status == LoadStatus::Empty)
        throw refused(ImportText::fileEmpty());
    for (std::size_t i = 0; i < text.lines.size(); ++i)
        printLine(text.lines.line(i));
    return ExitOk;
}

// Maps --kind to an ImportKind. A missing --kind reads as an empty string, matches none of the
// names, and ends in the usage error.
ImportKind kindFrom(const CliArgs &args)
{
    const QString kind = args.value(QStringLiteral("--kind")).value_or(QString());
    if (kind == QLatin1String("delim"))
        return ImportKind::Delimited;
    if (kind == QLatin1String("blanks"))
        return ImportKind::Blanks;
    if (kind == QLatin1String("fixed"))
        return ImportKind::FixedWidth;
    if (kind == QLatin1String("crippled"))
        return ImportKind::Crippled;
    throw UsageError{QStringLiteral("--kind takes delim, blanks, fixed or crippled")};
}

// Refuses the options a kind has no use for, so that a mistyped command does not quietly do
// something else than was meant.
void onlyOptions(const CliArgs &args, const QStringList &unused, const QString &kind)
{
    // Only value options are checked, through args.value.
    for (const QString &option : unused)
        if (args.value(option))
            throw UsageError{QStringLiteral("%1 is not used by --kind %2").arg(option, kind)};
}

// Checks that the options fit the chosen kind, loads IN from its first row and, for kinds other
// than crippled, works out the cut positions. It then runs importLines and writes the result to
// OUT.
int import(const QStringList &argv, CliContext &context)
{
    QStringList valueOptions{QStringLiteral("--kind"),   QStringLiteral("--start-row"),
                             QStringLiteral("--marked"), QStringLiteral("--pos"),
                             QStringLiteral("--row"),    QStringLiteral("--sep")};
    valueOptions << CliArgs::writerValueOptions();
    const CliArgs args(argv, valueOptions, {QStringLiteral("--quote-empty")});
    args.expectPositional(2);
    const ImportKind kind = kindFrom(args);
    const QString kindName = args.value(QStringLiteral("--kind")).value_or(QString());
    const QString marked = QStringLiteral("--marked");
    const QString pos = QStringLiteral("--pos");
    const QString row = QStringLiteral("--row");

    ImportRequest request;
    request.kind = kind;
    // --start-row is accepted from 1 to INT_MAX and is carried in the request rather than used
    // when loading.
    request.startRow = args.intValue(QStringLiteral("--start-row"), 1, 1, INT_MAX);
    // Without --sep the separator is a comma.
    request.separator = args.separator(QStringLiteral("--sep")).value_or(QStringLiteral(",")).toStdString();
    request.options = args.writeOptions();
    // The default 0 means that --row was not given, since a given row must be at least 1.
    const int markedRow = args.intValue(row, 0, 1, INT_MAX);
    // Counts how many of --marked, --row and --pos were given; for example --marked with --row 2
    // gives 2.
    const int markSources = int(args.value(marked).has_value()) + int(markedRow > 0) +
                            int(args.value(pos).has_value());
    switch (kind) {
    case ImportKind::Delimited:
        // A delimited import uses none of the three mark options.
        onlyOptions(args, {marked, pos, row}, kindName);
        break;
    case ImportKind::Blanks:
        onlyOptions(args, {pos}, kindName);
        // --pos is already refused above, so the count of exactly 1 here comes from --marked or
        // --row.
        if (markSources != 1)
            throw UsageError{QStringLiteral("--kind blanks takes the marked row: --marked TEXT or --row R")};
        break;
    case ImportKind::FixedWidth:
        if (markSources != 1)
            throw UsageError{QStringLiteral(
                "--kind fixed takes the cut positions: --pos \"P P ...\", --marked TEXT or --row R")};
        if (const auto typed = args.value(pos)) {
            // parsePositions gives nullopt for any list it cannot accept, and that becomes a usage
            // error.
            const std::optional<ImportPositions> positions = parsePositions(*typed);
            if (!positions)
                throw UsageError{QStringLiteral(
                    "--pos takes whole numbers from 1, each larger than the one before, e.g. \"1 45 60\"")};
            request.positions = *positions;
        }
        break;
    case ImportKind::Crippled:
        // A crippled import refuses --pos and --start-row, and needs --marked and --row either
        // both or neither.
        onlyOptions(args, {pos, QStringLiteral("--start-row")}, kindName);
        if (args.value(marked).has_value() != (markedRow > 0))
            throw UsageError{QStringLiteral("--kind crippled takes --row R and --marked TEXT together")};
        break;
    }

    // IN is always loaded from row 1; the requested start row is checked against the line count
    // later, by startRowInside.
    LoadedText text = context.load(args.positional().at(0), 1);
    if (text.lines.empty())
        throw refused(ImportText::fileEmpty());

    if (kind == ImportKind::Crippled) {
        // For crippled, row --row is replaced by the --marked text and the file is saved without
        // an import pass. With neither option given, the lines are written as loaded.
        if (markedRow > 0 && !replaceRow(text.lines, markedRow, args.value(marked)->toStdString()))
            throw refused(ImportText::rowNotInFile());
        context.save(args.positional().at(1), text, text.lines, text.encoding);
        return ExitOk;
    }

    // The marked row: as typed, or the file's own line as the wizard's preview shows it.
    std::string markedText;
    if (markedRow > 0) {
        // A --row beyond the last line is refused with the kind's own refusal text.
        if (std::size_t(markedRow) > text.lines.size())
            throw refused(ImportText::refusal(kind));
        // --row is 1-based, so --row 3 reads line index 2.
        markedText = text.lines.line(std::size_t(markedRow - 1));
    } else if (const auto typed = args.value(marked)) {
        markedText = typed->toStdString();
    }
    // For blanks the positions come from the marked text. For fixed without --pos they come from
    // where the separator stands in the marked text.
    if (kind == ImportKind::Blanks)
        request.positions = blankPositions(markedText);
    else if (kind == ImportKind::FixedWidth && !args.value(pos))
        request.positions = separatorPositions(markedText, request.separator);
    if (!startRowInside(request.startRow, text.lines.size()))
        throw refused(ImportText::refusal(kind));

    ScriptedPrompter prompter;
    PlainOperationContext operation(prompter);
    // The lines are moved into importLines, so only its result is written from here on.
    const std::optional<LineStore> lines = importLines(std::move(text.lines), request, operation);
    context.save(args.positional().at(1), text, *lines, text.encoding);
    return ExitOk;
}

const RegisterCommand previewCommand(QStringLiteral("preview"),
                                     QStringLiteral("preview FILE [--rows N]   (N: 1-10000, default 25)"),
                                     preview);
const RegisterCommand importCommand(
    QStringLiteral("import"),
    QStringLiteral("import IN OUT --kind delim|blanks|fixed|crippled [--start-row S] [--marked TEXT] "
                   "[--pos \"P P ...\"] [--row R] [--sep C|tab] [--quote none|all|alpha] [--quote-empty]"),
    import);

} // namespace
