// bench_ui_celledit FILE: writing single cells through the main window's cell edit strip on a
// large document, each write timed from the key to the repainted grid, next to `cp` of the same
// file in the same run:
//  - Enter in the strip on a row in the middle and on the last row (each write its own undo
//    level "Cell Edit");
//  - direct editing: a keystroke written at once, in the middle and at the end;
//  - memory: 1000 Enter writes in rows scattered over the file; the growth of RSS per write,
//    with the undo levels past the limit dropped as they go.
// Budget: a write within 5 ms with its undo level and repaint; at most 100 KB of memory a
// write. The window runs offscreen with its settings in a temporary folder; FILE is only read.

#include "benchsupport.h"
#include "benchwindow.h"

#include "document/document.h"
#include "grid/celledit.h"
#include "grid/csvlistmodel.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/scripteduiprompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWrites = 200;
constexpr int kScatteredWrites = 1000;

// A key pressed and released in widget, as the keyboard sends it.
void keyClick(QWidget *widget, Qt::Key key, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

// Milliseconds per write: the median of kWrites, each from the key to the repainted grid.
double msPerWrite(TMainForm &form, CellEditing &cells, int row, bool direct)
{
    TCSVListView *view = form.gridController().ListView();
    view->scrollTo(view->csvModel()->index(row, 0));
    QApplication::processEvents();
    cells.cbDirectEditing()->setChecked(direct);
    cells.ListViewLeftClickCell(row, 0);
    QLineEdit *box = cells.EditCell();
    box->setFocus();
    std::vector<double> times;
    times.reserve(kWrites);
    for (int i = 0; i < kWrites; ++i) {
        const double t0 = bench::now();
        if (direct) {
            // Typing a character and deleting it again: two writes.
            if (i % 2 == 0)
                keyClick(box, Qt::Key_X, QStringLiteral("x"));
            else
                keyClick(box, Qt::Key_Backspace);
        } else {
            box->setText(QStringLiteral("value %1").arg(i));
            keyClick(box, Qt::Key_Return, QStringLiteral("\r"));
        }
        view->viewport()->repaint();
        times.push_back((bench::now() - t0) * 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_ui_celledit FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    const long long size = bench::fileSize(path);

    bench::WindowEnvironment home;
    QApplication app(argc, argv);

    const QString source = QString::fromStdString(path);
    bench::warmPageCache(path);
    const double cp = bench::timeCopy(path, home.path().toStdString() + "/bench-celledit-copy.csv");

    ScriptedUiPrompter prompter;
    const std::unique_ptr<TMainForm> window = bench::windowWithFile(home.path(), source, prompter);
    TMainForm &form = *window;
    Document &document = form.document();
    auto *cells = form.findChild<CellEditing *>(QStringLiteral("CellEditing"));
    if (document.lineCount() < 2 || !cells || !prompter.messages().isEmpty()) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(prompter.lastMessage()));
        return 1;
    }
    const std::size_t lines = document.lineCount();
    const int middle = int(lines / 2);
    const int last = int(lines - 1);
    cells->tbCellEdit7()->trigger();

    const double enterMiddle = msPerWrite(form, *cells, middle, false);
    const double enterLast = msPerWrite(form, *cells, last, false);
    const double directMiddle = msPerWrite(form, *cells, middle, true);
    const double directLast = msPerWrite(form, *cells, last, true);

    // Scattered writes: RSS growth per write once the history is at its depth.
    cells->cbDirectEditing()->setChecked(false);
    const long long before = bench::currentRss();
    for (int i = 0; i < kScatteredWrites; ++i) {
        const int row = int(qint64(i) * qint64(lines) / kScatteredWrites);
        cells->ListViewLeftClickCell(row, 0);
        cells->EditCell()->setText(QStringLiteral("scattered %1").arg(i));
        cells->EditCellReturn();
    }
    QApplication::processEvents();
    const double kbPerWrite = double(bench::currentRss() - before) / 1024.0 / kScatteredWrites;
    const bool levelsBounded = document.undoStack().undoCount() <= document.undoStack().levelLimit();

    std::printf("file: %.0f MB, %zu lines\n", bench::mb(size), lines);
    std::printf("cp:                                   %8.3f s\n", cp);
    const auto row = [](const char *what, double ms) {
        std::printf("%-38s %8.3f ms (budget <= 5 ms)%s\n", what, ms, ms <= 5.0 ? "" : "  OVER BUDGET");
    };
    row("Enter write, middle row:", enterMiddle);
    row("Enter write, last row:", enterLast);
    row("direct editing keystroke, middle row:", directMiddle);
    row("direct editing keystroke, last row:", directLast);
    std::printf("memory per scattered write:             %8.1f KB (budget <= 100 KB)%s\n", kbPerWrite,
                levelsBounded ? "" : "  UNDO LEVELS NOT BOUNDED");
    std::printf("peak RSS: %.2f x file size\n", double(bench::peakRss()) / double(size));
    return 0;
}
