// bench_ui_sort FILE: the three sorts as the main window runs them over a loaded document
// (snapshot, keys and sort on worker threads, the new line order, the grid refresh), each
// next to the `sort` command that does the same job on the same file, in the same run and
// the same locale:
//   - a header click on column 5 (words, some with accented letters) against
//     `sort -s -t, -k5,5 FILE -o OUT`;
//   - "Global Sort" against `sort -s FILE -o OUT`;
//   - "Sort CSV file" on columns 4 and 5 against `sort -s -t, -k4,4 -k5,5 FILE -o OUT`;
// and the peak memory after the column sort as a multiple of the file size. The columns up
// to the fifth hold no quoted separators, so `sort -t,` sees the same fields.
//
// The window keeps its settings in a temporary folder of its own, never in the user's.

#include "benchsupport.h"
#include "benchwindow.h"

#include "document/loader.h"
#include "document/separator.h"
#include "filter/sortoperations.h"
#include "grid/checklistbox.h"
#include "grid/columnlists.h"
#include "grid/gridcontroller.h"
#include "grid/sortlistbox.h"
#include "shell/mainform.h"
#include "shell/scripteduiprompter.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

double peer(const std::string &arguments, const std::string &path, const std::string &out)
{
    const char *locale = std::getenv("LC_ALL");
    const std::string command = std::string("LC_ALL=") + (locale ? locale : "en_US.UTF-8") + " sort " + arguments +
                                " " + bench::quoted(path) + " -o " + bench::quoted(out);
    const double seconds = bench::timeCommand(command, 1);
    ::unlink(out.c_str());
    return seconds;
}

void report(const char *what, double ours, double theirs, double budget)
{
    std::printf("%-28s %8.3f s   sort: %8.3f s   ratio %.3f  (budget <= %.2f)\n", what, ours, theirs,
                ours / theirs, budget);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_ui_sort FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    bench::WindowEnvironment home;
    if (!home.isValid())
        return 1;
    if (!std::getenv("LC_ALL"))
        setenv("LC_ALL", "en_US.UTF-8", 1);
    QApplication app(argc, argv);
    const long long size = bench::fileSize(path);
    const std::string out = home.path().toStdString() + "/sorted.csv";
    bench::warmPageCache(path);

    ScriptedUiPrompter prompter;
    MainFormStartup startup;
    startup.programFolder = home.path();
    startup.prompter = &prompter;
    TMainForm form(startup);

    LoadedText text;
    const QString file = QString::fromStdString(path);
    const LoadOutcome outcome = readCsvFile(file, 1, *CodePage::get(1252), text);
    if (outcome.status != LoadStatus::Ok) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(outcome.reason));
        return 1;
    }
    Document &document = form.document();
    document.adopt(std::move(text));
    form.PopulateListView(file, document.lines().front());
    form.SetdbMode(dbmBrowse);
    std::printf("file: %.0f MB, %zu lines; locale %s (ours and sort's)\n", bench::mb(size), document.lineCount(),
                std::getenv("LC_ALL"));

    // Column sort: a header click with "Column Sort" on.
    form.sorts().TBtnColumnSort7->trigger();
    double t0 = bench::now();
    form.gridController().ListViewColumnClick(4);
    const double column = bench::now() - t0;
    const double columnPeak = double(bench::peakRss()) / double(size);
    const double columnPeer = peer("-s -t, -k5,5", path, out);

    form.UpdateActions();
    t0 = bench::now();
    form.ActGlobalSort->trigger();
    const double global = bench::now() - t0;
    const double globalPeer = peer("-s", path, out);

    SortListBox *list = form.gridController().lists()->sortListBox();
    list->setChecked(3, true);
    list->setChecked(4, true);
    // The sorted document has unsaved changes: "Save changes?" is answered No.
    prompter.answer(DialogButton::No);
    t0 = bench::now();
    form.sorts().BtnSort->click();
    const double multi = bench::now() - t0;
    const double multiPeer = peer("-s -t, -k4,4 -k5,5", path, out);

    report("column sort (header click):", column, columnPeer, 0.5);
    report("global sort:", global, globalPeer, 0.5);
    report("two-column sort:", multi, multiPeer, 0.75);
    std::printf("peak RSS after the column sort: %.2f x file size (budget <= 2.5)\n", columnPeak);
    std::printf("peak RSS at the end: %.2f x file size\n", double(bench::peakRss()) / double(size));
    if (prompter.messages() != QStringList{QStringLiteral("Save changes?")})
        std::printf("unexpected messages: %s\n", qPrintable(prompter.messages().join(QStringLiteral(" | "))));
    return 0;
}
