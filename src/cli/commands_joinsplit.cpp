// join, split-pos, split-text and split-num: joining two columns and splitting one in two.

#include "cli.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/fieldcounter.h"
#include "ops/joinsplit.h"

namespace {

const QString kCol = QStringLiteral("--col");

// What every command of the family reads before its own options.
QStringList commonValueOptions()
{
    // Every command of the family accepts --sep, --start-row and the writer's value options.
    return QStringList{QStringLiteral("--sep"), QStringLiteral("--start-row")} + CliArgs::writerValueOptions();
}

// A 1-based column number as a 0-based column of a document with columns columns.
int columnIndex(int number, int columns)
{
    // Only the upper bound is checked here; callers pass numbers of at least 1. With 3 columns, 3
    // becomes 2 and 4 is refused.
    if (number > columns)
        throw FileError{QStringLiteral("column %1 does not exist (the file has %2 columns)")
                            .arg(number)
                            .arg(columns)};
    return number - 1;
}

// Loads IN, runs pass over its lines with the document's separator and writer options,
// writes OUT and prints the records it reported.
template <class Pass>
int runPass(const CliArgs &args, CliContext &context,
            const std::function<void(int columns)> &checkColumns, Pass pass)
{
    args.expectPositional(2);
    const auto asked = args.separator(QStringLiteral("--sep"));
    const int startRow = args.intValue(QStringLiteral("--start-row"), 1, 1, 1000000000);
    const WriteOptions options = args.writeOptions();
    LoadedText text = context.load(args.positional().at(0), startRow);
    const std::string separator = splitSeparator(asked, text).toStdString();
    // The column count is the first line's field count, as the grid has it.
    const int columns =
        text.lines.empty() ? 0 : int(FieldCounter(separator, "\"").count(text.lines.front()));
    // checkColumns runs before the pass, so a bad column throws before OUT is written. It also
    // fills in the rule's columns, which the pass lambda reads by reference.
    checkColumns(columns);

    ScriptedPrompter prompter;
    PlainOperationContext operation(prompter);
    // The pass changes the lines in place, and those same lines are then saved to OUT.
    pass(text.lines, std::string_view(separator), options, operation);
    context.save(args.positional().at(1), text, text.lines, text.encoding);
    // Messages from the pass are printed only after OUT has been saved.
    for (const QString &line : std::as_const(operation.errors))
        printLine(line);
    return ExitOk;
}

int join(const QStringList &argv, CliContext &context)
{
    const CliArgs args(
        argv, commonValueOptions() + QStringList{QStringLiteral("--cols"), QStringLiteral("--with")},
        CliArgs::writerFlagOptions() + QStringList{QStringLiteral("--header")});
    // A missing --cols gives one empty part, so the size check fails and the command ends in the
    // usage error.
    const QStringList numbers =
        args.value(QStringLiteral("--cols")).value_or(QString()).split(QLatin1Char(','));
    JoinRule rule;
    // The conversions chain through ok: "1,3" gives a=1 and b=3, while "1,x" leaves ok false and
    // is refused.
    bool ok = numbers.size() == 2;
    const int a = ok ? numbers.at(0).toInt(&ok) : 0;
    const int b = ok ? numbers.at(1).toInt(&ok) : 0;
    if (!ok || a < 1 || b < 1)
        throw UsageError{QStringLiteral("--cols takes two column numbers, e.g. --cols 1,3")};
    // Without --with nothing is put between the joined values.
    rule.between = args.value(QStringLiteral("--with")).value_or(QString()).toStdString();
    // With --header the first line is treated as captions instead of data.
    rule.firstLine = args.flag(QStringLiteral("--header")) ? CaptionLine::Captions : CaptionLine::Data;
    return runPass(
        args, context,
        [&](int columns) {
            rule.first = columnIndex(a, columns);
            rule.second = columnIndex(b, columns);
            // joinRefusal can refuse the column pair; its message is thrown before OUT is written.
            if (const auto refusal = joinRefusal(rule))
                throw FileError{*refusal};
        },
        [&](LineStore &lines, std::string_view separator, const WriteOptions &options,
            OperationContext &op) { joinColumns(lines, rule, separator, options, op); });
}

// Each kind of split adds its own options to the shared ones and --col, and the kind chooses which
// fields of SplitRule are filled.
int split(const QStringList &argv, CliContext &context, SplitAt at)
{
    QStringList values = commonValueOptions() << kCol;
    QStringList flags = CliArgs::writerFlagOptions();
    switch (at) {
    case SplitAt::Position:
        values << QStringLiteral("--pos");
        break;
    case SplitAt::Text:
        values << QStringLiteral("--text");
        flags << QStringLiteral("--before") << QStringLiteral("--from-end");
        break;
    case SplitAt::Number:
        flags << QStringLiteral("--after") << QStringLiteral("--signs") << QStringLiteral("--addresses");
        break;
    }
    const CliArgs args(argv, values, flags);
    // --col is checked explicitly because intValue would otherwise fall back to its default of 1.
    if (!args.value(kCol))
        throw UsageError{QStringLiteral("--col is needed")};
    const int number = args.intValue(kCol, 1, 1, 1000000000);
    SplitRule rule;
    rule.at = at;
    switch (at) {
    case SplitAt::Position:
        if (!args.value(QStringLiteral("--pos")))
            throw UsageError{QStringLiteral("--pos is needed")};
        // --pos is accepted over the whole int range, including zero and negative values.
        rule.position = args.intValue(QStringLiteral("--pos"), 0, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max());
        break;
    case SplitAt::Text:
        if (!args.value(QStringLiteral("--text")))
            throw UsageError{QStringLiteral("--text is needed")};
        rule.text = args.value(QStringLiteral("--text"))->toStdString();
        // The defaults are to split after the text and to search from the start.
        rule.side = args.flag(QStringLiteral("--before")) ? TextSide::Before : TextSide::After;
        rule.from = args.flag(QStringLiteral("--from-end")) ? SearchFrom::End : SearchFrom::Start;
        break;
    case SplitAt::Number:
        if (args.flag(QStringLiteral("--signs")) && args.flag(QStringLiteral("--addresses")))
            throw UsageError{QStringLiteral("--signs and --addresses exclude each other")};
        rule.numberSide =
            args.flag(QStringLiteral("--after")) ? NumberSide::AfterLast : NumberSide::BeforeFirst;
        // Without --signs or --addresses the number characters are Plain.
        rule.numberChars = args.flag(QStringLiteral("--signs"))       ? NumberChars::WithSigns
                           : args.flag(QStringLiteral("--addresses")) ? NumberChars::Address
                                                                      : NumberChars::Plain;
        break;
    }
    return runPass(
        args, context, [&](int columns) { rule.column = columnIndex(number, columns); },
        [&](LineStore &lines, std::string_view separator, const WriteOptions &options,
            OperationContext &op) { splitColumn(lines, rule, separator, options, op); });
}

// The usage tail shared by every command of the family.
const QString kCommon =
    QStringLiteral(" [--sep C|tab] [--start-row N] [--quote none|all|alpha] [--quote-empty] "
                   "[--no-trim]");

const RegisterCommand
    joinCommand(QStringLiteral("join"),
                QStringLiteral("join IN OUT --cols A,B [--with TEXT] [--header]") + kCommon, join);
// Each registration binds split to one SplitAt value.
const RegisterCommand splitPosCommand(QStringLiteral("split-pos"),
                                      QStringLiteral("split-pos IN OUT --col C --pos P") + kCommon,
                                      [](const QStringList &args, CliContext &context) {
                                          return split(args, context, SplitAt::Position);
                                      });
const RegisterCommand splitTextCommand(
    QStringLiteral("split-text"),
    QStringLiteral("split-text IN OUT --col C --text T [--before] [--from-end]") + kCommon,
    [](const QStringList &args, CliContext &context) { return split(args, context, SplitAt::Text); });
const RegisterCommand splitNumCommand(
    QStringLiteral("split-num"),
    QStringLiteral("split-num IN OUT --col C [--after] [--signs | --addresses]") + kCommon,
    [](const QStringList &args, CliContext &context) { return split(args, context, SplitAt::Number); });

} // namespace
