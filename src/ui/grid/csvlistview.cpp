/*
 * Shows a CsvListModel as a grid whose rows the view lays out and paints itself, keeping no
 * per-row items. The vertical scroll bar's value is the top row, and a child QHeaderView owns
 * column order, widths and hiding. "Tags" are the model's logical columns and "positions" the
 * header's visual order. Painting fetches each visible row and draws its fields clipped to their
 * cells, and selection is always by whole rows. Input is refused while the model is not browsing,
 * single rows can be dragged within this view, and table keys become gridKey signals on release.
 */
#include "csvlistview.h"

#include "csvlistmodel.h"
#include "eventpump.h"

#include <QApplication>
#include <QDrag>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <cmath>

namespace {

// Drags carrying this format are the only ones the view accepts.
const QString kRowDragFormat = QStringLiteral("application/x-tabvou-grid-row");
constexpr int kTextPadding = 5;

// The start of a field that holds every character a cell width pixels wide can show: no
// visible character is narrower than a pixel, and none takes more than four bytes. Laying out
// a field of megabytes only to cut it at the cell's edge would take the painting seconds.
std::string_view shownPart(std::string_view field, int width)
{
    // Example: a 100-pixel cell keeps at most 4 * (100 + 2) = 408 bytes; a negative width counts
    // as zero.
    const std::size_t most = 4 * (std::size_t(std::max(width, 0)) + 2);
    if (field.size() <= most)
        return field;
    std::size_t end = most;
    // The cut moves back over UTF-8 continuation bytes (10xxxxxx) so it never splits a multi-byte
    // character. field[end] is in range because end is below field.size() here.
    while (end > 0 && (static_cast<unsigned char>(field[end]) & 0xC0) == 0x80)
        --end;
    return field.substr(0, end);
}

} // namespace

TCSVListView::TCSVListView(QWidget *parent) : QAbstractItemView(parent)
{
    setObjectName(QStringLiteral("ListView"));
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollMode(ScrollPerPixel);
    // Per-item vertical scrolling makes the scroll bar's value a row number, which topRow() and
    // verticalOffset() rely on.
    setVerticalScrollMode(ScrollPerItem);
    setTabKeyNavigation(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);

    // The header is a plain child widget, so updateGeometries places it above the viewport and
    // keeps its offset in step with the horizontal scroll bar.
    header_ = new QHeaderView(Qt::Horizontal, this);
    header_->setObjectName(QStringLiteral("ListViewHeader"));
    header_->setSectionsMovable(true);
    header_->setSectionsClickable(true);
    header_->setHighlightSections(false);
    header_->setStretchLastSection(false);
    header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header_->setFocusPolicy(Qt::NoFocus);
    header_->setContextMenuPolicy(Qt::CustomContextMenu);
    header_->setMinimumSectionSize(0);
    // A resized column changes the header's length and so the horizontal scroll range; then the
    // cells are repainted.
    connect(header_, &QHeaderView::sectionResized, this, [this] {
        updateGeometries();
        viewport()->update();
    });
    connect(header_, &QHeaderView::sectionMoved, this, [this] {
        viewport()->update();
        emit columnDragged();
    });
    // The signal reports the visual position of the clicked column, not its model column.
    connect(header_, &QHeaderView::sectionClicked, this,
            [this](int logical) { emit headerClicked(header_->visualIndex(logical), Qt::LeftButton); });
    connect(header_, &QWidget::customContextMenuRequested, this, &TCSVListView::onHeaderContextMenu);

    hintLabel_ = new QLabel(this);
    hintLabel_->setObjectName(QStringLiteral("ScrollHintLabel"));
    hintLabel_->setFrameShape(QFrame::Box);
    hintLabel_->setMargin(2);
    hintLabel_->setWordWrap(true);
    hintLabel_->setMaximumWidth(150);
    hintLabel_->setAutoFillBackground(true);
    hintLabel_->hide();
    setScrollHintColor(palette().color(QPalette::ToolTipBase));
    // While the slider is dragged, the hint shows which rows the thumb would bring into view;
    // releasing the slider hides it.
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, [this](int value) {
        if (scrollHint_)
            showScrollHint(value);
    });
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, &TCSVListView::hideScrollHint);

    // The row height must be set before any layout, since visibleRowCount and rowAt divide by it.
    updateRowHeight();
}

