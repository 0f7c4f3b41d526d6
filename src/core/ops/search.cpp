/*
 * Implements the global search, the global replace and the column search over the lines of a
 * LineStore. findLine and replaceInLines scan raw lines with a TextMatcher, and replaceAllInto
 * does the substitution for both the global replace and ColumnSearch. ColumnSearch reads a single
 * field per line through FieldReader and rewrites only that field through PrepareForSave.
 * runColumnSearch drives it row by row, reporting unreadable rows and asking for Stop and progress
 * once per row, and columnRunStatus turns the run into status text. replaceInLines does no refusal
 * checks of its own, so globalReplaceRefusal is the step that keeps separators and line breaks out
 * of a replace.
 */
#include "search.h"

#include "common/operationcontext.h"

#include <utility>

QString notFoundText(const QString &text)
{
    return QStringLiteral("Search item: ") + text + QStringLiteral(" not found");
}

QString foundAtRowText(std::size_t row)
{
    return QStringLiteral("found at row: ") + QString::number(qulonglong(row));
}

std::optional<std::size_t> findLine(const LineStore &lines, const TextMatcher &matcher, std::size_t from)
{
    // Also covers from at or past the end, where the loop never runs.
    if (matcher.empty())
        return std::nullopt;
    for (std::size_t i = from; i < lines.size(); ++i)
        if (matcher.contains(lines.line(i)))
            return i;
    return std::nullopt;
}

std::optional<ReplaceRefusal> globalReplaceRefusal(std::string_view find, std::string_view with,
                                                   std::string_view separator)
{
    if (find.empty())
        return ReplaceRefusal::EmptySearch;
    // An empty part is never held, so an empty separator refuses nothing.
    const auto holds = [](std::string_view text, std::string_view part) {
        return !part.empty() && text.find(part) != std::string_view::npos;
    };
    // The separator check comes before the line-break check, so a text that breaks both rules gets
    // the separator refusal.
    if (holds(find, separator) || holds(with, separator))
        return ReplaceRefusal::Separator;
    // Either a lone CR or a lone LF is enough to refuse.
    if (find.find_first_of("\r\n") != std::string_view::npos ||
        with.find_first_of("\r\n") != std::string_view::npos)
        return ReplaceRefusal::LineBreak;
    return std::nullopt;
}

QString replaceRefusalText(ReplaceRefusal refusal, const QString &separator)
{
    switch (refusal) {
    case ReplaceRefusal::EmptySearch:
        return QStringLiteral("Nothing to do ...");
    case ReplaceRefusal::Separator:
        return QStringLiteral("Don't use the current separator [") + separator + QStringLiteral("] to replace");
    case ReplaceRefusal::LineBreak:
        // Falls through to the line-break text after the switch.
        break;
    }
    return QStringLiteral("Don't use a line break to replace");
}

std::size_t replaceAllInto(std::string &out, std::string_view text, const TextMatcher &matcher,
                           std::string_view with)
{
    // Remembered so that a call with no match leaves out at the length it came in with.
    const std::size_t start = out.size();
    std::size_t done = 0; // bytes of text already copied to out
    std::size_t count = 0;
    const auto cut = [&](const TextMatcher::Match &m) {
        // Copies the gap since the last match, then the replacement: "a;b;a" with "a" to "x"
        // appends "" and "x" (done 1), then ";b;" and "x" (done 5), giving "x;b;x" with count 2.
        out.append(text.data() + done, m.pos - done);
        out.append(with);
        done = m.pos + m.len;
        ++count;
    };
    if (matcher.rule() == CaseRule::Sensitive) {
        // Plain bytes: the next search starts where the last match ended.
        for (auto m = matcher.find(text); m; m = matcher.find(text, done))
            cut(*m);
    } else {
        // The text is folded once; every match comes with its positions in the original.
        for (const TextMatcher::Match &m : matcher.findAll(text))
            cut(m);
    }
    if (count == 0) {
        out.resize(start);
        return 0;
    }
    // The tail after the last match; it is only appended when something was replaced.
    out.append(text.data() + done, text.size() - done);
    return count;
}

ReplaceResult replaceInLines(LineStore &lines, const TextMatcher &matcher, std::string_view with,
                             OperationContext &context)
{
    ReplaceResult result;
    const std::size_t total = lines.size();
    std::string changed;
    for (std::size_t i = 0; i < total; ++i) {
        if (context.stopRequested()) {
            result.stopped = true;
            return result;
        }
        // Progress is reported before each line is looked at, and the last call after the loop
        // brings it to total.
        context.progress(qint64(i), qint64(total));
        const std::string_view line = lines.line(i);
        // Most lines hold no match: they are only looked at.
        if (!matcher.contains(line))
            continue;
        changed.clear();
        const std::size_t n = replaceAllInto(changed, line, matcher, with);
        // When the replace finds nothing, the stored line is left alone and nothing is counted.
        if (n == 0)
            continue;
        lines.set(i, changed);
        result.replacements += n;
        ++result.changedLines;
    }
    context.progress(qint64(total), qint64(total));
    return result;
}

