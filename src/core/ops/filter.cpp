/*
 * Judges CSV records against a filter rule, either from a record TNewCSV has split or from a raw
 * line, and both overloads take the same steps so that they agree. filterLines walks the lines,
 * reports missing fields to the context and collects the kept lines in runs; markedRows lists the
 * marked rows with no progress or stop.
 */
#include "filter.h"

#include "common/operationcontext.h"

#include <algorithm>
#include <optional>
#include <utility>

QString filterRefusalText()
{
    return QStringLiteral("Enable filter or input filter text or load file");
}

// For such a rule, judge marks nothing, even when reversed.
bool refusesBulk(const FilterRule &rule)
{
    return rule.text.empty() && rule.scope == FilterScope::Record &&
           rule.match == FilterMatch::Global && rule.sense == FilterSense::Reverse;
}

// matcher_ reads rule_ after the move, which holds only while rule_ is declared before matcher_.
RecordFilter::RecordFilter(FilterRule rule, std::string_view separator)
    : rule_(std::move(rule)), separator_(separator), matcher_(rule_.text, rule_.caseRule, rule_.locale),
      cells_(separator)
{
    splitter_.setDQUtf8("\"");
    splitter_.setSeparatorUtf8(separator);
}

bool RecordFilter::fieldHits(std::string_view value) const
{
    // An empty text asks for an empty field, whatever the option.
    if (rule_.text.empty())
        return value.empty();
    return rule_.match == FilterMatch::Exact ? matcher_.equals(value) : matcher_.contains(value);
}

FilterVerdict RecordFilter::judgeRecordExact(const TNewCSV &record) const
{
    // Fields 0 to n - 1 in order; fields beyond the grid's columns are never looked at, and
    // a field the record lacks counts as not equal (and is reported).
    const int columns = std::max(rule_.columnCount, 0);
    // With 3 grid columns and 2 fields, fields 0 and 1 are compared and 1 field is reported
    // missing; the loop stops at the first hit.
    const int present = std::min(columns, record.FieldCount());
    bool hit = false;
    for (int i = 0; i < present && !hit; ++i)
        hit = fieldHits(record.field(i));
    return {hit != reversed(), columns - present};
}

FilterVerdict RecordFilter::judge(const TNewCSV &record) const
{
    if (rule_.scope == FilterScope::Column) {
        // An out-of-range column is unmarked even with Reverse Filter.
        if (rule_.column < 0 || rule_.column >= record.FieldCount())
            return {false, 1};
        return {fieldHits(record.field(rule_.column)) != reversed(), 0};
    }
    if (rule_.match == FilterMatch::Exact)
        return judgeRecordExact(record);
    // The whole raw line, quotes and separators included; an empty text marks nothing.
    if (rule_.text.empty())
        return {};
    return {matcher_.contains(record.SourceString()) != reversed(), 0};
}

FilterVerdict RecordFilter::judge(std::string_view line) const
{
    if (rule_.scope == FilterScope::Column) {
        // cells_ reads just the chosen field, which spares a full split.
        const std::optional<FieldReader::Field> cell = cells_.read(line, rule_.column);
        if (!cell)
            return {false, 1};
        const std::string_view value = cell->value;
        return {fieldHits(value) != reversed(), 0};
    }
    if (rule_.match == FilterMatch::Exact) {
        // Exact on the whole record needs the fields, so only here is the line split, through the
        // mutable splitter_.
        splitter_.SetSourceString(line);
        return judgeRecordExact(splitter_);
    }
    if (rule_.text.empty())
        return {};
    return {matcher_.contains(line) != reversed(), 0};
}

FilterPass filterLines(const LineStore &lines, const RecordFilter &filter, FilterKeep keep,
                       OperationContext &context)
{
    FilterPass pass;
    const std::size_t total = lines.size();
    const bool keepMarked = keep == FilterKeep::Marked;
    // Kept lines are taken over in runs, each with one append of references.
    constexpr std::size_t kNoRun = std::size_t(-1);
    // When Marked lines are kept and rows 2 to 4 are marked, row 5 appends rows 2 to 4 in one
    // call.
    std::size_t run = kNoRun;
    for (std::size_t i = 0; i < total; ++i) {
        if (context.stopRequested()) {
            // lines then holds only the runs closed so far.
            pass.stopped = true;
            return pass;
        }
        context.progress(qint64(i), qint64(total));
        const std::string_view line = lines.line(i);
        const FilterVerdict verdict = filter.judge(line);
        if (verdict.missingFields > 0) {
            const QString report = QStringLiteral("Row %1: ").arg(qulonglong(i + 1)) +
                                   QString::fromUtf8(line.data(), qsizetype(line.size()));
            // A record lacking two fields is reported twice.
            for (int k = 0; k < verdict.missingFields; ++k)
                context.addError(report);
            pass.reports += std::size_t(verdict.missingFields);
        }
        pass.marked += verdict.marked ? 1 : 0;
        if (verdict.marked == keepMarked) {
            if (run == kNoRun)
                run = i;
        } else if (run != kNoRun) {
            pass.lines.appendFrom(lines, run, i - run);
            run = kNoRun;
        }
    }
    // Closes a run that reaches the last line.
    if (run != kNoRun)
        pass.lines.appendFrom(lines, run, total - run);
    context.progress(qint64(total), qint64(total));
    return pass;
}

std::vector<std::size_t> markedRows(const LineStore &lines, const RecordFilter &filter)
{
    // Missing fields are neither reported nor counted here.
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (filter.judge(lines.line(i)).marked)
            rows.push_back(i);
    return rows;
}
