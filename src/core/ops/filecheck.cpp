#include "filecheck.h"

#include "common/operationcontext.h"
#include "document/document.h"
#include "document/fieldcounter.h"
#include "document/linestore.h"
#include "document/newcsv.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::string_view kQuote = "\"";

// Rebuilds the split line to exactly expected fields: the first fields through the record
// writer, missing ones as bare separators (empty fields).
void rebuildToCount(std::string &out, const TNewCSV &splitter, std::size_t expected,
                    std::string_view separator, const WriteOptions &options)
{
    out.clear();
    appendFieldRange(out, splitter, 0, int(expected), separator, options);
}

} // namespace

QString checkTimestamp(const QDateTime &when, const QLocale &locale)
{
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), QLocale::LongFormat);
}

FileCheckResult checkLines(LineStore &lines, std::string_view separator, const QString &fileName,
                           const WriteOptions &options, CheckMode mode, OperationContext &context,
                           const CheckClock &clock)
{
    FileCheckResult result;
    const bool repair = mode == CheckMode::Repair;
    const std::size_t total = lines.size();
    const FieldCounter counter(separator, kQuote);
    const std::size_t expected = total > 0 ? counter.count(lines.line(0)) : 0;
    TNewCSV splitter;
    splitter.setDQUtf8(kQuote);
    splitter.setSeparatorUtf8(separator);
    std::string rebuilt;

    for (std::size_t i = 0; i < total; ++i) {
        context.progress(qint64(i), qint64(total));
        if (context.stopRequested()) {
            result.stopped = true;
            break;
        }
        const std::string_view line = lines.line(i);
        const std::size_t count = counter.count(line);
        if (count == expected)
            continue;
        if (result.errors++ == 0) {
            result.report << QStringLiteral("Errors found in: ") + fileName
                          << QStringLiteral(
                                 "(They had less/more columns than the first row which has %1 columns)")
                                 .arg(qulonglong(expected))
                          << QString();
        }
        // Line numbers count from 1, as the user counts rows.
        result.report << (repair ? QStringLiteral("Repaired line ") : QStringLiteral("line ")) +
                             QString::number(qulonglong(i + 1)) + QStringLiteral(": ") + lines.lineText(i) +
                             QStringLiteral(" [with: ") + QString::number(qulonglong(count)) +
                             QStringLiteral(" columns]");
        if (repair) {
            splitter.SetSourceString(line);
            rebuildToCount(rebuilt, splitter, expected, separator, options);
            lines.set(i, rebuilt);
            ++result.repaired;
        }
    }
    if (result.stopped)
        return result;

    if (result.errors == 0) {
        result.report << QStringLiteral("No errors found in: ") + fileName;
    } else {
        result.report[0] = QStringLiteral("Found: ") + QString::number(result.errors) +
                           QStringLiteral(" errors in: ") + fileName;
        result.report << QString()
                      << (repair ? QStringLiteral("Save your file before you go on")
                                 : QStringLiteral("Run [Edit] [Repair CSV File] to repair your file"));
    }
    result.report << QString() << QStringLiteral("created at: ") + checkTimestamp(clock());
    return result;
}

FileCheckResult checkDocument(Document &document, const WriteOptions &options, CheckMode mode,
                              OperationContext &context, const CheckClock &clock)
{
    FileCheckResult result = checkLines(document.lines(), document.separatorUtf8(), document.fileName(),
                                        options, mode, context, clock);
    // The check takes no undo snapshot: lines repaired before a stop stay repaired, and the
    // document must say it holds them.
    if (result.repaired > 0)
        document.SetCSVFile(document.fileName(), true);
    return result;
}
