/*
 * Edits single UTF-8 field values, counting in code points, and applies one such edit to the
 * chosen fields of the chosen lines. Each value function returns a view either into its input or
 * into a scratch string that the caller owns. applyValueEdit gives every chosen field its own
 * scratch buffer, so edited values stay valid until the line is rebuilt. Each member builds a
 * ValuePass from a ValueTarget through passFor, picks a rule for short lines and passes a lambda
 * to applyValueEdit, which runs applyLineEdit. greatestFieldWidth only reads the lines and reports
 * whether the walk was stopped.
 */
#include "values.h"

#include "common/operationcontext.h"
#include "common/textutil.h"

#include <algorithm>
#include <numeric>

namespace {

bool startsCharacter(char c)
{
    // A byte starts a character unless it has the continuation form 10xxxxxx. So "ü" (0xC3 0xBC)
    // counts once, and a stray continuation byte counts with the character before it.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// A value that grows by extra bytes must still fit into a line.
void checkGrowth(std::string_view value, qint64 extra)
{
    // The min stops the subtraction from wrapping when value is already over kMaxLineBytes, and
    // then any positive extra fails. Example: with a limit of 100, a 98-byte value and extra 3, 3
    // > 2 throws. A negative extra also throws.
    if (extra < 0 || std::size_t(extra) > kMaxLineBytes - std::min(value.size(), kMaxLineBytes))
        throw OperationFailure(QStringLiteral("The new value would be longer than a line can hold "
                                              "(%1 bytes).")
                                   .arg(qulonglong(kMaxLineBytes)));
}

std::vector<int> chosenFields(const ValueTarget &target, const ColumnSet &columns)
{
    if (!columns.all)
        return columns.checked;
    // Gives columns 0..columnCount-1. A negative count gives an empty list, which the callers
    // treat as nothing to do.
    std::vector<int> all(std::size_t(std::max(target.columnCount, 0)));
    std::iota(all.begin(), all.end(), 0);
    return all;
}

ValuePass passFor(const ValueTarget &target, std::vector<int> fields, ShortLines shortLines)
{
    // everyField stays false here; only removeSpaces sets it.
    ValuePass pass;
    pass.separator = target.separator;
    pass.options = target.options;
    pass.columnCount = target.columnCount;
    pass.fields = std::move(fields);
    pass.shortLines = shortLines;
    pass.rows = target.rows;
    return pass;
}

} // namespace

// ---- value functions ----

qint64 characterCount(std::string_view text)
{
    qint64 count = 0;
    for (const char c : text)
        count += startsCharacter(c) ? 1 : 0;
    return count;
}

std::string_view firstCharacters(std::string_view text, qint64 n)
{
    if (n <= 0)
        return {};
    qint64 seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // seen counts the starts before i. Reaching the (n+1)-th start ends the first n
        // characters. Example: "Zürich" with n=2 has starts at 0, 1 and 3, so at i=3 seen is 2 and
        // the result is "Zü" (3 bytes).
        if (startsCharacter(text[i]) && seen++ == n)
            return text.substr(0, i);
    }
    return text;
}

std::string_view lastCharacters(std::string_view text, qint64 n)
{
    if (n <= 0)
        return {};
    qint64 seen = 0;
    // i-- > 0 walks backward without wrapping below index 0.
    for (std::size_t i = text.size(); i-- > 0;) {
        // When no character start comes before i, the bytes in front are stray continuations, so
        // the whole text is the last n characters.
        if (startsCharacter(text[i]) && ++seen == n) {
            // Stray continuation bytes in front of the first character belong to it.
            const bool first =
                std::none_of(text.begin(), text.begin() + std::ptrdiff_t(i), startsCharacter);
            return first ? text : text.substr(i);
        }
    }
    return text;
}

std::string_view addAffix(std::string_view value, std::string_view prefix, std::string_view suffix,
                          std::string &scratch)
{
    // The check runs before scratch is touched, so a throw leaves scratch as it was.
    checkGrowth(value, qint64(prefix.size() + suffix.size()));
    scratch.clear();
    scratch.append(prefix).append(value).append(suffix);
    return scratch;
}

std::string_view insertText(std::string_view value, std::string_view text, qint64 position,
                            std::string &scratch)
{
    checkGrowth(value, qint64(text.size()));
    // position - 1 characters stay in front. Example: "Zürich" with position 3 gives head "Zü",
    // and the result is "Zü" + text + "rich".
    const std::string_view head = firstCharacters(value, position - 1);
    scratch.clear();
    scratch.append(head).append(text).append(value.substr(head.size()));
    return scratch;
}

