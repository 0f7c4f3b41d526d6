// info, fields and convert: loading, splitting and writing documents.

#include "cli.h"

#include "document/newcsv.h"
#include "document/recordwriter.h"
#include "document/separator.h"
#include "ops/spanningrecords.h"

#include <QString>

namespace {

void appendJsonString(std::string &out, std::string_view value)
{
    // Values are UTF-8 already; bytes that are not valid UTF-8 become U+FFFD so that the
    // output stays valid JSON.
    const std::string text = QString::fromUtf8(value.data(), qsizetype(value.size())).toStdString();
    out.push_back('"');
    // Runs of plain characters go over as they stand: a field may be megabytes long.
    const char *const bytes = text.data();
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Flushes the plain run that ends just before the byte being escaped. Then plainFrom moves
        // past that byte so it is not copied twice.
        out.append(text, plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        // Every other byte below 0x20 gets a four-digit hex escape; buf holds the six characters
        // and the terminating NUL.
        default: {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
            out.append(buf);
        }
        }
    }
    // Flushes the trailing plain run. For text with nothing to escape, this single append copies
    // all of it.
    out.append(text, plainFrom, text.size() - plainFrom);
    out.push_back('"');
}

// Prints a summary of the loaded document. The separator is guessed only from the first line, and
// the field count is taken from that same line, so later lines with more or fewer fields do not
// change it. An empty document prints 0 fields and the formatted empty separator.
int info(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv, {QStringLiteral("--start-row")}, {});
    args.expectPositional(1);
    const LoadedText text =
        context.load(args.positional().at(0), args.intValue(QStringLiteral("--start-row"), 1, 1, 1000000000));
    std::optional<QString> detected;
    if (!text.lines.empty())
        detected = DetectSeparator(text.lines.front());
    int fields = 0;
    // The splitter is built only when there is a first line. Without a detected separator it falls
    // back to a comma, so a one-column file still reports a count.
    if (!text.lines.empty()) {
        TNewCSV splitter;
        splitter.setDQ(QStringLiteral("\""));
        splitter.setSeparator(detected.value_or(QStringLiteral(",")));
        splitter.SetSourceString(text.lines.front());
        fields = splitter.FieldCount();
    }
    // The encoding is printed as the enum's integer value, not as a name.
    printLine(QStringLiteral("encoding: %1").arg(int(text.encoding)));
    printLine(QStringLiteral("lines: %1").arg(qulonglong(text.lines.size())));
    printLine(QStringLiteral("skipped: %1").arg(qulonglong(text.skipped.size())));
    printLine(QStringLiteral("separator: %1").arg(formatSeparator(detected.value_or(QString()))));
    printLine(QStringLiteral("fields: %1").arg(fields));
    // Records whose quoted value holds a line break lie on several of the lines above.
    printLine(QStringLiteral("spanning records: %1").arg(qulonglong(findSpanningRecords(text.lines).size())));
    return ExitOk;
}

// Prints each line of the document as one JSON array of its fields, in line order. The separator
// comes from splitSeparator, which is given both --sep and the loaded text. A line for which the
// splitter reports no fields prints [].
int fields(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv, {QStringLiteral("--sep"), QStringLiteral("--start-row")}, {});
    args.expectPositional(1);
    const auto asked = args.separator(QStringLiteral("--sep"));
    const LoadedText text =
        context.load(args.positional().at(0), args.intValue(QStringLiteral("--start-row"), 1, 1, 1000000000));
    TNewCSV splitter;
    splitter.setDQ(QStringLiteral("\""));
    splitter.setSeparator(splitSeparator(asked, text));
    std::string out;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        splitter.SetSourceString(text.lines.line(i));
        // The same buffer is reused for every line, so its capacity grows only to the longest
        // line.
        out.clear();
        out.push_back('[');
        for (int f = 0; f < splitter.FieldCount(); ++f) {
            if (f)
                out.push_back(',');
            appendJsonString(out, splitter.field(f));
        }
        out.push_back(']');
        printLine(std::string_view(out));
    }
    return ExitOk;
}

// Rewrites IN to OUT, line by line. Each line is split with the source separator and joined again
// by appendFields with the target separator and the writer options. Without --to-sep, the target
// is the source separator, so only quoting, trimming and encoding can change.
int convert(const QStringList &argv, CliContext &context)
{
    const CliArgs args(argv,
                       QStringList{QStringLiteral("--sep"), QStringLiteral("--to-sep"), QStringLiteral("--encoding"),
                                   QStringLiteral("--start-row")} +
                           CliArgs::writerValueOptions(),
                       CliArgs::writerFlagOptions());
    args.expectPositional(2);
    const WriteOptions options = args.writeOptions();
    const int startRow = args.intValue(QStringLiteral("--start-row"), 1, 1, 1000000000);
    const auto encodingArg = args.value(QStringLiteral("--encoding"));
    // -1 marks "no --encoding given", and the choice of encoding below falls back to the loaded
    // file's encoding. The allowed range 0 to 4 matches the usage text.
    const int encodingNumber = encodingArg ? args.intValue(QStringLiteral("--encoding"), 0, 0, 4) : -1;
    const auto asked = args.separator(QStringLiteral("--sep"));
    const auto target = args.separator(QStringLiteral("--to-sep"));

    LoadedText text = context.load(args.positional().at(0), startRow);
    const QString from = splitSeparator(asked, text);
    const QString to = target.value_or(from);
    const TextEncoding encoding = encodingNumber >= 0 ? TextEncoding(encodingNumber) : text.encoding;

    TNewCSV splitter;
    splitter.setDQ(QStringLiteral("\""));
    splitter.setSeparator(from);
    // The target separator is converted to UTF-8 once, outside the loop, since every rebuilt line
    // uses it.
    const std::string toUtf8 = to.toStdString();
    LineStore rebuilt;
    rebuilt.reserve(text.lines.size());
    std::string line;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        splitter.SetSourceString(text.lines.line(i));
        line.clear();
        appendFields(line, splitter, splitter.FieldCount(), toUtf8, options);
        rebuilt.append(line);
    }
    // Nothing is written until every line has been rebuilt, so a splitting failure leaves OUT
    // untouched.
    context.save(args.positional().at(1), text, rebuilt, encoding);
    return ExitOk;
}

// Each command is registered by a namespace-scope RegisterCommand object, during static
// initialisation. The second string is the argument synopsis for that command.
const RegisterCommand infoCommand(QStringLiteral("info"), QStringLiteral("info FILE [--start-row N]"), info);
const RegisterCommand fieldsCommand(QStringLiteral("fields"),
                                    QStringLiteral("fields FILE [--sep C|tab] [--start-row N]"), fields);
const RegisterCommand convertCommand(
    QStringLiteral("convert"),
    QStringLiteral("convert IN OUT [--sep C|tab] [--to-sep C|tab] [--encoding 0-4] [--quote none|all|alpha] "
                   "[--quote-empty] [--no-trim] [--start-row N]"),
    convert);

} // namespace
