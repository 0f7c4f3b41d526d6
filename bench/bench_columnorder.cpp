// bench_columnorder FILE: "Set New Column Order" over every line of FILE (the columns
// reversed), against `cp` of the same file in the same run.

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

#include <cstdio>
#include <numeric>
#include <vector>

// Times "Set New Column Order" with the columns reversed against a plain copy of the same file,
// best of three runs, and reports speed and peak memory as multiples of the file size. It returns
// 2 without a file argument and 1 if the load fails.
int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_columnorder FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    const long long size = bench::fileSize(path);
    bench::warmPageCache(path);
    // The copy runs once, before the document is loaded, and writes to the file's path with
    // ".cp-bench" added.
    const double cp = bench::timeCopy(path, path + ".cp-bench");

    Document document;
    if (!bench::loadDocument(path, document))
        return 1;
    // The separator comes from the first line and falls back to a comma when none is detected.
    const QString separator = DetectSeparator(document.lines().front()).value_or(QStringLiteral(","));
    document.setSeparator(separator);
    TNewCSV splitter;
    splitter.setDQ(QStringLiteral("\""));
    splitter.setSeparator(separator);
    // Only the first line is split, with the double quote as quote character, so its field count
    // sets the length of the order. Lines with another count come back in outcome.errors, printed
    // as short lines.
    splitter.SetSourceString(document.lines().front());
    std::vector<int> order(std::size_t(splitter.FieldCount()));
    // Filling through reverse iterators writes 0 into the last slot, so four columns give the
    // order {3, 2, 1, 0}.
    std::iota(order.rbegin(), order.rend(), 0);
    // Read before the runs, so the report can set the memory after loading beside the peak reached
    // during the rewrite.
    const long long bytesBefore = bench::peakRss();

    ScriptedPrompter prompter;
    double best = 1e30;
    int errors = 0;
    for (int run = 0; run < 3; ++run) {
        // The undo snapshot the button takes first belongs to the operation's cost.
        PlainOperationContext context(prompter);
        const double t0 = bench::now();
        document.StoreListview();
        const ColumnOrderOutcome outcome =
            applyColumnOrder(document.lines(), order, document.separatorUtf8(), WriteOptions{}, context);
        best = std::min(best, bench::now() - t0);
        // Only the last run's error count is kept, while best keeps the fastest time.
        errors = outcome.errors;
    }

    std::printf("file: %.0f MB, %zu lines, %zu columns, %d short lines\n", bench::mb(size),
                document.lineCount(), order.size(), errors);
    std::printf("cp:                   %8.3f s  %7.0f MB/s\n", cp, bench::mb(size) / cp);
    // The ratio is the operation's time over the copy's: 2.0 s against 0.5 s prints 4.0.
    std::printf("set new column order: %8.3f s  %7.0f MB/s  ratio to cp %.1f  (budget >= 100 MB/s)\n",
                best, bench::mb(size) / best, best / cp);
    std::printf("peak RSS: %.2f x file size after loading, %.2f x during the rewrite (old lines, "
                "snapshot, new lines)\n",
                double(bytesBefore) / double(size), double(bench::peakRss()) / double(size));
    return 0;
}