std::string_view moveSign(std::string_view value, SignMove move, qint64 gap, std::string &scratch)
{
    std::string_view trimmed = value;
    while (!trimmed.empty() && isBlank(trimmed.front()))
        trimmed.remove_prefix(1);
    while (!trimmed.empty() && isBlank(trimmed.back()))
        trimmed.remove_suffix(1);
    // A blank value has no sign to move.
    if (trimmed.empty())
        return value;
    const char end = move == SignMove::FrontToBack ? trimmed.front() : trimmed.back();
    if (end != '+' && end != '-')
        return value;
    const qint64 spaces = std::max<qint64>(gap, 0);
    // The result is at most the trimmed length plus the gap, so checking only the gap against the
    // whole value bounds it.
    checkGrowth(value, spaces);

    std::string_view rest =
        move == SignMove::FrontToBack ? trimmed.substr(1) : trimmed.substr(0, trimmed.size() - 1);
    scratch.clear();
    if (move == SignMove::BackToFront)
        scratch.append(1, end).append(std::size_t(spaces), ' ');
    // Only ' ' is dropped inside; other blanks inside stay. Example: "- 1 2" FrontToBack with gap
    // 1 gives rest " 1 2", which becomes "12", and then "12 -".
    for (const char c : rest)
        if (c != ' ')
            scratch.push_back(c);
    if (move == SignMove::FrontToBack)
        scratch.append(std::size_t(spaces), ' ').append(1, end);
    return scratch;
}

std::string_view deleteCharacters(std::string_view value, qint64 count, CharacterEnd end)
{
    if (count <= 0)
        return value;
    if (end == CharacterEnd::First)
        return value.substr(firstCharacters(value, count).size());
    const std::string_view tail = lastCharacters(value, count);
    return value.substr(0, value.size() - tail.size());
}

std::string_view addLeadingZeros(std::string_view value, qint64 width, std::string &scratch)
{
    // Width is compared in characters, while each added zero is one byte, so width - length is
    // also the byte growth.
    const qint64 length = characterCount(value);
    if (length >= width)
        return value;
    checkGrowth(value, width - length);
    // A leading sign stays in front of the number: the zeros go after it ("-000316.63").
    const std::size_t sign = !value.empty() && (value.front() == '-' || value.front() == '+') ? 1 : 0;
    scratch.assign(value.substr(0, sign));
    scratch.append(std::size_t(width - length), '0');
    scratch.append(value.substr(sign));
    return scratch;
}

std::string_view deleteLeadingZeros(std::string_view value)
{
    const std::size_t first = value.find_first_not_of('0');
    // npos means the value is empty or all "0", and the result is then empty.
    return first == std::string_view::npos ? std::string_view() : value.substr(first);
}

std::string_view trimSpaces(std::string_view value, TrimSide side)
{
    // With Both, both tests pass, so both ends are trimmed.
    if (side != TrimSide::Trailing)
        while (!value.empty() && isBlank(value.front()))
            value.remove_prefix(1);
    if (side != TrimSide::Leading)
        while (!value.empty() && isBlank(value.back()))
            value.remove_suffix(1);
    return value;
}

// ---- the pass ----

ValuePassOutcome applyValueEdit(LineStore &lines, const ValuePass &pass, const ValueEdit &edit,
                                OperationContext &context)
{
    // Buffers are reused from line to line. Two chosen fields must not share one, or the view of
    // the first edit would be overwritten before rebuildFrom reads it.
    std::vector<std::string> scratch(pass.fields.size());
    std::vector<std::string_view> values;
    // Because fields are ascending, a line with count <= lastChosen lacks at least one chosen
    // field.
    const int lastChosen = pass.fields.empty() ? -1 : pass.fields.back();

    const LineEdit lineEdit = [&](std::size_t, const LineFields &fields, std::string &out) {
        LineVerdict verdict;
        const int count = fields.count();
        // These views point into the current line's fields and are replaced for each line.
        values.clear();
        for (int f = 0; f < count; ++f)
            values.push_back(fields[f]);
        bool changed = false;
        auto change = [&](int field, std::string &buffer) {
            // string_view compares content, so an edit that gives equal text is not a change and
            // the line is not rebuilt.
            const std::string_view now = edit(values[std::size_t(field)], buffer);
            if (now != values[std::size_t(field)]) {
                values[std::size_t(field)] = now;
                changed = true;
            }
        };

        if (pass.everyField) {
            // removeSpaces passes no fields, so scratch grows to the widest line seen. This
            // happens before any edit on this line, so no live view points into scratch when it
            // reallocates.
            if (scratch.size() < std::size_t(count))
                scratch.resize(std::size_t(count));
            for (int f = 0; f < count; ++f)
                change(f, scratch[std::size_t(f)]);
        } else {
            // NeedAll skips any line shorter than the grid, and NeedChosen only a line missing the
            // highest chosen field. EditPresent never skips here.
            const bool shortLine =
                (pass.shortLines == ShortLines::NeedAll && count < pass.columnCount) ||
                (pass.shortLines == ShortLines::NeedChosen && lastChosen >= count);
            if (shortLine) {
                // A skipped line counts one fault however many fields it lacks, and it stays
                // unchanged.
                verdict.faults = 1;
                return verdict;
            }
            for (std::size_t j = 0; j < pass.fields.size(); ++j) {
                const int field = pass.fields[j];
                if (field >= count) {
                    ++verdict.faults; // only when the present fields may change
                    continue;
                }
                change(field, scratch[j]);
            }
        }
        // The rebuild writes every field, edited or not, with the pass's separator and options.
        if (changed) {
            rebuildFrom(out, fields, values, pass.separator, pass.options);
            verdict.changed = true;
        }
        return verdict;
    };
    // The row choice decides which lines lineEdit sees. The outcome of the line pass is returned
    // as is.
    return applyLineEdit(lines, pass.separator, pass.rows, lineEdit, context);
}

