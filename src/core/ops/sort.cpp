#include "sort.h"

#include "common/collation.h"
#include "common/operationcontext.h"
#include "document/hugememory.h"
#include "document/newcsv.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Below this many lines the work is not worth a thread.
constexpr std::size_t kParallelFrom = 20000;
constexpr std::size_t kChunk = 16384;
// The calling thread reports progress this often while the workers run.
constexpr auto kReportEvery = std::chrono::milliseconds(10);

int workerCount(std::size_t lines)
{
    if (lines < kParallelFrom)
        return 0;
    return std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
}

// One record to sort: the primary prefix of its (first) key and its place among the lines.
// Equal keys fall back to the place, so no two records are equal and the order is stable.
struct Record
{
    std::uint64_t hi;
    std::uint32_t lo;
    std::uint32_t index;
};

template <SortDirection Direction>
struct RecordLess
{
    const TextOrder *order;
    const std::string_view *keys; // keyCount per record
    std::size_t keyCount;

    bool operator()(const Record &a, const Record &b) const
    {
        if (a.hi != b.hi || a.lo != b.lo) {
            bool less = false;
            if (TextOrder::prefixDecides({a.hi, a.lo}, {b.hi, b.lo}, less))
                return Direction == SortDirection::Ascending ? less : !less;
        }
        const std::string_view *ka = keys + std::size_t(a.index) * keyCount;
        const std::string_view *kb = keys + std::size_t(b.index) * keyCount;
        for (std::size_t k = 0; k < keyCount; ++k) {
            const int c = order->compare(ka[k], kb[k]);
            if (c != 0)
                return Direction == SortDirection::Ascending ? c < 0 : c > 0;
        }
        return a.index < b.index;
    }
};

// Progress over the three passes, and Stop where the sort has it.
class Passes
{
public:
    Passes(OperationContext &context, std::size_t records, Stoppable stoppable)
        : context_(context), records_(records), stoppable_(stoppable)
    {
    }
    void report(int pass, std::size_t done)
    {
        context_.progress(qint64(std::size_t(pass) * records_ + done), qint64(3 * records_));
    }
    bool stopRequested() { return stoppable_ == Stoppable::Yes && context_.stopRequested(); }

private:
    OperationContext &context_;
    std::size_t records_;
    Stoppable stoppable_;
};

// Runs body(worker) on `workers` threads. Meanwhile this thread reports progress (done())
// every few milliseconds, which keeps the window alive, and when Stop may end the pass,
// sets abort for the workers to see. A failure on a worker is raised here. False when
// stopped.
bool runOnWorkers(int workers, Passes &passes, int pass, bool stoppable, std::atomic<bool> &abort,
                  const std::function<void(int)> &body, const std::function<std::size_t()> &done)
{
    std::mutex mutex;
    std::condition_variable finishedChanged;
    int finished = 0;
    std::exception_ptr failure;
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(workers));
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            try {
                body(w);
            } catch (...) {
                abort = true;
                const std::lock_guard lock(mutex);
                if (!failure)
                    failure = std::current_exception();
            }
            const std::lock_guard lock(mutex);
            ++finished;
            finishedChanged.notify_all();
        });
    }
    bool stopped = false;
    for (;;) {
        {
            std::unique_lock lock(mutex);
            if (finishedChanged.wait_for(lock, kReportEvery, [&] { return finished == workers; }))
                break;
        }
        passes.report(pass, done());
        if (stoppable && !stopped && passes.stopRequested()) {
            stopped = true;
            abort = true;
        }
    }
    for (std::thread &t : threads)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
    return !stopped;
}

