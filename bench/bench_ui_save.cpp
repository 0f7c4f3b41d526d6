// bench_ui_save FILE: Save through the main window on a large document, as Ctrl+S runs it
// (the temporary file written and flushed to disk, the backup kept, the rename, the folder
// flushed).
//  - plain save (the lines written as they stand) against `cp FILE OUT && sync OUT` of the
//    same file (a copy flushed to disk, as the save is), and against a bare `cp`, for the
//    document as loaded and again once its lines were rebuilt;
//  - save with the full rebuild (separator changed from comma to semicolon), in MB/s.
// The window runs offscreen with settings in a temporary folder; FILE itself is not touched
// (the document is a copy beside the benchmark output).

#include "benchsupport.h"
#include "benchwindow.h"

#include "document/document.h"
#include "document/fileoperations.h"
#include "shell/mainform.h"
#include "shell/scripteduiprompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

double timeSave(TMainForm &form)
{
    form.document().setChanged(true);
    const double t0 = bench::now();
    form.fileOperations().BtnSaveFileClick();
    return bench::now() - t0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_ui_save FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    const long long size = bench::fileSize(path);

    bench::WindowEnvironment home;
    QApplication app(argc, argv);

    const QString source = QString::fromStdString(path);
    const QString target = QFileInfo(source).absolutePath() + QStringLiteral("/bench-save-target.csv");
    const std::string quotedTarget = bench::quoted(target.toStdString());
    bench::warmPageCache(path);
    // The peers: copying the file, flushed to disk as a save is and without that (the last
    // copy is the document to save).
    const auto bestOfThree = [&](const std::string &command) {
        double best = 1e30;
        for (int run = 0; run < 3; ++run) {
            QFile::remove(target);
            const double t0 = bench::now();
            if (std::system(command.c_str()) != 0) {
                std::fprintf(stderr, "%s failed\n", command.c_str());
                std::exit(1);
            }
            best = std::min(best, bench::now() - t0);
        }
        return best;
    };
    const double cpSync =
        bestOfThree("cp " + bench::quoted(path) + " " + quotedTarget + " && sync " + quotedTarget);
    const double cp = bestOfThree("cp " + bench::quoted(path) + " " + quotedTarget);

    ScriptedUiPrompter prompter;
    MainFormStartup startup;
    startup.programFolder = home.path();
    startup.commandLineFile = target;
    startup.prompter = &prompter;
    TMainForm form(startup);
    form.fileOperations().openAtStart();
    if (form.document().lineCount() == 0 || !prompter.messages().isEmpty()) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(prompter.lastMessage()));
        return 1;
    }
    const QString backup = QFileInfo(target).absolutePath() + QStringLiteral("/bench-save-target.~csv");

    // Best of three, as for the peers; every save keeps the previous file as the backup.
    double plain = 1e30;
    for (int run = 0; run < 3; ++run)
        plain = std::min(plain, timeSave(form));
    const bool plainSame = bench::fileSize(target.toStdString()) == size;

    double rebuilt = 1e30;
    for (int run = 0; run < 3; ++run) {
        // Every run converts the document anew: comma to semicolon and back.
        form.SetSeparator(run % 2 == 0 ? QStringLiteral(";") : QStringLiteral(","));
        rebuilt = std::min(rebuilt, timeSave(form));
    }
    // Lines that were rebuilt no longer lie as the file was read: a plain save copies
    // them line by line.
    double afterRebuild = 1e30;
    for (int run = 0; run < 3; ++run)
        afterRebuild = std::min(afterRebuild, timeSave(form));
    const bool quiet = prompter.messages().isEmpty();
    QFile::remove(target);
    QFile::remove(backup);

    std::printf("file: %.0f MB, %zu lines\n", bench::mb(size), form.document().lineCount());
    std::printf("cp && sync:         %8.3f s  %7.0f MB/s\n", cpSync, bench::mb(size) / cpSync);
    std::printf("cp (not flushed):   %8.3f s  %7.0f MB/s\n", cp, bench::mb(size) / cp);
    std::printf("save, no rebuild:   %8.3f s  %7.0f MB/s  speed ratio to cp && sync %.2f  (budget >= 0.50), "
                "to cp %.2f%s\n",
                plain, bench::mb(size) / plain, cpSync / plain, cp / plain, plainSame ? "" : "  SIZE DIFFERS");
    std::printf("  the same after a rebuild (lines copied one by one): %.3f s  %.0f MB/s  speed ratio "
                "to cp && sync %.2f\n",
                afterRebuild, bench::mb(size) / afterRebuild, cpSync / afterRebuild);
    std::printf(
        "save, full rebuild: %8.3f s  %7.0f MB/s  speed ratio to cp && sync %.2f  (budget >= 150 MB/s)%s\n",
        rebuilt, bench::mb(size) / rebuilt, cpSync / rebuilt, quiet ? "" : "  MESSAGES SHOWN");
    std::printf("peak RSS: %.2f x file size (the document, and its rebuilt lines during a rebuild)\n",
                double(bench::peakRss()) / double(size));
    return 0;
}