// ---- members ----

ValuePassOutcome addPrefixSuffix(LineStore &lines, const ValueTarget &target, int column,
                                 std::string_view prefix, std::string_view suffix,
                                 OperationContext &context)
{
    return applyValueEdit(
        lines, passFor(target, {column}, ShortLines::NeedChosen),
        [&](std::string_view value, std::string &scratch) {
            // prefix and suffix are captured by reference; the lambda is used only inside this
            // call.
            return addAffix(value, prefix, suffix, scratch);
        },
        context);
}

ValuePassOutcome insertCharacters(LineStore &lines, const ValueTarget &target, int column,
                                  std::string_view text, qint64 position, OperationContext &context)
{
    return applyValueEdit(
        lines, passFor(target, {column}, ShortLines::NeedChosen),
        [&](std::string_view value, std::string &scratch) {
            return insertText(value, text, position, scratch);
        },
        context);
}

ValuePassOutcome moveSigns(LineStore &lines, const ValueTarget &target, int column, SignMove move,
                           qint64 gap, OperationContext &context)
{
    return applyValueEdit(
        lines, passFor(target, {column}, ShortLines::NeedChosen),
        [&](std::string_view value, std::string &scratch) {
            return moveSign(value, move, gap, scratch);
        },
        context);
}

ValuePassOutcome deleteCharactersIn(LineStore &lines, const ValueTarget &target,
                                    const ColumnSet &columns, qint64 count, CharacterEnd end,
                                    OperationContext &context)
{
    const std::vector<int> fields = chosenFields(target, columns);
    // With nothing checked, or no columns, a default outcome returns without touching the lines.
    if (fields.empty())
        return {};
    return applyValueEdit(
        lines, passFor(target, fields, ShortLines::NeedAll),
        [&](std::string_view value, std::string &) { return deleteCharacters(value, count, end); },
        context);
}

ValuePassOutcome addLeadingZerosIn(LineStore &lines, const ValueTarget &target, const ColumnSet &columns,
                                   qint64 width, OperationContext &context)
{
    const std::vector<int> fields = chosenFields(target, columns);
    if (fields.empty())
        return {};
    return applyValueEdit(
        lines, passFor(target, fields, columns.all ? ShortLines::NeedAll : ShortLines::EditPresent),
        [&](std::string_view value, std::string &scratch) {
            return addLeadingZeros(value, width, scratch);
        },
        context);
}

ValuePassOutcome deleteLeadingZerosIn(LineStore &lines, const ValueTarget &target,
                                      const ColumnSet &columns, OperationContext &context)
{
    const std::vector<int> fields = chosenFields(target, columns);
    if (fields.empty())
        return {};
    return applyValueEdit(
        lines, passFor(target, fields, ShortLines::NeedAll),
        [](std::string_view value, std::string &) { return deleteLeadingZeros(value); }, context);
}

ValuePassOutcome removeSpaces(LineStore &lines, const ValueTarget &target, TrimSide side,
                              OperationContext &context)
{
    ValuePass pass = passFor(target, {}, ShortLines::NeedChosen);
    pass.everyField = true;
    // The writer's trimming is turned off only in this copy of the options, so target keeps its
    // own setting.
    pass.options.trim = false;
    return applyValueEdit(
        lines, pass, [side](std::string_view value, std::string &) { return trimSpaces(value, side); },
        context);
}

FieldWidthOutcome greatestFieldWidth(const LineStore &lines, std::string_view separator, int column,
                                     OperationContext &context)
{
    FieldWidthOutcome outcome;
    LineFields fields(separator);
    // forEachStep returns false when stopped. width then holds the maximum over the lines read so
    // far, counted in characters, so "Zürich" counts 6 although it is 7 bytes.
    outcome.stopped = !forEachStep(lines.size(), context, [&](std::size_t n) {
        fields.split(lines.line(n));
        outcome.width = std::max(outcome.width, characterCount(fields.fieldOrEmpty(column)));
    });
    return outcome;
}
