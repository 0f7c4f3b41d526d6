#include "duplicates.h"

#include "common/operationcontext.h"
#include "common/textutil.h"
#include "document/hugememory.h"
#include "document/newcsv.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace {

constexpr std::string_view kDuplicatesQuote = "\"";

// Reads the key of a line: its hash, and whether two lines have the same key. Keys are never
// built: ASCII text is folded as it is hashed, and the fields of the chosen columns are
// hashed one by one, so two lines are the same only when every chosen field is.
class KeyReader
{
public:
    explicit KeyReader(const DuplicateOptions &options)
        : byColumns_(options.key == DuplicateKey::Columns), columns_(options.columns),
          hasher_(options.fold)
    {
        if (!byColumns_)
            return;
        if (columns_.empty())
            throw std::invalid_argument("no columns to compare");
        std::sort(columns_.begin(), columns_.end());
        columns_.erase(std::unique(columns_.begin(), columns_.end()), columns_.end());
        if (columns_.front() < 0)
            throw std::invalid_argument("a column index below 0");
        // Only the fields up to the last chosen column are split.
        fieldLimit_ = columns_.back() + 1;
        for (TNewCSV *splitter : {&current_, &other_}) {
            splitter->setDQUtf8(kDuplicatesQuote);
            splitter->setSeparatorUtf8(options.separator);
        }
    }

    std::uint64_t hash(std::string_view line)
    {
        if (!byColumns_)
            return hasher_.hash(line);
        current_.SetSourceString(line, fieldLimit_);
        std::uint64_t h = 0x243F6A8885A308D3ULL;
        for (const int c : columns_)
            h = combine(h, hasher_.hash(current_.fieldOrEmpty(c)));
        return h;
    }

    bool same(std::string_view a, std::string_view b)
    {
        if (!byColumns_)
            return hasher_.equal(a, b);
        current_.SetSourceString(a, fieldLimit_);
        other_.SetSourceString(b, fieldLimit_);
        for (const int c : columns_)
            if (!hasher_.equal(current_.fieldOrEmpty(c), other_.fieldOrEmpty(c)))
                return false;
        return true;
    }

private:
    static std::uint64_t combine(std::uint64_t h, std::uint64_t field)
    {
        const unsigned __int128 r = static_cast<unsigned __int128>(h ^ field) * 0x9FB21C651E98DF25ULL;
        return std::uint64_t(r) ^ std::uint64_t(r >> 64);
    }

    bool byColumns_;
    std::vector<int> columns_;
    int fieldLimit_ = 0;
    FoldedHasher hasher_;
    TNewCSV current_;
    TNewCSV other_;
};

// The keys seen so far: an open-addressing table of 8-byte slots, each holding 32 bits of
// the key's hash and the number of the first line that had it (plus one; 0 is a free slot).
// A hash match is only a candidate: the two lines are compared before one counts as a
// duplicate, so a collision never removes a record.
class SeenKeys
{
public:
    explicit SeenKeys(std::size_t keys) : capacity_(std::max<std::size_t>(16, keys + keys / 2))
    {
        slots_.resize(capacity_);
        std::memset(slots_.data(), 0, capacity_ * sizeof(std::uint64_t));
    }

    // Where a hash starts looking: the hash scaled onto the table, so any size works.
    std::size_t home(std::uint64_t hash) const
    {
        return std::size_t((static_cast<unsigned __int128>(hash) * capacity_) >> 64);
    }
    void prefetch(std::size_t slot) const { __builtin_prefetch(slots_.data() + slot); }

    // Adds line under hash, unless an earlier line has the same key: then that line's number.
    template <typename Same>
    std::optional<std::uint32_t> insert(std::size_t slot, std::uint64_t hash, std::uint32_t line,
                                        Same &&same)
    {
        const std::uint64_t tag = hash & 0xFFFFFFFFULL;
        for (;;) {
            const std::uint64_t entry = slots_[slot];
            if (entry == 0) {
                slots_[slot] = (tag << 32) | (std::uint64_t(line) + 1);
                return std::nullopt;
            }
            if ((entry >> 32) == tag) {
                const auto earlier = std::uint32_t((entry & 0xFFFFFFFFULL) - 1);
                if (same(earlier))
                    return earlier;
            }
            if (++slot == capacity_)
                slot = 0;
        }
    }

private:
    std::size_t capacity_;
    HugeArray<std::uint64_t> slots_;
};

// Builds the list of lines that stay, run by run, once the first line goes: until then the
// document's own list is the answer and nothing is copied.
class KeptLines
{
public:
    explicit KeptLines(const LineStore &lines) : lines_(lines) {}

