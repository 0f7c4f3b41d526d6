// Column structure and value edits: add, delete, copy and move columns, the line of generic
// captions, and the value edits on chosen columns (prefix and suffix, inserted characters,
// signs, deleted characters, leading zeros, spaces, the greatest field width); filling
// columns and the date and number formats.

#include "cli.h"

#include "common/linebreaks.h"
#include "common/collation.h"
#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/linetext.h"
#include "ops/columns.h"
#include "ops/dateformat.h"
#include "ops/fillcolumns.h"
#include "ops/numberformat.h"
#include "ops/rows.h"
#include "ops/values.h"

#include <QFile>
#include <QRegularExpression>

#include <chrono>

namespace {

// One document for a column command: IN read as the program opens it, split with the
// separator asked for (or detected), its column count taken from its first line.
class ColumnCommandRun
{
public:
    // `files` is 1 for read-only commands and 2 for IN OUT ones; only the latter accept the writer
    // options, so a read-only command given --quote fails as a usage error. With one file,
    // options_ keeps the default WriteOptions.
    ColumnCommandRun(const QStringList &argv, QStringList valueOptions, QStringList flagOptions, int files,
                     CliContext &context)
        : args_(argv,
                valueOptions + QStringList{QStringLiteral("--sep"), QStringLiteral("--start-row")} +
                    (files == 2 ? CliArgs::writerValueOptions() : QStringList{}),
                flagOptions + (files == 2 ? CliArgs::writerFlagOptions() : QStringList{})),
          context_(context), operation_(prompter_)
    {
        // Positional count comes first, so a missing OUT is reported before any file is opened.
        args_.expectPositional(files);
        // Options are read before the file so that a wrong one is a usage error.
        const auto asked = args_.separator(QStringLiteral("--sep"));
        const int startRow = args_.intValue(QStringLiteral("--start-row"), 1, 1, 1000000000);
        // Writer options are read before loading, like the separator and start row, so a bad
        // --quote is a usage error and not a file error.
        if (files == 2)
            options_ = args_.writeOptions();
        text_ = context.load(args_.positional().at(0), startRow);
        separator_ = splitSeparator(asked, text_).toStdString();
        // With no lines the count is 0, so any column option is then refused by checkColumn.
        columnCount_ = columnCountOf(text_.lines, separator_);
    }

    const CliArgs &args() const { return args_; }
    LineStore &lines() { return text_.lines; }
    std::string_view separator() const { return separator_; }
    const WriteOptions &options() const { return options_; }
    int columnCount() const { return columnCount_; }
    PlainOperationContext &operation() { return operation_; }

    // Bundles the run's separator, writer options and column count with a row choice, the form the
    // value edits take; the copy is made fresh on each call.
    ValueTarget target(const RowChoice &rows) const
    {
        ValueTarget t;
        t.separator = separator_;
        t.options = options_;
        t.columnCount = columnCount_;
        t.rows = rows;
        return t;
    }

    // A refusal of the operation: exit 1 with the program's message, nothing written.
    [[noreturn]] static void refuse(const QString &message) { throw FileError{message}; }

