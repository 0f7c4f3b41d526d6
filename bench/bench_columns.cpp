// bench_columns FILE: the column operations over every line of FILE, each with the undo
// snapshot the window takes first, against awk doing the like in the same run:
// - "Add Column" (a constant) against awk '{print $0",x"}';
// - a prefix on column 2 and leading zeros on column 2 against
//   awk -F, 'BEGIN{OFS=","}{$2="X"$2; print}';
// - deleting two columns and copying a column, in MB/s.

#include "benchsupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/document.h"
#include "document/loader.h"
#include "document/newcsv.h"
#include "document/separator.h"
#include "ops/columns.h"
#include "ops/values.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

#include <sys/resource.h>

namespace {

// Wall time and processor time: the machine is shared, so the processor time of ours and of
// the peer, side by side, is the steadier ratio when others are busy.
struct Figure
{
    double seconds = 1e30;
    double cpu = 1e30;
    std::size_t changed = 0;
};

double processCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double childrenCpu()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The best of three runs of a peer command, its output discarded.
Figure peer(const std::string &command)
{
    Figure figure;
    for (int run = 0; run < 3; ++run) {
        const double cpu0 = childrenCpu();
        const double t0 = bench::now();
        if (std::system((command + " > /dev/null").c_str()) != 0)
            std::fprintf(stderr, "peer command failed: %s\n", command.c_str());
        figure.seconds = std::min(figure.seconds, bench::now() - t0);
        figure.cpu = std::min(figure.cpu, childrenCpu() - cpu0);
    }
    return figure;
}

// Best of three runs of op on fresh copies of the loaded lines (copies share the text).
Figure measure(Document &document, const LineStore &pristine, const char *undoName,
               const std::function<std::size_t(LineStore &, OperationContext &)> &op)
{
    ScriptedPrompter prompter;
    Figure figure;
    for (int run = 0; run < 3; ++run) {
        document.lines() = pristine;
        PlainOperationContext context(prompter);
        const double cpu0 = processCpu();
        const double t0 = bench::now();
        document.StoreListview(QString::fromLatin1(undoName));
        const std::size_t changed = op(document.lines(), context);
        figure.seconds = std::min(figure.seconds, bench::now() - t0);
        figure.cpu = std::min(figure.cpu, processCpu() - cpu0);
        figure.changed = changed;
    }
    document.lines() = pristine;
    document.discardSnapshot();
    return figure;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_columns FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    const double size = bench::mb(bench::fileSize(path));
    bench::warmPageCache(path);
    const Figure awkAppend = peer("awk '{print $0\",x\"}' " + bench::quoted(path));
    const Figure awkField = peer("awk -F, 'BEGIN{OFS=\",\"}{$2=\"X\"$2; print}' " + bench::quoted(path));

    LoadedText text;
    if (readCsvFile(QString::fromStdString(path), 1, *CodePage::get(1252), text).status !=
        LoadStatus::Ok) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    Document document;
    document.adopt(std::move(text));
    const QString separator = DetectSeparator(document.lines().front()).value_or(QStringLiteral(","));
    document.setSeparator(separator);
    const std::string sep = separator.toStdString();
    TNewCSV splitter;
    splitter.setDQ(QStringLiteral("\""));
    splitter.setSeparator(separator);
    splitter.SetSourceString(document.lines().front());
    const int columns = splitter.FieldCount();
    const LineStore pristine = document.lines();
    const long long loaded = bench::peakRss();

    ValueTarget target;
    target.separator = sep;
    target.columnCount = columns;
    target.rows = RowChoice::from(0);

    const Figure add =
        measure(document, pristine, "Add Column", [&](LineStore &lines, OperationContext &c) {
            AddColumnRequest request;
            request.separator = sep;
            request.columnCount = columns;
            request.value = QStringLiteral("x");
            addColumn(lines, request, c);
            return lines.size();
        });
    const Figure prefix =
        measure(document, pristine, "Add Prefix", [&](LineStore &lines, OperationContext &c) {
            return addPrefixSuffix(lines, target, 1, "X", {}, c).linesChanged;
        });
    const Figure zeros =
        measure(document, pristine, "Add Leading Zeros", [&](LineStore &lines, OperationContext &c) {
            return addLeadingZerosIn(lines, target, ColumnSet{false, {1}}, 12, c).linesChanged;
        });
    const std::vector<int> keep = keptColumns(columns, std::vector<int>{1, 3});
    const Figure remove =
        measure(document, pristine, "Delete Columns", [&](LineStore &lines, OperationContext &c) {
            deleteColumns(lines, keep, sep, WriteOptions{}, c);
            return lines.size();
        });
    const Figure copy =
        measure(document, pristine, "Copy Column", [&](LineStore &lines, OperationContext &c) {
            copyColumn(lines, 1, 2, columns, sep, WriteOptions{}, c);
            return lines.size();
        });

    const char *locale = std::getenv("LC_ALL");
    std::printf("file: %.0f MB, %zu lines, %d columns; awk peers in locale %s\n", size, pristine.size(),
                columns, locale ? locale : "(unset)");
    std::printf(
        "(wall time and MB/s, then processor time; ratios to the peer by wall time and by processor "
        "time)\n");
    const auto line = [size](const char *name, const Figure &f, const Figure *awk, const char *budget) {
        std::printf("%-26s %7.3f s %6.0f MB/s  cpu %7.3f s", name, f.seconds, size / f.seconds, f.cpu);
        if (awk)
            std::printf("  ratio to awk %.2f (cpu %.2f)", f.seconds / awk->seconds, f.cpu / awk->cpu);
        std::printf("%s\n", budget);
    };
    line("awk '{print $0\",x\"}'", awkAppend, nullptr, "");
    line("add column", add, &awkAppend, "  (budget <= 1.5)");
    line("awk -F, ... $2=\"X\"$2", awkField, nullptr, "");
    line("prefix column 2", prefix, &awkField, "  (budget >= 250 MB/s, < 1)");
    line("leading zeros column 2", zeros, &awkField, "  (budget >= 250 MB/s, < 1)");
    line("delete columns 2 and 4", remove, nullptr, "  (budget >= 250 MB/s)");
    line("copy column 2 to 3", copy, nullptr, "  (budget >= 250 MB/s)");
    std::printf("lines changed: prefix %zu, leading zeros %zu\n", prefix.changed, zeros.changed);
    std::printf(
        "peak RSS: %.2f x file size after loading, %.2f x over the runs (lines, snapshot, new lines)\n",
        double(loaded) / (size * 1e6), double(bench::peakRss()) / (size * 1e6));
    return 0;
}
