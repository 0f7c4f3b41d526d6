// sort and msort: the column sort, the global sort and the multi-column sort.

#include "cli.h"

#include "common/collation.h"
#include "common/operationcontext.h"
#include "common/prompter.h"
#include "ops/sort.h"

namespace {

// Options that sort and msort share; each command adds its own to these.
QStringList sortValueOptions()
{
    return {QStringLiteral("--sep"), QStringLiteral("--start-row"), QStringLiteral("--locale")};
}
QStringList sortFlagOptions()
{
    return {QStringLiteral("--desc"), QStringLiteral("--ignore-case"), QStringLiteral("--header")};
}

// The order texts are compared in: --locale, else the environment's, as the window's.
std::unique_ptr<TextOrder> textOrder(const CliArgs &args)
{
    // Without --ignore-case the comparison keeps case.
    const CaseRule rule = args.flag(QStringLiteral("--ignore-case")) ? CaseRule::Insensitive : CaseRule::Sensitive;
    // The environment's locale is the default; a --locale name that is not known is refused, not
    // replaced by the default.
    QLocale locale = collationLocaleFromEnvironment();
    if (const auto name = args.value(QStringLiteral("--locale"))) {
        const auto named = collationLocaleNamed(*name);
        if (!named)
            throw UsageError{QStringLiteral("unknown locale %1").arg(*name)};
        locale = *named;
    }
    return std::make_unique<TextOrder>(locale, rule);
}

SortDirection direction(const CliArgs &args)
{
    return args.flag(QStringLiteral("--desc")) ? SortDirection::Descending : SortDirection::Ascending;
}

HeaderLine header(const CliArgs &args)
{
    // With --header the first line stays in place and is not sorted.
    return args.flag(QStringLiteral("--header")) ? HeaderLine::Kept : HeaderLine::Sorted;
}

int sortCommand(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv, sortValueOptions() + QStringList{QStringLiteral("--col")}, sortFlagOptions());
    args.expectPositional(2);
    const auto asked = args.separator(QStringLiteral("--sep"));
    const int startRow = args.intValue(QStringLiteral("--start-row"), 1, 1, 1000000000);
    // Whether to sort by column depends on --col being present, because intValue still gives a
    // value when the option is absent.
    const bool byColumn = args.value(QStringLiteral("--col")).has_value();
    const int column = args.intValue(QStringLiteral("--col"), 1, 1, 1000000000);
    const auto order = textOrder(args);

    LoadedText text = context.load(args.positional().at(0), startRow);
    ScriptedPrompter prompter;
    PlainOperationContext operation(prompter);
    if (byColumn) {
        const std::string separator = splitSeparator(asked, text).toStdString();
        // The user's 1-based --col becomes a 0-based index (--col 2 sorts on index 1); the run is
        // not stoppable.
        sortByColumn(text.lines, header(args), column - 1, separator, *order, direction(args), operation,
                     Stoppable::No);
    } else {
        // Without --col whole lines are compared, and no separator is needed.
        sortWholeLines(text.lines, header(args), *order, direction(args), operation);
    }
    context.save(args.positional().at(1), text, text.lines, text.encoding);
    return ExitOk;
}

int msortCommand(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv,
                       sortValueOptions() + QStringList{QStringLiteral("--keys"), QStringLiteral("--order")} +
                           CliArgs::writerValueOptions(),
                       sortFlagOptions() + CliArgs::writerFlagOptions());
    args.expectPositional(2);
    const auto asked = args.separator(QStringLiteral("--sep"));
    const int startRow = args.intValue(QStringLiteral("--start-row"), 1, 1, 1000000000);
    // numberList gives nothing when --keys is absent, and msort refuses to run without it.
    const auto keys = args.numberList(QStringLiteral("--keys"));
    if (!keys)
        throw UsageError{QStringLiteral("msort needs --keys")};
    const auto orderList = args.numberList(QStringLiteral("--order"));
    const WriteOptions options = args.writeOptions();
    const auto order = textOrder(args);

    // Fewer than two keys is refused before anything is read, as the window refuses it
    // before it touches the document.
    QList<int> checked = *keys;
    // Sorting and removing duplicates makes "--keys 2,2" one key, and that is then refused as too
    // few.
    std::sort(checked.begin(), checked.end());
    checked.erase(std::unique(checked.begin(), checked.end()), checked.end());
    if (checked.size() < 2)
        throw FileError{tooFewSortColumnsMessage()};

    // The file is loaded only after the key count has passed.
    LoadedText text = context.load(args.positional().at(0), startRow);
    const std::string separator = splitSeparator(asked, text).toStdString();
    // The column count used to check --order and --keys comes from columnCountOf on the loaded
    // lines.
    const int columns = columnCountOf(text.lines, separator);
    std::vector<int> columnOrder;
    // --order has to be a permutation of 1 to the column count: with 3 columns, "3,1,2" sorts to
    // 1,2,3 and passes, while "1,1,2" fails at its second entry.
    if (orderList) {
        QList<int> sorted = *orderList;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < sorted.size(); ++i)
            if (sorted.at(i) != i + 1 || sorted.size() != columns)
                throw UsageError{QStringLiteral("--order must name every column from 1 to %1 once").arg(columns)};
        // The permutation is kept in the order given and turned into 0-based indexes: "3,1,2"
        // becomes 2,0,1.
        for (const int c : *orderList)
            columnOrder.push_back(c - 1);
    } else {
        // Without --order the columns keep their file order.
        for (int c = 0; c < columns; ++c)
            columnOrder.push_back(c);
    }
    // A key's priority is its place in the column order.
    std::vector<int> sortPositions;
    // sortPositions holds positions within columnOrder, not column numbers: with --order 3,1,2 and
    // --keys 1,3, column 3 is at position 0 and column 1 at position 1, giving {0,1}.
    for (int r = 0; r < int(columnOrder.size()); ++r)
        if (checked.contains(columnOrder[std::size_t(r)] + 1))
            sortPositions.push_back(r);
    // A key past the last column is refused before sorting, so nothing is written.
    for (const int key : checked)
        if (key > columns)
            throw FileError{QStringLiteral("--keys: the file has no column %1").arg(key)};

    ScriptedPrompter prompter;
    PlainOperationContext operation(prompter);
    const SortOutcome outcome = sortByColumns(text.lines, header(args), columnOrder, sortPositions, separator,
                                              options, *order, direction(args), operation);
    // missingFieldLine is a 0-based index; the message prints it plus one, followed by that line's
    // text.
    if (outcome.missingFieldLine)
        throw FileError{QStringLiteral("Row %1 has fewer fields than the sort needs: %2")
                            .arg(qulonglong(*outcome.missingFieldLine + 1))
                            .arg(text.lines.lineText(*outcome.missingFieldLine))};
    // The output is saved only when the sort reported no short row.
    context.save(args.positional().at(1), text, text.lines, text.encoding);
    return ExitOk;
}

const RegisterCommand sortRegistration(
    QStringLiteral("sort"),
    QStringLiteral("sort IN OUT [--col N] [--desc] [--ignore-case] [--header] [--locale NAME] [--sep C|tab] "
                   "[--start-row N]"),
    sortCommand);
const RegisterCommand msortRegistration(
    QStringLiteral("msort"),
    QStringLiteral("msort IN OUT --keys LIST [--order LIST] [--desc] [--ignore-case] [--header] [--locale NAME] "
                   "[--sep C|tab] [--start-row N] [--quote none|all|alpha] [--quote-empty] [--no-trim]"),
    msortCommand);

} // namespace
