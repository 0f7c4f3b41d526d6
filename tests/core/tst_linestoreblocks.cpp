// The line store's block index against a plain list of strings: random edits on a store
// and on copies taken along the way must leave each exactly like its own list. The stores
// span many index blocks, so the edits cross block edges, split and join blocks, and the
// copies share blocks with the store they were taken from.

#include "document/linescan.h"
#include "document/linestore.h"

#include <QTest>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Model = std::vector<std::string>;
constexpr std::size_t kBlock = LineStore::kBlockLines;
constexpr int kSteps = 700;

struct Copy
{
    LineStore store;
    Model model;
};

std::size_t textBytesOf(const Model &model)
{
    std::size_t bytes = 0;
    for (const std::string &s : model)
        bytes += s.size();
    return bytes;
}

// Empty lines now and then, since they have no text of their own.
std::string textFor(std::mt19937 &random, int serial)
{
    if (random() % 16 == 0)
        return {};
    return "line " + std::to_string(serial) + std::string(random() % 12, 'x');
}

bool sameLines(const LineStore &store, const Model &model, QString *why)
{
    if (store.size() != model.size()) {
        *why = QStringLiteral("size %1, expected %2").arg(store.size()).arg(model.size());
        return false;
    }
    for (std::size_t i = 0; i < model.size(); ++i) {
        if (store.line(i) != model[i]) {
            *why = QStringLiteral("line %1 is \"%2\", expected \"%3\"")
                       .arg(i)
                       .arg(store.lineText(i), QString::fromStdString(model[i]));
            return false;
        }
    }
    if (store.textBytes() != textBytesOf(model)) {
        *why = QStringLiteral("text bytes %1, expected %2").arg(store.textBytes()).arg(textBytesOf(model));
        return false;
    }
    return true;
}

#define COMPARE_LINES(store, model)                                                                \
    do {                                                                                           \
        QString why;                                                                               \
        QVERIFY2(sameLines(store, model, &why), qPrintable(why));                                  \
    } while (false)

// Builds a store the way loading does: one text, indexed in one pass.
LineStore loaded(const Model &model, std::shared_ptr<TextChunk> &chunk)
{
    std::string text;
    for (const std::string &line : model)
        text += line + "\n";
    chunk = std::make_shared<TextChunk>();
    chunk->memory.allocate(std::max<std::size_t>(text.size(), 1));
    std::memcpy(chunk->memory.data(), text.data(), text.size());
    chunk->used = text.size();
    HugeArray<LineStore::Ref> refs;
    indexLines(std::string_view(chunk->memory.data(), text.size()), refs);
    LineStore store;
    store.adopt(chunk, std::move(refs));
    return store;
}

} // namespace

class TestLineStoreBlocks : public QObject
{
    Q_OBJECT

private slots:
    void randomEditsMatchAPlainList_data();
    void randomEditsMatchAPlainList();
    void loadedStoreEditedAtTheTop();
    void snapshotSharesAndIsolates();
    void buildingFromAnotherStore();
    void versionFollowsTheContent();
};

void TestLineStoreBlocks::randomEditsMatchAPlainList_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("startLines");
    QTest::addColumn<bool>("startLoaded");
    QTest::newRow("small store") << 1 << 40 << false;
    QTest::newRow("several blocks, appended") << 2 << int(5 * kBlock + 123) << false;
    QTest::newRow("several blocks, loaded") << 3 << int(6 * kBlock + 7) << true;
    QTest::newRow("exact blocks, loaded") << 4 << int(4 * kBlock) << true;
}

