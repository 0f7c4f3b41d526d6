// check and repair: every line should have as many fields as the first line.

#include "cli.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "ops/filecheck.h"

namespace {

int checkOrRepair(const QStringList &argv, CliContext &context, CheckMode mode)
{
    const QStringList flags =
        mode == CheckMode::Repair ? QStringList{QStringLiteral("--join-lines")} : QStringList{};
    const CliArgs args(argv, {QStringLiteral("--sep"), QStringLiteral("--start-row")}, flags);
    args.expectPositional(mode == CheckMode::Repair ? 2 : 1);
    // The report names the file as the user gave it.
    const QString file = args.positional().at(0);
    // Options are read before the file so that a wrong one is a usage error, not a file error.
    const auto asked = args.separator(QStringLiteral("--sep"));
    const int startRow = args.intValue(QStringLiteral("--start-row"), 1, 1, 1000000000);
    LoadedText text = context.load(file, startRow);
    const std::string separator = splitSeparator(asked, text).toStdString();

    ScriptedPrompter prompter;
    PlainOperationContext operation(prompter);
    // Records that span lines are joined only when asked to, as the window asks first.
    SpanningCheck spanning;
    spanning.action = args.flag(QStringLiteral("--join-lines")) ? SpanningLines::Join : SpanningLines::Leave;
    spanning.linesAbove = text.skipped.size();
    const FileCheckResult result = checkLines(text.lines, separator, file, WriteOptions{}, mode, operation,
                                              &QDateTime::currentDateTime, spanning);

    if (mode == CheckMode::Repair)
        context.save(args.positional().at(1), text, text.lines, text.encoding);
    for (const QString &line : result.report)
        printLine(line);
    if (mode == CheckMode::Check && result.errors > 0)
        return ExitCheckFoundErrors;
    return ExitOk;
}

const RegisterCommand
    checkCommand(QStringLiteral("check"),
                 QStringLiteral("check FILE [--sep C|tab] [--start-row N]   (exit 3: errors found)"),
                 [](const QStringList &args, CliContext &context) {
                     return checkOrRepair(args, context, CheckMode::Check);
                 });
const RegisterCommand repairCommand(QStringLiteral("repair"),
                                    QStringLiteral("repair FILE OUT [--sep C|tab] [--start-row N] [--join-lines]"),
                                    [](const QStringList &args, CliContext &context) {
                                        return checkOrRepair(args, context, CheckMode::Repair);
                                    });

} // namespace
