// find, replace and colreplace: the global search, the global replace and the column search
// window's "Replace all".

#include "cli.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "ops/search.h"

namespace {

// Every option spelling lives in one constant, so the lists handed to CliArgs and the later
// lookups by name cannot drift apart.
const QString kSearchSep = QStringLiteral("--sep");
const QString kSearchStartRow = QStringLiteral("--start-row");
const QString kSearchLocale = QStringLiteral("--locale");
const QString kSearchText = QStringLiteral("--text");
const QString kSearchFind = QStringLiteral("--find");
const QString kSearchWith = QStringLiteral("--with");
const QString kSearchColumn = QStringLiteral("--col");
const QString kSearchFrom = QStringLiteral("--from");
const QString kSearchExact = QStringLiteral("--exact");
const QString kSearchIgnoreCase = QStringLiteral("--ignore-case");

// The upper bound for every row and column number read here with intValue (--start-row, --from and
// --col).
constexpr int kSearchMaxNumber = 1000000000;

CaseRule searchCaseRule(const CliArgs &args)
{
    // Without --ignore-case the comparison keeps case, so "Abc" and "abc" differ.
    return args.flag(kSearchIgnoreCase) ? CaseRule::Insensitive : CaseRule::Sensitive;
}


ColumnSearchRule columnSearchRule(const CliArgs &args, const QString &textOption)
{
    ColumnSearchRule rule;
    // An absent option reads as empty text; colreplace allows --find to be left out, so this can
    // be empty.
    rule.text = args.value(textOption).value_or(QString()).toStdString();
    // The user counts columns from 1 and ColumnSearchRule counts from 0, so --col 3 becomes column
    // 2.
    rule.column = args.intValue(kSearchColumn, 1, 1, kSearchMaxNumber) - 1;
    // Without --exact a cell matches when it contains the text anywhere; with it, it has to be the
    // whole value.
    rule.match = args.flag(kSearchExact) ? CellMatch::Exact : CellMatch::Contains;
    rule.caseRule = searchCaseRule(args);
    rule.locale = args.foldLocale();
    return rule;
}

// A record holds no line break: a search or replacement text with one can never be part of a
// line, and written into one it would split the record.
void refuseLineBreaks(const CliArgs &args, std::initializer_list<QString> options)
{
    // An option that was not given reads as empty text, so it always passes.
    for (const QString &option : options) {
        const QString text = args.value(option).value_or(QString());
        // Both CR and LF are refused, because either one alone would end the line when it is
        // written.
        if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
            throw UsageError{QStringLiteral("%1 must not hold a line break").arg(option)};
    }
}

int runFind(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv, {kSearchSep, kSearchStartRow, kSearchLocale, kSearchText, kSearchColumn, kSearchFrom}, {kSearchExact, kSearchIgnoreCase});
    // find reads one file and writes none, so it takes exactly one positional argument, the input.
    args.expectPositional(1);
    // Only the presence of --text is checked here; an explicitly empty --text gets past this test.
    if (!args.value(kSearchText))
        throw UsageError{QStringLiteral("--text is missing")};
    // --exact judges whole cell values, and only the column search splits lines into cells.
    if (args.flag(kSearchExact) && !args.value(kSearchColumn))
        throw UsageError{QStringLiteral("--exact compares a column's values; it needs --col")};
    // These checks run before the file is loaded, so a bad argument is refused without reading
    // anything.
    refuseLineBreaks(args, {kSearchText});
    const auto asked = args.separator(kSearchSep);
    const int startRow = args.intValue(kSearchStartRow, 1, 1, kSearchMaxNumber);
    // --from is a 1-based row number, turned into a 0-based index: --from 5 starts at index 4.
    const std::size_t from = std::size_t(args.intValue(kSearchFrom, 1, 1, kSearchMaxNumber) - 1);
    const QString searched = *args.value(kSearchText);

    LoadedText text = context.load(args.positional().at(0), startRow);
    std::size_t found = 0;
    // With --col, each line from the --from row onward is split on the separator and judged cell
    // by cell.
    if (args.value(kSearchColumn)) {
        // splitSeparator settles the separator from --sep and the loaded text, so the file has to
        // be loaded first.
        const ColumnSearch search(columnSearchRule(args, kSearchText), splitSeparator(asked, text).toStdString());
        for (std::size_t row = from; row < text.lines.size(); ++row) {
            // Only a Match verdict counts; any other verdict for the line is skipped without
            // output.
            if (search.judge(text.lines.line(row)) == ColumnSearch::Cell::Match) {
                printLine(foundAtRowText(row + 1));
                ++found;
            }
        }
    } else {
        // Without --col the whole line is searched as text, with the same case rule and locale.
        const TextMatcher matcher(searched.toStdString(), searchCaseRule(args), args.foldLocale());
        // findLine returns an optional index; each new search starts one row after the last hit,
        // so a line is printed at most once, and the loop ends when no row is returned.
        for (auto row = findLine(text.lines, matcher, from); row; row = findLine(text.lines, matcher, *row + 1)) {
            // Indexes start at 0 and printed rows start at 1: index 0 prints as row 1.
            printLine(foundAtRowText(*row + 1));
            ++found;
        }
    }
    // Finding nothing is a FileError, so the exit code tells a script whether there was any match.
    if (found == 0)
        throw FileError{notFoundText(searched)};
    return ExitOk;
}