void TCSVListView::setModel(QAbstractItemModel *model)
{
    // Only a CsvListModel or no model is expected. The header shares the model, so captions come
    // from its headerData.
    model_ = qobject_cast<CsvListModel *>(model);
    Q_ASSERT(model_ || !model);
    QAbstractItemView::setModel(model);
    header_->setModel(model);
}

CsvListModel *TCSVListView::csvModel() const
{
    return model_;
}

void TCSVListView::setScrollHintColor(const QColor &color)
{
    scrollHintColor_ = color;
    QPalette p = hintLabel_->palette();
    p.setColor(QPalette::Window, color);
    hintLabel_->setPalette(p);
}

QString TCSVListView::scrollHintText(int topRow) const
{
    // Example: top row 99 with 20 visible rows shows "100 - 119"; the other format shows "Top
    // Line: 100". Rows are numbered from 1 here.
    if (scrollHintFormat_ == TScrollHintFormat::schToptoBottom)
        return QString::number(topRow + 1) + QStringLiteral(" - ") +
               QString::number(topRow + visibleRowCount());
    return QStringLiteral("Top Line: ") + QString::number(topRow + 1);
}

void TCSVListView::showScrollHint(int topRow)
{
    hintLabel_->setText(scrollHintText(topRow));
    hintLabel_->adjustSize();
    const QRect client = contentsRect();
    // The label sits 4 pixels in from the right edge of the contents and 22 pixels below their
    // top.
    hintLabel_->move(client.right() + 1 - 4 - hintLabel_->width(), client.top() + 22);
    hintLabel_->show();
    hintLabel_->raise();
}

void TCSVListView::hideScrollHint()
{
    hintLabel_->hide();
}

// ---- columns ----

int TCSVListView::columnCount() const
{
    return model_ ? model_->columns() : 0;
}

int TCSVListView::columnTag(int position) const
{
    // A position maps to the header's logical index, which is the model column. After column 2 is
    // dragged to the front, for example, position 0 gives tag 2. Out of range gives -1.
    return position >= 0 && position < columnCount() ? header_->logicalIndex(position) : -1;
}

int TCSVListView::columnPosition(int tag) const
{
    return tag >= 0 && tag < columnCount() ? header_->visualIndex(tag) : -1;
}

int TCSVListView::columnWidth(int position) const
{
    const int logical = columnTag(position);
    // A hidden column counts as width 0, matching setColumnWidth, which hides a column given 0.
    if (logical < 0 || header_->isSectionHidden(logical))
        return 0;
    return header_->sectionSize(logical);
}

void TCSVListView::setColumnWidth(int position, int width)
{
    const int logical = columnTag(position);
    if (logical < 0)
        return;
    // Zero or less hides the column instead of sizing it. A later positive width shows it again,
    // raised to the minimum: 10 with a minimum of 30 becomes 30.
    if (width <= 0) {
        header_->hideSection(logical);
        return;
    }
    if (header_->isSectionHidden(logical))
        header_->showSection(logical);
    header_->resizeSection(logical, std::max(width, minimumColumnWidth_));
}

QString TCSVListView::columnCaption(int position) const
{
    const int logical = columnTag(position);
    // With no model columnCount is 0, so logical is -1 and the model is never touched.
    return logical < 0 ? QString() : model_->caption(logical);
}

void TCSVListView::setColumnCaption(int position, const QString &caption)
{
    const int logical = columnTag(position);
    if (logical >= 0)
        model_->setCaption(logical, caption);
}

QList<int> TCSVListView::columnTags() const
{
    QList<int> tags;
    for (int p = 0; p < columnCount(); ++p)
        tags << columnTag(p);
    return tags;
}

void TCSVListView::setMinimumColumnWidth(int width)
{
    // A negative minimum becomes 0. The header gets the same minimum, so dragging a divider also
    // stops there.
    minimumColumnWidth_ = std::max(0, width);
    header_->setMinimumSectionSize(minimumColumnWidth_);
}

