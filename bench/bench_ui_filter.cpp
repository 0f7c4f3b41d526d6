// bench_ui_filter FILE: the filter in the main window over a large document.
//  - scrolling: a screen painted at a random row with "Set Filter" off, and with it on (a
//    text anywhere in the line; a text equal to column 7), the same rows each time. The rows
//    on screen are judged from the split the grid made for painting them;
//  - "Save Filtered Items ..." clicked in the window (text "Lyon" anywhere in the line, the
//    file dialog answered), against `grep -F Lyon FILE > out` in the same run.
// The window runs with settings folders of its own (HOME and XDG_* in a temporary folder).

#include "benchsupport.h"
#include "benchwindow.h"

#include "document/document.h"
#include "document/loader.h"
#include "document/separator.h"
#include "filter/filteroperations.h"
#include "filter/historycombobox.h"
#include "grid/csvlistmodel.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/scripteduiprompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>
#include <memory>


int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_ui_filter FILE\n");
        return 2;
    }
    bench::WindowEnvironment home;
    QApplication app(argc, argv);
    const std::string path = argv[1];
    const QString file = QString::fromStdString(path);
    const long long size = bench::fileSize(path);
    bench::warmPageCache(path);
    const std::string peerOut = path + ".grep-bench";
    // The peer in the run's locale and in the C locale, where grep reads bytes.
    double grep = 1e30, grepC = 1e30;
    const std::string command = "grep -F Lyon " + bench::quoted(path) + " > " + bench::quoted(peerOut);
    for (int run = 0; run < 3; ++run) {
        for (double *best : {&grep, &grepC}) {
            const double t0 = bench::now();
            if (std::system(((best == &grepC ? "LC_ALL=C " : "") + command).c_str()) > 256)
                std::fprintf(stderr, "grep failed\n");
            *best = std::min(*best, bench::now() - t0);
        }
    }
    std::remove(peerOut.c_str());

    bench::WindowScreen screen(home.path());
    LoadedText text;
    if (readCsvFile(file, 1, *CodePage::get(1252), text).status != LoadStatus::Ok) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    Document &document = screen.document();
    document.adopt(std::move(text));
    screen.build(file);
    FilterOperations &filter = screen.form->filter();
    filter.CFilter()->setEditText(QStringLiteral("Lyon"));
    filter.cbCaseSens()->setChecked(true);

    // Off, on anywhere in the line, on one column: the same screens, best of five rounds.
    const int screens = 300;
    screen.scrollAndPaint(30);
    double off = 1e30, onLine = 1e30, onColumn = 1e30;
    for (int round = 0; round < 5; ++round) {
        filter.cbFilter()->setChecked(false);
        filter.lKolFilter()->setChecked(false);
        filter.globalOption()->setChecked(true);
        off = std::min(off, screen.scrollAndPaint(screens));
        filter.cbFilter()->click();
        onLine = std::min(onLine, screen.scrollAndPaint(screens));
        filter.lKolFilter()->click();
        filter.lbColFilter()->setCurrentRow(6);
        filter.exactOption()->setChecked(true);
        onColumn = std::min(onColumn, screen.scrollAndPaint(screens));
    }

    // "Save Filtered Items ..." in the window, the text anywhere in the line.
    filter.lKolFilter()->setChecked(false);
    filter.globalOption()->setChecked(true);
    if (!filter.cbFilter()->isChecked())
        filter.cbFilter()->click();
    const QString target = QString::fromStdString(path + ".filter-bench");
    double save = 1e30;
    for (int run = 0; run < 3; ++run) {
        screen.prompter.script().clear();
        screen.prompter.script().answerFile(target);
        const double t0 = bench::now();
        filter.BtnSaveFilteredItems()->click();
        save = std::min(save, bench::now() - t0);
    }
    const QString said = screen.prompter.lastMessage();
    QFile::remove(target);

    std::printf("file: %.0f MB, %zu lines, %d rows on screen\n", bench::mb(size), document.lineCount(),
                screen.view->visibleRowCount());
    std::printf("scroll + paint, filter off:       %7.3f ms per screen\n", off * 1000);
    std::printf("scroll + paint, text in the line: %7.3f ms per screen  ratio to off %.2f  (budget <= 1.1)\n",
                onLine * 1000, onLine / off);
    std::printf("scroll + paint, column 7 exact:   %7.3f ms per screen  ratio to off %.2f  (budget <= 1.1)\n",
                onColumn * 1000, onColumn / off);
    std::printf("grep -F Lyon > out:               %7.3f s (C: %.3f s)\n", grep, grepC);
    std::printf("Save Filtered Items (window):     %7.3f s  ratio to grep -F %.2f (C: %.2f)  (%s)\n", save,
                save / grep, save / grepC, qPrintable(said));
    std::printf("peak RSS: %.2f x file size\n", double(bench::peakRss()) / double(size));
    return 0;
}
