// bench_ui_grid FILE: the grid in the main window over a large document.
//  - first screen: loading FILE, building the grid with TMainForm::PopulateListView and
//    painting its first screen, against the engine's load alone;
//  - any row: scrolling to a random row and painting a full screen, on the whole document
//    and on a document of 1000 lines (the cost must not grow with the document), and the
//    rows' texts produced for a screen against splitting the same lines directly;
//  - "Set New Column Order" from the window (headers dragged into reverse order, the button
//    pressed: snapshot, rewrite, rebuild), against `cp` of the file.
// The window runs with settings folders of its own (HOME and XDG_* in a temporary folder).

#include "benchsupport.h"
#include "benchwindow.h"

#include "document/document.h"
#include "document/loader.h"
#include "document/newcsv.h"
#include "document/separator.h"
#include "grid/csvlistmodel.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/scripteduiprompter.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>

#include <cstdio>
#include <memory>

using Screen = bench::WindowScreen;

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_ui_grid FILE\n");
        return 2;
    }
    bench::WindowEnvironment home;
    QApplication app(argc, argv);
    const std::string path = argv[1];
    const QString file = QString::fromStdString(path);
    const long long size = bench::fileSize(path);
    bench::warmPageCache(path);
    const auto ansi = CodePage::get(1252);

    // The engine's load alone, best of three.
    double load = 1e30;
    for (int run = 0; run < 3; ++run) {
        LoadedText text;
        const double t0 = bench::now();
        readCsvFile(file, 1, *ansi, text);
        load = std::min(load, bench::now() - t0);
    }
    // Loading, building the grid and painting the first screen, best of three.
    double firstScreen = 1e30, build = 1e30;
    std::unique_ptr<Screen> big;
    for (int run = 0; run < 3; ++run) {
        big.reset();
        auto screen = std::make_unique<Screen>(home.path());
        LoadedText text;
        const double t0 = bench::now();
        readCsvFile(file, 1, *ansi, text);
        screen->document().adopt(std::move(text));
        const double t1 = bench::now();
        screen->build(file);
        screen->paint();
        const double t2 = bench::now();
        firstScreen = std::min(firstScreen, t2 - t0);
        build = std::min(build, t2 - t1);
        big = std::move(screen);
    }
    const int lines = big->view->csvModel()->rows();
    const int visible = big->view->visibleRowCount();

    // Scrolling to any row and painting a screen, on the whole document and on 1000 lines.
    Screen small(home.path());
    // Copies of the lines, so the small document holds none of the big one's text.
    for (std::size_t i = 0; i < 1000; ++i)
        small.document().lines().append(std::string(big->document().lines().line(i)));
    small.build(file);
    const int screens = 300;
    big->scrollAndPaint(20);
    small.scrollAndPaint(20);
    const double paintBig = big->scrollAndPaint(screens);
    const double paintSmall = small.scrollAndPaint(screens);

    // A screen's row texts from the grid's model against splitting the same lines.
    QRandomGenerator random(7);
    const CsvListModel *model = big->view->csvModel();
    const int columns = model->columns();
    double produce = 0, split = 0;
    long long sink = 0;
    TNewCSV splitter;
    splitter.setDQ(QStringLiteral("\""));
    splitter.setSeparator(big->document().separator());
    // Each measures rows of its own, so neither finds the other's lines in the cache.
    for (int i = 0; i < screens; ++i) {
        const int top = int(random.bounded(lines - visible));
        const double t0 = bench::now();
        for (int r = top; r < top + visible; ++r) {
            model->fetch(r);
            for (int c = 0; c < columns; ++c)
                sink += qsizetype(model->fetchedField(c).size());
        }
        produce += bench::now() - t0;
        const int other = int(random.bounded(lines - visible));
        const double t1 = bench::now();
        for (int r = other; r < other + visible; ++r) {
            splitter.SetSourceString(big->document().lines().line(std::size_t(r)));
            for (int c = 0; c < columns; ++c)
                sink += qsizetype(splitter.fieldOrEmpty(c).size());
        }
        split += bench::now() - t1;
    }

    // "Set New Column Order" from the window: the headers reversed, the button pressed.
    const double cp = bench::timeCopy(path, path + ".cp-bench");
    const long long peakBeforeReorder = bench::peakRss();
    auto *setOrder = big->form->findChild<QPushButton *>(QStringLiteral("BtnSaveNCO"));
    double reorder = 1e30;
    for (int run = 0; run < 2; ++run) {
        QHeaderView *header = big->view->header();
        for (int p = 0; p < columns; ++p)
            header->moveSection(header->count() - 1, p);
        const double t0 = bench::now();
        setOrder->click();
        reorder = std::min(reorder, bench::now() - t0);
    }

    std::printf("file: %.0f MB, %d lines, %d columns, %d rows on the window's grid (%lld)\n",
                bench::mb(size), lines, columns, visible, sink % 10);
    std::printf("engine load:              %8.3f s\n", load);
    std::printf(
        "load + grid + 1st screen: %8.3f s  ratio to the load %.2f  (budget <= 1.2; grid build and "
        "paint %.1f ms)\n",
        firstScreen, firstScreen / load, build * 1000);
    std::printf(
        "scroll to a row + paint:  %8.3f ms per screen on %d lines, %.3f ms on 1000 lines, ratio %.2f "
        "(budget: no growth)\n",
        paintBig * 1000, lines, paintSmall * 1000, paintBig / paintSmall);
    std::printf("a screen's row texts:     %8.1f us, splitting the same lines %.1f us, ratio %.2f "
                "(budget <= 1)\n",
                produce / screens * 1e6, split / screens * 1e6, produce / split);
    std::printf("cp:                       %8.3f s  %7.0f MB/s\n", cp, bench::mb(size) / cp);
    std::printf("set new column order:     %8.3f s  %7.0f MB/s  ratio to cp %.1f  (budget >= 100 MB/s; "
                "snapshot, rewrite and grid rebuild)\n",
                reorder, bench::mb(size) / reorder, reorder / cp);
    std::printf("peak RSS: %.2f x file size showing it, %.2f x with the column order rewrite\n",
                double(peakBeforeReorder) / double(size), double(bench::peakRss()) / double(size));
    return 0;
}