// Runs job(begin, end, worker) over [0, count) in chunks: on worker threads, or right here
// when there are none. False when Stop ended it.
bool forChunks(std::size_t count, int workers, Passes &passes, int pass, bool stoppable,
               const std::function<void(std::size_t, std::size_t, int)> &job)
{
    if (workers == 0) {
        for (std::size_t begin = 0; begin < count; begin += kChunk) {
            passes.report(pass, begin);
            if (stoppable && passes.stopRequested())
                return false;
            job(begin, std::min(count, begin + kChunk), 0);
        }
        passes.report(pass, count);
        return !(stoppable && passes.stopRequested());
    }
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::atomic<bool> abort{false};
    const bool finished = runOnWorkers(
        workers, passes, pass, stoppable, abort,
        [&](int worker) {
            while (!abort) {
                const std::size_t begin = next.fetch_add(kChunk);
                if (begin >= count)
                    return;
                const std::size_t end = std::min(count, begin + kChunk);
                job(begin, end, worker);
                done += end - begin;
            }
        },
        [&] { return done.load(); });
    passes.report(pass, count);
    return finished && !(stoppable && passes.stopRequested());
}

// The work of pass 2, counted in steps of about one comparison or one record moved, so the
// gauge moves evenly through it: the ranking reads every key once, each run's sort takes
// m log m steps, and each merge round moves every record once. Workers add what they did;
// the reporting thread turns it into records of the pass.
class SortWork
{
public:
    explicit SortWork(std::size_t records) : records_(records) {}

    void plan(std::uint64_t steps) { total_ += steps; }
    void did(std::uint64_t steps) { done_.fetch_add(steps, std::memory_order_relaxed); }
    // Ends a share of the work planned as `upTo` steps from the start, whatever it really
    // took (a ranking given up half-way).
    void reach(std::uint64_t upTo)
    {
        std::uint64_t now = done_.load();
        while (now < upTo && !done_.compare_exchange_weak(now, upTo)) {
        }
    }
    std::uint64_t doneSteps() const { return done_.load(std::memory_order_relaxed); }
    // How far pass 2 got, in records.
    std::size_t records() const
    {
        if (total_ == 0)
            return 0;
        const std::uint64_t done = std::min(doneSteps(), total_);
        return std::size_t(double(done) / double(total_) * double(records_));
    }

private:
    std::size_t records_;
    std::uint64_t total_ = 0;
    std::atomic<std::uint64_t> done_{0};
};

std::uint64_t sortSteps(std::size_t m)
{
    return m < 2 ? m : std::uint64_t(m) * std::uint64_t(std::bit_width(m - 1));
}

// How the records are sorted on the workers: in runs, each sorted whole, then merged in
// rounds of neighbouring pairs until one run is left. Enough runs that the gauge moves while
// they are sorted, few enough that the merge rounds stay cheap.
struct RunPlan
{
    std::vector<std::size_t> bounds; // run r is [bounds[r], bounds[r + 1])
    int rounds = 0;

    RunPlan(std::size_t n, int workers)
    {
        constexpr std::size_t kRunLength = 256 * 1024;
        constexpr std::size_t kMostRuns = 64;
        const std::size_t runs = std::clamp<std::size_t>(n / kRunLength, std::size_t(std::max(workers, 1)), kMostRuns);
        for (std::size_t r = 0; r <= runs; ++r)
            bounds.push_back(n * r / runs);
        for (std::size_t left = runs; left > 1; left = (left + 1) / 2)
            ++rounds;
    }
    std::uint64_t steps() const
    {
        std::uint64_t steps = 0;
        for (std::size_t r = 0; r + 1 < bounds.size(); ++r)
            steps += sortSteps(bounds[r + 1] - bounds[r]);
        return steps + std::uint64_t(bounds.back()) * std::uint64_t(rounds);
    }
};

// How many of the first k records of the merge of a and b come from a. No two records are
// equal (their places tell them apart), so the answer is unique.
template <typename Less>
std::size_t fromFirst(const Record *a, std::size_t na, const Record *b, std::size_t nb, std::size_t k,
                      const Less &less)
{
    std::size_t lo = k > nb ? k - nb : 0;
    std::size_t hi = std::min(k, na);
    while (lo < hi) {
        const std::size_t i = lo + (hi - lo) / 2;
        if (less(a[i], b[k - i - 1]))
            lo = i + 1;
        else
            hi = i;
    }
    return lo;
}

