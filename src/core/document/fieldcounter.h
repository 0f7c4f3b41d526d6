#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    // Where the first fields of a line end: the byte offsets of the separators that end
    // fields, in order, until limit of them are found (a line with fewer has all of its own
    // in offsets). Field i spans from the end of separator i-1 (or the line's start) to
    // separator i (or the line's end), quotes included: its raw text, which the splitter
    // reads as that field's value. Operations that change a few fields copy the others as
    // these raw bytes.
    void separatorOffsets(std::string_view line, std::size_t limit,
                          std::vector<std::uint32_t> &offsets) const;
    std::size_t separatorSize() const { return separator_.size(); }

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
    // Both return the number of separators outside quotes, up to limit; with offsets, each
    // one's position is recorded there.
    std::size_t scanBytes(std::string_view line, std::vector<std::uint32_t> *offsets,
                          std::size_t limit) const;
    std::size_t scanGeneral(std::string_view line, std::vector<std::uint32_t> *offsets,
                            std::size_t limit) const;

    std::string separator_;
    std::string quote_;
    bool separatorUsable_;
    bool quoteUsable_;
};
