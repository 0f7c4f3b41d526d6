// bench_undo FILE: what an Undo level costs. Taking one, against copying every line
// reference the way a single full snapshot did, in the same run; the memory a level holds
// after a one-cell edit; and twenty whole-file operations in a row ("Set New Column Order"
// with the columns rotated) with the history at its default limits, against `cp`.

#include "benchdocument.h"
#include "benchsupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/document.h"
#include "document/loader.h"
#include "document/newcsv.h"
#include "document/separator.h"
#include "ops/columnorder.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_undo FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    const long long size = bench::fileSize(path);
    bench::warmPageCache(path);
    const double cp = bench::timeCopy(path, path + ".cp-bench");

    Document document;
    if (!bench::loadDocument(path, document))
        return 1;
    const std::size_t lines = document.lineCount();

    // Taking a level, against the full copy of the references a single snapshot used to
    // make (one 16-byte reference per line into fresh memory, as the old store's copy).
    HugeArray<LineStore::Ref> references;
    references.reserve(lines);
    for (std::size_t i = 0; i < lines; ++i) {
        const std::string_view line = document.lines().line(i);
        references.push_back(LineStore::Ref{line.data(), std::uint32_t(line.size()), 0});
    }
    double level = 1e30, firstLevel = 0, fullCopy = 1e30, firstFullCopy = 0;
    for (int run = 0; run < 5; ++run) {
        double t0 = bench::now();
        document.StoreListview(QStringLiteral("Sort"));
        const double took = bench::now() - t0;
        document.discardSnapshot();
        t0 = bench::now();
        const HugeArray<LineStore::Ref> copied = references;
        const double copiedIn = bench::now() - t0;
        if (run == 0) {
            firstLevel = took;
            firstFullCopy = copiedIn;
        }
        level = std::min(level, took);
        fullCopy = std::min(fullCopy, copiedIn);
    }
    references.releaseMemory();

    // A one-cell edit after a level: what the level holds that the document does not.
    const long long rssBeforeEdit = bench::currentRss();
    document.StoreListview(QStringLiteral("Edit Cell"));
    std::string edited(document.lines().line(lines / 2));
    edited.insert(0, "edited ");
    document.lines().set(lines / 2, edited);
    const std::size_t heldAfterEdit = document.undoStack().heldBytes(document.lines());
    const long long rssAfterEdit = bench::currentRss();
    document.clearUndo();

    // Twenty whole-file operations, each taking its level, with the default limits.
    const QString separator = DetectSeparator(document.lines().front()).value_or(QStringLiteral(","));
    document.setSeparator(separator);
    TNewCSV splitter;
    splitter.setDQ(QStringLiteral("\""));
    splitter.setSeparator(separator);
    splitter.SetSourceString(document.lines().front());
    std::vector<int> order(std::size_t(splitter.FieldCount()));
    std::iota(order.begin(), order.end(), 0);
    std::rotate(order.begin(), order.begin() + 1, order.end());
    const long long peakBefore = bench::peakRss();
    ScriptedPrompter prompter;
    constexpr int kOperations = 20;
    double total = 0;
    std::size_t mostHeld = 0, limit = 0;
    for (int op = 0; op < kOperations; ++op) {
        PlainOperationContext context(prompter);
        const double t0 = bench::now();
        document.StoreListview(QStringLiteral("Set New Column Order"));
        applyColumnOrder(document.lines(), order, document.separatorUtf8(), WriteOptions{}, context);
        document.trimUndo();
        total += bench::now() - t0;
        mostHeld = std::max(mostHeld, document.undoStack().heldBytes(document.lines()));
        limit = document.undoStack().memoryLimit(document.lines());
    }
    const int levelsKept = document.undoStack().undoCount();
    int undone = 0;
    while (document.undo())
        ++undone;

    std::printf("file: %.0f MB, %zu lines\n", bench::mb(size), lines);
    std::printf("undo level:            %8.4f ms  (budget <= 1 ms per 12 M lines; first run %.4f ms)\n",
                level * 1000, firstLevel * 1000);
    std::printf("copy of every line reference (the single snapshot's way): %8.3f ms, %.0f x the level "
                "(first run %.3f ms)\n",
                fullCopy * 1000, fullCopy / std::max(level, 1e-9), firstFullCopy * 1000);
    std::printf("one-cell edit after a level: the level holds %.3f MB alone (budget <= 1 MB); "
                "resident memory grew %.3f MB\n",
                bench::mb(heldAfterEdit), bench::mb(rssAfterEdit - rssBeforeEdit));
    std::printf("cp:                    %8.3f s  %7.0f MB/s\n", cp, bench::mb(size) / cp);
    std::printf("%d whole-file operations: %.3f s each, %.0f MB/s, ratio to cp %.1f; %d levels kept, "
                "%d undone; at most %.0f MB held by levels alone (limit %.0f MB)\n",
                kOperations, total / kOperations, bench::mb(size) * kOperations / total,
                total / kOperations / cp, levelsKept, undone, bench::mb(mostHeld), bench::mb(limit));
    std::printf("peak RSS: %.2f x file size after loading, %.2f x over the %d operations\n",
                double(peakBefore) / double(size), double(bench::peakRss()) / double(size), kOperations);
    return 0;
}