// Sorts the records. Small lists are sorted here at once; larger ones in runs on the workers,
// then merged, every merge cut into pieces that the workers share. Progress is reported as
// the runs and the pieces are done.
template <typename Less>
void sortRecords(HugeArray<Record> &records, const Less &less, int workers, Passes &passes, SortWork &work,
                 const RunPlan &plan)
{
    const std::size_t n = records.size();
    std::atomic<bool> abort{false};
    if (workers == 0 || n < kParallelFrom) {
        std::sort(records.begin(), records.end(), less);
        work.did(plan.steps());
        return;
    }
    const auto recordsDone = [&work] { return work.records(); };
    std::vector<std::size_t> bounds = plan.bounds;
    std::atomic<std::size_t> nextRun{0};
    runOnWorkers(
        workers, passes, 1, false, abort,
        [&](int) {
            for (std::size_t r = nextRun++; r + 1 < bounds.size(); r = nextRun++) {
                std::sort(records.begin() + bounds[r], records.begin() + bounds[r + 1], less);
                work.did(sortSteps(bounds[r + 1] - bounds[r]));
            }
        },
        recordsDone);
    // Merge neighbouring runs until one is left; each merge is cut where its output reaches
    // the next multiple of kPiece, and the pieces of a round are shared out.
    constexpr std::size_t kPiece = 64 * 1024;
    struct Piece
    {
        std::size_t a, b, c;     // the two runs [a, b) and [b, c)
        std::size_t from, to; // the piece's part of the output, from a
    };
    HugeArray<Record> buffer;
    buffer.resize(n);
    while (bounds.size() > 2) {
        std::vector<Piece> pieces;
        std::vector<std::size_t> merged;
        for (std::size_t i = 0; i + 2 < bounds.size(); i += 2) {
            const std::size_t a = bounds[i], b = bounds[i + 1], c = bounds[i + 2];
            for (std::size_t from = 0; from < c - a; from += kPiece)
                pieces.push_back({a, b, c, from, std::min(c - a, from + kPiece)});
            merged.push_back(a);
        }
        if (bounds.size() % 2 == 0) {
            // An odd run at the end is carried over as it is, as one more piece.
            const std::size_t a = bounds[bounds.size() - 2];
            pieces.push_back({a, n, n, 0, n - a});
            merged.push_back(a);
        }
        merged.push_back(n);
        std::atomic<std::size_t> nextPiece{0};
        runOnWorkers(
            std::max(1, std::min(workers, int(pieces.size()))), passes, 1, false, abort,
            [&](int) {
                for (std::size_t p = nextPiece++; p < pieces.size(); p = nextPiece++) {
                    const Piece &piece = pieces[p];
                    const Record *first = records.data() + piece.a;
                    const Record *second = records.data() + piece.b;
                    const std::size_t na = piece.b - piece.a, nb = piece.c - piece.b;
                    const std::size_t i0 = fromFirst(first, na, second, nb, piece.from, less);
                    const std::size_t i1 = fromFirst(first, na, second, nb, piece.to, less);
                    std::merge(first + i0, first + i1, second + (piece.from - i0), second + (piece.to - i1),
                               buffer.data() + piece.a + piece.from, less);
                    work.did(piece.to - piece.from);
                }
            },
            recordsDone);
        std::swap(records, buffer);
        bounds.swap(merged);
    }
}

// Integer order of records whose keys were replaced by their ranks (in hi).
template <SortDirection Direction>
struct RankLess
{
    bool operator()(const Record &a, const Record &b) const
    {
        if (a.hi != b.hi)
            return Direction == SortDirection::Ascending ? a.hi < b.hi : a.hi > b.hi;
        return a.index < b.index;
    }
};

