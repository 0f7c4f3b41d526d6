// bench_ui_rows FILE: row operations through the main window on a large document, each timed
// from the command to the repainted grid, next to `cp` of the same file in the same run:
//  - delete 100 000 scattered selected rows (undo snapshot, the deleted lines onto the
//    clipboard, the grid refreshed);
//  - move 100 000 scattered selected rows to the top;
//  - paste 1 000 000 clipboard lines in the middle of the document;
//  - the record edit window: opening it on a record and stepping 100 records on, on the
//    large document and on one of 1000 lines (the work must not grow with the file).
// Budget: each row operation within 1 s. The window runs offscreen with its settings in a
// temporary folder; FILE is only read.

#include "benchsupport.h"
#include "benchwindow.h"

#include "document/document.h"
#include "document/fileoperations.h"
#include "document/linetext.h"
#include "grid/csvlistmodel.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "records/clipboardoperations.h"
#include "records/editaddform.h"
#include "records/rowoperations.h"
#include "shell/mainform.h"
#include "shell/scripteduiprompter.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QItemSelectionModel>

#include <cstdio>
#include <ctime>

namespace {

constexpr int kScattered = 100000;
constexpr int kPasted = 1000000;
constexpr int kSteps = 100;

// Selects count rows spread evenly over the grid, as one selection of count ranges.
void selectScattered(TMainForm &form, int count)
{
    TCSVListView *view = form.gridController().ListView();
    CsvListModel *model = form.gridController().model();
    const int rows = model->rows();
    const int last = model->columns() - 1;
    QItemSelection selection;
    selection.reserve(count);
    for (int k = 0; k < count; ++k) {
        const int row = int(qint64(k) * rows / count) + 1;
        selection.append(QItemSelectionRange(model->index(row, 0), model->index(row, last)));
    }
    // Whole rows already: with the Rows flag the selection model would merge the ranges one by
    // one, which takes minutes for this many.
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    QApplication::processEvents();
}

// Seconds of processor time this process has used: on a machine shared with other work the
// wall time also counts the time spent waiting for a core.
double cpuNow()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct Timing
{
    double wall = 0;
    double cpu = 0;
};

// One run of command, until the window has repainted.
template <typename Command>
Timing timed(Command command)
{
    const double t0 = bench::now();
    const double c0 = cpuNow();
    command();
    QApplication::processEvents();
    return {bench::now() - t0, cpuNow() - c0};
}

// The record edit window opened on a record in the middle, then "next" kSteps times.
double recordWindow(TMainForm &form)
{
    const std::size_t middle = form.document().lineCount() / 2;
    form.SetdbMode(dbmEdit);
    const double t0 = bench::now();
    {
        TEditAddForm window(form, dbmEdit, middle);
        for (int i = 0; i < kSteps; ++i)
            window.BtnNextClick();
    }
    const double seconds = bench::now() - t0;
    form.SetdbMode(dbmBrowse);
    return seconds;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_ui_rows FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    const long long size = bench::fileSize(path);

    bench::WindowEnvironment home;
    QApplication app(argc, argv);

    const QString source = QString::fromStdString(path);
    bench::warmPageCache(path);
    const double cp = bench::timeCopy(path, home.path().toStdString() + "/bench-rows-copy.csv");

    ScriptedUiPrompter prompter;
    MainFormStartup startup;
    startup.programFolder = home.path();
    startup.commandLineFile = source;
    startup.prompter = &prompter;
    TMainForm form(startup);
    form.fileOperations().openAtStart();
    form.resize(1000, 700);
    form.show();
    QApplication::processEvents();
    Document &document = form.document();
    if (document.lineCount() < std::size_t(2 * kScattered) || !prompter.messages().isEmpty()) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(prompter.lastMessage()));
        return 1;
    }
    const std::size_t lines = document.lineCount();

    // Delete: "Sure to delete 100000 item(s)?" answered Yes.
    selectScattered(form, kScattered);
    prompter.answer(DialogButton::Yes);
    const Timing deleted = timed([&] { form.rowOperations().BtnDelItemLVClick(); });
    const bool deleteOk = document.lineCount() == lines - kScattered &&
                          QApplication::clipboard()->text().count(QLatin1Char('\n')) == kScattered;

    selectScattered(form, kScattered);
    const Timing moved = timed([&] { form.rowOperations().MoveselectedItemstoTop1Click(MoveTarget::Top); });
    const bool moveOk = document.lineCount() == lines - kScattered;

    // Paste: a million lines of the document itself, before a row in the middle.
    {
        LineStore block;
        block.appendFrom(document.lines(), 0, kPasted);
        const std::string text = joinLines(block);
        QApplication::clipboard()->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    form.gridController().selectRow(int(document.lineCount() / 2));
    QApplication::processEvents();
    const Timing pasted = timed([&] { form.clipboardOperations().paste1Click(); });
    const bool pasteOk = document.lineCount() == lines - kScattered + kPasted;
    QApplication::clipboard()->clear();

    const double windowLarge = recordWindow(form);
    const double peak = double(bench::peakRss()) / double(size);

    // The same record window on a small document.
    {
        LoadedText small;
        small.lines.appendFrom(document.lines(), 0, 1000);
        document.adopt(std::move(small));
        form.PopulateListView(source, document.lines().front());
    }
    const double windowSmall = recordWindow(form);
    const bool quiet = prompter.messages() == QStringList{QStringLiteral("Sure to delete 100000 item(s)?")};

    std::printf("file: %.0f MB, %zu lines\n", bench::mb(size), lines);
    std::printf("cp:                                  %8.3f s\n", cp);
    const auto row = [&](const char *what, const Timing &t, bool ok) {
        std::printf("%-36s %8.3f s  ratio to cp %.2f  (processor time %.3f s; budget <= 1 s)%s\n", what, t.wall,
                    t.wall / cp, t.cpu, ok ? "" : "  WRONG RESULT");
    };
    row("delete 100000 scattered rows:", deleted, deleteOk);
    row("move 100000 scattered rows to top:", moved, moveOk);
    row("paste 1000000 lines:", pasted, pasteOk);
    std::printf("record window, open + %d x next:    %8.4f s on %zu lines, %8.4f s on 1000 lines (ratio %.2f)%s\n",
                kSteps, windowLarge, lines, windowSmall, windowLarge / windowSmall, quiet ? "" : "  MESSAGES SHOWN");
    std::printf("peak RSS: %.2f x file size (the document, its undo snapshot and the pasted text)\n", peak);
    return 0;
}
