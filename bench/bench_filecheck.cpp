// bench_filecheck FILE: "Check CSV File" over a loaded document, compared with `wc -l` on
// the same file in the same run. The load is not part of the figure; the check is.

#include "benchsupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/loader.h"
#include "document/separator.h"
#include "ops/filecheck.h"

#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_filecheck FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    const long long size = bench::fileSize(path);
    bench::warmPageCache(path);
    const double wc = bench::timeCommand("wc -l " + bench::quoted(path));

    LoadedText text;
    const auto ansi = CodePage::get(1252);
    const LoadOutcome outcome = readCsvFile(QString::fromStdString(path), 1, *ansi, text);
    if (outcome.status != LoadStatus::Ok) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(outcome.reason));
        return 1;
    }
    const std::string separator =
        DetectSeparator(text.lines.front()).value_or(QStringLiteral(",")).toStdString();

    // Best of three, as for the peer.
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    double check = 1e30;
    FileCheckResult result;
    for (int run = 0; run < 3; ++run) {
        const double t0 = bench::now();
        result = checkLines(text.lines, separator, QString::fromStdString(path), WriteOptions{},
                            CheckMode::Check, context);
        check = std::min(check, bench::now() - t0);
    }

    std::printf("file: %.0f MB, %zu lines, %lld lines with another field count\n", bench::mb(size),
                text.lines.size(), static_cast<long long>(result.errors));
    std::printf("wc -l:      %8.3f s  %7.0f MB/s\n", wc, bench::mb(size) / wc);
    std::printf("check file: %8.3f s  %7.0f MB/s  ratio to wc -l %.2f  (budget >= 300 MB/s)\n", check,
                bench::mb(size) / check, check / wc);
    std::printf("peak RSS: %.2f x file size (the loaded document)\n",
                double(bench::peakRss()) / double(size));
    return 0;
}