// A column that holds few distinct texts (names, codes, flags) sorts fastest by rank: each
// distinct text is ordered once, and the records then sort by integers, however many of
// them share a key. Gives every record's rank (texts the collator calls equal share one),
// or nothing when the column holds too many distinct texts for this to pay; those sort by
// their prefixes.
bool rankKeys(const std::string_view *keys, std::size_t stride, std::size_t n, const TextOrder &order,
              std::vector<std::uint32_t> &ranks, SortWork &work)
{
    const std::size_t limit = std::max<std::size_t>(1024, n / 16);
    std::size_t capacity = 1024;
    std::vector<std::uint32_t> table(capacity, UINT32_MAX); // slot: index into distinct
    std::vector<std::uint64_t> hashes;
    std::vector<std::string_view> distinct;
    ranks.resize(n);
    const std::hash<std::string_view> hasher;
    auto place = [&](std::uint64_t hash) { return std::size_t(hash) & (capacity - 1); };
    constexpr std::size_t kCountEvery = 65536;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % kCountEvery == kCountEvery - 1)
            work.did(kCountEvery);
        const std::string_view key = keys[i * stride];
        const std::uint64_t hash = hasher(key);
        std::size_t at = place(hash);
        for (;;) {
            const std::uint32_t id = table[at];
            if (id == UINT32_MAX) {
                if (distinct.size() >= limit)
                    return false;
                table[at] = std::uint32_t(distinct.size());
                ranks[i] = std::uint32_t(distinct.size());
                distinct.push_back(key);
                hashes.push_back(hash);
                break;
            }
            if (hashes[id] == hash && distinct[id] == key) {
                ranks[i] = id;
                break;
            }
            at = (at + 1) & (capacity - 1);
        }
        if (distinct.size() * 2 > capacity) {
            capacity *= 2;
            std::fill(table.begin(), table.end(), UINT32_MAX);
            table.resize(capacity, UINT32_MAX);
            for (std::uint32_t id = 0; id < distinct.size(); ++id) {
                std::size_t slot = place(hashes[id]);
                while (table[slot] != UINT32_MAX)
                    slot = (slot + 1) & (capacity - 1);
                table[slot] = id;
            }
        }
    }
    std::vector<std::uint32_t> byOrder(distinct.size());
    for (std::uint32_t id = 0; id < byOrder.size(); ++id)
        byOrder[id] = id;
    std::sort(byOrder.begin(), byOrder.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int c = order.compare(distinct[a], distinct[b]);
        return c != 0 ? c < 0 : a < b;
    });
    std::vector<std::uint32_t> rankOf(distinct.size());
    std::uint32_t rank = 0;
    for (std::size_t k = 0; k < byOrder.size(); ++k) {
        if (k > 0 && order.compare(distinct[byOrder[k - 1]], distinct[byOrder[k]]) != 0)
            ++rank;
        rankOf[byOrder[k]] = rank;
    }
    for (std::uint32_t &r : ranks)
        r = rankOf[r];
    return true;
}

// Keeps copies of key texts for the length of a sort (values that were quoted in the line).
class KeyArena
{
public:
    std::string_view keep(std::string_view text)
    {
        if (text.empty())
            return {};
        if (text.size() > left_) {
            const std::size_t size = std::max<std::size_t>(1 << 20, text.size());
            blocks_.emplace_back(new char[size]);
            next_ = blocks_.back().get();
            left_ = size;
        }
        std::memcpy(next_, text.data(), text.size());
        const std::string_view kept(next_, text.size());
        next_ += text.size();
        left_ -= text.size();
        return kept;
    }

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    char *next_ = nullptr;
    std::size_t left_ = 0;
};

