// filter: "Save Filtered Items", "Delete Filtered Items", and the rows the grid marks.

#include "cli.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/fieldcounter.h"
#include "ops/filter.h"

namespace {

// The option names are kept as constants because both ruleFrom and filter read them, so the two
// always look up the same strings.
const QString kText = QStringLiteral("--text");
const QString kColumn = QStringLiteral("--col");
const QString kExact = QStringLiteral("--exact");
const QString kInvert = QStringLiteral("--invert");
const QString kIgnoreCase = QStringLiteral("--ignore-case");
const QString kDelete = QStringLiteral("--delete");
const QString kHeader = QStringLiteral("--header");
const QString kList = QStringLiteral("--list");

// Builds the match rule from the options alone; the file is not read here. Without --col the rule
// keeps its default scope. With --col the 1-based number becomes 0-based, so --col 3 gives column
// 2.
FilterRule ruleFrom(const CliArgs &args)
{
    FilterRule rule;
    rule.text = args.value(kText).value_or(QString()).toStdString();
    if (args.value(kColumn)) {
        rule.scope = FilterScope::Column;
        rule.column = args.intValue(kColumn, 1, 1, 1000000000) - 1;
    }
    rule.match = args.flag(kExact) ? FilterMatch::Exact : FilterMatch::Global;
    rule.sense = args.flag(kInvert) ? FilterSense::Reverse : FilterSense::Normal;
    rule.caseRule = args.flag(kIgnoreCase) ? CaseRule::Insensitive : CaseRule::Sensitive;
    rule.locale = args.foldLocale();
    return rule;
}

// Loads IN from --start-row and builds a RecordFilter with the document's separator. With --list
// it prints the numbers of the marked rows; otherwise it writes the kept lines to OUT and reports
// how many were marked.
int filter(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv,
                       {QStringLiteral("--sep"), QStringLiteral("--start-row"), QStringLiteral("--locale"),
                        kText, kColumn},
                       {kExact, kInvert, kIgnoreCase, kDelete, kHeader, kList});
    const bool list = args.flag(kList);
    // --list takes IN only, while a save or delete takes IN and OUT.
    args.expectPositional(list ? 1 : 2);
    if (list && args.flag(kDelete))
        throw UsageError{QStringLiteral("--list writes nothing; it does not go with --delete")};
    const auto asked = args.separator(QStringLiteral("--sep"));
    const int startRow = args.intValue(QStringLiteral("--start-row"), 1, 1, 1000000000);
    FilterRule rule = ruleFrom(args);

    LoadedText text = context.load(args.positional().at(0), startRow);
    // An explicit --sep is used when given; otherwise splitSeparator takes the separator from the
    // loaded text.
    const std::string separator = splitSeparator(asked, text).toStdString();
    // Exact on the whole record compares as many fields as the grid has columns.
    if (!text.lines.empty())
        rule.columnCount = int(FieldCounter(separator, "\"").count(text.lines.front()));
    // The filter is built only after columnCount has been set, so it is made from the finished
    // rule.
    const RecordFilter recordFilter(rule, separator);

    if (list) {
        // markedRows gives 0-based indexes, and they are printed 1-based, so index 0 prints as 1.
        for (const std::size_t row : markedRows(text.lines, recordFilter))
            printLine(QString::number(qulonglong(row + 1)));
        return ExitOk;
    }
    // The bulk refusal is checked only after the --list branch, so listing still works for a rule
    // that a save or delete refuses.
    if (refusesBulk(rule))
        throw FileError{filterRefusalText()};

    const bool deleting = args.flag(kDelete);
    ScriptedPrompter prompter;
    PlainOperationContext operation(prompter);
    // With --delete the unmarked lines are kept and the marked ones dropped; without it the marked
    // lines are kept. In both cases pass.marked is the count printed below.
    FilterPass pass =
        filterLines(text.lines, recordFilter, deleting ? FilterKeep::Unmarked : FilterKeep::Marked, operation);
    LineStore written;
    // A save puts the caption line first; it is judged like any other line as well.
    if (!deleting && args.flag(kHeader) && !text.lines.empty())
        written.appendFrom(text.lines, 0, 1);
    written.appendFrom(pass.lines, 0, pass.lines.size());
    context.save(args.positional().at(1), text, written, text.encoding);

    printLine((deleting ? QStringLiteral("Deleted: %1 items") : QStringLiteral("Saved: %1 items"))
                  .arg(qulonglong(pass.marked)));
    // Messages gathered by the operation context during the pass are printed after the count line.
    for (const QString &line : operation.errors)
        printLine(line);
    return ExitOk;
}

const RegisterCommand filterCommand(
    QStringLiteral("filter"),
    QStringLiteral("filter IN (OUT [--delete] [--header] | --list) [--text T] [--col N] [--exact] "
                   "[--invert] [--ignore-case] [--sep C|tab] [--start-row N] [--locale NAME]"),
    filter);

} // namespace
