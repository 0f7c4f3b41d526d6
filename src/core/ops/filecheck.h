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

struct FileCheckResult
{
    // The report as the text window shows it. After a stop it holds what was written so
    // far (the header and the lines found), without the closing lines.
    QStringList report;
    qint64 errors = 0;   // lines whose field count differs, up to a stop
    qint64 repaired = 0; // lines rebuilt (repair only)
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
FileCheckResult checkLines(LineStore &lines, std::string_view separator, const QString &fileName,
                           const WriteOptions &options, CheckMode mode, OperationContext &context,
                           const CheckClock &clock = &QDateTime::currentDateTime);

// The same over the open document: its separator and file name; when lines were repaired
// the document is marked changed.
FileCheckResult checkDocument(Document &document, const WriteOptions &options, CheckMode mode,
                              OperationContext &context,
                              const CheckClock &clock = &QDateTime::currentDateTime);