// Field `column` of a line as a view into the line, when no quote character stands before
// that field's end: then the splitter's fields up to it are exactly the pieces between
// separators. nullopt when a quote may change what the field holds.
std::optional<std::string_view> unquotedField(std::string_view line, int column, char separator)
{
    const char *p = line.data();
    const char *const end = p + line.size();
    int c = 0;
    for (; c < column; ++c) {
        const void *hit = std::memchr(p, separator, std::size_t(end - p));
        if (!hit)
            break;
        p = static_cast<const char *>(hit) + 1;
    }
    const char *fieldEnd = end;
    if (c == column)
        if (const void *hit = std::memchr(p, separator, std::size_t(end - p)))
            fieldEnd = static_cast<const char *>(hit);
    if (std::memchr(line.data(), '"', std::size_t(fieldEnd - line.data())))
        return std::nullopt;
    // A line with fewer fields has an empty key.
    if (c < column)
        return std::string_view();
    return std::string_view(p, std::size_t(fieldEnd - p));
}

TNewCSV splitterFor(std::string_view separator)
{
    TNewCSV splitter;
    splitter.setDQUtf8("\"");
    splitter.setSeparatorUtf8(separator);
    return splitter;
}

// Where each line of the result comes from.
using Source = std::function<std::pair<const LineStore *, std::size_t>(std::uint32_t record)>;

// Pass 2 and 3: sorts the records and builds the new line list; the lines are replaced only
// when it is whole. The header (when kept) comes first. byRank: up to two keys may be
// replaced by their ranks.
SortOutcome sortAndPlace(LineStore &lines, HugeArray<Record> &records, HugeArray<std::string_view> &keys,
                         std::size_t keyCount, const TextOrder &order, SortDirection direction,
                         const LineStore *headerFrom, Passes &passes, int workers, bool stoppable,
                         const Source &source, bool byRank)
{
    passes.report(1, 0);
    const std::size_t n = records.size();
    const bool tryRanks = byRank && keyCount >= 1 && keyCount <= 2 && n >= 2;
    SortWork work(n);
    const std::uint64_t rankSteps = tryRanks ? std::uint64_t(n) * keyCount : 0;
    const RunPlan plan(n, workers);
    work.plan(rankSteps);
    work.plan(plan.steps());
    bool ranked = false;
    if (tryRanks) {
        std::vector<std::vector<std::uint32_t>> ranks(keyCount);
        std::atomic<bool> abort{false};
        std::vector<char> ok(keyCount, 0);
        auto rankOne = [&](int k) {
            ok[std::size_t(k)] = rankKeys(keys.data() + k, keyCount, n, order, ranks[std::size_t(k)], work);
        };
        if (workers == 0) {
            for (std::size_t k = 0; k < keyCount; ++k)
                rankOne(int(k));
        } else {
            runOnWorkers(int(keyCount), passes, 1, false, abort, rankOne, [&work] { return work.records(); });
        }
        work.reach(rankSteps);
        ranked = std::all_of(ok.begin(), ok.end(), [](char c) { return c != 0; });
        if (ranked) {
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint32_t index = records[i].index;
                const std::uint64_t first = ranks[0][index];
                records[i].hi = keyCount == 1 ? first : first << 32 | ranks[1][index];
            }
        }
    }
    if (ranked) {
        // The texts are no longer needed: their ranks stand in the records.
        keys.releaseMemory();
        if (direction == SortDirection::Ascending)
            sortRecords(records, RankLess<SortDirection::Ascending>{}, workers, passes, work, plan);
        else
            sortRecords(records, RankLess<SortDirection::Descending>{}, workers, passes, work, plan);
    } else if (direction == SortDirection::Ascending) {
        sortRecords(records, RecordLess<SortDirection::Ascending>{&order, keys.data(), keyCount}, workers,
                    passes, work, plan);
    } else {
        sortRecords(records, RecordLess<SortDirection::Descending>{&order, keys.data(), keyCount}, workers,
                    passes, work, plan);
    }
    passes.report(1, n);
    keys.releaseMemory();

    LineStore sorted;
    sorted.reserve(records.size() + (headerFrom ? 1 : 0));
    if (headerFrom)
        sorted.appendFrom(*headerFrom, 0, 1);
    for (std::size_t begin = 0; begin < records.size(); begin += kChunk) {
        passes.report(2, begin);
        if (stoppable && passes.stopRequested())
            return SortOutcome{true, std::nullopt};
        const std::size_t end = std::min(records.size(), begin + kChunk);
        for (std::size_t i = begin; i < end; ++i) {
            const auto [store, at] = source(records[i].index);
            sorted.appendFrom(*store, at, 1);
        }
    }
    passes.report(2, records.size());
    if (stoppable && passes.stopRequested())
        return SortOutcome{true, std::nullopt};
    lines.swap(sorted);
    return {};
}

} // namespace

