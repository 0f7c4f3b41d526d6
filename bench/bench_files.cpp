// bench_files FILE: the file transformations on a loaded document, each next to a peer
// command on the same file in the same run:
//   split into 10 files           vs  split -n l/10 FILE part_
//   split by columns (5 | 5)      vs  cut -d, -f1-5 FILE > A  plus  cut -d, -f6- FILE > B
//   append FILE to the document   vs  cat FILE FILE > C
//   merge FILE beside it          vs  paste -d, FILE FILE > C
// Append and merge change the document in memory, as the window does; their figure "+ save"
// adds writing the result, which is what the command line (and the peer) does. Loading the
// document is not part of any figure. Peak memory is given per operation as a multiple of
// the file size.

#include "benchsupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/loader.h"
#include "document/separator.h"
#include "document/textwriter.h"
#include "ops/appendmerge.h"
#include "ops/splitfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <fstream>
#include <functional>

#include <unistd.h>

namespace {

// Every timed run, ours and the peer's, starts with no dirty pages waiting to be written:
// otherwise a run pays for the write-back (and the page reclaim) of the run before it.
void settle()
{
    ::sync();
}

double timed(const std::function<void()> &run)
{
    settle();
    const double t0 = bench::now();
    run();
    return bench::now() - t0;
}

// The best of three rounds, each timing the peer and then ours, so that both meet the same
// load on this shared machine.
struct Best
{
    double ours = 1e30;
    double peer = 1e30;
};
Best rounds(const std::function<double()> &peer, const std::function<double()> &ours)
{
    Best best;
    for (int round = 0; round < 3; ++round) {
        best.peer = std::min(best.peer, peer());
        best.ours = std::min(best.ours, ours());
    }
    return best;
}

double peerCommand(const std::string &command)
{
    return timed([&] { bench::timeCommand(command, 1); });
}

// Starts a new peak-memory measurement (the kernel's high-water mark is reset).
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

LoadedText load(const std::string &path, const CodePage &ansi)
{
    LoadedText text;
    const LoadOutcome outcome = readCsvFile(QString::fromStdString(path), 1, ansi, text);
    if (outcome.status != LoadStatus::Ok) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(outcome.reason));
        std::exit(1);
    }
    return text;
}

void report(const char *what, double ours, const char *peer, double theirs, double size, const char *budget)
{
    std::printf("%-22s %8.3f s  %7.0f MB/s   %-34s %8.3f s   ratio %.2f  (budget %s)\n", what, ours,
                bench::mb((long long)size) / ours, peer, theirs, ours / theirs, budget);
}

void reportPeak(const char *what, double size)
{
    std::printf("  peak RSS during %s: %.2f x file size\n", what, double(bench::peakRss()) / size);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_files FILE\n");
        return 2;
    }
    const std::string path = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath().toStdString();
    const double size = double(bench::fileSize(path));
    const QString folder = QString::fromStdString(path) + QStringLiteral(".files");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const std::string out = folder.toStdString();
    const std::string q = bench::quoted(path);
    const auto ansi = CodePage::get(1252);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    bench::warmPageCache(path);

    std::printf("file: %.0f MB; peers write to %s\n", bench::mb((long long)size), out.c_str());

    {
        // Split into 10 files.
        const LoadedText text = load(path, *ansi);
        resetPeak();
        SplitIntoFiles split;
        split.files = 10;
        SplitTarget target;
        target.chosenName = folder + QStringLiteral("/part.csv");
        target.encoding = text.encoding;
        target.ansi = ansi.get();
        const Best best = rounds(
            [&] {
                const double t = peerCommand("cd " + bench::quoted(out) + " && split -n l/10 " + q + " part_");
                QDir(folder).removeRecursively();
                QDir().mkpath(folder);
                return t;
            },
            [&] {
                const double t = timed([&] {
                    if (splitIntoFiles(text.lines, text.skipped, split, target, context).paths.size() != 10)
                        std::fprintf(stderr, "split into files did not write 10 files\n");
                });
                QDir(folder).removeRecursively();
                QDir().mkpath(folder);
                return t;
            });
        report("split into 10 files", best.ours, "split -n l/10", best.peer, size, "<= 3");
        reportPeak("split into files", size);
    }

    {
        // Split by columns: the second file starts at the sixth of ten columns.
        const LoadedText text = load(path, *ansi);
        resetPeak();
        ColumnSplit split;
        split.separator = DetectSeparator(text.lines.front()).value_or(QStringLiteral(",")).toStdString();
        split.columnCount = 10;
        split.startColumn = 5;
        ColumnFiles files;
        files.first = folder + QStringLiteral("/_1_data.csv");
        files.second = folder + QStringLiteral("/_2_data.csv");
        files.encoding = text.encoding;
        files.ansi = ansi.get();
        const Best best = rounds(
            [&] {
                return peerCommand("cut -d, -f1-5 " + q + " > " + bench::quoted(out + "/a.csv")) +
                       peerCommand("cut -d, -f6- " + q + " > " + bench::quoted(out + "/b.csv"));
            },
            [&] {
                return timed([&] {
                    if (!splitColumnsToFiles(text.lines, split, files, context).failedPath.isEmpty())
                        std::fprintf(stderr, "split by columns failed\n");
                });
            });
        report("split by columns", best.ours, "cut -f1-5 + cut -f6-", best.peer, size, "<= 1");
        reportPeak("split by columns", size);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }

    // Append and merge change the loaded document; "+ save" also writes it, as the peer does.
    const std::string c = bench::quoted(out + "/c.csv");
    const QString result = folder + QStringLiteral("/c.csv");
    const QString same = QString::fromStdString(path);
    auto changeAndSave = [&](const char *what, const std::string &command, const char *peerName,
                             const char *budget, const std::function<bool(LineStore &)> &change) {
        double bestWithSave = 1e30;
        const Best best = rounds([&] { return peerCommand(command); },
                                 [&] {
                                     LoadedText text = load(path, *ansi);
                                     resetPeak();
                                     double changed = 0;
                                     const double withSave = timed([&] {
                                         const double t0 = bench::now();
                                         if (!change(text.lines))
                                             std::fprintf(stderr, "%s changed nothing\n", what);
                                         changed = bench::now() - t0;
                                         WriteLinesEncoded(result, text.lines, text.encoding, true, *ansi);
                                     });
                                     bestWithSave = std::min(bestWithSave, withSave);
                                     return changed;
                                 });
        report(what, best.ours, peerName, best.peer, size, budget);
        report((std::string(what) + " + save").c_str(), bestWithSave, peerName, best.peer, size, budget);
        reportPeak((std::string(what) + " + save").c_str(), size);
        QFile::remove(result);
    };
    changeAndSave("append", "cat " + q + " " + q + " > " + c, "cat A B > C", "<= 5", [&](LineStore &lines) {
        AppendOptions options;
        return appendFiles(lines, {same}, options, *ansi, context).linesAdded > 0;
    });
    changeAndSave("merge", "paste -d, " + q + " " + q + " > " + c, "paste -d, A B > C", "<= 1",
                  [&](LineStore &lines) { return mergeFile(lines, same, ",", *ansi, context).read; });
    QDir(folder).removeRecursively();
    return 0;
}