void TestLineStoreBlocks::randomEditsMatchAPlainList()
{
    QFETCH(int, seed);
    QFETCH(int, startLines);
    QFETCH(bool, startLoaded);
    std::mt19937 random{std::uint32_t(seed)};
    int serial = 0;

    Model model;
    for (int i = 0; i < startLines; ++i) {
        std::string s = textFor(random, serial++);
        model.push_back(s);
    }
    std::shared_ptr<TextChunk> chunk;
    LineStore store;
    if (startLoaded) {
        store = loaded(model, chunk);
    } else {
        for (const std::string &s : model)
            store.append(s);
    }
    COMPARE_LINES(store, model);

    std::vector<Copy> copies;
    auto anyIndex = [&](std::size_t n) { return n ? std::size_t(random() % n) : 0; };
    for (int step = 0; step < kSteps; ++step) {
        const std::size_t n = model.size();
        const unsigned op = random() % 13;
        if (n == 0 || op == 0) {
            const std::string s = textFor(random, serial++);
            store.append(s);
            model.push_back(s);
        } else if (op <= 2) {
            const std::size_t i = anyIndex(n);
            const std::string s = textFor(random, serial++);
            store.set(i, s);
            model[i] = s;
        } else if (op == 3) {
            const std::size_t i = anyIndex(n + 1);
            const std::string s = textFor(random, serial++);
            store.insert(i, s);
            model.insert(model.begin() + std::ptrdiff_t(i), s);
        } else if (op == 4) {
            // A short run or, now and then, a run across whole blocks.
            const std::size_t i = anyIndex(n);
            const std::size_t most = n - i;
            const std::size_t count =
                std::min(most, random() % 8 == 0 ? std::size_t(random() % (3 * kBlock)) + 1
                                                 : std::size_t(random() % 5) + 1);
            store.erase(i, count);
            model.erase(model.begin() + std::ptrdiff_t(i), model.begin() + std::ptrdiff_t(i + count));
        } else if (op == 5) {
            const std::size_t from = anyIndex(n);
            const std::size_t to = anyIndex(n);
            store.move(from, to);
            const std::string s = model[from];
            model.erase(model.begin() + std::ptrdiff_t(from));
            model.insert(model.begin() + std::ptrdiff_t(to), s);
        } else if (op == 6) {
            // Another store's lines, appended: a part of this one or of a copy.
            const Copy *source = copies.empty() || random() % 2 ? nullptr : &copies[random() % copies.size()];
            const LineStore &from = source ? source->store : store;
            const Model fromModel = source ? source->model : model;
            if (fromModel.empty())
                continue;
            const std::size_t first = anyIndex(fromModel.size());
            const std::size_t count = std::min(fromModel.size() - first,
                                               std::size_t(random() % (2 * kBlock)) + 1);
            store.appendFrom(from, first, count);
            model.insert(model.end(), fromModel.begin() + std::ptrdiff_t(first),
                         fromModel.begin() + std::ptrdiff_t(first + count));
        } else if (op == 7) {
            LineStore part;
            Model partModel;
            const int lines = random() % 4 == 0 ? int(random() % (2 * kBlock)) : int(random() % 10);
            for (int k = 0; k < lines; ++k) {
                partModel.push_back(textFor(random, serial++));
                part.append(partModel.back());
            }
            const std::size_t i = anyIndex(n + 1);
            store.insertFrom(i, part);
            model.insert(model.begin() + std::ptrdiff_t(i), partModel.begin(), partModel.end());
        } else if (op == 8) {
            if (copies.size() > 4)
                copies.erase(copies.begin() + std::ptrdiff_t(random() % copies.size()));
            copies.push_back(Copy{store, model});
        } else if (op == 9 && !copies.empty()) {
            // Copies are changed too and must not reach the store or each other.
            Copy &c = copies[random() % copies.size()];
            if (c.model.empty())
                continue;
            const std::size_t i = anyIndex(c.model.size());
            const std::string s = textFor(random, serial++);
            c.store.set(i, s);
            c.model[i] = s;
            if (random() % 2) {
                c.store.erase(i);
                c.model.erase(c.model.begin() + std::ptrdiff_t(i));
            }
        } else if (op == 10) {
            // A run of lines rewritten in place, as an operation over a column does.
            const std::size_t i = anyIndex(n);
            const std::size_t end = std::min(n, i + std::size_t(random() % kBlock));
            for (std::size_t k = i; k < end; ++k) {
                const std::string s = model[k] + "!";
                store.set(k, s);
                model[k] = s;
            }
        } else if (op == 11 && random() % 4 == 0 && !copies.empty()) {
            // Back to an earlier copy, as an undo does.
            const Copy &c = copies[random() % copies.size()];
            store = c.store;
            model = c.model;
        } else if (op == 12 && random() % 8 == 0) {
            store.erase(0, anyIndex(n) + 1);
            model.erase(model.begin(), model.begin() + std::ptrdiff_t(model.size() - store.size()));
        }
        if (step % 50 == 49 || step == kSteps - 1) {
            COMPARE_LINES(store, model);
            for (const Copy &c : copies)
                COMPARE_LINES(c.store, c.model);
        }
    }
}

