#include "saverebuild.h"

#include "common/textutil.h"

#include "common/operationcontext.h"
#include "newcsv.h"

#include <string>

namespace {

// The rebuild of one line when both separators are single ASCII bytes and values are
// quoted only where they must be: the line is read once, each value goes to out as it is
// read (quotes resolved as the splitter resolves them) and is quoted afterwards only when
// it holds the new separator or a quote, exactly as splitting the line and writing every
// value gives it, without the split's per-value bookkeeping. Gives the number of values the
// line has, counted up to columns.
int rebuildPlainLine(std::string &out, std::string_view line, char from, char to, int columns, bool trim)
{
    const char *p = line.data();
    const char *const end = p + line.size();
    bool inQuotes = false;
    int field = 0;
    for (;;) {
        if (field > 0)
            out.push_back(to);
        const std::size_t start = out.size();
        bool mustQuote = false;
        while (p < end) {
            const char c = *p;
            if (c == '"') {
                mustQuote = mustQuote || (inQuotes && p + 1 < end && p[1] == '"');
                if (inQuotes && p + 1 < end && p[1] == '"') {
                    out.push_back('"');
                    p += 2;
                    continue;
                }
                inQuotes = !inQuotes;
                ++p;
                continue;
            }
            if (c == from && !inQuotes)
                break;
            // The run of ordinary bytes up to the next quote or (outside quotes) separator.
            const char *run = p;
            while (run < end && *run != '"' && (*run != from || inQuotes)) {
                mustQuote = mustQuote || *run == to;
                ++run;
            }
            out.append(p, std::size_t(run - p));
            p = run;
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
        ++field;
        if (p >= end || field == columns)
            return field;
        ++p; // the separator
    }
}

bool singleAsciiByte(std::string_view s)
{
    return s.size() == 1 && static_cast<unsigned char>(s[0]) < 0x80 && s[0] != '"';
}

} // namespace

SaveRebuild rebuildForSave(const LineStore &lines, std::string_view documentSeparator,
                           std::string_view newSeparator, int columnCount, const WriteOptions &options,
                           OperationContext &context)
{
    SaveRebuild result;
    TNewCSV splitter;
    splitter.setDQUtf8("\"");
    splitter.setSeparatorUtf8(documentSeparator);
    result.lines.reserve(lines.size());
    const bool plain = !options.dq && columnCount > 0 && singleAsciiByte(documentSeparator) &&
                       singleAsciiByte(newSeparator);
    std::string line;
    const qint64 total = qint64(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (context.stopRequested()) {
            result.stopped = true;
            break;
        }
        line.clear();
        if (plain) {
            const int have = rebuildPlainLine(line, lines.line(i), documentSeparator[0], newSeparator[0],
                                              columnCount, options.trim);
            result.errors += columnCount - have;
        } else {
            splitter.SetSourceString(lines.line(i));
            result.errors += columnCount - appendFields(line, splitter, columnCount, newSeparator, options);
        }
        result.lines.append(line);
        context.progress(qint64(i) + 1, total);
    }
    return result;
}
