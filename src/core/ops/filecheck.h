#pragma once

#include "document/recordwriter.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <string_view>

class Document;
class LineStore;
class OperationContext;

// "Check CSV File" and "Repair CSV File": every line should have as many fields as the
// first line. The check lists the lines that don't; the repair also rebuilds them to the
// first line's field count.
enum class CheckMode
{
    Check,
    Repair
};

// Records that span more than one line (a line break inside quotes, spanningrecords.h)
// are listed on their own, with their row and the file's lines they lie on; their lines
// are not counted or rebuilt as lines of their own. The repair joins each into one line
// when asked to, before it counts fields, and leaves them as they are otherwise.
enum class SpanningLines
{
    Leave,
    Join
};

struct SpanningCheck
{
    SpanningLines action = SpanningLines::Leave;
    // The lines set aside above the start row: the file's line numbers count them.
    std::size_t linesAbove = 0;
};

struct FileCheckResult
{
    // The report as the text window shows it. After a stop it holds what was written so
    // far (the header and the lines found), without the closing lines.
    QStringList report;
    qint64 errors = 0;   // lines whose field count differs, up to a stop, and spanning records
    qint64 repaired = 0; // lines rebuilt and records joined (repair only)
    qint64 spanning = 0; // records that span more than one line (joined or not)
    bool stopped = false;
};

// Where the time under the report comes from; the tests fix it.
using CheckClock = std::function<QDateTime()>;

// The time under the report: the locale's short date and long time.
QString checkTimestamp(const QDateTime &when, const QLocale &locale = QLocale());

// Checks (and with CheckMode::Repair, repairs) lines whose separator is separator.
// fileName is the name the report gives. Repaired lines are rebuilt through the record
// writer with options. Lines are counted, not split, unless they are reported, so the
// check runs at memory speed on large files. Stopping keeps the lines repaired so far.
// spanning says what happens to records that span lines (joined only when repairing).
FileCheckResult checkLines(LineStore &lines, std::string_view separator, const QString &fileName,
                           const WriteOptions &options, CheckMode mode, OperationContext &context,
                           const CheckClock &clock = &QDateTime::currentDateTime,
                           const SpanningCheck &spanning = {});

// The same over the open document: its separator, file name and the lines above its start
// row; when lines were repaired the document is marked changed.
FileCheckResult checkDocument(Document &document, const WriteOptions &options, CheckMode mode,
                              OperationContext &context,
                              const CheckClock &clock = &QDateTime::currentDateTime,
                              SpanningLines spanning = SpanningLines::Leave);