void TCSVListView::setColumnDragEnabled(bool enabled)
{
    header_->setSectionsMovable(enabled);
}

bool TCSVListView::columnDragEnabled() const
{
    return header_->sectionsMovable();
}

int TCSVListView::firstVisibleColumn() const
{
    // Walks positions from the left and returns the tag of the first shown column. If all columns
    // are hidden it falls back to tag 0, and with no columns to -1.
    for (int p = 0; p < columnCount(); ++p)
        if (!header_->isSectionHidden(columnTag(p)))
            return columnTag(p);
    return columnCount() > 0 ? 0 : -1;
}

// ---- rows ----

int TCSVListView::topRow() const
{
    return verticalScrollBar()->value();
}

void TCSVListView::setTopRow(int row)
{
    verticalScrollBar()->setValue(row);
}

int TCSVListView::visibleRowCount() const
{
    // Only whole rows count, and never fewer than one. A 205-pixel viewport with 20-pixel rows
    // gives 10, and a viewport shorter than a row still gives 1, which keeps the page step
    // positive.
    return std::max(1, viewport()->height() / rowHeight_);
}

int TCSVListView::rowAt(int y) const
{
    if (!model_ || y < 0)
        return -1;
    // A y past the last row gives -1.
    const int row = topRow() + y / rowHeight_;
    return row < model_->rows() ? row : -1;
}

int TCSVListView::fieldAt(int x) const
{
    // The header sits over the viewport at the same horizontal offset, so a viewport x is also a
    // header position.
    return columnCount() > 0 ? header_->logicalIndexAt(x) : -1;
}

int TCSVListView::firstSelectedRow() const
{
    if (!selectionModel())
        return -1;
    int first = -1;
    // The smallest top over all selection ranges, or -1 when nothing is selected.
    for (const QItemSelectionRange &range : selectionModel()->selection())
        if (first < 0 || range.top() < first)
            first = range.top();
    return first;
}

int TCSVListView::selectedRowCount() const
{
    return int(countRows(selectedSpans()));
}

RowSpans TCSVListView::selectedSpans() const
{
    if (!selectionModel())
        return {};
    const QItemSelection selection = selectionModel()->selection();
    RowSpans spans;
    spans.reserve(std::size_t(selection.size()));
    // Each range becomes one span of its top and bottom rows; columns are ignored since selection
    // is always by whole rows.
    for (const QItemSelectionRange &range : selection)
        spans.push_back({std::size_t(range.top()), std::size_t(range.bottom())});
    return mergeRowSpans(std::move(spans));
}

bool TCSVListView::isRowSelected(int row) const
{
    // Rows are selected whole, so column 0 stands for the row.
    return selectionModel() && columnCount() > 0 && selectionModel()->isSelected(model_->index(row, 0));
}