    // --OPTION C: a column of the document, from 1; given as 0-based.
    int column(const QString &option) const
    {
        // Absent option is a usage error; a present one is read from 1 and checked 0-based.
        // Example with 4 columns: --col 5 gives c = 4, checkColumn sees 4 >= 4 and refuses with
        // "Column 5 does not exist: the file has 4 columns".
        if (!args_.value(option))
            throw UsageError{QStringLiteral("%1 is needed").arg(option)};
        const int c = args_.intValue(option, 1, 1, 1000000000);
        checkColumn(c - 1);
        return c - 1;
    }
    // Takes a 0-based index; only the upper bound is checked, since every caller passes indexes
    // that start at 0 or higher.
    void checkColumn(int c) const
    {
        if (c >= columnCount_)
            refuse(QStringLiteral("Column %1 does not exist: the file has %2 columns")
                       .arg(c + 1)
                       .arg(columnCount_));
    }
    // --cols LIST or --all, as a check list's choice.
    ColumnSet columnSet() const
    {
        // Exactly one of --cols and --all must be given: both, or neither, is a usage error.
        // Listed indexes arrive 0-based, ascending and distinct, and each is checked against the
        // column count before the set is built.
        const auto listed = args_.indexList(QStringLiteral("--cols"));
        const bool all = args_.flag(QStringLiteral("--all"));
        if (all == listed.has_value())
            throw UsageError{QStringLiteral("give either --cols LIST or --all")};
        if (all)
            return ColumnSet{true, {}};
        for (const int c : *listed)
            checkColumn(c);
        return ColumnSet{false, *listed};
    }
    // The lines a one-column edit goes through: --rows LIST, else from --from-row R (or
    // from row 2 with --header, which leaves the caption line alone).
    RowChoice rows() const
    {
        // --rows and --from-row exclude each other. --header shifts the start by one only when the
        // start is row 1: --header alone starts at index 1, --from-row 3 --header starts at index
        // 2, and --header next to --rows has no effect.
        const auto listed = args_.indexList(QStringLiteral("--rows"));
        const bool fromRow = args_.value(QStringLiteral("--from-row")).has_value();
        if (listed && fromRow)
            throw UsageError{QStringLiteral("give either --rows LIST or --from-row R")};
        if (listed)
            return RowChoice::only(std::vector<std::size_t>(listed->begin(), listed->end()));
        const int first = args_.intValue(QStringLiteral("--from-row"), 1, 1, 1000000000);
        return RowChoice::from(std::size_t(first - 1) +
                               (args_.flag(QStringLiteral("--header")) && first == 1));
    }

