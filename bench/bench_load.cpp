// bench_load FILE: loads FILE with the engine, splits every line, takes an undo snapshot,
// and compares with `wc -l` on the same file in the same run.

#include "benchsupport.h"

#include "document/document.h"
#include "document/loader.h"
#include "document/newcsv.h"

#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_load FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    const long long size = bench::fileSize(path);
    bench::warmPageCache(path);
    const double wc = bench::timeCommand("wc -l " + bench::quoted(path));

    // Each step runs three times and the best time counts; the first run is shown too,
    // because the first large allocation of a fresh process can wait for the kernel to
    // find free huge pages.
    const auto ansi = CodePage::get(1252);
    double load = 1e30, firstLoad = 0, split = 1e30, snapshot = 1e30, firstSnapshot = 0;
    long long rssAfterLoad = 0, fields = 0;
    double lines = 0;
    for (int run = 0; run < 3; ++run) {
        LoadedText text;
        const double t0 = bench::now();
        const LoadOutcome outcome = readCsvFile(QString::fromStdString(path), 1, *ansi, text);
        const double loaded = bench::now() - t0;
        if (outcome.status != LoadStatus::Ok) {
            std::fprintf(stderr, "load failed: %s\n", qPrintable(outcome.reason));
            return 1;
        }
        if (run == 0) {
            firstLoad = loaded;
            rssAfterLoad = bench::peakRss();
        }
        load = std::min(load, loaded);

        TNewCSV splitter;
        splitter.setDQ(QStringLiteral("\""));
        splitter.setSeparator(QStringLiteral(","));
        fields = 0;
        const double t1 = bench::now();
        for (std::size_t i = 0; i < text.lines.size(); ++i) {
            splitter.SetSourceString(text.lines.line(i));
            fields += splitter.FieldCount();
        }
        split = std::min(split, bench::now() - t1);

        Document doc;
        doc.adopt(std::move(text));
        lines = double(doc.lineCount());
        const double t2 = bench::now();
        doc.StoreListview();
        const double took = bench::now() - t2;
        if (run == 0)
            firstSnapshot = took;
        snapshot = std::min(snapshot, took);
    }

    std::printf("file: %.0f MB, %.0f lines, %lld fields\n", bench::mb(size), lines, fields);
    std::printf("wc -l:            %8.3f s\n", wc);
    std::printf("load:             %8.3f s  %7.0f MB/s  ratio to wc -l %.2f  (budget <= 3; first run %.3f s)\n",
                load, bench::mb(size) / load, load / wc, firstLoad);
    std::printf("split every line: %8.3f s  %7.0f MB/s  (budget >= 300 MB/s)\n", split, bench::mb(size) / split);
    std::printf("undo snapshot:    %8.3f s  for %.0f lines, %.1f ms per 10 M lines  (budget <= 100 ms; first run %.3f s)\n",
                snapshot, lines, snapshot * 1000 * 1e7 / lines, firstSnapshot);
    std::printf("peak RSS after the first load: %.2f x file size  (budget <= 1.3)\n",
                double(rssAfterLoad) / double(size));
    std::printf("peak RSS at the end: %.2f x file size (a document, its snapshot's line index, and a split)\n",
                double(bench::peakRss()) / double(size));
    return 0;
}
