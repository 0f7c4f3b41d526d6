// bench_ui_import FILE: how long the import wizard takes to show the preview of a large file
// (Next on its first page: the first 25 lines read, decoded and put into the preview), next
// to `head -n 25` on the same file. The budget is 50 ms whatever the file's size: the wizard
// reads only what it shows.
//
// The window keeps its settings in a temporary folder of its own, never in the user's.

#include "benchsupport.h"
#include "benchwindow.h"

#include "files/importoperations.h"
#include "files/importpreview.h"
#include "files/importwizard.h"
#include "shell/mainform.h"
#include "shell/scripteduiprompter.h"

#include <QApplication>
#include <QPushButton>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_ui_import FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    bench::WindowEnvironment home;
    if (!home.isValid())
        return 1;
    QApplication app(argc, argv);
    bench::warmPageCache(path);
    const double head = bench::timeCommand("head -n 25 " + bench::quoted(path), 5);

    ScriptedUiPrompter prompter;
    MainFormStartup startup;
    startup.programFolder = home.path();
    startup.prompter = &prompter;
    TMainForm form(startup);

    double best = 1e30;
    int rows = 0;
    for (int run = 0; run < 5; ++run) {
        TImportForm wizard(form, form.importOperations());
        wizard.show();
        prompter.script().answerFile(QString::fromStdString(path));
        wizard.findChild<QPushButton *>(QStringLiteral("BtnOpenFile"))->click();
        prompter.script().answerFile(home.path() + QStringLiteral("/target.csv"));
        wizard.findChild<QPushButton *>(QStringLiteral("BtnSaveFile"))->click();
        const double t0 = bench::now();
        wizard.nextButton()->click();
        QApplication::processEvents();
        best = std::min(best, bench::now() - t0);
        rows = wizard.preview()->rowCount();
        wizard.reject();
    }
    std::printf("file: %.0f MB\n", bench::mb(bench::fileSize(path)));
    std::printf("wizard preview (%d rows): %7.3f ms   head -n 25 %.3f ms  (budget <= 50 ms)\n", rows, best * 1e3,
                head * 1e3);
    return rows > 0 ? 0 : 1;
}