// rule_ is declared before matcher_, so it is already initialized (moved in) when matcher_ reads
// its text, case rule and locale.
ColumnSearch::ColumnSearch(ColumnSearchRule rule, std::string_view separator)
    : rule_(std::move(rule)), separator_(separator), matcher_(rule_.text, rule_.caseRule, rule_.locale),
      cells_(separator)
{
}

bool ColumnSearch::cellHits(std::string_view value) const
{
    // The empty text never reaches the matcher, which finds it nowhere; here it matches exactly
    // the empty cells.
    if (rule_.text.empty())
        return value.empty();
    return rule_.match == CellMatch::Exact ? matcher_.equals(value) : matcher_.contains(value);
}

ColumnSearch::Cell ColumnSearch::judge(std::string_view line, FieldReader::Field *cell) const
{
    // cell is written only when the field could be read; on Missing it keeps what it held.
    const std::optional<FieldReader::Field> read = cells_.read(line, rule_.column);
    if (!read)
        return Cell::Missing;
    if (cell)
        *cell = *read;
    return cellHits(read->value) ? Cell::Match : Cell::NoMatch;
}

bool ColumnSearch::replaceIn(std::string_view line, std::string_view with, const WriteOptions &options,
                             std::string &out) const
{
    FieldReader::Field cell;
    // The second overload runs only after judge reports a match.
    return judge(line, &cell) == Cell::Match && replaceIn(line, cell, with, options, out);
}

bool ColumnSearch::replaceIn(std::string_view line, const FieldReader::Field &cell, std::string_view with,
                             const WriteOptions &options, std::string &out) const
{
    std::string value;
    // With an empty search text the whole value becomes with, so an empty cell turns into the
    // replacement.
    if (rule_.text.empty())
        value.assign(with);
    else if (replaceAllInto(value, cell.value, matcher_, with) == 0)
        return false;
    // The raw field as it stands in the line, quotes included, so it can be compared with the
    // writer's output.
    const std::string_view field = line.substr(cell.span.begin, cell.span.end - cell.span.begin);
    std::string written = PrepareForSave(value, separator_, options);
    // Replacing "a" with "a", for example, writes the same field again; the line then counts as
    // unchanged and out is not touched.
    if (written == field)
        return false;
    out.clear();
    out.reserve(line.size() + written.size());
    // Only the cell's span is swapped; the bytes before and after it are copied unchanged.
    out.append(line.substr(0, cell.span.begin));
    out.append(written);
    out.append(line.substr(cell.span.end));
    return true;
}

ColumnRun runColumnSearch(LineStore &lines, const ColumnSearch &search, ColumnRunMode mode,
                          std::string_view with, const WriteOptions &options, std::size_t from,
                          OperationContext &context)
{
    ColumnRun run;
    const std::size_t total = lines.size();
    std::string changed;
    // Set before the loop so a run starting at or past the last line still reports from.
    run.lastRow = from;
    for (std::size_t r = from; r < total; ++r) {
        run.lastRow = r;
        if (context.stopRequested()) {
            run.stopped = true;
            return run;
        }
        context.progress(qint64(r), qint64(total));
        const std::string_view line = lines.line(r);
        FieldReader::Field field;
        const ColumnSearch::Cell cell = search.judge(line, &field);
        // Unreadable rows count as errors, not as examined, and are listed with a 1-based row
        // number.
        if (cell == ColumnSearch::Cell::Missing) {
            ++run.errors;
            context.addError(QStringLiteral("Row %1: ").arg(qulonglong(r + 1)) +
                             QString::fromUtf8(line.data(), qsizetype(line.size())));
            continue;
        }
        ++run.examined;
        if (cell == ColumnSearch::Cell::NoMatch)
            continue;
        if (mode == ColumnRunMode::Find) {
            // Find returns on the first match without the final progress call.
            run.found = r;
            return run;
        }
        if (search.replaceIn(line, field, with, options, changed))
            lines.set(r, changed);
        ++run.replaced;
    }
    context.progress(qint64(total), qint64(total));
    return run;
}

QString columnRunStatus(const ColumnRun &run, ColumnRunMode mode)
{
    // Built once; it is appended only in replace mode.
    const QString replaced = QStringLiteral(", %1 items replaced").arg(qulonglong(run.replaced));
    const bool replacing = mode == ColumnRunMode::ReplaceAll;
    // After Stop, the replaced count is shown only when the run examined a row or found a match
    // while replacing.
    if (run.stopped)
        return QStringLiteral("Stopped by user") + (run.continues() && replacing ? replaced : QString());
    if (!run.continues())
        return QStringLiteral("No match found");
    return QStringLiteral("Search is ready") + (replacing ? replaced : QString());
}
