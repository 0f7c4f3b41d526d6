// bench_ui_grid FILE: the grid over a large document.
//  - first screen: loading FILE, building the grid and painting its first screen, against
//    the engine's load alone;
//  - any row: scrolling to a random row and painting a full screen, on the whole document
//    and on a document of 1000 lines (the cost must not grow with the document), and the
//    rows' texts produced for a screen against splitting the same lines directly.

#include "benchsupport.h"

#include "common/prompter.h"
#include "document/document.h"
#include "document/loader.h"
#include "document/newcsv.h"
#include "document/separator.h"
#include "grid/csvlistmodel.h"
#include "grid/gridcontroller.h"
#include "grid/gridhost.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <cstdio>

namespace {

class BenchHost : public GridHost
{
public:
    ScriptedPrompter prompts;
    bool browsing = false;
    QString separator = QStringLiteral(",");

    Prompter &prompter() override { return prompts; }
    bool isBrowsing() const override { return browsing; }
    bool isBrowsingOrEditing() const override { return browsing; }
    void enterBrowse() override { browsing = true; }
    void enterInactive() override { browsing = false; }
    void enterSave() override { browsing = false; }
    void clearStop() override {}
    bool stopRequested() override { return false; }
    void showStopButton(bool) override {}
    void processEvents() override {}
    void setStatusHint(const QString &) override {}
    void refreshCounter() override {}
    void clearCounter() override {}
    WriteOptions writeOptions() const override { return {}; }
    QString chosenSeparator() const override { return separator; }
    bool showErrors() const override { return false; }
    void clearErrorList() override {}
    void addErrorLine(const QString &) override {}
    void showErrorList() override {}
    void reportFailure(bool) override {}
    int savedColumnWidth(int, int fallback) override { return fallback; }
    void writeSavedColumnWidth(int, int) override {}
    void rewriteColumnWidths(const QList<int> &, bool) override {}
    std::optional<QFont> chooseFont(const QFont &) override { return std::nullopt; }
};

// A window holding the grid, shown offscreen at a desktop size.
struct Screen
{
    QWidget window;
    Document document;
    BenchHost host;
    GridController grid{document, host, &window};
    QImage image;

    Screen()
    {
        window.resize(1280, 800);
        grid.ListView()->setGeometry(0, 0, 1280, 800);
        window.show();
        image = QImage(grid.ListView()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    void build(const QString &path)
    {
        host.separator = DetectSeparator(document.lines().front()).value_or(QStringLiteral(","));
        grid.PopulateListView(path, document.lines().front());
    }
    // Paints the grid's visible rows the way the window does.
    void paint()
    {
        QPainter painter(&image);
        grid.ListView()->viewport()->render(&painter);
    }
    double scrollAndPaint(int screens)
    {
        QRandomGenerator random(42);
        const int rows = grid.model()->rows();
        const double t0 = bench::now();
        for (int i = 0; i < screens; ++i) {
            grid.ListView()->setTopRow(int(random.bounded(rows)));
            paint();
        }
        return (bench::now() - t0) / screens;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_ui_grid FILE\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string path = argv[1];
    const QString file = QString::fromStdString(path);
    const long long size = bench::fileSize(path);
    bench::timeCommand("cat " + bench::quoted(path), 1);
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
        auto screen = std::make_unique<Screen>();
        LoadedText text;
        const double t0 = bench::now();
        readCsvFile(file, 1, *ansi, text);
        screen->document.adopt(std::move(text));
        const double t1 = bench::now();
        screen->build(file);
        screen->paint();
        const double t2 = bench::now();
        firstScreen = std::min(firstScreen, t2 - t0);
        build = std::min(build, t2 - t1);
        big = std::move(screen);
    }
    const int lines = big->grid.model()->rows();
    const int visible = big->grid.ListView()->visibleRowCount();

    // Scrolling to any row and painting a screen, on the whole document and on 1000 lines.
    Screen small;
    small.document.lines().appendFrom(big->document.lines(), 0, 1000);
    small.build(file);
    const int screens = 300;
    big->scrollAndPaint(20);
    small.scrollAndPaint(20);
    const double paintBig = big->scrollAndPaint(screens);
    const double paintSmall = small.scrollAndPaint(screens);

    // A screen's row texts from the grid's model against splitting the same lines.
    QRandomGenerator random(7);
    const CsvListModel *model = big->grid.model();
    const int columns = model->columns();
    double produce = 0, split = 0;
    long long sink = 0;
    TNewCSV splitter;
    splitter.setDQ(QStringLiteral("\""));
    splitter.setSeparator(big->document.separator());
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
            splitter.SetSourceString(big->document.lines().line(std::size_t(r)));
            for (int c = 0; c < columns; ++c)
                sink += qsizetype(splitter.fieldOrEmpty(c).size());
        }
        split += bench::now() - t1;
    }

    std::printf("file: %.0f MB, %d lines, %d columns, %d rows on a 1280 x 800 screen (%lld)\n",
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
    std::printf("peak RSS: %.2f x file size\n", double(bench::peakRss()) / double(size));
    return 0;
}