void TCSVListView::selectSingleRow(int row)
{
    if (!model_ || row < 0 || row >= model_->rows() || columnCount() == 0)
        return;
    setFocus();
    // The current index goes on the first shown column, so focus lands on a visible cell even when
    // column 0 is hidden.
    const QModelIndex index = model_->index(row, std::max(0, firstVisibleColumn()));
    selectionModel()->setCurrentIndex(index,
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void TCSVListView::setGridLines(bool on)
{
    gridLines_ = on;
    viewport()->update();
}

void TCSVListView::setBackgroundColor(const QColor &color)
{
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, color);
    viewport()->setPalette(p);
    viewport()->update();
}

QColor TCSVListView::backgroundColor() const
{
    return viewport()->palette().color(QPalette::Base);
}

void TCSVListView::updateRowHeight()
{
    // Four pixels over the font height, at least 8. The ASCII advance table depends on the font,
    // so it is rebuilt on the next measurement.
    rowHeight_ = std::max(QFontMetrics(font()).height() + 4, 8);
    asciiAdvanceValid_ = false;
}

// ---- texts and sizes ----

QString TCSVListView::GetTextAtColRow(int iColumn, int iRow) const
{
    if (!model_)
        return QString();
    // A negative row asks for the caption of the column at that position.
    if (iRow < 0)
        return columnCaption(iColumn);
    if (iRow < model_->rows())
        return model_->cellText(iRow, iColumn);
    return QString();
}

void TCSVListView::SetTextAtColRow(int c, int r, const QString &s)
{
    if (model_)
        model_->setCellText(r, c, s);
}

int TCSVListView::textWidth(std::string_view utf8) const
{
    // Advances of the printable characters 32 to 126 are built once per font. They are summed as
    // fractions and only the total is rounded.
    if (!asciiAdvanceValid_) {
        const QFontMetricsF fm(font());
        for (int c = 32; c < 127; ++c)
            asciiAdvance_[std::size_t(c)] = fm.horizontalAdvance(QChar(c));
        asciiAdvanceValid_ = true;
    }
    // Plain ASCII is summed from a table; anything else is measured as a whole.
    qreal width = 0;
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        // A single control or non-ASCII byte ends the summing at once, because such a byte can
        // belong to a multi-byte character the table does not hold.
        if (c < 32 || c > 126)
            return QFontMetrics(font()).horizontalAdvance(
                QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
        width += asciiAdvance_[c];
    }
    return int(std::lround(width));
}

bool TCSVListView::AutoSizeColumn(int field, const std::function<bool()> &keepGoing)
{
    // With nothing to measure, the width stays as it is and the call counts as finished.
    if (!model_ || model_->rows() == 0 || field < 0 || field >= columnCount())
        return true;
    int widest = 0;
    EventPump pump;
    const int rows = model_->rows();
    for (int r = 0; r < rows; ++r) {
        // Pending events are handled through the pump during the scan, so the window stays
        // responsive and keepGoing can report a request to stop. False is returned then, and the
        // width stays unchanged.
        pump.tick([] { QCoreApplication::processEvents(); });
        if (keepGoing && !keepGoing())
            return false;
        // The columns may have gone while events were handled.
        if (!model_ || field >= model_->columns())
            return true;
        // Rows left blank because the window is not browsing are skipped.
        if (!model_->fetch(r))
            continue;
        const std::string_view text = model_->fetchedField(field);
        int width = 0;
        // OnDrawItemProp may change the font a cell is drawn with, so such cells are measured with
        // that font rather than the ASCII table.
        if (OnDrawItemProp) {
            QFont cellFont = font();
            const QString itemText = QString::fromUtf8(text.data(), qsizetype(text.size()));
            OnDrawItemProp(r, field, cellFont, itemText);
            width = QFontMetrics(cellFont).horizontalAdvance(itemText);
        } else {
            width = textWidth(text);
        }
        widest = std::max(widest, width);
    }
    // Twenty pixels are added to the widest text: 80 pixels gives 100. setColumnWidth still
    // applies the minimum width.
    setColumnWidth(columnPosition(field), widest + 20);
    return true;
}

void TCSVListView::AutoSizeColumns()
{
    // Updates stay off while every column is measured, so the view is not repainted after each
    // resize.
    setUpdatesEnabled(false);
    for (int field = 0; field < columnCount(); ++field)
        AutoSizeColumn(field);
    setUpdatesEnabled(true);
}

// ---- the item view ----

QModelIndex TCSVListView::indexAt(const QPoint &point) const
{
    const int row = rowAt(point.y());
    const int field = fieldAt(point.x());
    if (row < 0 || field < 0)
        return QModelIndex();
    return model_->index(row, field);
}

QRect TCSVListView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || !model_ || header_->isSectionHidden(index.column()))
        return QRect();
    // The rectangle is in viewport coordinates; rows above the top give a negative y.
    return QRect(header_->sectionViewportPosition(index.column()), (index.row() - topRow()) * rowHeight_,
                 header_->sectionSize(index.column()), rowHeight_);
}

void TCSVListView::scrollTo(const QModelIndex &index, QAbstractItemView::ScrollHint hint)
{
    if (!index.isValid() || !model_)
        return;
    // Only rows scroll into view: a click on a wide cell does not move the columns.
    const int row = index.row();
    const int visible = visibleRowCount();
    int top = topRow();
    // Example with 10 visible rows, top 0 and row 25: EnsureVisible and PositionAtBottom give top
    // 16, PositionAtCenter gives 20 and PositionAtTop 25. Negative tops become 0, and the scroll
    // bar's range caps the other end.
    switch (hint) {
    case PositionAtTop:
        top = row;
        break;
    case PositionAtBottom:
        top = row - visible + 1;
        break;
    case PositionAtCenter:
        top = row - visible / 2;
        break;
    case EnsureVisible:
        if (row < top)
            top = row;
        else if (row >= top + visible)
            top = row - visible + 1;
        break;
    }
    setTopRow(std::max(0, top));
}

