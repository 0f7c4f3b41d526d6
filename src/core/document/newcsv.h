#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The field splitter. Give it a line and it holds that line's field values until the next
// split. Text is UTF-8; separator and quote character are each one character (any Unicode
// character), compared exactly.
//
// A fresh splitter has the separator "," and already holds the three fields of
// "one,two,three". Its quote character is empty, which makes quotes ordinary characters;
// every splitter that reads document lines sets it to the double quote.
class TNewCSV
{
public:
    TNewCSV();

    QString Separator() const { return QString::fromUtf8(separator_); }
    void setSeparator(const QString &separator) { setSeparatorUtf8(separator.toStdString()); }
    void setSeparatorUtf8(std::string_view separator);
    std::string_view separatorUtf8() const { return separator_; }

    QString DQ() const { return QString::fromUtf8(quote_); }
    void setDQ(const QString &quote) { setDQUtf8(quote.toStdString()); }
    void setDQUtf8(std::string_view quote);
    std::string_view dqUtf8() const { return quote_; }

    // Splits line with the current separator and quote character.
    void SetSourceString(std::string_view line) { SetSourceString(line, kAllFields); }
    // Splits line only as far as its first fieldLimit fields: FieldCount() is then at most
    // fieldLimit, and those fields are what the full split gives. For operations that read
    // a few leading columns of every line.
    void SetSourceString(std::string_view line, int fieldLimit);
    void SetSourceString(const QString &line)
    {
        const std::string utf8 = line.toStdString();
        SetSourceString(std::string_view(utf8));
    }
    std::string_view SourceString() const { return source_; }

    int FieldCount() const { return int(ends_.size()); }
    // Field i of the last line, valid until the next split.
    std::string_view field(int i) const
    {
        const std::uint32_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(buffer_.data() + begin, ends_[i] - begin);
    }
    QString fieldText(int i) const
    {
        const auto v = field(i);
        return QString::fromUtf8(v.data(), qsizetype(v.size()));
    }
    // Field i, or an empty view past the last field.
    std::string_view fieldOrEmpty(int i) const
    {
        return i >= 0 && i < FieldCount() ? field(i) : std::string_view();
    }
    QStringList FieldList() const;
    std::vector<std::string_view> fields() const;

    // Sets the separator, splits source and returns field pos (0-based); "" when source is
    // empty or pos lies beyond the last field.
    std::string GetItemAt(std::string_view separator, std::string_view source, int pos);
    QString GetItemAt(const QString &separator, const QString &source, int pos);

private:
    static constexpr int kAllFields = 0x7FFFFFFF;

    void splitPlain(std::string_view line, std::size_t limit);
    void splitGeneral(std::string_view line, std::size_t limit);
    // Ends the field being built; true once limit fields are done.
    bool endField(std::size_t limit)
    {
        ends_.push_back(std::uint32_t(buffer_.size()));
        return ends_.size() >= limit;
    }

    std::string separator_;
    std::string quote_;
    bool separatorUsable_ = true; // exactly one character
    bool quoteUsable_ = false;
    std::string source_;
    std::string buffer_;              // all field values back to back
    std::vector<std::uint32_t> ends_; // end offset of each field in buffer_
};

// True when text is exactly one Unicode character in UTF-8.
bool isSingleCharacter(std::string_view text);