QString tooFewSortColumnsMessage()
{
    return QStringLiteral("Check two or more columns for sort order");
}

SortOutcome sortByColumn(LineStore &lines, HeaderLine header, int column, std::string_view separator,
                         const TextOrder &order, SortDirection direction, OperationContext &context,
                         Stoppable stoppable)
{
    const std::size_t first = header == HeaderLine::Kept && !lines.empty() ? 1 : 0;
    const std::size_t n = lines.size() - first;
    Passes passes(context, n, stoppable);
    const bool canStop = stoppable == Stoppable::Yes;
    const int workers = workerCount(n);
    HugeArray<Record> records;
    records.resize(n);
    HugeArray<std::string_view> keys;
    keys.resize(n);
    std::vector<KeyArena> arenas(std::size_t(std::max(workers, 1)));
    const bool byteSeparator = separator.size() == 1;
    const bool built = forChunks(n, workers, passes, 0, canStop, [&](std::size_t begin, std::size_t end, int w) {
        TNewCSV splitter = splitterFor(separator);
        KeyArena &arena = arenas[std::size_t(w)];
        for (std::size_t i = begin; i < end; ++i) {
            const std::string_view line = lines.line(first + i);
            std::optional<std::string_view> key;
            if (byteSeparator)
                key = unquotedField(line, column, separator[0]);
            if (!key) {
                splitter.SetSourceString(line);
                key = arena.keep(splitter.fieldOrEmpty(column));
            }
            keys[i] = *key;
            const TextOrder::Prefix p = order.prefix(*key);
            records[i] = Record{p.hi, p.lo, std::uint32_t(i)};
        }
    });
    if (!built)
        return SortOutcome{true, std::nullopt};
    return sortAndPlace(
        lines, records, keys, 1, order, direction, first ? &lines : nullptr, passes, workers, canStop,
        [&](std::uint32_t index) { return std::pair{static_cast<const LineStore *>(&lines), first + index}; },
        true);
}

SortOutcome sortWholeLines(LineStore &lines, HeaderLine header, const TextOrder &order,
                           SortDirection direction, OperationContext &context)
{
    const std::size_t first = header == HeaderLine::Kept && !lines.empty() ? 1 : 0;
    const std::size_t n = lines.size() - first;
    Passes passes(context, n, Stoppable::No);
    const int workers = workerCount(n);
    HugeArray<Record> records;
    records.resize(n);
    HugeArray<std::string_view> keys;
    keys.resize(n);
    forChunks(n, workers, passes, 0, false, [&](std::size_t begin, std::size_t end, int) {
        for (std::size_t i = begin; i < end; ++i) {
            keys[i] = lines.line(first + i);
            const TextOrder::Prefix p = order.prefix(keys[i]);
            records[i] = Record{p.hi, p.lo, std::uint32_t(i)};
        }
    });
    // Whole lines rarely repeat: they sort by their prefixes straight away.
    return sortAndPlace(
        lines, records, keys, 1, order, direction, first ? &lines : nullptr, passes, workers, false,
        [&](std::uint32_t index) { return std::pair{static_cast<const LineStore *>(&lines), first + index}; },
        false);
}

