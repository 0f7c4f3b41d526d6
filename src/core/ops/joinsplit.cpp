#include "joinsplit.h"

#include "common/linebreaks.h"

#include "common/operationcontext.h"
#include "common/textutil.h"
#include "document/fieldcounter.h"
#include "document/newcsv.h"

#include <algorithm>

namespace {

const QString kSelectDifferentColumns = QStringLiteral("Select different columns");

// The byte offset just after the first count code points of text (its size when it has
// fewer). A code point starts at every byte that is not a UTF-8 continuation byte.
std::size_t offsetAfterCodePoints(std::string_view text, int count)
{
    std::size_t at = 0;
    for (int seen = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && seen++ == count)
            return at;
    }
    return text.size();
}

bool isNumberChar(char c, NumberChars chars)
{
    if (c >= '0' && c <= '9')
        return true;
    switch (chars) {
    case NumberChars::Address:
        return false;
    case NumberChars::Plain:
        return c == ',' || c == '.';
    case NumberChars::WithSigns:
        return c == ',' || c == '.' || c == '+' || c == '-';
    }
    return false;
}

SplitParts whole(std::string_view field)
{
    return {field, std::string_view()};
}

SplitParts cutAt(std::string_view field, std::size_t at)
{
    return {field.substr(0, at), field.substr(at)};
}

SplitParts splitAtText(std::string_view field, const SplitRule &rule)
{
    const std::string_view text = rule.text;
    if (text.empty())
        return whole(field);
    const std::size_t hit = rule.from == SearchFrom::Start ? field.find(text) : field.rfind(text);
    if (hit == std::string_view::npos)
        return whole(field);
    const std::size_t at = rule.side == TextSide::After ? hit + text.size() : hit;
    // Before a text at the very start there is nothing to split off.
    if (at == 0)
        return whole(field);
    return cutAt(field, at);
}

SplitParts splitAtNumber(std::string_view field, const SplitRule &rule)
{
    // Every number character is ASCII, so byte positions are character boundaries.
    const auto isNumber = [&](char c) { return isNumberChar(c, rule.numberChars); };
    const auto first = std::find_if(field.begin(), field.end(), isNumber);
    if (first == field.end())
        return whole(field);
    std::size_t at = std::size_t(first - field.begin());
    if (rule.numberSide == NumberSide::BeforeFirst) {
        if (at == 0)
            return {std::string_view(), field};
    } else {
        const auto end = std::find_if_not(first, field.end(), isNumber);
        if (end == field.end())
            return whole(field);
        at = std::size_t(end - field.begin());
    }
    // A field really divided loses the blanks around the cut (and at its ends).
    const SplitParts parts = cutAt(field, at);
    return {trimBlanks(parts.first), trimBlanks(parts.second)};
}

// The raw text of a line's leading fields, as FieldCounter finds them.
class RawFields
{
public:
    explicit RawFields(std::string_view separator)
        : counter_(separator, "\""), separatorSize_(separator.size())
    {
        for (TNewCSV *splitter : {&first_, &second_}) {
            splitter->setDQUtf8("\"");
            splitter->setSeparatorUtf8(separator);
        }
    }

    // Looks at line's fields up to column last; false when the line has no field last.
    bool find(std::string_view line, int last)
    {
        line_ = line;
        counter_.separatorOffsets(line, std::size_t(last) + 1, offsets_);
        return offsets_.size() >= std::size_t(last);
    }
    // The bytes of field i (found by find), quotes included.
    std::string_view raw(int i) const { return line_.substr(begin(i), end(i) - begin(i)); }
    std::size_t begin(int i) const { return i == 0 ? 0 : offsets_[std::size_t(i - 1)] + separatorSize_; }
    std::size_t end(int i) const
    {
        return std::size_t(i) < offsets_.size() ? offsets_[std::size_t(i)] : line_.size();
    }
    // The value of field i as the splitter reads it; valid until the next value read
    // through the same slot (0 or 1), so two values can be held at once.
    std::string_view value(int i, int slot)
    {
        const std::string_view text = raw(i);
        if (text.find('"') == std::string_view::npos)
            return text;
        TNewCSV &splitter = slot == 0 ? first_ : second_;
        splitter.SetSourceString(text);
        return splitter.field(0);
    }
    std::string_view line() const { return line_; }

private:
    FieldCounter counter_;
    std::size_t separatorSize_;
    std::string_view line_;
    std::vector<std::uint32_t> offsets_;
    TNewCSV first_;
    TNewCSV second_;
};