void TCSVListView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                               const QList<int> &roles)
{
    // A single-cell change, as setCellText makes on a one-column grid, goes to the base class.
    if (topLeft == bottomRight) {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // A refresh announces every row as changed. The item view would measure the rectangle
    // of each cell in that range to find what to repaint, which on ten million rows takes
    // seconds; only the visible rows are ever painted, so the viewport is repainted whole.
    viewport()->update();
}

void TCSVListView::keyboardSearch(const QString &)
{
    // Typing in the grid does not search: that would read every line of a large document.
}

QModelIndex TCSVListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    if (!model_ || model_->rows() == 0 || columnCount() == 0)
        return QModelIndex();
    const QModelIndex current = currentIndex();
    // The column stays that of the current index. With no current index the row starts at -1, so
    // Down or Next goes to row 0.
    const int column = current.isValid() ? current.column() : std::max(0, firstVisibleColumn());
    int row = current.isValid() ? current.row() : -1;
    const int last = model_->rows() - 1;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        row = std::max(0, row - 1);
        break;
    case MoveDown:
    case MoveNext:
        row = std::min(last, row + 1);
        break;
    case MovePageUp:
        row = std::max(0, row - visibleRowCount());
        break;
    case MovePageDown:
        row = std::min(last, std::max(0, row) + visibleRowCount());
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = last;
        break;
    case MoveLeft:
        // Left and Right scroll the columns by one step (20 pixels) instead of moving to another
        // cell; the row stays where it is, at least 0.
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        row = std::max(0, row);
        break;
    case MoveRight:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        row = std::max(0, row);
        break;
    }
    return model_->index(row, column);
}

int TCSVListView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int TCSVListView::verticalOffset() const
{
    // The pixel offset the base class expects, derived from the top row.
    return topRow() * rowHeight_;
}

bool TCSVListView::isIndexHidden(const QModelIndex &index) const
{
    return header_->isSectionHidden(index.column());
}

void TCSVListView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    if (!model_ || model_->rows() == 0 || columnCount() == 0)
        return;
    const QRect r = rect.normalized();
    auto rowOf = [this](int y) {
        // floor keeps a point above the viewport on an earlier row. With 20-pixel rows and top
        // 100, y = -5 gives row 99. The row is then clamped to the model's range.
        const int row = topRow() + int(std::floor(double(y) / rowHeight_));
        return std::clamp(row, 0, model_->rows() - 1);
    };
    // The selection always spans every column and is widened to whole rows.
    const QItemSelection selection(model_->index(rowOf(r.top()), 0),
                                   model_->index(rowOf(r.bottom()), columnCount() - 1));
    selectionModel()->select(selection, command | QItemSelectionModel::Rows);
}

QRegion TCSVListView::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    const int top = topRow();
    // One row beyond the full ones covers a partly shown bottom row; each range becomes a
    // full-width band.
    const int bottom = top + visibleRowCount() + 1;
    for (const QItemSelectionRange &range : selection) {
        const int r0 = std::max(range.top(), top);
        const int r1 = std::min(range.bottom(), bottom);
        if (r0 > r1)
            continue;
        region += QRect(0, (r0 - top) * rowHeight_, viewport()->width(), (r1 - r0 + 1) * rowHeight_);
    }
    return region;
}

QModelIndexList TCSVListView::selectedIndexes() const
{
    // A selection may span millions of rows; nothing here needs it as a list of cells.
    return QModelIndexList();
}