    // OUT: the lines written back, then the records the operation reported.
    int finish()
    {
        // OUT is written before the reported records are printed, and the exit stays 0 whatever
        // the operation reported.
        context_.save(args_.positional().at(1), text_, text_.lines, text_.encoding);
        for (const QString &error : operation_.errors)
            printLine(error);
        return ExitOk;
    }

private:
    // Declared first so it is built before the constructor body reads it.
    CliArgs args_;
    CliContext &context_;
    // Must stay declared before operation_, which is built with a reference to it.
    ScriptedPrompter prompter_;
    PlainOperationContext operation_;
    // Filled by the constructor body; until then it is a default LoadedText.
    LoadedText text_;
    std::string separator_;
    WriteOptions options_;
    int columnCount_ = 0;
};

// Turns an option literal into a QString through Latin-1; the option names used here are plain
// ASCII.
QString opt(const char *name)
{
    return QString::fromLatin1(name);
}

// ---- structure ----

int addColumnCommand(const QStringList &argv, CliContext &context)
{
    // Value, caption and increment are all optional; an empty value adds an empty column.
    ColumnCommandRun run(argv, {opt("--value"), opt("--caption"), opt("--increment")}, {}, 2, context);
    AddColumnRequest request;
    request.separator = run.separator();
    request.options = run.options();
    request.columnCount = run.columnCount();
    request.value = run.args().value(opt("--value")).value_or(QString());
    request.caption = run.args().value(opt("--caption")).value_or(QString()).trimmed();
    // As in the window: a value that is no whole number is written without counting.
    const int increment = run.args().intValue(opt("--increment"), 0, -320000, 320000);
    // The increment is set only when the option was given and the value is a whole number;
    // otherwise the request keeps its default and the value is written unchanged.
    if (run.args().value(opt("--increment")) && wholeNumber(request.value))
        request.increment = increment;
    addColumn(run.lines(), request, run.operation());
    return run.finish();
}

int deleteColumnsCommand(const QStringList &argv, CliContext &context)
{
    ColumnCommandRun run(argv, {opt("--cols")}, {}, 2, context);
    const auto deleted = run.args().indexList(opt("--cols"));
    if (!deleted)
        throw UsageError{QStringLiteral("--cols LIST is needed")};
    for (const int c : *deleted)
        run.checkColumn(c);
    // keptColumns gives the complement of the deleted set. Example: with 3 columns, --cols 1-3
    // leaves keep empty and the run is refused with exit 1.
    const std::vector<int> keep = keptColumns(run.columnCount(), *deleted);
    if (keep.empty())
        ColumnCommandRun::refuse(QStringLiteral("You cannot delete all columns"));
    deleteColumns(run.lines(), keep, run.separator(), run.options(), run.operation());
    return run.finish();
}

int copyColumnCommand(const QStringList &argv, CliContext &context)
{
    ColumnCommandRun run(argv, {opt("--from"), opt("--to")}, {}, 2, context);
    // Both columns are checked before the comparison, so an out-of-range column is reported ahead
    // of "Select different columns".
    const int source = run.column(opt("--from"));
    const int target = run.column(opt("--to"));
    if (source == target)
        ColumnCommandRun::refuse(QStringLiteral("Select different columns"));
    copyColumn(run.lines(), source, target, run.columnCount(), run.separator(), run.options(),
               run.operation());
    return run.finish();
}

int moveColumnCommand(const QStringList &argv, CliContext &context)
{
    ColumnCommandRun run(argv, {opt("--from"), opt("--to")}, {}, 2, context);
    const int source = run.column(opt("--from"));
    const int target = run.column(opt("--to"));
    // Moving a column onto itself changes nothing, yet OUT is still written by finish.
    if (source != target)
        moveColumn(run.lines(), source, target, run.columnCount(), run.separator(), run.options(),
                   run.operation());
    return run.finish();
}

int insertCaptionsCommand(const QStringList &argv, CliContext &context)
{
    // The prefix defaults to "Column". --colstart accepts only 0 or 1 and defaults to 1; it goes
    // to captionLine together with the column count.
    ColumnCommandRun run(argv, {opt("--prefix"), opt("--colstart")}, {}, 2, context);
    const QString prefix = run.args().value(opt("--prefix")).value_or(QStringLiteral("Column"));
    const int colstart = run.args().intValue(opt("--colstart"), 1, 0, 1);
    // The caption line is added at index 0, ahead of every loaded line; set-aside lines are still
    // written before it.
    run.lines().insert(0,
                       captionLine(prefix, run.columnCount(), colstart, run.separator(), run.options()));
    return run.finish();
}

// ---- value edits ----

int affixCommand(const QStringList &argv, CliContext &context)
{
    // The column is resolved before the affixes are read, so a missing or wrong --col is reported
    // first.
    ColumnCommandRun run(argv,
                  {opt("--col"), opt("--prefix"), opt("--suffix"), opt("--rows"), opt("--from-row")},
                  {opt("--header")}, 2, context);
    const int column = run.column(opt("--col"));
    const auto prefix = run.args().value(opt("--prefix"));
    const auto suffix = run.args().value(opt("--suffix"));
    // Prefix and suffix together need both; either alone needs itself.
    const bool nothing = (prefix && suffix) ? (prefix->isEmpty() || suffix->isEmpty())
                                            : prefix.value_or(suffix.value_or(QString())).isEmpty();
    if (nothing)
        ColumnCommandRun::refuse(QStringLiteral("Nothing to Add"));
    // An absent affix becomes an empty string, so only the given side changes.
    const std::string before = prefix.value_or(QString()).toStdString();
    const std::string after = suffix.value_or(QString()).toStdString();
    addPrefixSuffix(run.lines(), run.target(run.rows()), column, before, after, run.operation());
    return run.finish();
}

int insertCharsCommand(const QStringList &argv, CliContext &context)
{
    ColumnCommandRun run(argv, {opt("--col"), opt("--value"), opt("--pos"), opt("--rows"), opt("--from-row")},
                  {opt("--header")}, 2, context);
    const int column = run.column(opt("--col"));
    const QString value = run.args().value(opt("--value")).value_or(QString());
    // A missing --pos is checked before the value, so it is a usage error even when --value is
    // empty too.
    if (!run.args().value(opt("--pos")))
        throw UsageError{QStringLiteral("--pos is needed")};
    // Any int except the most negative one is accepted; the meaning of the position is left to
    // insertCharacters.
    const int position = run.args().intValue(opt("--pos"), 1, -2147483647, 2147483647);
    if (value.isEmpty())
        ColumnCommandRun::refuse(QStringLiteral("Nothing to Add"));
    insertCharacters(run.lines(), run.target(run.rows()), column, value.toStdString(), position,
                     run.operation());
    return run.finish();
}

int moveSignCommand(const QStringList &argv, CliContext &context)
{
    ColumnCommandRun run(argv, {opt("--col"), opt("--to"), opt("--gap")}, {}, 2, context);
    const int column = run.column(opt("--col"));
    // Defaults to back, and any other word is a usage error; back maps to FrontToBack and front to
    // BackToFront.
    const QString to = run.args().value(opt("--to")).value_or(QStringLiteral("back"));
    if (to != QLatin1String("back") && to != QLatin1String("front"))
        throw UsageError{QStringLiteral("--to takes back or front")};
    const int gap = run.args().intValue(opt("--gap"), 0, -2147483647, 2147483647);
    // Row choice from index 0: the first line is included, since this command has no --header.
    moveSigns(run.lines(), run.target(RowChoice::from(0)), column,
              to == QLatin1String("back") ? SignMove::FrontToBack : SignMove::BackToFront, gap,
              run.operation());
    return run.finish();
}

int deleteCharsCommand(const QStringList &argv, CliContext &context)
{
    ColumnCommandRun run(argv, {opt("--count"), opt("--cols")}, {opt("--last"), opt("--all")}, 2, context);
    if (!run.args().value(opt("--count")))
        throw UsageError{QStringLiteral("--count is needed")};
    // --count is required, and any int except the most negative one is accepted; --last switches
    // the end the characters are taken from.
    const int count = run.args().intValue(opt("--count"), 1, -2147483647, 2147483647);
    deleteCharactersIn(run.lines(), run.target(RowChoice::from(0)), run.columnSet(), count,
                       run.args().flag(opt("--last")) ? CharacterEnd::Last : CharacterEnd::First,
                       run.operation());
    return run.finish();
}

int addZerosCommand(const QStringList &argv, CliContext &context)
{
    ColumnCommandRun run(argv, {opt("--width"), opt("--cols")}, {opt("--all"), opt("--header")}, 2, context);
    if (!run.args().value(opt("--width")))
        throw UsageError{QStringLiteral("--width is needed")};
    const int width = run.args().intValue(opt("--width"), 1, -2147483647, 2147483647);
    // --header starts the edit at index 1, so the first line is left alone; it takes no --rows or
    // --from-row.
    const RowChoice rows = RowChoice::from(run.args().flag(opt("--header")) ? 1 : 0);
    addLeadingZerosIn(run.lines(), run.target(rows), run.columnSet(), width, run.operation());
    return run.finish();
}

int deleteZerosCommand(const QStringList &argv, CliContext &context)
{
    ColumnCommandRun run(argv, {opt("--cols")}, {opt("--all")}, 2, context);
    // The edit runs through every line, the first included.
    deleteLeadingZerosIn(run.lines(), run.target(RowChoice::from(0)), run.columnSet(), run.operation());
    return run.finish();
}

int trimSpacesCommand(const QStringList &argv, CliContext &context)
{
    ColumnCommandRun run(argv, {opt("--side")}, {}, 2, context);
    // Anything other than both, leading or trailing is a usage error; without the option, both
    // sides are trimmed.
    const QString side = run.args().value(opt("--side")).value_or(QStringLiteral("both"));
    TrimSide trim = TrimSide::Both;
    if (side == QLatin1String("leading"))
        trim = TrimSide::Leading;
    else if (side == QLatin1String("trailing"))
        trim = TrimSide::Trailing;
    else if (side != QLatin1String("both"))
        throw UsageError{QStringLiteral("--side takes both, leading or trailing")};
    removeSpaces(run.lines(), run.target(RowChoice::from(0)), trim, run.operation());
    return run.finish();
}

int fieldWidthCommand(const QStringList &argv, CliContext &context)
{
    // A single-file run: it takes no writer options and writes nothing, and prints the greatest
    // width of the column as one number.
    ColumnCommandRun run(argv, {opt("--col")}, {}, 1, context);
    const int column = run.column(opt("--col"));
    printLine(QString::number(
        greatestFieldWidth(run.lines(), run.separator(), column, run.operation()).width));
    return ExitOk;
}

// These usage tails repeat the options ColumnCommandRun adds to every command, with the writer
// part only on IN OUT commands.
const QString kColumnCommonUsage = QStringLiteral(" [--sep C|tab] [--start-row N]");
const QString kColumnWriterUsage =
    QStringLiteral(" [--quote none|all|alpha] [--quote-empty] [--no-trim]");

// Each element registers one command during static initialisation; the array itself is never read
// afterwards.
const RegisterCommand commandsOfColumns[] = {
    {QStringLiteral("add-column"),
     QStringLiteral("add-column IN OUT [--value V] [--caption C] [--increment N]") + kColumnCommonUsage +
         kColumnWriterUsage,
     addColumnCommand},
    {QStringLiteral("delete-columns"),
     QStringLiteral("delete-columns IN OUT --cols LIST") + kColumnCommonUsage + kColumnWriterUsage,
     deleteColumnsCommand},
    {QStringLiteral("copy-column"),
     QStringLiteral("copy-column IN OUT --from S --to T") + kColumnCommonUsage + kColumnWriterUsage,
     copyColumnCommand},
    {QStringLiteral("move-column"),
     QStringLiteral("move-column IN OUT --from S --to T") + kColumnCommonUsage + kColumnWriterUsage,
     moveColumnCommand},
    {QStringLiteral("insert-captions"),
     QStringLiteral("insert-captions IN OUT [--prefix TEXT] [--colstart 0|1]") + kColumnCommonUsage +
         kColumnWriterUsage,
     insertCaptionsCommand},
    {QStringLiteral("affix"),
     QStringLiteral(
         "affix IN OUT --col C [--prefix P] [--suffix S] [--header] [--rows LIST | --from-row R]") +
         kColumnCommonUsage + kColumnWriterUsage,
     affixCommand},
    {QStringLiteral("insert-chars"),
     QStringLiteral(
         "insert-chars IN OUT --col C --value V --pos P [--header] [--rows LIST | --from-row R]") +
         kColumnCommonUsage + kColumnWriterUsage,
     insertCharsCommand},
    {QStringLiteral("move-sign"),
     QStringLiteral("move-sign IN OUT --col C [--to back|front] [--gap N]") + kColumnCommonUsage +
         kColumnWriterUsage,
     moveSignCommand},
    {QStringLiteral("delete-chars"),
     QStringLiteral("delete-chars IN OUT --count N [--last] (--cols LIST | --all)") +
         kColumnCommonUsage + kColumnWriterUsage,
     deleteCharsCommand},
    {QStringLiteral("add-zeros"),
     QStringLiteral("add-zeros IN OUT --width W (--cols LIST | --all) [--header]") + kColumnCommonUsage +
         kColumnWriterUsage,
     addZerosCommand},
    {QStringLiteral("delete-zeros"),
     QStringLiteral("delete-zeros IN OUT (--cols LIST | --all)") + kColumnCommonUsage +
         kColumnWriterUsage,
     deleteZerosCommand},
    {QStringLiteral("trim-spaces"),
     QStringLiteral("trim-spaces IN OUT [--side both|leading|trailing]") + kColumnCommonUsage +
         kColumnWriterUsage,
     trimSpacesCommand},
    {QStringLiteral("field-width"), QStringLiteral("field-width IN --col C") + kColumnCommonUsage,
     fieldWidthCommand},
};

} // namespace