// One pass over the lines into a new list: rewrite(index, out) builds line index into out
// and returns false when the line lacks a field it needs; such a line is kept as it is
// and reported. The new list replaces the old one only at the end.
template <class Rewrite>
ColumnPassOutcome rewriteLines(LineStore &lines, OperationContext &context, Rewrite rewrite)
{
    ColumnPassOutcome outcome;
    const std::size_t total = lines.size();
    LineStore rewritten;
    rewritten.reserve(total);
    std::string out;
    for (std::size_t n = 0; n < total; ++n) {
        if (context.stopRequested()) {
            outcome.stopped = true;
            return outcome;
        }
        context.progress(qint64(n), qint64(total));
        out.clear();
        if (rewrite(n, out)) {
            rewritten.append(out);
        } else {
            ++outcome.errors;
            context.addError(QStringLiteral("Row %1: ").arg(qulonglong(n + 1)) + lines.lineText(n));
            rewritten.appendFrom(lines, n, 1);
        }
    }
    context.progress(qint64(total), qint64(total));
    lines.swap(rewritten);
    return outcome;
}

} // namespace

std::optional<QString> joinRefusal(const JoinRule &rule)
{
    if (rule.first == rule.second)
        return kSelectDifferentColumns;
    return std::nullopt;
}

ColumnPassOutcome joinColumns(LineStore &lines, const JoinRule &rule, std::string_view separator,
                              const WriteOptions &options, OperationContext &context)
{
    if (joinRefusal(rule) || rule.first < 0 || rule.second < 0)
        return {};
    RawFields fields(separator);
    const int last = std::max(rule.first, rule.second);
    std::string joined;
    const std::string between = withoutLineBreaks(rule.between);
    return rewriteLines(lines, context, [&](std::size_t n, std::string &out) {
        if (!fields.find(lines.line(n), last))
            return false;
        // The caption line keeps its first caption as it is.
        const bool captions = n == 0 && rule.firstLine == CaptionLine::Captions;
        bool needSeparator = false;
        for (int i = 0; i <= last; ++i) {
            if (i == rule.second)
                continue;
            if (needSeparator)
                out.append(separator);
            needSeparator = true;
            if (i == rule.first && !captions) {
                const std::string_view a = fields.value(rule.first, 0);
                const std::string_view b = fields.value(rule.second, 1);
                joined.assign(a).append(between).append(b);
                appendField(out, joined, separator, options);
            } else {
                out.append(fields.raw(i));
            }
        }
        // The fields after the last one touched, with the separator in front of them.
        out.append(fields.line().substr(fields.end(last)));
        return true;
    });
}

ColumnPassOutcome splitColumn(LineStore &lines, const SplitRule &rule, std::string_view separator,
                              const WriteOptions &options, OperationContext &context)
{
    if (rule.column < 0)
        return {};
    RawFields fields(separator);
    const int column = rule.column;
    return rewriteLines(lines, context, [&](std::size_t n, std::string &out) {
        const std::string_view line = lines.line(n);
        if (!fields.find(line, column))
            return false;
        const SplitParts parts = splitField(fields.value(column, 0), rule);
        out.append(line.substr(0, fields.begin(column)));
        appendField(out, parts.first, separator, options);
        out.append(separator);
        appendField(out, parts.second, separator, options);
        out.append(line.substr(fields.end(column)));
        return true;
    });
}

SplitParts splitField(std::string_view field, const SplitRule &rule)
{
    switch (rule.at) {
    case SplitAt::Position:
        if (rule.position <= 0)
            return {std::string_view(), field};
        return cutAt(field, offsetAfterCodePoints(field, rule.position));
    case SplitAt::Text:
        return splitAtText(field, rule);
    case SplitAt::Number:
        return splitAtNumber(field, rule);
    }
    return whole(field);
}
