// xml: the document written as an XML file, as the "XML" page writes it.

#include "cli.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/newcsv.h"
#include "ops/captions.h"
#include "ops/filecheck.h"
#include "ops/xmlexport.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// A message of the program on one line of stderr.
QString oneLine(QString message)
{
    // Only CRLF pairs become spaces; a lone CR or LF is left in the message.
    return message.replace(QLatin1String("\r\n"), QLatin1String(" "));
}

int xml(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv,
                       {QStringLiteral("--sep"), QStringLiteral("--start-row"), QStringLiteral("--root"),
                        QStringLiteral("--record"), QStringLiteral("--charset"),
                        QStringLiteral("--hide"), QStringLiteral("--source"), QStringLiteral("--time")},
                       {QStringLiteral("--header"), QStringLiteral("--captions"), QStringLiteral("--names"),
                        QStringLiteral("--no-charset"), QStringLiteral("--no-translate"),
                        QStringLiteral("--dtd"), QStringLiteral("--one-line"), QStringLiteral("--attrs"),
                        QStringLiteral("--no-source")});
    args.expectPositional(2);
    const auto asked = args.separator(QStringLiteral("--sep"));
    const int startRow = args.intValue(QStringLiteral("--start-row"), 1, 1, 1000000000);
    // Giving both options is refused, since one names a charset and the other asks for none.
    if (args.flag(QStringLiteral("--no-charset")) && args.value(QStringLiteral("--charset")))
        throw UsageError{QStringLiteral("--charset and --no-charset exclude each other")};

    XmlExportRequest request;
    XmlOptions &o = request.options;
    // When an option is absent, the value already in XmlOptions is kept.
    o.root = args.value(QStringLiteral("--root")).value_or(o.root);
    o.record = args.value(QStringLiteral("--record")).value_or(o.record);
    // --no-charset leaves the charset empty; otherwise --charset overrides the default.
    o.charset = args.flag(QStringLiteral("--no-charset"))
                    ? QString()
                    : args.value(QStringLiteral("--charset")).value_or(o.charset);
    // --no-translate and --no-source are negative flags, so their options are on unless they are
    // given.
    o.translateChars = !args.flag(QStringLiteral("--no-translate"));
    o.doctype = args.flag(QStringLiteral("--dtd"));
    o.oneLine = args.flag(QStringLiteral("--one-line"));
    o.attributes = args.flag(QStringLiteral("--attrs"));
    o.withSource = !args.flag(QStringLiteral("--no-source"));
    // --header as in every other command; --captions is the name this command had first.
    const bool captions = args.flag(QStringLiteral("--header")) || args.flag(QStringLiteral("--captions"));
    // With captions the first line is treated as captions; otherwise it is data.
    request.firstLine = captions ? CaptionLine::Captions : CaptionLine::Data;

    const QString in = args.positional().at(0);
    const QString out = args.positional().at(1);
    const LoadedText text = context.load(in, startRow);
    const std::string separator = splitSeparator(asked, text).toStdString();
    // The source path defaults to the input's absolute path; --source replaces it word for word.
    request.sourcePath =
        args.value(QStringLiteral("--source")).value_or(QFileInfo(in).absoluteFilePath());
    // --time replaces the current time, which is otherwise formatted by checkTimestamp.
    request.createdAt =
        args.value(QStringLiteral("--time")).value_or(checkTimestamp(QDateTime::currentDateTime()));

    // The columns and their captions, as the grid has them: the first line's fields.
    TNewCSV splitter;
    // Splitting the first line with a double quote and the file's separator gives the columns and
    // their texts.
    splitter.setDQUtf8("\"");
    splitter.setSeparatorUtf8(separator);
    std::vector<std::string_view> first;
    // An empty file gives no fields, so zero columns.
    if (!text.lines.empty()) {
        splitter.SetSourceString(text.lines.front());
        first = splitter.fields();
    }
    const int columns = int(first.size());
    CaptionOptions captionOptions;
    captionOptions.useStartRow = captions;
    // Every column is written unless --hide names it.
    QList<bool> written(columns, true);
    // --hide numbers count from 1, so --hide 2 clears written[1]; numbers greater than the column
    // count are ignored.
    for (int number : args.numberList(QStringLiteral("--hide")).value_or(QList<int>{}))
        if (number <= columns)
            written[number - 1] = false;
    // --names has an effect only together with captions.
    request.columns = xmlColumns(columnCaptions(captionOptions, first, columns, CaptionTrim::Trim),
                                 captions && args.flag(QStringLiteral("--names")), written, o);

    // A refusal is checked before anything is written, and its message is put on one line.
    if (const auto refusal = xmlExportRefusal(out, text.lines.size(), request))
        throw FileError{oneLine(refusal->message)};
    ScriptedPrompter prompter;
    PlainOperationContext operation(prompter);
    const XmlExportOutcome outcome = exportXml(out, text.lines, separator, request, operation);
    // Any status other than Written becomes a FileError naming the output path.
    if (outcome.status != XmlExportOutcome::Status::Written)
        throw FileError{QStringLiteral("%1: %2").arg(outcome.message, out)};
    // Errors the export collected are printed, and the command still exits with ExitOk.
    for (const QString &line : std::as_const(operation.errors))
        printLine(line);
    return ExitOk;
}

const RegisterCommand xmlCommand(
    QStringLiteral("xml"),
    QStringLiteral(
        "xml IN OUT [--header|--captions] [--names] [--root NAME] [--record NAME] [--charset NAME | "
        "--no-charset] "
        "[--no-translate] [--dtd] [--one-line] [--attrs] [--no-source] [--hide LIST] [--source PATH] "
        "[--time TEXT] [--sep C|tab] [--start-row N]"),
    xml);

} // namespace
