#include "filecheck.h"

#include "common/operationcontext.h"
#include "document/document.h"
#include "document/fieldcounter.h"
#include "document/linestore.h"
#include "document/newcsv.h"
#include "spanningrecords.h"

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

// The report's lines for the records that span lines: a heading, then one line per record
// with the row it stands on (a click in the text window goes there) and the file's lines
// it came from. joinedAt holds the rows of records the repair joined, else it is empty.
QStringList spanningReport(const LineStore &lines, const std::vector<SpanningRecord> &records,
                           const std::vector<std::size_t> &joinedAt, std::size_t linesAbove)
{
    QStringList report;
    report << QStringLiteral("Records that span more than one line: %1").arg(qulonglong(records.size()));
    const bool joined = !joinedAt.empty();
    for (std::size_t k = 0; k < records.size(); ++k) {
        const SpanningRecord &record = records[k];
        const std::size_t row = joined ? joinedAt[k] : record.first;
        const std::string text = joined ? std::string(lines.line(row)) : joinedRecord(lines, record);
        report << QStringLiteral("Row %1: %2lines %3-%4: ")
                          .arg(qulonglong(row + 1))
                          .arg(joined ? QStringLiteral("joined ") : QString())
                          .arg(qulonglong(record.first + 1 + linesAbove))
                          .arg(qulonglong(record.last + 1 + linesAbove)) +
                      QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    return report;
}

} // namespace

QString checkTimestamp(const QDateTime &when, const QLocale &locale)
{
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), QLocale::LongFormat);
}

FileCheckResult checkLines(LineStore &lines, std::string_view separator, const QString &fileName,
                           const WriteOptions &options, CheckMode mode, OperationContext &context,
                           const CheckClock &clock, const SpanningCheck &spanning)
{
    FileCheckResult result;
    const bool repair = mode == CheckMode::Repair;

    // Records that span lines first: joined, they are lines like any other for the count.
    std::vector<SpanningRecord> records = findSpanningRecords(lines);
    std::vector<std::size_t> joinedAt;
    QStringList spanningLines;
    if (!records.empty()) {
        if (repair && spanning.action == SpanningLines::Join)
            joinedAt = joinSpanningRecords(lines, records);
        spanningLines = spanningReport(lines, records, joinedAt, spanning.linesAbove);
        result.spanning = qint64(records.size());
        result.repaired = qint64(joinedAt.size());
    }
    // The lines of the records left as they are; none once they were joined.
    if (!joinedAt.empty())
        records.clear();
    auto nextRecord = records.cbegin();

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
        if (nextRecord != records.cend() && i >= nextRecord->first) {
            // Listed with the records that span lines, not as lines of their own.
            i = nextRecord->last;
            ++nextRecord;
            continue;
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

    if (!spanningLines.isEmpty()) {
        if (result.errors == 0)
            result.report << QString();
        result.report << QString() << spanningLines;
        result.errors += result.spanning;
    }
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
                              OperationContext &context, const CheckClock &clock, SpanningLines spanning)
{
    SpanningCheck check;
    check.action = spanning;
    check.linesAbove = document.linesSkipped() ? document.skippedLines().size() : 0;
    FileCheckResult result = checkLines(document.lines(), document.separatorUtf8(), document.fileName(),
                                        options, mode, context, clock, check);
    // The check takes no undo snapshot: lines repaired before a stop stay repaired, and the
    // document must say it holds them.
    if (result.repaired > 0)
        document.SetCSVFile(document.fileName(), true);
    return result;
}
