// Timing an engine operation against a peer command in the same run, as the column
// benchmarks do: wall time and processor time, best of three.
#pragma once

#include "benchsupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/document.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include <sys/resource.h>

namespace bench {

// Wall time and processor time: the machine is shared, so the processor time of ours and of
// the peer, side by side, is the steadier ratio when others are busy.
struct Figure
{
    double seconds = 1e30;
    double cpu = 1e30;
    std::size_t changed = 0;
};

inline double processCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

inline double childrenCpu()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The best of three runs of a peer command, its output discarded.
inline Figure peer(const std::string &command)
{
    Figure figure;
    for (int run = 0; run < 3; ++run) {
        const double cpu0 = childrenCpu();
        const double t0 = now();
        if (std::system((command + " > /dev/null").c_str()) != 0)
            std::fprintf(stderr, "peer command failed: %s\n", command.c_str());
        figure.seconds = std::min(figure.seconds, now() - t0);
        figure.cpu = std::min(figure.cpu, childrenCpu() - cpu0);
    }
    return figure;
}

// Best of three runs of op on fresh copies of the loaded lines (copies share the text).
inline Figure measure(Document &document, const LineStore &pristine, const char *undoName,
               const std::function<std::size_t(LineStore &, OperationContext &)> &op)
{
    ScriptedPrompter prompter;
    Figure figure;
    for (int run = 0; run < 3; ++run) {
        document.lines() = pristine;
        PlainOperationContext context(prompter);
        const double cpu0 = processCpu();
        const double t0 = now();
        document.StoreListview(QString::fromLatin1(undoName));
        const std::size_t changed = op(document.lines(), context);
        figure.seconds = std::min(figure.seconds, now() - t0);
        figure.cpu = std::min(figure.cpu, processCpu() - cpu0);
        figure.changed = changed;
    }
    document.lines() = pristine;
    document.discardSnapshot();
    return figure;
}

// One line of the report: wall time, MB/s over sizeMb, processor time and, with a peer, the
// ratios to it; then the budget the figure is held to.
inline void printFigure(double sizeMb, const char *name, const Figure &f, const Figure *peerFigure,
                        const char *budget)
{
    std::printf("%-26s %7.3f s %6.0f MB/s  cpu %7.3f s", name, f.seconds, sizeMb / f.seconds, f.cpu);
    if (peerFigure)
        std::printf("  ratio to awk %.2f (cpu %.2f)", f.seconds / peerFigure->seconds, f.cpu / peerFigure->cpu);
    std::printf("%s\n", budget);
}

} // namespace bench