SortOutcome sortByColumns(LineStore &lines, HeaderLine header, const std::vector<int> &columnOrder,
                          const std::vector<int> &sortPositions, std::string_view separator,
                          const WriteOptions &options, const TextOrder &order, SortDirection direction,
                          OperationContext &context)
{
    const std::size_t first = header == HeaderLine::Kept && !lines.empty() ? 1 : 0;
    const std::size_t n = lines.size() - first;
    const int columns = int(columnOrder.size());
    int needed = 0;
    for (const int c : columnOrder)
        needed = std::max(needed, c + 1);
    const std::size_t keyCount = sortPositions.size();

    // A line in the new column order; false when it lacks a field the order needs.
    auto rebuild = [&](const TNewCSV &splitter, std::string &out) {
        const int fields = splitter.FieldCount();
        if (fields < needed)
            return false;
        out.clear();
        for (int p = 0; p < std::max(fields, columns); ++p) {
            if (p > 0)
                out.append(separator);
            appendField(out, splitter.field(p < columns ? columnOrder[std::size_t(p)] : p), separator, options);
        }
        return true;
    };

    LineStore headerLine;
    if (first) {
        TNewCSV splitter = splitterFor(separator);
        splitter.SetSourceString(lines.line(0));
        std::string out;
        if (!rebuild(splitter, out))
            return SortOutcome{false, std::size_t(0)};
        headerLine.append(out);
    }

    Passes passes(context, n, Stoppable::No);
    const int workers = workerCount(n);
    const std::size_t stores = std::size_t(std::max(workers, 1));
    HugeArray<Record> records;
    records.resize(n);
    HugeArray<std::string_view> keys;
    keys.resize(n * keyCount);
    std::vector<KeyArena> arenas(stores);
    // A line whose rebuilt text is its old one keeps its old text; the others go to their
    // worker's store. place: the rebuilt line's index there, worker in the top bits.
    std::vector<LineStore> rebuilt(stores);
    constexpr std::uint32_t kOriginal = 0xFFFFFFFF;
    std::vector<std::uint32_t> place(n, kOriginal);
    std::atomic<std::size_t> firstMissing{SIZE_MAX};
    forChunks(n, workers, passes, 0, false, [&](std::size_t begin, std::size_t end, int w) {
        TNewCSV splitter = splitterFor(separator);
        KeyArena &arena = arenas[std::size_t(w)];
        LineStore &store = rebuilt[std::size_t(w)];
        std::string out;
        for (std::size_t i = begin; i < end; ++i) {
            if (i > firstMissing.load())
                return;
            const std::string_view line = lines.line(first + i);
            splitter.SetSourceString(line);
            if (!rebuild(splitter, out)) {
                std::size_t seen = firstMissing.load();
                while (i < seen && !firstMissing.compare_exchange_weak(seen, i)) {
                }
                return;
            }
            if (out != line) {
                place[i] = std::uint32_t(w) << 28 | std::uint32_t(store.size());
                store.append(out);
            }
            std::string_view *k = keys.data() + i * keyCount;
            for (std::size_t s = 0; s < keyCount; ++s)
                k[s] = arena.keep(splitter.field(columnOrder[std::size_t(sortPositions[s])]));
            const TextOrder::Prefix p = order.prefix(keyCount ? k[0] : std::string_view());
            records[i] = Record{p.hi, p.lo, std::uint32_t(i)};
        }
    });
    if (firstMissing.load() != SIZE_MAX)
        return SortOutcome{false, first + firstMissing.load()};
    return sortAndPlace(lines, records, keys, keyCount, order, direction, first ? &headerLine : nullptr, passes,
                        workers, false, [&](std::uint32_t index) {
                            const std::uint32_t at = place[index];
                            if (at == kOriginal)
                                return std::pair{static_cast<const LineStore *>(&lines), first + index};
                            return std::pair{static_cast<const LineStore *>(&rebuilt[at >> 28]),
                                             std::size_t(at & 0x0FFFFFFF)};
                        },
                        true);
}
