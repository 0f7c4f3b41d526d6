// dedupe and blanks: the document without its duplicate records, or without its blank lines.

#include "cli.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/fieldcounter.h"
#include "document/textwriter.h"
#include "ops/duplicates.h"

#include <algorithm>

namespace {

// Removes duplicate records from IN and writes the rest to OUT, optionally saving the removed ones
// to --dups. Without --cols the key is whatever DuplicateOptions holds by default; with --cols the
// listed columns form the key. They are given from 1 and stored from 0.
int dedupe(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv,
                       {QStringLiteral("--cols"), QStringLiteral("--dups"), QStringLiteral("--sep"),
                        QStringLiteral("--start-row"), QStringLiteral("--locale")},
                       {});
    args.expectPositional(2);
    const auto asked = args.separator(QStringLiteral("--sep"));
    const int startRow = args.intValue(QStringLiteral("--start-row"), 1, 1, 1000000000);
    const std::optional<QList<int>> columns = args.numberList(QStringLiteral("--cols"));
    const FoldLocale fold = args.foldLocale();
    const std::optional<QString> dupsFile = args.value(QStringLiteral("--dups"));
    LoadedText text = context.load(args.positional().at(0), startRow);

    DuplicateOptions options;
    options.separator = splitSeparator(asked, text).toStdString();
    options.fold = fold;
    if (columns) {
        options.key = DuplicateKey::Columns;
        for (const int column : *columns)
            options.columns.push_back(column - 1);
        // Columns are those of the first line, as the window's lists offer them.
        const int last = *std::max_element(columns->begin(), columns->end());
        if (!text.lines.empty()) {
            const std::size_t count = FieldCounter(options.separator, "\"").count(text.lines.front());
            if (std::size_t(last) > count)
                throw FileError{QStringLiteral("There is no column %1: the first line has %2 columns")
                                    .arg(last)
                                    .arg(qulonglong(count))};
        }
    }

    ScriptedPrompter prompter;
    // The operation context gets a scripted prompter, so removeDuplicates runs without interactive
    // questions.
    PlainOperationContext operation(prompter);
    const DuplicateOutcome outcome = removeDuplicates(text.lines, options, operation);

    // The removed records go out in the document's own encoding; the file is written (empty
    // when nothing was removed) before OUT, so a failure leaves OUT alone.
    if (dupsFile) {
        QString error;
        if (!WriteLinesEncoded(*dupsFile, outcome.duplicates, text.encoding, true, context.ansi(), &error))
            throw FileError{QStringLiteral("Cannot save/create file: %1: %2").arg(*dupsFile, error)};
    }
    // text.lines is what gets saved, so the removal by removeDuplicates happens in place on the
    // loaded lines.
    context.save(args.positional().at(1), text, text.lines, text.encoding);
    printLine(duplicatesRemovedMessage(outcome.found));
    return ExitOk;
}

// Removes blank lines from IN in place and writes the remainder to OUT in the loaded encoding,
// then prints how many were removed.
int blanks(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv, {QStringLiteral("--start-row")}, {});
    args.expectPositional(2);
    const int startRow = args.intValue(QStringLiteral("--start-row"), 1, 1, 1000000000);
    LoadedText text = context.load(args.positional().at(0), startRow);

    ScriptedPrompter prompter;
    PlainOperationContext operation(prompter);
    const BlankLinesOutcome outcome = removeBlankLines(text.lines, operation);
    context.save(args.positional().at(1), text, text.lines, text.encoding);
    printLine(blankLinesRemovedMessage(outcome.removed));
    return ExitOk;
}

const RegisterCommand dedupeCommand(
    QStringLiteral("dedupe"),
    QStringLiteral("dedupe IN OUT [--cols LIST] [--dups FILE] [--sep C|tab] [--start-row N] [--locale NAME]"),
    dedupe);
const RegisterCommand blanksCommand(QStringLiteral("blanks"), QStringLiteral("blanks IN OUT [--start-row N]"),
                                    blanks);

} // namespace