void TCSVListView::updateGeometries()
{
    // The guard stops a nested call from starting the layout again while margins, header and
    // scroll ranges are being set.
    static thread_local bool inside = false;
    if (inside || !header_)
        return;
    inside = true;
    // The header takes its preferred height in the top margin, or none when hidden, and sits just
    // above the viewport.
    const int headerHeight = header_->isHidden() ? 0 : header_->sizeHint().height();
    setViewportMargins(0, headerHeight, 0, 0);
    const QRect vg = viewport()->geometry();
    header_->setGeometry(vg.left(), vg.top() - headerHeight, vg.width(), headerHeight);

    const int rows = model_ ? model_->rows() : 0;
    const int visible = visibleRowCount();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(visible);
    // The vertical range stops where the last row sits at the bottom: 1000 rows with 20 visible
    // give 0 to 980.
    verticalScrollBar()->setRange(0, std::max(0, rows - visible));
    horizontalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
    // The horizontal range is the part of the header's length that does not fit. The header
    // follows the scroll value so captions stay over their cells.
    horizontalScrollBar()->setRange(0, std::max(0, header_->length() - viewport()->width()));
    header_->setOffset(horizontalScrollBar()->value());
    QAbstractItemView::updateGeometries();
    inside = false;
}

void TCSVListView::scrollContentsBy(int dx, int)
{
    // Vertical deltas are not used: painting derives every row from topRow, so the whole viewport
    // is repainted.
    if (dx != 0)
        header_->setOffset(horizontalScrollBar()->value());
    viewport()->update();
}

void TCSVListView::paintEvent(QPaintEvent *event)
{
    if (!model_ || columnCount() == 0 || model_->rows() == 0)
        return;
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int top = topRow();
    // Only rows the damaged area touches are painted. An area from 0 to 199 pixels with 20-pixel
    // rows and top 50 gives rows 50 to 59, capped at the last row.
    const int first = top + std::max(0, area.top()) / rowHeight_;
    const int last = std::min(model_->rows() - 1, top + area.bottom() / rowHeight_);
    if (first > last)
        return;

    struct Cell
    {
        int field;
        int x;
        int width;
    };
    std::vector<Cell> cells;
    // The visible cells' positions are worked out once per paint, skipping hidden columns and
    // those outside the area.
    for (int p = 0; p < columnCount(); ++p) {
        const int logical = columnTag(p);
        if (header_->isSectionHidden(logical))
            continue;
        const int x = header_->sectionViewportPosition(logical);
        const int w = header_->sectionSize(logical);
        if (w > 0 && x + w > area.left() && x <= area.right())
            cells.push_back({logical, x, w});
    }
    // Row backgrounds end where the last column ends, so the area to its right keeps the base
    // colour.
    const int rowsRight = header_->length() - header_->offset();

    // Selected rows use the active highlight only while the view has focus.
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QColor highlight = palette().color(group, QPalette::Highlight);
    const QColor highlightText = palette().color(group, QPalette::HighlightedText);
    const QColor text = palette().color(QPalette::Text);
    const QFont normalFont = font();
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics normalMetrics(normalFont);
    const QFontMetrics boldMetrics(boldFont);
    const QModelIndex current = currentIndex();

    for (int row = first; row <= last; ++row) {
        const int y = (row - top) * rowHeight_;
        const QRect rowRect(0, y, rowsRight, rowHeight_);
        // A row that is not produced, as while not browsing, gets its background but no text.
        const bool produced = model_->fetch(row);
        const bool matched = produced && model_->rowMatched(row);
        const bool selected = isRowSelected(row);
        const QColor background = selected ? highlight : model_->rowBackground(row);
        painter.fillRect(rowRect, background);
        if (produced) {
            painter.setFont(matched ? boldFont : normalFont);
            painter.setPen(selected ? highlightText : matched ? model_->rowColors().matchText : text);
            const QFontMetrics &metrics = matched ? boldMetrics : normalMetrics;
            for (const Cell &cell : cells) {
                const std::string_view v = model_->fetchedField(cell.field);
                if (v.empty())
                    continue;
                const QRect textRect(cell.x + kTextPadding, y, cell.width - 2 * kTextPadding,
                                     rowHeight_);
                // The field is cut to what the cell can show before conversion and then elided to
                // the cell's width less padding on both sides.
                const std::string_view shown = shownPart(v, textRect.width());
                const QString value = QString::fromUtf8(shown.data(), qsizetype(shown.size()));
                painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                 metrics.elidedText(value, Qt::ElideRight, textRect.width()));
            }
        }
        if (current.isValid() && current.row() == row && hasFocus()) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = rowRect.adjusted(0, 0, -1, -1);
            option.backgroundColor = background;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }

    if (gridLines_) {
        painter.setPen(palette().color(QPalette::Midlight).darker(110));
        // Horizontal lines close each painted row; vertical lines run at the right edge of each
        // visible cell down to the last painted row.
        const int bottom = (last - top + 1) * rowHeight_ - 1;
        for (int row = first; row <= last; ++row) {
            const int y = (row - top + 1) * rowHeight_ - 1;
            painter.drawLine(0, y, rowsRight - 1, y);
        }
        for (const Cell &cell : cells)
            painter.drawLine(cell.x + cell.width - 1, 0, cell.x + cell.width - 1, bottom);
    }
}

