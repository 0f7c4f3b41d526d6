// bench_fixed FILE: fixed-length output and saved selections on a loaded document, each
// written to a file next to a peer command on the same file in the same run:
//   manager save, 10 columns of width 8      vs  awk printf "%-8s" x 9, "%s"
//   measured save (one measuring pass)        vs  the same awk
//   columns 2 and 5                           vs  cut -d, -f2,5
//   rows 1 - 6 000 000 to ";"                 vs  awk -F, -v OFS=';' 'NR<=6000000{$1=$1; print}'
// Loading the document is not part of any figure. Peak memory is given per operation as a
// multiple of the file size (the document itself included).

#include "benchsupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/loader.h"
#include "ops/fixedlength.h"
#include "ops/saveselection.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <fstream>
#include <functional>

#include <unistd.h>

namespace {

// The best of three rounds, each timing the peer and then ours, so that both meet the same
// load on this shared machine. Every run starts with no dirty pages waiting to be written.
struct Best
{
    double ours = 1e30;
    double peer = 1e30;
};

double timedRun(const std::function<void()> &run)
{
    ::sync();
    const double t0 = bench::now();
    run();
    return bench::now() - t0;
}

Best rounds(const std::string &peerCommand, const std::function<void()> &ours)
{
    Best best;
    for (int round = 0; round < 3; ++round) {
        best.peer = std::min(best.peer, timedRun([&] { bench::timeWriting(peerCommand, 1); }));
        best.ours = std::min(best.ours, timedRun(ours));
    }
    return best;
}

void report(const char *what, const Best &best, const char *peer, double size)
{
    std::printf("%-24s %8.3f s  %7.0f MB/s   %-28s %8.3f s   ratio %.2f  (budget <= 0.5)\n", what, best.ours,
                bench::mb((long long)size) / best.ours, peer, best.peer, best.ours / best.peer);
    std::printf("  peak RSS so far: %.2f x file size (budget <= 2)\n", double(bench::peakRss()) / size);
}

std::string awkFixed(const std::string &in, const std::string &out)
{
    std::string format;
    std::string fields;
    for (int k = 1; k <= 10; ++k) {
        format += k < 10 ? "%-8s" : "%s";
        fields += ", $" + std::to_string(k);
    }
    return "awk -F, '{printf \"" + format + "\\n\"" + fields + "}' " + bench::quoted(in) + " > " + bench::quoted(out);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_fixed FILE\n");
        return 2;
    }
    const std::string path = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath().toStdString();
    const double size = double(bench::fileSize(path));
    const QString folder = QString::fromStdString(path) + QStringLiteral(".fixed");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const std::string peerOut = folder.toStdString() + "/peer.txt";
    const auto ansi = CodePage::get(1252);
    bench::warmPageCache(path);

    LoadedText text;
    if (readCsvFile(QString::fromStdString(path), 1, *ansi, text).status != LoadStatus::Ok) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    std::printf("file: %.0f MB, %zu lines\n", bench::mb((long long)size), text.lines.size());
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    OutputFile file;
    file.path = folder + QStringLiteral("/ours.txt");
    file.encoding = text.encoding;
    file.ansi = ansi.get();
    const auto write = [&](const std::function<bool(const LineSink &)> &produce) {
        if (!writeOutputFile(file, produce).written)
            std::fprintf(stderr, "the output was not written\n");
    };

    const FixedLayout manager{std::vector<qint64>(10, 8), LastField::Padded};
    report("manager save, 10 x 8",
           rounds(awkFixed(path, peerOut),
                  [&] {
                      write([&](const LineSink &sink) {
                          return !writeFixedLines(text.lines, ",", manager, context, sink).stopped;
                      });
                  }),
           "awk printf %-8s", size);
    report("measured save",
           rounds(awkFixed(path, peerOut),
                  [&] {
                      write([&](const LineSink &sink) {
                          FixedLayout measured{measureFixedWidths(text.lines, ",", 10, context).widths,
                                               LastField::AsIs};
                          return !writeFixedLines(text.lines, ",", measured, context, sink).stopped;
                      });
                  }),
           "awk printf %-8s", size);

    SelectionRequest columns;
    columns.useColumns = true;
    columns.columns = {1, 4};
    columns.columnCount = 10;
    report("columns 2 and 5",
           rounds("cut -d, -f2,5 " + bench::quoted(path) + " > " + bench::quoted(peerOut),
                  [&] {
                      write([&](const LineSink &sink) { return !saveSelection(text.lines, columns, context, sink).stopped; });
                  }),
           "cut -d, -f2,5", size);

    SelectionRequest rows;
    rows.useRows = true;
    rows.rows = {RowSpan{0, 6000000 - 1}};
    rows.columnCount = 10;
    rows.outputSeparator = ";";
    report("rows 1-6000000 to ;",
           rounds("awk -F, -v OFS=';' 'NR<=6000000{$1=$1; print}' " + bench::quoted(path) + " > " +
                      bench::quoted(peerOut),
                  [&] {
                      write([&](const LineSink &sink) { return !saveSelection(text.lines, rows, context, sink).stopped; });
                  }),
           "awk OFS=; NR<=6000000", size);
    QDir(folder).removeRecursively();
    return 0;
}
