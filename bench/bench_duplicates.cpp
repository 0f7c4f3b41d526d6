// bench_duplicates FILE: "Remove Duplicates" by whole line and by two columns, and "Remove
// Blank Lines", each next to the usual command for the same job on the same file, in the
// same run:
//   whole lines   sort -f -u (in the locale scripts/bench sets) and awk '!seen[tolower($0)]++'
//   two columns   awk -F, '!seen[tolower($2 FS $5)]++'
//   blank lines   grep -v '^$'
// Every peer reads the file and writes its result to a file; so does `tabvou-cli dedupe` /
// `blanks`, which is the figure the peers are compared with. The engine's own time on the
// loaded document is shown beside it.

#include "benchsupport.h"

#include "common/casefold.h"
#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/loader.h"
#include "document/separator.h"
#include "ops/duplicates.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/resource.h>

namespace {

// The best wall time of work over runs; work gets a fresh copy of the lines each time.
double timeEngine(const LineStore &lines, int runs, const std::function<void(LineStore &)> &work)
{
    double best = 1e30;
    for (int run = 0; run < runs; ++run) {
        LineStore copy = lines;
        const double t0 = bench::now();
        work(copy);
        best = std::min(best, bench::now() - t0);
    }
    return best;
}

// The largest peak memory of the child processes that ended so far.
long long childrenPeakRss()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

// The peer's output goes to a file, as ours does (grep would stop early writing to /dev/null).
std::string toFile(const std::string &command, const std::string &out)
{
    return "{ " + command + " > " + bench::quoted(out) + "; }";
}

void printRow(const char *what, double seconds, long long size)
{
    std::printf("  %-44s %8.3f s  %7.0f MB/s\n", what, seconds, bench::mb(size) / seconds);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_duplicates FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    const std::string in = bench::quoted(path);
    const long long size = bench::fileSize(path);
    const std::string out = path + ".dups-bench";
    const std::string cli =
        bench::quoted((std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() /
                       "src/cli/tabvou-cli")
                          .string());
    // awk takes minutes on the 1 GB file: one run each there, the better of two on smaller ones.
    const int runs = size > 300000000LL ? 1 : 2;
    bench::warmPageCache(path);

    // Ours through the command line first: the peak memory of children is read before the
    // peers (sort keeps a lot) run.
    const double cliWhole = bench::timeCommand(cli + " dedupe " + in + " " + bench::quoted(out), runs);
    const double cliColumns =
        bench::timeCommand(cli + " dedupe " + in + " " + bench::quoted(out) + " --cols 2,5", runs);
    const double cliBlanks = bench::timeCommand(cli + " blanks " + in + " " + bench::quoted(out), runs);
    const long long cliPeak = childrenPeakRss();

    const char *locale = std::getenv("LC_ALL");
    const double sortPeer = bench::timeCommand("sort -f -u " + in + " -o " + bench::quoted(out), runs);
    const double awkWhole = bench::timeCommand(toFile("awk '!seen[tolower($0)]++' " + in, out), runs);
    const double awkColumns =
        bench::timeCommand(toFile("awk -F, '!seen[tolower($2 FS $5)]++' " + in, out), runs);
    const double grepPeer = bench::timeCommand(toFile("grep -v '^$' " + in, out), runs);
    std::remove(out.c_str());

    LoadedText text;
    if (readCsvFile(QString::fromStdString(path), 1, *CodePage::get(1252), text).status != LoadStatus::Ok) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    const std::string separator =
        DetectSeparator(text.lines.front()).value_or(QStringLiteral(",")).toStdString();
    ScriptedPrompter prompter;
    std::size_t wholeFound = 0;
    std::size_t columnsFound = 0;
    std::size_t blanks = 0;
    const double engineWhole = timeEngine(text.lines, runs, [&](LineStore &lines) {
        PlainOperationContext context(prompter);
        DuplicateOptions options;
        options.separator = separator;
        wholeFound = removeDuplicates(lines, options, context).found;
    });
    const double engineColumns = timeEngine(text.lines, runs, [&](LineStore &lines) {
        PlainOperationContext context(prompter);
        DuplicateOptions options;
        options.key = DuplicateKey::Columns;
        options.columns = {1, 4};
        options.separator = separator;
        columnsFound = removeDuplicates(lines, options, context).found;
    });
    const double engineBlanks = timeEngine(text.lines, runs, [&](LineStore &lines) {
        PlainOperationContext context(prompter);
        blanks = removeBlankLines(lines, context).removed;
    });

    std::printf("file: %.0f MB, %zu lines; peers in %s\n", bench::mb(size), text.lines.size(),
                locale ? locale : "the environment's locale");
    std::printf("whole lines (%zu duplicates):\n", wholeFound);
    printRow("sort -f -u", sortPeer, size);
    printRow("awk '!seen[tolower($0)]++'", awkWhole, size);
    printRow("tabvou-cli dedupe", cliWhole, size);
    printRow("engine on the loaded document", engineWhole, size);
    std::printf("  ratio to sort -f -u %.3f (budget <= 0.25), to awk %.3f (budget <= 1)\n", cliWhole / sortPeer,
                cliWhole / awkWhole);
    std::printf("two columns, 2 and 5 (%zu duplicates):\n", columnsFound);
    printRow("awk -F, '!seen[tolower($2 FS $5)]++'", awkColumns, size);
    printRow("tabvou-cli dedupe --cols 2,5", cliColumns, size);
    printRow("engine on the loaded document", engineColumns, size);
    std::printf("  ratio to awk %.3f (budget <= 0.5)\n", cliColumns / awkColumns);
    std::printf("blank lines (%zu):\n", blanks);
    printRow("grep -v '^$'", grepPeer, size);
    printRow("tabvou-cli blanks", cliBlanks, size);
    printRow("engine on the loaded document", engineBlanks, size);
    std::printf("  ratio to grep %.3f (budget <= 1)\n", cliBlanks / grepPeer);
    std::printf("peak RSS: tabvou-cli %.2f x file size (budget <= 2); this process (document, a copy of "
                "its index, the removal) %.2f x\n",
                double(cliPeak) / double(size), double(bench::peakRss()) / double(size));
    return 0;
}
