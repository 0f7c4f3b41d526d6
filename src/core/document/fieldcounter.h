#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Counts the fields of a line the way TNewCSV splits it, without building the values.
// Checking a file only needs the count of every line, and most lines are fine, so the
// check counts first and splits only the lines it reports or repairs.
//
// The rules are the splitter's: a separator outside quotes ends a field; a quote flips the
// in-quotes state, except that a doubled quote inside quotes stands for one quote; a
// separator or quote that is not exactly one character never matches.
class FieldCounter
{
public:
    FieldCounter(std::string_view separator, std::string_view quote);

    std::size_t count(std::string_view line) const;

    // Where field `index` lies in line, quotes included: [begin, end) in bytes. Nullopt when
    // the line has no such field. The scan stops at the field's end, so reading one field of
    // a long line costs only the way to it. Splitting the span alone gives one field, the
    // value the splitter gives for that field of the whole line.
    struct Span
    {
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    std::optional<Span> span(std::string_view line, std::size_t index) const;

private:
    std::size_t countBytes(std::string_view line) const;
    std::size_t countGeneral(std::string_view line) const;
    std::optional<Span> spanBytes(std::string_view line, std::size_t index) const;
    // One-byte separator and quote for the byte scans.
    struct ByteState
    {
        char sep;
        bool quoting;
        char quote;
    };
    ByteState byteState() const;
    // The quote the multi-byte walk looks for; empty when there is none.
    std::string_view generalQuote() const { return quoteUsable_ ? std::string_view(quote_) : std::string_view(); }
    std::optional<Span> spanGeneral(std::string_view line, std::size_t index) const;

    std::string separator_;
    std::string quote_;
    bool separatorUsable_;
    bool quoteUsable_;
};
