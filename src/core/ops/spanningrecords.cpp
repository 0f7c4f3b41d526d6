/*
 * Finds records whose quoted value holds a line break, and so lie on several lines, and joins each
 * back into one line. findSpanningRecords pairs each line with an odd number of quotes with the
 * next such line. joinSpanningRecords takes those pairs in document order and rebuilds the line
 * list in one pass, using joinedRecord for each record's text. The remaining functions word the
 * status, the question asked before a column operation, and the offer to join.
 */
#include "spanningrecords.h"

#include "common/prompter.h"
#include "document/linestore.h"

#include <cstring>

namespace {

constexpr char kQuote = '"';

// Whether the line holds an odd number of quotes. memchr keeps lines without quotes, the
// most common kind, at one library call each.
bool oddQuotes(std::string_view line)
{
    bool odd = false;
    const char *p = line.data();
    const char *const end = p + line.size();
    while (p < end) {
        const void *found = std::memchr(p, kQuote, std::size_t(end - p));
        if (!found)
            break;
        // Each quote found flips the parity, so a pair of quotes leaves it as it was.
        odd = !odd;
        p = static_cast<const char *>(found) + 1;
    }
    return odd;
}

} // namespace

std::vector<SpanningRecord> findSpanningRecords(const LineStore &lines)
{
    std::vector<SpanningRecord> records;
    const std::size_t total = lines.size();
    bool open = false;
    std::size_t first = 0;
    for (std::size_t i = 0; i < total; ++i) {
        // A line with an even number of quotes leaves the open state alone; inside a record it is
        // one of the middle lines.
        if (!oddQuotes(lines.line(i)))
            continue;
        if (!open) {
            first = i;
            open = true;
        } else {
            records.push_back({first, i});
            open = false;
        }
    }
    return records;
}

std::string joinedRecord(const LineStore &lines, const SpanningRecord &record)
{
    std::string text;
    for (std::size_t i = record.first; i <= record.last && i < lines.size(); ++i) {
        if (i > record.first)
            text.push_back(' ');
        text.append(lines.line(i));
    }
    return text;
}

std::vector<std::size_t> joinSpanningRecords(LineStore &lines, const std::vector<SpanningRecord> &records)
{
    std::vector<std::size_t> joinedAt;
    if (records.empty())
        return joinedAt;
    joinedAt.reserve(records.size());
    LineStore joined;
    // A record of last - first + 1 lines becomes one line, so the count drops by last - first. For
    // example, {2, 5} in 10 lines leaves 7.
    std::size_t lineCount = lines.size();
    for (const SpanningRecord &record : records)
        lineCount -= record.last - record.first;
    joined.reserve(lineCount);
    std::size_t next = 0; // the first line not yet taken over
    for (const SpanningRecord &record : records) {
        // The lines between two records go over without copying their text.
        joined.appendFrom(lines, next, record.first - next);
        // The joined line's index in the new list is the number of lines taken over so far.
        joinedAt.push_back(joined.size());
        joined.append(joinedRecord(lines, record));
        next = record.last + 1;
    }
    joined.appendFrom(lines, next, lines.size() - next);
    // The swap is the only change to `lines`, made after the whole new list is built.
    lines.swap(joined);
    return joinedAt;
}

QString spanningRecordsStatus(std::size_t count)
{
    if (count == 0)
        return QString();
    return QStringLiteral("%1 records span more than one line (a line break inside quotes): "
                          "Check CSV File lists them")
        .arg(qulonglong(count));
}

QString spanningRecordsQuestion(std::size_t count)
{
    return QStringLiteral("%1 records span more than one line and will be changed as separate lines. "
                          "Continue?")
        .arg(qulonglong(count));
}

bool spanningRecordsAccepted(const LineStore &lines, Prompter &prompter)
{
    const std::size_t count = findSpanningRecords(lines).size();
    // The prompt is shown only when at least one record spans lines.
    return count == 0 || prompter.confirm(spanningRecordsQuestion(count));
}

QString spanningRecordsJoinQuestion(std::size_t count)
{
    return QStringLiteral("%1 records span more than one line (a line break inside quotes). "
                          "Join each into one line, the line break turned into a space?")
        .arg(qulonglong(count));
}