// Loading with a start row erases the first lines; the rest must stay readable, editable
// and shared with copies as before.
void TestLineStoreBlocks::loadedStoreEditedAtTheTop()
{
    Model model;
    for (int i = 0; i < int(3 * kBlock + 10); ++i)
        model.push_back("row " + std::to_string(i));
    std::shared_ptr<TextChunk> chunk;
    LineStore store = loaded(model, chunk);
    store.erase(0, 5);
    model.erase(model.begin(), model.begin() + 5);
    COMPARE_LINES(store, model);
    const LineStore copy = store;
    const Model copyModel = model;
    store.insert(0, "caption");
    model.insert(model.begin(), "caption");
    store.set(kBlock, "changed");
    model[kBlock] = "changed";
    store.append("last");
    model.push_back("last");
    COMPARE_LINES(store, model);
    COMPARE_LINES(copy, copyModel);
}

// A copy costs its table of blocks: a change afterwards copies the one block it touches,
// so what the copy holds alone is that block's references, not the whole index or text.
void TestLineStoreBlocks::snapshotSharesAndIsolates()
{
    LineStore store;
    for (int i = 0; i < int(20 * kBlock); ++i)
        store.append("value " + std::to_string(i));
    const LineStore snapshot = store;
    store.set(7 * kBlock + 3, "edited");

    std::vector<LineStore::Holding> mine, theirs;
    store.collectHoldings(mine);
    snapshot.collectHoldings(theirs);
    std::size_t onlySnapshot = 0;
    for (const auto &h : theirs) {
        bool shared = false;
        for (const auto &m : mine)
            shared = shared || m.owner == h.owner;
        if (!shared)
            onlySnapshot += h.bytes;
    }
    QCOMPARE(onlySnapshot, kBlock * sizeof(LineStore::Ref));
    QCOMPARE(snapshot.lineText(7 * kBlock + 3), QStringLiteral("value %1").arg(7 * kBlock + 3));
    QCOMPARE(store.lineText(7 * kBlock + 3), QStringLiteral("edited"));
}

// A store built from another one line by line (a filter or a sort) and one built from
// whole runs (deleting rows) read back what they were given.
void TestLineStoreBlocks::buildingFromAnotherStore()
{
    Model model;
    LineStore source;
    for (int i = 0; i < int(5 * kBlock); ++i) {
        model.push_back(std::to_string(i));
        source.append(model.back());
    }
    LineStore odd;
    Model oddModel;
    odd.reserve(source.size() / 2);
    for (std::size_t i = 1; i < source.size(); i += 2) {
        odd.appendFrom(source, i, 1);
        oddModel.push_back(model[i]);
    }
    COMPARE_LINES(odd, oddModel);

    LineStore withoutOne;
    withoutOne.appendFrom(source, 0, 2 * kBlock);
    withoutOne.appendFrom(source, 2 * kBlock + 1, source.size() - 2 * kBlock - 1);
    Model withoutModel = model;
    withoutModel.erase(withoutModel.begin() + std::ptrdiff_t(2 * kBlock));
    COMPARE_LINES(withoutOne, withoutModel);
    source.clear(); // the built stores keep what they share alive
    COMPARE_LINES(odd, oddModel);
    COMPARE_LINES(withoutOne, withoutModel);
}

void TestLineStoreBlocks::versionFollowsTheContent()
{
    LineStore store;
    store.append("a");
    const LineStore copy = store;
    QCOMPARE(copy.version(), store.version());
    const std::uint64_t before = store.version();
    store.set(0, "a");
    QVERIFY(store.version() != before);
    QVERIFY(store.version() != copy.version());
    store = copy;
    QCOMPARE(store.version(), copy.version());
    LineStore other;
    other.append("a");
    QVERIFY(other.version() != copy.version());
    other.swap(store);
    QCOMPARE(other.version(), copy.version());
}

QTEST_GUILESS_MAIN(TestLineStoreBlocks)
#include "tst_linestoreblocks.moc"
