// Checking a large file: "Check CSV File" over a loaded document, against `wc -l` on the
// same file in the same run.
//
//   bench_filecheck FILE [--sep C]
//
// Prints the check's throughput, the ratio to wc -l, and the peak memory as a multiple of
// the file size. Loading is timed separately; the check is what is measured.

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/loader.h"
#include "document/separator.h"
#include "ops/filecheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>

#include <cstdio>

namespace {

double seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

double peakBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0;
}

// Best of three runs of wc -l, so the peer is measured with a warm cache like the check.
double timeWc(const QString &path)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        QProcess wc;
        QElapsedTimer timer;
        timer.start();
        wc.start(QStringLiteral("wc"), {QStringLiteral("-l"), path});
        wc.waitForFinished(-1);
        best = std::min(best, seconds(timer));
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_filecheck FILE [--sep C]\n");
        return 2;
    }
    const QString path = args.at(1);
    const double fileBytes = double(QFileInfo(path).size());
    const double mb = fileBytes / 1e6;

    QElapsedTimer timer;
    timer.start();
    LoadedText text;
    const auto ansi = CodePage::get(kDefaultAnsiCodePage);
    const LoadOutcome outcome = readCsvFile(path, 1, *ansi, text);
    if (outcome.status != LoadStatus::Ok) {
        std::fprintf(stderr, "cannot load %s: %s\n", qPrintable(path), qPrintable(outcome.reason));
        return 1;
    }
    const double loadSeconds = seconds(timer);

    QString separator = QStringLiteral(",");
    if (const int at = int(args.indexOf(QStringLiteral("--sep"))); at > 0 && at + 1 < args.size())
        separator = args.at(at + 1);
    else if (const auto found = DetectSeparator(text.lines.front()))
        separator = *found;

    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    double checkSeconds = 1e9;
    FileCheckResult result;
    for (int run = 0; run < 3; ++run) {
        timer.restart();
        result = checkLines(text.lines, separator.toStdString(), path, WriteOptions{}, CheckMode::Check,
                            context);
        checkSeconds = std::min(checkSeconds, seconds(timer));
    }
    const double wcSeconds = timeWc(path);

    std::printf("file: %s, %.0f MB, %zu lines, %lld errors\n", qPrintable(path), mb, text.lines.size(),
                static_cast<long long>(result.errors));
    std::printf("load:  %.3f s\n", loadSeconds);
    std::printf("check: %.3f s  %.0f MB/s\n", checkSeconds, mb / checkSeconds);
    std::printf("wc -l: %.3f s  %.0f MB/s\n", wcSeconds, mb / wcSeconds);
    std::printf("check / wc -l time: %.2f\n", checkSeconds / wcSeconds);
    std::printf("peak memory: %.2f x file size\n", peakBytes() / fileBytes);
    return 0;
}
