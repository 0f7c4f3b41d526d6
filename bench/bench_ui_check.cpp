// bench_ui_check FILE: "Check CSV File" as the main window runs it (status bar, progress
// bar, event pumping, report into the text window) over a loaded document, compared with
// `wc -l` on the same file in the same run. The load is not part of the figure.
//
// The window keeps its settings in a temporary folder of its own, never in the user's.

#include "benchsupport.h"
#include "benchwindow.h"

#include "document/loader.h"
#include "document/separator.h"
#include "shell/mainform.h"
#include "shell/scripteduiprompter.h"
#include "windows/errorform.h"

#include <QAction>
#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_ui_check FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    bench::WindowEnvironment home;
    if (!home.isValid())
        return 1;
    QApplication app(argc, argv);

    const long long size = bench::fileSize(path);
    bench::warmPageCache(path);
    const double wc = bench::timeCommand("wc -l " + bench::quoted(path));

    ScriptedUiPrompter prompter;
    MainFormStartup startup;
    startup.programFolder = home.path();
    startup.prompter = &prompter;
    TMainForm form(startup);

    LoadedText text;
    const auto ansi = CodePage::get(1252);
    const QString file = QString::fromStdString(path);
    const LoadOutcome outcome = readCsvFile(file, 1, *ansi, text);
    if (outcome.status != LoadStatus::Ok) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(outcome.reason));
        return 1;
    }
    const QString separator = DetectSeparator(text.lines.front()).value_or(QStringLiteral(","));
    Document &document = form.document();
    document.adopt(std::move(text));
    document.setSeparator(separator);
    document.SetCSVFile(file, false);
    document.setLoaded(true);
    form.SetdbMode(dbmBrowse);

    // Best of three, as for the peer.
    double check = 1e30;
    for (int run = 0; run < 3; ++run) {
        const double t0 = bench::now();
        form.ActCheckFile->trigger();
        check = std::min(check, bench::now() - t0);
    }
    const QStringList report = form.textForm().lines();

    std::printf("file: %.0f MB, %zu lines, report: %s\n", bench::mb(size), document.lineCount(),
                qPrintable(report.value(0)));
    std::printf("wc -l:                %8.3f s  %7.0f MB/s\n", wc, bench::mb(size) / wc);
    std::printf("check in the window:  %8.3f s  %7.0f MB/s  ratio to wc -l %.2f  (budget >= 300 MB/s)\n",
                check, bench::mb(size) / check, check / wc);
    std::printf("peak RSS: %.2f x file size (the loaded document)\n",
                double(bench::peakRss()) / double(size));
    return 0;
}
