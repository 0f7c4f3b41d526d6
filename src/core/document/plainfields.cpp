#include "plainfields.h"

#include "common/textutil.h"

int PlainFieldCursor::append(std::string &out, char to, int count, bool trim)
{
    int appended = 0;
    while (more_ && appended < count) {
        if (appended > 0)
            out.push_back(to);
        const std::size_t start = out.size();
        bool mustQuote = false;
        // Quotes never span fields: a separator outside quotes is where a field ends.
        bool inQuotes = false;
        while (p_ < end_) {
            const char c = *p_;
            if (c == '"') {
                if (inQuotes && p_ + 1 < end_ && p_[1] == '"') {
                    mustQuote = true;
                    out.push_back('"');
                    p_ += 2;
                    continue;
                }
                inQuotes = !inQuotes;
                ++p_;
                continue;
            }
            if (c == from_ && !inQuotes)
                break;
            // The run of ordinary bytes up to the next quote or (outside quotes) separator.
            // Outside quotes a value can hold the new separator only when it differs from
            // the old one, so the common case (the same separator) tests two bytes per byte.
            const char *run = p_;
            if (inQuotes) {
                while (run < end_ && *run != '"') {
                    mustQuote = mustQuote || *run == to;
                    ++run;
                }
            } else if (to == from_) {
                while (run < end_ && *run != '"' && *run != from_)
                    ++run;
            } else {
                while (run < end_ && *run != '"' && *run != from_) {
                    mustQuote = mustQuote || *run == to;
                    ++run;
                }
            }
            out.append(p_, std::size_t(run - p_));
            p_ = run;
        }
        if (trim) {
            while (out.size() > start && isBlank(out.back()))
                out.pop_back();
            std::size_t blanks = 0;
            while (start + blanks < out.size() && isBlank(out[start + blanks]))
                ++blanks;
            if (blanks > 0)
                out.erase(start, blanks);
        }
        if (mustQuote) {
            std::string value = out.substr(start);
            out.resize(start);
            out.push_back('"');
            for (char c : value) {
                out.push_back(c);
                if (c == '"')
                    out.push_back('"');
            }
            out.push_back('"');
        }
        ++appended;
        if (p_ >= end_)
            more_ = false;
        else
            ++p_; // the separator
    }
    return appended;
}