    void drop(std::size_t i)
    {
        if (dropped_++ == 0)
            kept_.reserve(lines_.size());
        kept_.appendFrom(lines_, from_, i - from_);
        from_ = i + 1;
    }
    std::size_t dropped() const { return dropped_; }
    // The lines that stay, once every line was seen.
    LineStore &finish()
    {
        kept_.appendFrom(lines_, from_, lines_.size() - from_);
        from_ = lines_.size();
        return kept_;
    }

private:
    const LineStore &lines_;
    LineStore kept_;
    std::size_t from_ = 0;
    std::size_t dropped_ = 0;
};

// Collects lines of a store in order, consecutive ones in one piece.
class LineCollector
{
public:
    LineCollector(const LineStore &lines, LineStore &into) : lines_(lines), into_(into) {}

    void add(std::size_t i)
    {
        if (i != end_) {
            flush();
            begin_ = i;
        }
        end_ = i + 1;
    }
    void flush()
    {
        into_.appendFrom(lines_, begin_, end_ - begin_);
        begin_ = end_;
    }

private:
    const LineStore &lines_;
    LineStore &into_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

} // namespace

DuplicateOutcome removeDuplicates(LineStore &lines, const DuplicateOptions &options,
                                  OperationContext &context)
{
    DuplicateOutcome outcome;
    const std::size_t total = lines.size();
    if (total >= std::size_t(UINT32_MAX))
        throw std::length_error("too many lines to look for duplicates");
    KeyReader keys(options);
    SeenKeys seen(total);
    KeptLines kept(lines);
    LineCollector duplicates(lines, outcome.duplicates);

    // The keys of a batch of lines are hashed first and their slots fetched from memory
    // together; then the lines go into the table in document order.
    constexpr std::size_t kBatch = 16;
    std::uint64_t hashes[kBatch];
    std::size_t homes[kBatch];
    for (std::size_t base = 0; base < total; base += kBatch) {
        context.progress(qint64(base), qint64(total));
        if (context.stopRequested()) {
            outcome.stopped = true;
            break;
        }
        const std::size_t count = std::min(kBatch, total - base);
        for (std::size_t j = 0; j < count; ++j) {
            hashes[j] = keys.hash(lines.line(base + j));
            homes[j] = seen.home(hashes[j]);
            seen.prefetch(homes[j]);
        }
        for (std::size_t j = 0; j < count; ++j) {
            const std::size_t i = base + j;
            const auto earlier = seen.insert(homes[j], hashes[j], std::uint32_t(i), [&](std::uint32_t other) {
                return keys.same(lines.line(other), lines.line(i));
            });
            if (earlier) {
                kept.drop(i);
                duplicates.add(i);
            }
        }
    }
    duplicates.flush();
    outcome.found = kept.dropped();
    if (outcome.stopped)
        return outcome;
    context.progress(qint64(total), qint64(total));
    if (outcome.found > 0)
        lines.swap(kept.finish());
    return outcome;
}

BlankLinesOutcome removeBlankLines(LineStore &lines, OperationContext &context,
                                   const BeforeChange &beforeChange)
{
    BlankLinesOutcome outcome;
    const std::size_t total = lines.size();
    KeptLines kept(lines);
    constexpr std::size_t kProgressStride = 1024;
    for (std::size_t i = 0; i < total; ++i) {
        if (i % kProgressStride == 0) {
            context.progress(qint64(i), qint64(total));
            if (context.stopRequested()) {
                outcome.stopped = true;
                return outcome;
            }
        }
        if (lines.line(i).empty())
            kept.drop(i);
    }
    context.progress(qint64(total), qint64(total));
    outcome.removed = kept.dropped();
    if (outcome.removed == 0)
        return outcome;
    LineStore &remaining = kept.finish();
    if (beforeChange)
        beforeChange();
    lines.swap(remaining);
    return outcome;
}

QString duplicatesRemovedMessage(std::size_t found)
{
    if (found == 0)
        return QStringLiteral("No duplicates found");
    return QStringLiteral("Removed %1 duplicates").arg(qulonglong(found));
}

QString blankLinesRemovedMessage(std::size_t removed)
{
    if (removed == 0)
        return QStringLiteral("No blank lines found");
    return QStringLiteral("Removed: %1 blank lines").arg(qulonglong(removed));
}

QString defaultDuplicatesFileName(const QString &folder)
{
    const QString base = withSlash(folder) + QStringLiteral("duplicates");
    QString name = base + QStringLiteral(".csv");
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = base + QStringLiteral("_dup%1.csv").arg(n);
    return name;
}