// ---- mouse ----

bool TCSVListView::takesInput() const
{
    // Without a model there is nothing to disturb, so input is taken.
    return !model_ || model_->browsing();
}

void TCSVListView::mousePressEvent(QMouseEvent *event)
{
    if (!takesInput()) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    // The press point and row are kept for a possible row drag.
    dragStart_ = pos;
    if (event->button() == Qt::LeftButton) {
        leftPressed_ = true;
        const int row = rowAt(pos.y());
        if (row >= 0)
            dragSourceRow_ = row;
    }
    // The base class updates the selection first, so the right-click signal sees the selection the
    // click made. Its row or column is -1 outside the grid.
    QAbstractItemView::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        emit OnRightClickCell(rowAt(pos.y()), fieldAt(pos.x()));
}

void TCSVListView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if ((event->buttons() & Qt::LeftButton) && leftPressed_) {
        // An x of -1 marks that this press has already started a drag.
        if (dragStart_.x() == -1)
            return; // a row drag is under way
        if (model_ && model_->browsing() && selectionModel()->hasSelection() && dragSourceRow_ >= 0) {
            const QPoint moved = pos - dragStart_;
            // A move under 2 pixels in both directions does not start a drag yet.
            if (std::abs(moved.x()) < 2 && std::abs(moved.y()) < 2)
                return;
            dragStart_.setX(-1);
            auto *drag = new QDrag(this);
            drag->setMimeData(rowDragData(dragSourceRow_));
            // exec runs until the drag ends. Afterwards the press counts as over and the state is
            // reset, so the base class does not go on extending a selection.
            drag->exec(Qt::MoveAction);
            leftPressed_ = false;
            setState(NoState);
            return;
        }
    }
    QAbstractItemView::mouseMoveEvent(event);
}

void TCSVListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!takesInput()) {
        leftPressed_ = false;
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    QAbstractItemView::mouseReleaseEvent(event);
    // The signals follow the base class's handling so the selection is settled; row and column are
    // -1 outside the grid.
    if (event->button() == Qt::LeftButton) {
        leftPressed_ = false;
        emit gridClicked();
        emit OnLeftClickCell(rowAt(pos.y()), fieldAt(pos.x()));
    }
}

void TCSVListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!takesInput()) {
        event->ignore();
        return;
    }
    QAbstractItemView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit rowDoubleClicked(rowAt(event->position().toPoint().y()));
}

void TCSVListView::contextMenuEvent(QContextMenuEvent *event)
{
    // The grid menu opens only when one is set and automatic popup is on.
    if (gridMenu_ && autoPopup_)
        gridMenu_->popup(event->globalPos());
}

void TCSVListView::onHeaderContextMenu(const QPoint &pos)
{
    const int logical = header_->logicalIndexAt(pos);
    // The column's position is reported before the menu opens, so it is known when a command is
    // chosen.
    if (logical >= 0)
        emit headerClicked(header_->visualIndex(logical), Qt::RightButton);
    if (gridMenu_ && autoPopup_)
        gridMenu_->popup(header_->mapToGlobal(pos));
}

// ---- drag and drop of one row ----