// ---- filling columns, date and number formats ----
//
// Edit Column, data from a file or the clipboard, random numbers, row numbers, and the date
// and number formats of chosen columns.

namespace {

// Shared by the fill, date and number commands as the refusal given when no column is named.
const QString kSelectColumn = QStringLiteral("Please Select a Column to Operate on");

// --col C of a fill command: without it there is no column to operate on.
int fillColumnOf(const ColumnCommandRun &run)
{
    // Unlike ColumnCommandRun::column, a missing --col here is a refusal (exit 1 with this
    // message), not a usage error.
    if (!run.args().value(opt("--col")))
        ColumnCommandRun::refuse(kSelectColumn);
    return run.column(opt("--col"));
}

// One of the choices an option takes; the first is the default.
int choiceOf(const CliArgs &args, const QString &option, const QStringList &choices)
{
    // Returns the index of the given word in `choices`; an absent option gives index 0. Example
    // with ignore|add: --surplus add gives 1, no option gives 0, and "x" gives the usage error
    // "--surplus takes ignore|add".
    const QString given = args.value(option).value_or(choices.first());
    const int index = int(choices.indexOf(given));
    if (index < 0)
        throw UsageError{QStringLiteral("%1 takes %2").arg(option, choices.join(QLatin1Char('|')))};
    return index;
}

// A date separator: one character at most.
std::string dateSeparatorOf(const CliArgs &args, const QString &option, const QString &fallback)
{
    // Length is counted in code points through toUcs4, so a character outside the Basic
    // Multilingual Plane still counts as one; an empty separator is accepted.
    const QString text = args.value(option).value_or(fallback);
    if (text.toUcs4().size() > 1)
        throw UsageError{QStringLiteral("%1 takes one character").arg(option)};
    return text.toStdString();
}

int editColumnCommand(const QStringList &argv, CliContext &context)
{
    ColumnCommandRun run(argv, {opt("--col"), opt("--value"), opt("--rows")}, {opt("--header")}, 2, context);
    const int column = fillColumnOf(run);
    // Line breaks are removed from the value so that the edit cannot split a record across lines.
    const std::string value = withoutLineBreaks(run.args().value(opt("--value")).value_or(QString()).toStdString());
    editColumn(run.lines(), run.target(run.rows()), column, value, run.operation());
    return run.finish();
}

int fillColumnCommand(const QStringList &argv, CliContext &context)
{
    ColumnCommandRun run(argv, {opt("--col"), opt("--file"), opt("--clip"), opt("--surplus")}, {}, 2,
                         context);
    const auto file = run.args().value(opt("--file"));
    const auto clip = run.args().value(opt("--clip"));
    // Exactly one source is accepted; both, or neither, is a usage error.
    if (file.has_value() == clip.has_value())
        throw UsageError{QStringLiteral("give either --file F or --clip F")};
    // The --surplus word is checked before the column, so a bad word is a usage error even when
    // --col is missing.
    const bool addRows = choiceOf(run.args(), opt("--surplus"), {opt("ignore"), opt("add")}) == 1;
    const int column = fillColumnOf(run);

    LineStore entries;
    if (file) {
        // A --file source goes through the same loader as IN, from row 1, so it is decoded as the
        // program opens files; a --clip source is read as raw bytes and split by linesFromText.
        entries = std::move(context.load(*file, 1).lines);
    } else {
        QFile in(*clip);
        if (!in.open(QIODevice::ReadOnly))
            throw FileError{QStringLiteral("Cannot open file: %1: %2").arg(*clip, in.errorString())};
        const QByteArray bytes = in.readAll();
        entries = linesFromText(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    }
    // The question of the window, answered Yes: the surplus entries get empty records first.
    if (addRows && entries.size() > run.lines().size())
        addEmptyRows(run.lines(), entries.size() - run.lines().size(),
                     emptyRecord(run.columnCount(), run.separator()), run.lines().size());
    fillColumn(run.lines(), run.target(RowChoice::from(0)), column, entries, run.operation());
    return run.finish();
}

int randomColumnCommand(const QStringList &argv, CliContext &context)
{
    ColumnCommandRun run(argv, {opt("--caption"), opt("--seed")}, {opt("--unique"), opt("--zeros")}, 2,
                         context);
    // Caption, uniqueness and zero padding come from options; the seed decides the numbers.
    RandomColumnRequest request;
    request.separator = run.separator();
    request.options = run.options();
    request.columnCount = run.columnCount();
    request.caption = run.args().value(opt("--caption")).value_or(QString()).trimmed();
    request.unique = run.args().flag(opt("--unique"));
    request.zeros = run.args().flag(opt("--zeros"));
    if (const auto seed = run.args().value(opt("--seed"))) {
        bool ok = false;
        // toULongLong alone would also accept forms the digit pattern rejects, such as a leading
        // sign or spaces, so both checks must pass; an empty seed fails both.
        request.seed = seed->toULongLong(&ok);
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        if (!ok || !digits.match(*seed).hasMatch())
            throw UsageError{QStringLiteral("--seed must be a whole number from 0 to 18446744073709551615")};
    } else {
        // Without --seed, the wall-clock and steady-clock counts are XORed, so two runs in a row
        // almost surely differ; --seed makes a run repeatable.
        request.seed = std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^
                       std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    addRandomColumn(run.lines(), request, run.operation());
    return run.finish();
}

int rowNumbersCommand(const QStringList &argv, CliContext &context)
{
    ColumnCommandRun run(argv, {opt("--caption")}, {opt("--header"), opt("--zeros")}, 2, context);
    RowNumbersRequest request;
    request.separator = run.separator();
    request.options = run.options();
    // The caption defaults to "nr" and is passed untrimmed, unlike the random column's caption.
    request.caption = run.args().value(opt("--caption")).value_or(QStringLiteral("nr"));
    request.captionLine = run.args().flag(opt("--header"));
    request.zeros = run.args().flag(opt("--zeros"));
    addRowNumbers(run.lines(), request, run.operation());
    return run.finish();
}

int dateFormatCommand(const QStringList &argv, CliContext &context)
{
    ColumnCommandRun run(argv,
                         {opt("--cols"), opt("--from"), opt("--old-sep"), opt("--to"), opt("--new-sep"),
                          opt("--day-month")},
                         {opt("--all"), opt("--header")}, 2, context);
    DateChange change;
    change.from = DateOrder(choiceOf(run.args(), opt("--from"), {opt("dmy"), opt("mdy"), opt("ymd")}));
    QStringList layouts;
    // The --to choices are the layout texts of every DateLayout from 0 to YyMmDd in order, so the
    // chosen index casts straight back to a DateLayout and the first layout is the default.
    for (int i = 0; i <= int(DateLayout::YyMmDd); ++i)
        layouts << dateLayoutText(DateLayout(i));
    change.to = DateLayout(choiceOf(run.args(), opt("--to"), layouts));
    change.dayMonth =
        choiceOf(run.args(), opt("--day-month"), {opt("dd-mm"), opt("d-m")}) == 0 ? DayMonthDigits::Two
                                                                                  : DayMonthDigits::Plain;
    // Both separators default to "-", and each may be at most one character.
    change.oldSeparator = dateSeparatorOf(run.args(), opt("--old-sep"), opt("-"));
    change.newSeparator = dateSeparatorOf(run.args(), opt("--new-sep"), opt("-"));
    // Both, or neither, of --all and --cols is checked here before columnSet runs: both is a usage
    // error, but neither is a refusal with kSelectColumn, where columnSet would have given a usage
    // error.
    if (run.args().flag(opt("--all")) && run.args().value(opt("--cols")))
        throw UsageError{QStringLiteral("give either --cols LIST or --all")};
    if (!run.args().flag(opt("--all")) && !run.args().value(opt("--cols")))
        ColumnCommandRun::refuse(kSelectColumn);
    const ColumnSet columns = run.columnSet();
    // An empty text from newDateSeparatorRefusal means the new separator is accepted; any other
    // text is the refusal message.
    const QString refusal = newDateSeparatorRefusal(QString::fromStdString(change.newSeparator));
    if (!refusal.isEmpty())
        ColumnCommandRun::refuse(refusal);
    const RowChoice rows = RowChoice::from(run.args().flag(opt("--header")) ? 1 : 0);
    changeDateFormat(run.lines(), run.target(rows), columns, change, run.operation());
    return run.finish();
}

int numberFormatCommand(const QStringList &argv, CliContext &context)
{
    ColumnCommandRun run(argv,
                         {opt("--cols"), opt("--change"), opt("--decimals"), opt("--minus"), opt("--locale")},
                         {opt("--thousands"), opt("--currency"), opt("--header")}, 2, context);
    NumberLayout layout;
    // The index of eu-us, us-eu, eu or us casts straight to NumberChange, so the order of this
    // list must follow that enum.
    layout.change = NumberChange(
        choiceOf(run.args(), opt("--change"), {opt("eu-us"), opt("us-eu"), opt("eu"), opt("us")}));
    layout.decimals = run.args().intValue(opt("--decimals"), 0, 0, kMaxDecimals);
    layout.thousands = run.args().flag(opt("--thousands"));
    layout.currency = run.args().flag(opt("--currency"));
    layout.minus = choiceOf(run.args(), opt("--minus"), {opt("front"), opt("back")}) == 0 ? MinusPosition::Front
                                                                                         : MinusPosition::Back;
    // The currency pattern comes from the environment's collation locale unless --locale names
    // another; a name collationLocaleNamed does not know is a usage error.
    QLocale locale = collationLocaleFromEnvironment();
    if (const auto name = run.args().value(opt("--locale"))) {
        const auto named = collationLocaleNamed(*name);
        if (!named)
            throw UsageError{QStringLiteral("unknown locale %1").arg(*name)};
        locale = *named;
    }
    layout.pattern = currencyPatternOf(locale);
    // A missing --cols is a refusal with kSelectColumn, so its exit is 1, not 2.
    if (!run.args().value(opt("--cols")))
        ColumnCommandRun::refuse(kSelectColumn);
    const ColumnSet columns = run.columnSet();
    const RowChoice rows = RowChoice::from(run.args().flag(opt("--header")) ? 1 : 0);
    // Only the checked list of the column set is passed on.
    changeNumberFormat(run.lines(), run.target(rows), columns.checked, layout, run.operation());
    return run.finish();
}

// Registered in the same way as the structure and value-edit commands above, each under its own
// name.
const RegisterCommand commandsOfFilling[] = {
    {QStringLiteral("edit-column"),
     QStringLiteral("edit-column IN OUT --col C [--value V] [--header] [--rows LIST]") + kColumnCommonUsage +
         kColumnWriterUsage,
     editColumnCommand},
    {QStringLiteral("fill-column"),
     QStringLiteral("fill-column IN OUT --col C (--file F | --clip F) [--surplus add|ignore]") +
         kColumnCommonUsage + kColumnWriterUsage,
     fillColumnCommand},
    {QStringLiteral("random-column"),
     QStringLiteral("random-column IN OUT [--caption C] [--unique] [--zeros] [--seed N]") +
         kColumnCommonUsage + kColumnWriterUsage,
     randomColumnCommand},
    {QStringLiteral("row-numbers"),
     QStringLiteral("row-numbers IN OUT [--caption C] [--header] [--zeros]") + kColumnCommonUsage +
         kColumnWriterUsage,
     rowNumbersCommand},
    {QStringLiteral("date-format"),
     QStringLiteral("date-format IN OUT (--cols LIST | --all) [--from dmy|mdy|ymd] [--old-sep C] "
                    "[--to FORMAT] [--new-sep C] [--day-month dd-mm|d-m] [--header]") +
         kColumnCommonUsage + kColumnWriterUsage,
     dateFormatCommand},
    {QStringLiteral("number-format"),
     QStringLiteral("number-format IN OUT --cols LIST [--change eu-us|us-eu|eu|us] [--decimals N] "
                    "[--thousands] [--currency] [--minus front|back] [--locale NAME] [--header]") +
         kColumnCommonUsage + kColumnWriterUsage,
     numberFormatCommand},
};

} // namespace