int runReplace(const QStringList &argv, CliContext &context)
{
    // replace has no --col and no --from: it always works on every line of the file.
    const CliArgs args(argv, {kSearchSep, kSearchStartRow, kSearchLocale, kSearchFind, kSearchWith}, {kSearchIgnoreCase});
    args.expectPositional(2);
    const auto asked = args.separator(kSearchSep);
    const int startRow = args.intValue(kSearchStartRow, 1, 1, kSearchMaxNumber);
    // A missing --find becomes an empty string; whether that is refused is left to
    // globalReplaceRefusal.
    const std::string searched = args.value(kSearchFind).value_or(QString()).toStdString();
    const std::string with = args.value(kSearchWith).value_or(QString()).toStdString();

    LoadedText text = context.load(args.positional().at(0), startRow);
    const QString separator = splitSeparator(asked, text);
    // The refusal check needs the separator, which depends on the loaded text, so it can only run
    // after the load.
    if (const auto refusal = globalReplaceRefusal(searched, with, separator.toStdString())) {
        // A line break in the arguments is a usage error (exit ExitUsage); every other refusal is
        // a file error.
        if (*refusal == ReplaceRefusal::LineBreak)
            throw UsageError{replaceRefusalText(*refusal, separator)};
        throw FileError{replaceRefusalText(*refusal, separator)};
    }
    const TextMatcher matcher(searched, searchCaseRule(args), args.foldLocale());
    // The operation runs with a ScriptedPrompter behind a PlainOperationContext instead of a
    // window.
    ScriptedPrompter prompter;
    PlainOperationContext operation(prompter);
    replaceInLines(text.lines, matcher, with, operation);
    // Writes to the second positional argument in the encoding the input was read with.
    context.save(args.positional().at(1), text, text.lines, text.encoding);
    return ExitOk;
}

int runColreplace(const QStringList &argv, CliContext &context)
{
    // colreplace writes fields again, so it also accepts the writer options that writeOptions
    // reads at the next steps.
    const CliArgs args(argv,
                       QStringList{kSearchSep, kSearchStartRow, kSearchLocale, kSearchFind, kSearchWith, kSearchColumn, kSearchFrom} +
                           CliArgs::writerValueOptions(),
                       QStringList{kSearchExact, kSearchIgnoreCase} + CliArgs::writerFlagOptions());
    args.expectPositional(2);
    // Unlike find, colreplace has no whole-line mode, so --col is required.
    if (!args.value(kSearchColumn))
        throw UsageError{QStringLiteral("--col is missing")};
    // Both texts are checked, since a line break in either one would split a record.
    refuseLineBreaks(args, {kSearchFind, kSearchWith});
    const auto asked = args.separator(kSearchSep);
    const int startRow = args.intValue(kSearchStartRow, 1, 1, kSearchMaxNumber);
    const std::size_t from = std::size_t(args.intValue(kSearchFrom, 1, 1, kSearchMaxNumber) - 1);
    const std::string with = args.value(kSearchWith).value_or(QString()).toStdString();
    const WriteOptions options = args.writeOptions();

    LoadedText text = context.load(args.positional().at(0), startRow);
    const ColumnSearch search(columnSearchRule(args, kSearchFind), splitSeparator(asked, text).toStdString());
    ScriptedPrompter prompter;
    PlainOperationContext operation(prompter);
    // ReplaceAll mode replaces every matching cell from the --from row onward, using the writer
    // options when it rebuilds lines.
    const ColumnRun run =
        runColumnSearch(text.lines, search, ColumnRunMode::ReplaceAll, with, options, from, operation);
    // The file is saved before the status line is printed; errors collected in operation.errors
    // are printed afterwards, and the exit code is still ExitOk.
    context.save(args.positional().at(1), text, text.lines, text.encoding);
    printLine(columnRunStatus(run, ColumnRunMode::ReplaceAll));
    for (const QString &line : operation.errors)
        printLine(line);
    return ExitOk;
}

// Each registration pairs a command name and the usage line that help prints with its handler, the
// function main calls with the remaining arguments.
const RegisterCommand findCommand(
    QStringLiteral("find"),
    QStringLiteral("find IN --text T [--col N [--exact]] [--ignore-case] [--from ROW] [--sep C|tab] "
                   "[--start-row N] [--locale NAME]"),
    runFind);

const RegisterCommand replaceCommand(
    QStringLiteral("replace"),
    QStringLiteral("replace IN OUT --find T [--with R] [--ignore-case] [--sep C|tab] [--start-row N] "
                   "[--locale NAME]"),
    runReplace);

const RegisterCommand colreplaceCommand(
    QStringLiteral("colreplace"),
    QStringLiteral("colreplace IN OUT --col N [--find T] [--with R] [--exact] [--ignore-case] [--from ROW] "
                   "[--sep C|tab] [--start-row N] [--locale NAME] [--quote none|all|alpha] [--quote-empty] "
                   "[--no-trim]"),
    runColreplace);

} // namespace