QMimeData *TCSVListView::rowDragData(int row) const
{
    auto *data = new QMimeData;
    // The payload is this view's address and the row, joined by a colon, so only a drag that
    // started in this view is recognised.
    data->setData(kRowDragFormat, QByteArray::number(quintptr(this)) + ':' + QByteArray::number(row));
    return data;
}

int TCSVListView::rowFromDragData(const QMimeData *data) const
{
    if (!data || !data->hasFormat(kRowDragFormat))
        return -1;
    const QList<QByteArray> parts = data->data(kRowDragFormat).split(':');
    bool ok = false;
    // Payloads from another view, of another shape or with an unreadable row give -1, and the drag
    // is refused.
    if (parts.size() != 2 || parts.at(0).toULongLong(&ok) != quintptr(this) || !ok)
        return -1;
    const int row = parts.at(1).toInt(&ok);
    return ok ? row : -1;
}

void TCSVListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (rowFromDragData(event->mimeData()) >= 0) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TCSVListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (rowFromDragData(event->mimeData()) < 0) {
        event->ignore();
        return;
    }
    // Near the top or bottom edge the rows scroll, so a row can be carried far.
    const int y = event->position().toPoint().y();
    // Within one row height of an edge, each move event scrolls one row.
    if (y < rowHeight_)
        setTopRow(topRow() - 1);
    else if (y > viewport()->height() - rowHeight_)
        setTopRow(topRow() + 1);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TCSVListView::dropEvent(QDropEvent *event)
{
    const int source = rowFromDragData(event->mimeData());
    if (source < 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    setState(NoState);
    // The target is -1 when the row is dropped below the last row. The view only reports the move;
    // the receiver changes the lines.
    emit rowDropped(source, rowAt(event->position().toPoint().y()));
}

// ---- keys ----

std::optional<GridKey> TCSVListView::keyCommand(const QKeyEvent *event)
{
    // Only these four modifiers count, so Enter on the keypad, which also carries the keypad
    // modifier, still counts as plain Enter.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                             Qt::AltModifier | Qt::MetaModifier);
    switch (event->key()) {
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return mods == Qt::NoModifier ? std::optional(GridKey::EditRecord) : std::nullopt;
    case Qt::Key_Delete:
        return mods == Qt::NoModifier ? std::optional(GridKey::DeleteRows) : std::nullopt;
    case Qt::Key_Insert:
        return mods == Qt::NoModifier ? std::optional(GridKey::InsertRecord) : std::nullopt;
    case Qt::Key_C:
        return mods == Qt::ControlModifier ? std::optional(GridKey::CopyRecords) : std::nullopt;
    case Qt::Key_V:
        return mods == Qt::ControlModifier ? std::optional(GridKey::PasteRecords) : std::nullopt;
    case Qt::Key_S:
        return mods == (Qt::ControlModifier | Qt::ShiftModifier) ? std::optional(GridKey::About)
                                                                 : std::nullopt;
    default:
        return std::nullopt;
    }
}

void TCSVListView::keyPressEvent(QKeyEvent *event)
{
    // Escape goes on to the window, where it stops the operation.
    if (!takesInput()) {
        event->ignore();
        return;
    }
    // The table's keys act on release; their press must not also select, copy or activate.
    if (keyCommand(event)) {
        event->accept();
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

void TCSVListView::keyReleaseEvent(QKeyEvent *event)
{
    // A held key acts once: its repeated releases are passed on.
    if (event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    // Every real release is reported, whether or not it maps to a table key.
    emit keyReleasedInGrid(event->key(), event->modifiers());
    if (const auto command = keyCommand(event)) {
        event->accept();
        emit gridKey(*command);
        return;
    }
    // Other releases go on to the window (Escape stops a running operation there).
    event->ignore();
}

// ---- looks ----

void TCSVListView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // A new font changes the row height and the ASCII advances, so both are reset and the
        // scroll ranges recomputed.
        updateRowHeight();
        updateGeometries();
    }
    QAbstractItemView::changeEvent(event);
}

void TCSVListView::resizeEvent(QResizeEvent *event)
{
    QAbstractItemView::resizeEvent(event);
    // A new height changes the visible row count, and with it the page step and the vertical
    // range.
    updateGeometries();
}
