#include "firstsize.h"

#include "mainform.h"
#include "toolpages.h"

#include <QLayout>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace {

// What the window frame takes around the window's own area; the size is set without it.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;
// The tab widget's frame around a page, beside the tabs.
constexpr int kTabFrame = 6;
// The grid keeps at least this many pixels, and would like this many.
constexpr int kLeastGrid = 150;
constexpr int kWantedGrid = 300;
// The least the pages get.
constexpr int kLeastPages = 150;

// The widest and the tallest of the pages' contents.
QSize pagesContent(const TMainForm &form)
{
    QSize content;
    for (int page = 0; page < toolPageCount; ++page)
        if (const auto *scroll = form.toolPage(page)->findChild<QScrollArea *>())
            if (const QWidget *strip = scroll->widget())
                content = content.expandedTo(strip->sizeHint());
    return content;
}

// The window's height without the pages and the grid: menus, tool bars, strips, status bar.
int heightBesides(const TMainForm &form)
{
    return std::max(0, form.height() - form.PageControl1->height() - form.gridArea()->height());
}

} // namespace

void fitToScreen(TMainForm &form, const QRect &available, FirstStart first)
{
    const int widest = available.width() - kFrameWidth;
    const int tallest = available.height() - kFrameHeight;
    const QSize content = pagesContent(form);
    const int besides = heightBesides(form);
    const int wantedPages = content.height() + form.PageControl1->tabBar()->sizeHint().height() + kTabFrame;
    const int pages = std::max(kLeastPages, std::min(wantedPages, tallest - besides - kLeastGrid));
    // Beside the pages: the side panel, the splitter's handle, the margins.
    const int besidePages = std::max(0, form.width() - form.PageControl1->width());
    form.PageControl1->setFixedHeight(pages);
    if (first == FirstStart::No)
        return;
    const int width = besidePages + content.width() + kTabFrame;
    const int height = besides + pages + kWantedGrid;
    form.resize(std::clamp(width, form.minimumWidth(), std::max(widest, form.minimumWidth())),
                std::min(height, tallest));
    form.layout()->activate();
}
