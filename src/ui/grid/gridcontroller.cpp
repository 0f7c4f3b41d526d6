/*
 * Builds and drives the CSV grid: it creates the model, the view, the side-panel widgets and the
 * grid's context menu, then wires their signals to the handlers below. Column captions and widths
 * come from splitting the document's first line with the document's separator. The rows come from
 * the document's line store through the model. Most handlers act only in the mode the host reports
 * (browsing, editing, saving). The controller keeps shared state in a settings copy, the current
 * record row, the hidden-columns flag and callbacks installed from outside: the sort hook, key
 * commands, the edit-record command and cell-edit suspension. Long work such as the new column
 * order runs through GridOperation, which pumps the host's events so Stop can be pressed, and ends
 * by putting the host back into browse mode.
 */
#include "gridcontroller.h"

#include "checklistbox.h"
#include "columnlists.h"
#include "csvlistmodel.h"
#include "eventpump.h"
#include "gridcolors.h"
#include "gridhost.h"
#include "sortlistbox.h"
#include "undocaptions.h"

#include "shell/waitcursor.h"

#include "common/errorlist.h"
#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/document.h"
#include "document/newcsv.h"
#include "ops/captions.h"
#include "ops/columnorder.h"
#include "ops/spanningrecords.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Grid updates held back for as long as it lives.
class FrozenRows
{
public:
    // Painting stops here and starts again in the destructor, so a scope that returns early or
    // throws still leaves the grid painting. Copying is deleted so that no second object can turn
    // updates back on while the first is still alive.
    explicit FrozenRows(QWidget *grid) : grid_(grid) { grid_->setUpdatesEnabled(false); }
    ~FrozenRows() { grid_->setUpdatesEnabled(true); }
    FrozenRows(const FrozenRows &) = delete;
    FrozenRows &operator=(const FrozenRows &) = delete;

private:
    QWidget *grid_;
};

// A long operation of the grid as the engine sees it: the window's events are handled
// now and then so Stop can be pressed, and faulty records go to the error list when the
// user wants to see them.
class GridOperation : public OperationContext
{
public:
    explicit GridOperation(GridHost &host) : host_(host) {}

    // The counts are ignored. The pump, built with kRecordStride, decides when the callback runs
    // the host's event loop, and that is how a Stop click reaches stopRequested during a long
    // operation.
    void progress(qint64, qint64) override
    {
        pump_.tick([this] { host_.processEvents(); });
    }
    bool stopRequested() override { return host_.stopRequested(); }
    // Each faulty line goes to the host's error list as a failed record; nothing is shown until
    // the operation finishes.
    void addError(const QString &line) override { host_.errorList().recordFailed(line); }
    Prompter &prompter() override { return host_.prompter(); }

private:
    GridHost &host_;
    EventPump pump_{EventPump::kRecordStride};
};

// Height 0 keeps the family's default size, and any other value is taken as pixels whatever its
// sign. For example, -13 and 13 both give a 13-pixel font. settings() writes the height back
// negative, so the two round-trip.
QFont fontFromSettings(const QString &name, int height)
{
    QFont font(name);
    // A negative height is the character height in pixels, as the settings keep it.
    if (height != 0)
        font.setPixelSize(std::abs(height));
    return font;
}

} // namespace

GridController::GridController(Document &document, GridHost &host, QWidget *owner)
    : QObject(owner), document_(document), host_(host)
{
    // The model asks the host through these callbacks each time it needs to, so it follows mode
    // changes and write-option changes without being told about them.
    model_ = new CsvListModel(document_, this);
    model_->setBrowseCheck([this] { return host_.isBrowsing(); });
    model_->setWriteOptions([this] { return host_.writeOptions(); });
    // The view is parented to the window, not to the controller, so the window can place it. The
    // model, owned by the controller, must exist first because setModel also creates the selection
    // model connected further down.
    view_ = new TCSVListView(owner);
    view_->setModel(model_);

    lists_ = new ColumnLists(owner);

    hideButton_ = new QPushButton(QStringLiteral("Hide Columns"), owner);
    hideButton_->setObjectName(QStringLiteral("BtnHideCols"));
    hideButton_->setToolTip(QStringLiteral("hide selected columns"));
    unhideButton_ = new QPushButton(QStringLiteral("Unhide all Columns"), owner);
    unhideButton_->setObjectName(QStringLiteral("BtnUnhideCols"));
    unhideButton_->setToolTip(QStringLiteral("make all columns visible"));
    spColWidth_ = new QSpinBox(owner);
    spColWidth_->setObjectName(QStringLiteral("spColWidth"));
    spColWidth_->setRange(1, 9999);
    saveOrderButton_ = new QPushButton(QStringLiteral("Set New Column Order"), owner);
    saveOrderButton_->setObjectName(QStringLiteral("BtnSaveNCO"));
    saveOrderButton_->setToolTip(QStringLiteral("set new column order"));
    saveOrderButton_->setEnabled(false);
    resetOrderButton_ = new QPushButton(QStringLiteral("Reset Column Order"), owner);
    resetOrderButton_->setObjectName(QStringLiteral("BtnResetColOrder"));
    useFirstRow_ = new QCheckBox(QStringLiteral("Use Start Row as Column Captions"), owner);
    useFirstRow_->setObjectName(QStringLiteral("CBUseFirstRow"));
    numberPrefix_ = new QCheckBox(QStringLiteral("with Number Prefix"), owner);
    numberPrefix_->setObjectName(QStringLiteral("cbplusPrefixNumber"));
    numberPrefix_->setEnabled(false);
    columnName_ = new QComboBox(owner);
    columnName_->setObjectName(QStringLiteral("cbColName"));
    columnName_->setEditable(true);
    columnName_->setInsertPolicy(QComboBox::NoInsert);
    columnName_->setMaxCount(20);
    lineNumber_ = new QLineEdit(QStringLiteral("1"), owner);
    lineNumber_->setObjectName(QStringLiteral("edLineNumber"));
    lineNumber_->setToolTip(QStringLiteral("Enter number and press Enter key"));
    columnNumber_ = new QLineEdit(QStringLiteral("1"), owner);
    columnNumber_->setObjectName(QStringLiteral("edColNumber"));
    jumpColumnButton_ = new QToolButton(owner);
    jumpColumnButton_->setObjectName(QStringLiteral("BtnJump2Col"));
    jumpColumnButton_->setText(QStringLiteral("..."));
    jumpColumnButton_->setToolTip(QStringLiteral("go to column"));
    gotoRowButton_ = new QToolButton(owner);
    gotoRowButton_->setObjectName(QStringLiteral("BtnGotoRow"));
    gotoRowButton_->setText(QStringLiteral("..."));
    gotoRowButton_->setToolTip(QStringLiteral("Go to Row"));
    for (QWidget *w : std::initializer_list<QWidget *>{
             hideButton_, unhideButton_, spColWidth_, saveOrderButton_, resetOrderButton_, useFirstRow_,
             numberPrefix_, columnName_, lineNumber_, columnNumber_, jumpColumnButton_, gotoRowButton_})
        w->hide(); // until the window puts it into its place

    gridMenu_ = new QMenu(owner);
    gridMenu_->setObjectName(QStringLiteral("ListViewMenu"));
    undoItem_ = gridMenu_->addAction(QStringLiteral("Undo"), this, &GridController::BtnUndoClick);
    undoItem_->setObjectName(QStringLiteral("Undo1"));
    undoItem_->setToolTip(QStringLiteral("Undo last Change"));
    redoItem_ = gridMenu_->addAction(QStringLiteral("Redo"), this, &GridController::BtnRedoClick);
    redoItem_->setObjectName(QStringLiteral("Redo1"));
    redoItem_->setToolTip(QStringLiteral("Redo last undone Change"));
    gridMenu_
        ->addAction(QStringLiteral("Save Column Widths"), this,
                    &GridController::savecolumnpositions1Click)
        ->setObjectName(QStringLiteral("savecolumnpositions1"));
    gridMenu_->addAction(QStringLiteral("Go to Line"), this, &GridController::BtnGotoRow)
        ->setObjectName(QStringLiteral("GotoLine1"));
    // The Undo and Redo items are refreshed each time the menu opens, so no other code has to keep
    // their state or captions current.
    connect(gridMenu_, &QMenu::aboutToShow, this, [this] {
        undoItem_->setEnabled(document_.hasSnapshot());
        undoItem_->setText(undoCaption(document_));
        redoItem_->setEnabled(document_.canRedo());
        redoItem_->setText(redoCaption(document_));
    });
    view_->setGridMenu(gridMenu_);

    connect(hideButton_, &QPushButton::clicked, this, &GridController::HideColumns);
    connect(unhideButton_, &QPushButton::clicked, this, &GridController::UnhideColumns);
    connect(saveOrderButton_, &QPushButton::clicked, this, &GridController::BtnSaveNCOClick);
    connect(resetOrderButton_, &QPushButton::clicked, this, &GridController::BtnResetColOrderClick);
    connect(useFirstRow_, &QCheckBox::clicked, this, &GridController::CBUseFirstRowClick);
    connect(numberPrefix_, &QCheckBox::clicked, this, &GridController::CBUseFirstRowClick);
    connect(jumpColumnButton_, &QToolButton::clicked, this, &GridController::BtnJump2ColClick);
    connect(gotoRowButton_, &QToolButton::clicked, this, &GridController::BtnGotoRow);
    connect(lists_->columnJumpList(), &QListWidget::itemClicked, this,
            &GridController::lbColumnJumpClick);
    connect(lists_->columnJumpList(), &QListWidget::itemDoubleClicked, this,
            &GridController::lbColumnJumpClick);
    // The two number boxes jump on an Enter release or on a click; eventFilter does the work.
    lineNumber_->installEventFilter(this);
    columnNumber_->installEventFilter(this);

    connect(view_, &TCSVListView::gridClicked, this, &GridController::ListViewClick);
    connect(view_, &TCSVListView::gridKey, this, &GridController::ListViewKeyUp);
    // Every key release in the grid suspends cell editing. ListViewKeyUp resumes it once the key
    // has been handled.
    connect(view_, &TCSVListView::keyReleasedInGrid, this, [this] {
        if (suspendCellEdit_)
            suspendCellEdit_();
    });
    connect(view_, &TCSVListView::rowDropped, this, &GridController::ListViewDragDrop);
    connect(view_, &TCSVListView::columnDragged, this, &GridController::ListViewColumnDragged);
    connect(view_, &TCSVListView::headerClicked, this, &GridController::onHeaderClick);
    // A double click asks for the record editor only on a real row while browsing, and
    // requestEditRecord may still swallow it once after a row jump.
    connect(view_, &TCSVListView::rowDoubleClicked, this, [this](int row) {
        if (row >= 0 && host_.isBrowsing())
            requestEditRecord();
    });
    // The current record row follows keyboard moves as well as clicks. An invalid index, as when
    // the model is cleared, keeps the last row, and currentRecordRow() then filters it against the
    // line count.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    currentRecordRow_ = current.row();
            });

    // The member's default values are pushed into every widget here, so the boxes and colours are
    // consistent before the window loads the stored settings.
    applySettings(settings_);
}

GridController::~GridController() = default;

CheckListBox *GridController::cbHideCols() const
{
    return lists_->checkList(QStringLiteral("cbHideCols"));
}

// Colour values that name no colour fall back to the palette, odd rows to AlternateBase and even
// rows to Base. The match colours fall back to red text on yellow.
void GridController::applySettings(const GridSettings &settings)
{
    settings_ = settings;
    const QPalette palette = view_->palette();
    RowColors colors;
    colors.odd = paintColor(settings.oddColor, palette, palette.color(QPalette::AlternateBase));
    colors.even = paintColor(settings.evenColor, palette, palette.color(QPalette::Base));
    colors.evenOdd = settings.evenOdd;
    colors.matchText = paintColor(settings.matchText, palette, Qt::red);
    colors.matchBackground = paintColor(settings.matchBackground, palette, Qt::yellow);
    model_->setRowColors(colors);
    view_->setFont(fontFromSettings(settings.fontName, settings.fontHeight));
    applyBackground();
    view_->setGridLines(settings.gridLines);
    spColWidth_->setValue(settings.unhideWidth);
    useFirstRow_->setChecked(settings.useStartRow);
    numberPrefix_->setChecked(settings.numberPrefix);
    // Captions from the start row exclude the typed name, so the name box is enabled only without
    // it, and the number prefix only with it.
    numberPrefix_->setEnabled(settings.useStartRow);
    columnName_->setEnabled(!settings.useStartRow);
    columnName_->clear();
    // With no stored history the box offers "Column". Otherwise the history is listed, and a
    // stored prefix is typed over the selection so it is used even when it is not in the list.
    if (settings.columnNameHistory.isEmpty()) {
        columnName_->addItem(QStringLiteral("Column"));
        columnName_->setCurrentIndex(0);
    } else {
        columnName_->addItems(settings.columnNameHistory);
        if (!settings.captionPrefix.isEmpty())
            columnName_->setEditText(settings.captionPrefix);
    }
    lineNumber_->setText(settings.lineNumber);
    columnNumber_->setText(settings.columnNumber);
}

// Starts from the stored copy so fields no widget shows (colours, default widths, the last Goto
// answer) are kept.
GridSettings GridController::settings() const
{
    GridSettings s = settings_;
    s.gridLines = view_->gridLines();
    s.fontName = view_->font().family();
    const QFont font = view_->font();
    // The height is stored as negative pixels. A font given in points is converted at the view's
    // DPI; for example, 10 pt at 96 DPI gives 10 * 96 / 72 = 13.33, which is rounded and stored as
    // -13.
    s.fontHeight = font.pixelSize() > 0 ? -font.pixelSize()
                                        : -qRound(font.pointSizeF() * view_->logicalDpiY() / 72.0);
    s.unhideWidth = spColWidth_->value();
    s.useStartRow = useFirstRow_->isChecked();
    s.numberPrefix = numberPrefix_->isChecked();
    s.captionPrefix = columnName_->currentText();
    s.columnNameHistory.clear();
    for (int i = 0; i < columnName_->count(); ++i)
        s.columnNameHistory << columnName_->itemText(i);
    s.lineNumber = lineNumber_->text();
    s.columnNumber = columnNumber_->text();
    return s;
}

QList<int> GridController::columnWidths() const
{
    QList<int> widths;
    // Widths are read by header position, so a column moved by a header drag contributes its width
    // at its new place.
    for (int p = 0; p < view_->columnCount(); ++p)
        widths << view_->columnWidth(p);
    return widths;
}

// ---- building ----

void GridController::PopulateListView(const QString &fileName, std::string_view line)
{
    // The old current row belongs to the previous file. The separator must be set before
    // buildColumns, because the splitter there and the model both read it from the document.
    currentRecordRow_ = -1;
    document_.setSeparator(host_.chosenSeparator());
    buildColumns(fileName, line);
}

// The view is hidden while its columns are replaced and shown only after the mode is set, so no
// half-built grid is painted.
void GridController::buildColumns(const QString &fileName, std::string_view line)
{
    host_.clearCounter();
    view_->hide();
    model_->clearColumns();
    TNewCSV splitter;
    splitter.setDQUtf8("\"");
    splitter.setSeparatorUtf8(document_.separatorUtf8());
    splitter.SetSourceString(line);
    const int columns = splitter.FieldCount();

    // The column count is the field count of this one line, so later lines with more fields show
    // only that many columns.
    model_->setColumns(columnCaptions(captionOptions(), splitter.fields(), columns, CaptionTrim::Trim));

    view_->setMinimumColumnWidth(settings_.useMinimumWidth ? settings_.minimumWidth : 0);
    const QList<int> widths = settings_.saveColumnWidths
                                  ? host_.savedColumnWidths(columns, settings_.defaultColumnWidth)
                                  : QList<int>(columns, settings_.defaultColumnWidth);
    for (int k = 0; k < columns; ++k)
        view_->setColumnWidth(k, widths.value(k, settings_.defaultColumnWidth));
    view_->setGridLines(settings_.gridLines);
    host_.refreshCounter();
    UpdateCBs();

    document_.SetCSVFile(fileName, false);
    // A document with no lines leaves the grid inactive; otherwise browsing starts on the first
    // row.
    if (document_.lineCount() == 0)
        host_.enterInactive();
    else
        host_.enterBrowse();
    view_->show();
    if (model_->rows() > 0) {
        view_->selectSingleRow(0);
        // The counter names the row just selected, not the empty selection before it.
        host_.refreshCounter();
    }
}

void GridController::clearGrid()
{
    currentRecordRow_ = -1;
    model_->clearColumns();
    UpdateCBs();
}

void GridController::refreshRows()
{
    model_->refreshRows();
}

void GridController::rebuildFromDocument()
{
    // The flag is read before the build and written back after it, so whatever the build does to
    // it, the document keeps the changed state it had.
    const bool changed = document_.ldbChanged();
    // The lines are held with the document's separator, whatever the separator controls
    // show for the next save, so the grid splits them with it.
    if (document_.lineCount() > 0)
        buildColumns(document_.fileName(), document_.lines().front());
    else
        clearGrid();
    document_.setChanged(changed);
}

// Widths are read by field, not by position, because the rebuild lays the columns out in field
// order again. Copying them back by index then returns each old column its own width.
void GridController::appendColumn(const QString &caption)
{
    // Widths by field: an unapplied header drag goes with the rebuild.
    QList<int> widths;
    for (int field = 0; field < view_->columnCount(); ++field)
        widths << view_->columnWidth(view_->columnPosition(field));
    rebuildFromDocument();
    const int columns = view_->columnCount();
    // The last column is left out because it is the new one. For example, old widths 80, 0 and 60
    // with 4 columns after the rebuild give 80, 0, 60 and the default, so the hidden second column
    // stays at 0.
    for (int k = 0; k < columns - 1 && k < widths.size(); ++k)
        view_->setColumnWidth(k, widths.at(k));
    if (columns > 0) {
        view_->setColumnWidth(columns - 1, settings_.defaultColumnWidth);
        model_->setCaption(columns - 1, caption);
    }
    // A column that is still 0 wide is ticked again in the hide list and raises the hidden flag.
    UpdateCBs();
}

void GridController::modeChanged()
{
    applyBackground();
}

void GridController::applyBackground()
{
    const QPalette palette = view_->palette();
    view_->setBackgroundColor(paintColor(settings_.bgColor, palette, palette.color(QPalette::Base)));
}

// ---- captions ----

CaptionOptions GridController::captionOptions() const
{
    // The start-row and prefix choices come from the boxes as they stand now, but the start column
    // comes from the settings copy.
    CaptionOptions options;
    options.useStartRow = useFirstRow_->isChecked();
    options.numberPrefix = numberPrefix_->isChecked();
    options.prefix = columnName_->currentText();
    options.colstart = settings_.colstart;
    return options;
}

QStringList GridController::currentCaptions() const
{
    QStringList captions;
    for (int p = 0; p < view_->columnCount(); ++p)
        captions << view_->columnCaption(p);
    return captions;
}

// Both start-row boxes end up here, so the name box and the prefix box are enabled again before
// the captions are redrawn.
void GridController::CBUseFirstRowClick()
{
    columnName_->setEnabled(!useFirstRow_->isChecked());
    DrawColumnCaptions();
}

// The prefix box is enabled even outside browsing, but captions are recomputed only while browsing
// or editing.
void GridController::DrawColumnCaptions()
{
    numberPrefix_->setEnabled(useFirstRow_->isChecked());
    if (!host_.isBrowsingOrEditing())
        return;
    const int columns = model_->columns();
    const CaptionOptions options = captionOptions();
    TNewCSV splitter;
    splitter.setDQUtf8("\"");
    splitter.setSeparatorUtf8(document_.separatorUtf8());
    splitter.SetSourceString(document_.lineCount() > 0 ? document_.lines().front() : std::string_view());
    // Captions go by field, so a column keeps its caption wherever its header was dragged.
    const QStringList captions = columnCaptions(options, splitter.fields(), columns, CaptionTrim::Keep);
    // Columns past a short start row keep the captions they have.
    const int available = options.useStartRow ? std::min(columns, splitter.FieldCount()) : columns;
    for (int k = 0; k < available; ++k)
        model_->setCaption(k, captions.at(k));
    UpdateCBs();
    if (available < columns)
        host_.prompter().error(QStringLiteral("The start row has %1 fields for %2 columns.")
                                   .arg(splitter.FieldCount())
                                   .arg(columns));
}

// ---- widths ----

void GridController::SetColWidth()
{
    // Every position, hidden ones included, gets the default width. The wait cursor and the freeze
    // end together when the method returns.
    if (!host_.isBrowsing())
        return;
    WaitCursor wait;
    FrozenRows frozen(view_);
    for (int p = 0; p < view_->columnCount(); ++p)
        view_->setColumnWidth(p, settings_.defaultColumnWidth);
}

// Updates are switched off by hand here rather than with FrozenRows, so the order at the end is
// explicit: the signal goes out, then painting resumes, then the Stop button goes away.
void GridController::AutoSizeCols()
{
    host_.clearStop();
    host_.showStopButton(true);
    view_->setUpdatesEnabled(false);
    emit autoSizeRunning(true);
    bool stopped = false;
    // Passed into AutoSizeColumn, so a long column can stop partway through and not only between
    // columns.
    const auto keepGoing = [this] { return !host_.stopRequested(); };
    for (int p = 0; p < view_->columnCount(); ++p) {
        if (view_->columnWidth(p) == 0)
            continue; // hidden columns stay hidden
        // Events are pumped before each column so a Stop click can be seen; a stop found here ends
        // the loop before the next column starts.
        host_.processEvents();
        if (host_.stopRequested()) {
            stopped = true;
            break;
        }
        host_.setStatusHint(QStringLiteral("moment processing column %1 ...").arg(p + 1));
        // AutoSizeColumn takes the column's tag, not its position, because a header drag makes the
        // two differ. A false return means it stopped on request.
        if (!view_->AutoSizeColumn(view_->columnTag(p), keepGoing)) {
            stopped = true;
            break;
        }
    }
    host_.setStatusHint(QString());
    // The host goes back to browse mode whether the run finished or was stopped.
    host_.enterBrowse();
    emit autoSizeRunning(false);
    view_->setUpdatesEnabled(true);
    host_.showStopButton(false);
    if (stopped)
        host_.prompter().information(QStringLiteral("Proccess stopped by User"));
}

void GridController::savecolumnpositions1Click()
{
    if (!host_.isBrowsing())
        return;
    // The widths are always passed on together with the save flag, and the user is only told how
    // to make them persist when saving is off.
    host_.rewriteColumnWidths(columnWidths(), settings_.saveColumnWidths);
    if (!settings_.saveColumnWidths)
        host_.prompter().information(
            QStringLiteral("Please enable [save column widths] in menu [options][view]"));
}

// ---- hiding ----

void GridController::setHiddenColumns(bool hidden)
{
    hiddenColumns_ = hidden;
    // While any column is hidden, header drags are turned off; only UnhideColumns switches them
    // back on.
    view_->setColumnDragEnabled(!hidden);
}

void GridController::HideColumns()
{
    CheckListBox *list = cbHideCols();
    // An empty tick list, or any mode other than browsing, only shows the prompt.
    if (!host_.isBrowsing() || list->checkedRows().isEmpty()) {
        host_.prompter().message(MessageKind::Information, Prompter::programTitle(),
                                 QStringLiteral("Please select a Column to hide"), DialogButton::Ok);
        return;
    }
    {
        WaitCursor wait;
        FrozenRows frozen(view_);
        // Ticked positions become 0 wide, and unticked ones that were hidden come back at the spin
        // box width. For example, ticks on 1 and 3 with column 2 hidden earlier hide 1 and 3 and
        // show 2. The inner block ends the freeze before the flag changes.
        for (int p = 0; p < view_->columnCount(); ++p) {
            if (list->isChecked(p))
                view_->setColumnWidth(p, 0);
            else if (view_->columnWidth(p) == 0)
                view_->setColumnWidth(p, spColWidth_->value());
        }
    }
    setHiddenColumns(true);
}

// Positions rather than fields, so they fit hideColumnsAt after an operation that kept the column
// layout.
QList<int> GridController::hiddenColumnPositions() const
{
    QList<int> positions;
    for (int p = 0; p < view_->columnCount(); ++p)
        if (view_->columnWidth(p) == 0)
            positions << p;
    return positions;
}

void GridController::hideColumnsAt(const QList<int> &positions)
{
    CheckListBox *list = cbHideCols();
    bool any = false;
    // Positions beyond the current column count are skipped, and the hidden flag is raised only if
    // at least one column was hidden.
    for (const int p : positions) {
        if (p < 0 || p >= view_->columnCount())
            continue;
        view_->setColumnWidth(p, 0);
        list->setChecked(p, true);
        any = true;
    }
    if (any)
        setHiddenColumns(true);
}

void GridController::UnhideColumns()
{
    if (!host_.isBrowsing())
        return;
    {
        WaitCursor wait;
        FrozenRows frozen(view_);
        CheckListBox *list = cbHideCols();
        // Every column, shown or hidden, is set to the unhide width and every tick is cleared, so
        // widths set by hand are replaced too.
        for (int p = 0; p < view_->columnCount(); ++p) {
            view_->setColumnWidth(p, spColWidth_->value());
            list->setChecked(p, false);
        }
    }
    setHiddenColumns(false);
}

// ---- column order ----

void GridController::ListViewColumnDragged()
{
    // A header move made while the column sort runs is not taken as a new column order.
    if (sortHook_.running && sortHook_.running())
        return;
    saveOrderButton_->setEnabled(true);
    document_.setChanged(true);
}

QList<int> GridController::SetNewOrder()
{
    // The tags in position order say which field each position shows. For example, after dragging
    // field 2 to the front the order is [2, 0, 1]. The widths are stored in that same position
    // order before the lines are rewritten.
    const QList<int> order = view_->columnTags();
    // Saved widths follow their columns to their new places.
    if (settings_.saveColumnWidths)
        host_.writeSavedColumnWidths(columnWidths());
    return order;
}

void GridController::BtnSaveNCOClick()
{
    // Every line is split and rebuilt in the new order, the lines of a record that spans
    // lines each on its own.
    if (!spanningRecordsAccepted(document_.lines(), host_.prompter()))
        return;
    WaitCursor wait;
    host_.clearStop();
    // Leaving browse mode makes the model's browse check false while the lines are rewritten under
    // it.
    host_.enterSave();
    // The undo level is taken before the button is disabled and the lines change, so Undo can put
    // the old order back.
    document_.StoreListview(QStringLiteral("Set New Column Order"));
    saveOrderButton_->setEnabled(false);
    const QList<int> order = SetNewOrder();
    host_.errorList().operationStarted();
    GridOperation operation(host_);
    try {
        const std::vector<int> table(order.begin(), order.end());
        const ColumnOrderOutcome outcome = applyColumnOrder(
            document_.lines(), table, document_.separatorUtf8(), host_.writeOptions(), operation);
        host_.setStatusHint(QStringLiteral(" moment please"));
        if (outcome.stopped) {
            host_.prompter().information(QStringLiteral("Stopped by user"));
            // The lines are as they were: the level taken for the change goes again.
            document_.discardSnapshot();
        } else {
            // The new lines are written with the document's separator: the grid keeps it.
            buildColumns(document_.fileName(),
                         document_.lineCount() > 0 ? document_.lines().front() : std::string_view());
            document_.setChanged(true);
        }
    } catch (const std::exception &) {
        // Any failure inside the rewrite is handed to the error list, and the steps after the
        // block still run.
        host_.errorList().KomUitDeFout(true, host_.prompter());
    }
    // These steps run after success, a stop or a failure alike: back to browsing, the error list
    // closed for this file, and the undo levels trimmed.
    host_.enterBrowse();
    host_.errorList().operationFinished(document_.fileName());
    document_.trimUndo();
}

void GridController::BtnResetColOrderClick()
{
    // Only the sort list is reset to the captions in their current header order; the grid and the
    // lines stay as they are.
    lists_->sortListBox()->setColumns(currentCaptions());
}

// The lists are refilled from the captions, then every 0-wide column is ticked again. This can
// raise the hidden flag but never clears it.
void GridController::UpdateCBs()
{
    lists_->fill(currentCaptions());
    CheckListBox *hide = cbHideCols();
    for (int p = 0; p < view_->columnCount(); ++p) {
        if (view_->columnWidth(p) == 0) {
            hide->setChecked(p, true);
            setHiddenColumns(true);
        }
    }
}

// ---- header clicks ----

void GridController::onHeaderClick(int position, Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        ListViewColumnRightClick(position);
    else
        ListViewColumnClick(position);
}

void GridController::headerClick(int position, bool right)
{
    // Clicking the same column again while it is ascending turns the direction to descending, and
    // any other click gives ascending. For example, three clicks on column 2 give ascending,
    // descending, ascending; the first click ever gives ascending because the flag starts false.
    ascending_ = !(ascending_ && lastClickedColumn_ == position);
    lastClickedColumn_ = position;
    const bool running = sortHook_.running && sortHook_.running();
    // Without a leftButton callback the left button is the one that sorts. The sort runs only when
    // the clicked button is that button, the hook is enabled, a sort callback exists and no sort
    // is running.
    const bool sortsOnLeft = !sortHook_.leftButton || sortHook_.leftButton();
    if (sortHook_.enabled && sortHook_.enabled() && !running && sortsOnLeft != right && sortHook_.sort) {
        // After a right-button sort the grid's menu stays away until the next left click
        // on a header.
        view_->setAutoPopup(false);
        sortHook_.sort(position, ascending_);
    }
    // The running check is made again because the sort just started may still be running; the
    // lists are preselected only when it is not.
    if (!(sortHook_.running && sortHook_.running()))
        lists_->preselect(position);
}

void GridController::ListViewColumnClick(int position)
{
    headerClick(position, false);
    // Turned on after headerClick, so a left click brings back the menu that a right-button sort
    // switched off.
    view_->setAutoPopup(true);
}

void GridController::ListViewColumnRightClick(int position)
{
    headerClick(position, true);
}

// ---- navigation ----

void GridController::Jump2Column(int n)
{
    // n counts from 1. A value out of range is clamped and written back to the box; for example,
    // 12 with 8 columns jumps to column 8.
    const int columns = view_->columnCount();
    if (columns == 0)
        return;
    const int clamped = std::clamp(n, 1, columns);
    if (clamped != n)
        columnNumber_->setText(QString::number(clamped));
    view_->horizontalScrollBar()->setValue(columnLeft(clamped - 1));
}

// The widths of all positions before this one are added up, with hidden columns counting 0. For
// example, widths 100, 0 and 50 put position 2 at 100.
int GridController::columnLeft(int position) const
{
    int left = 0;
    for (int p = 0; p < position; ++p)
        left += view_->columnWidth(p);
    return left;
}

void GridController::BtnJump2ColClick()
{
    bool ok = false;
    // Text that is not a number resets the box to 1 without jumping.
    const int n = columnNumber_->text().trimmed().toInt(&ok);
    if (!ok) {
        columnNumber_->setText(QStringLiteral("1"));
        return;
    }
    Jump2Column(n);
}

void GridController::lbColumnJumpClick()
{
    const int row = lists_->columnJumpList()->currentRow();
    // List row 0 is column 1. No current row (-1) does nothing.
    if (row >= 0)
        Jump2Column(row + 1);
}

void GridController::deselectRows()
{
    if (view_->selectionModel())
        view_->selectionModel()->clearSelection();
}

void GridController::BtnJump2RowClick()
{
    // Armed before anything else, even when the text is not a number, so the next edit request is
    // swallowed once.
    armSkipNextEdit();
    bool ok = false;
    int n = lineNumber_->text().trimmed().toInt(&ok);
    if (!ok) {
        lineNumber_->setText(QStringLiteral("1"));
    } else if (model_->rows() > 0) {
        // For example, 500 typed into a grid of 120 rows selects row 120 and writes 120 back. With
        // no rows the box is left as typed, and only the counter is refreshed.
        const int clamped = std::clamp(n, 1, model_->rows());
        if (clamped != n)
            lineNumber_->setText(QString::number(clamped));
        n = clamped;
        deselectRows();
        // The row is selected and shown, but the keyboard stays in the box: a click into it
        // is where the user starts typing the number, and after Enter the next one.
        const bool typing = lineNumber_->hasFocus();
        view_->selectSingleRow(n - 1);
        if (typing)
            lineNumber_->setFocus(Qt::OtherFocusReason);
    }
    host_.refreshCounter();
}

void GridController::BtnGotoRow()
{
    // Cancel leaves the settings and the skip flag as they were. Any other answer is remembered as
    // the next default, even if it is not a valid line.
    const std::optional<QString> answer = host_.prompter().askText(
        Prompter::programTitle(), QStringLiteral("Goto Line:"), settings_.lastGotoLine);
    if (!answer)
        return;
    settings_.lastGotoLine = *answer;
    armSkipNextEdit();
    bool ok = false;
    const int n = answer->trimmed().toInt(&ok);
    // Numbers outside 1 to the row count are ignored, not clamped as in the line-number box.
    if (ok && n >= 1 && n <= model_->rows()) {
        deselectRows();
        view_->selectSingleRow(n - 1);
    }
    host_.refreshCounter();
}

void GridController::selectRow(int row)
{
    if (row < 0 || row >= model_->rows())
        return;
    deselectRows();
    view_->selectSingleRow(row);
    host_.refreshCounter();
}

void GridController::selectCell(int row, int field)
{
    selectRow(row);
    const int position = view_->columnPosition(field);
    // An unknown field (position -1) or a hidden column leaves only the row selected.
    if (position < 0 || view_->columnWidth(position) == 0)
        return;
    // The view scrolls the least that shows the column.
    const int left = columnLeft(position);
    const int right = left + view_->columnWidth(position);
    QScrollBar *bar = view_->horizontalScrollBar();
    const int shown = view_->viewport()->width();
    // For example, a column from 300 to 420 with the bar at 100 and a viewport of 250 ends past
    // 350, so the bar moves to 170. A column wider than the viewport is aligned on its left edge.
    if (left < bar->value() || right - left > shown)
        bar->setValue(left);
    else if (right > bar->value() + shown)
        bar->setValue(right - shown);
}

void GridController::requestEditRecord()
{
    // The flag is cleared by the one request it swallows, so the next request reaches the edit
    // command.
    if (skipNextEdit_) {
        skipNextEdit_ = false;
        return;
    }
    if (editRecord_)
        editRecord_();
}

bool GridController::eventFilter(QObject *watched, QEvent *event)
{
    // Auto-repeat releases are left out, so holding Enter down jumps once.
    const bool enterReleased = event->type() == QEvent::KeyRelease &&
                               (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
                                static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter) &&
                               !static_cast<QKeyEvent *>(event)->isAutoRepeat();
    const bool clicked = event->type() == QEvent::MouseButtonRelease;
    if (watched == lineNumber_ && (enterReleased || clicked))
        BtnJump2RowClick();
    else if (watched == columnNumber_ && (enterReleased || clicked))
        BtnJump2ColClick();
    // The event always goes on to the base class, so the box still gets its key and click.
    return QObject::eventFilter(watched, event);
}

// ---- rows ----

int GridController::currentRecordRow() const
{
    // A row the line store no longer has reads as -1. For example, row 40 after loading a file of
    // 30 lines.
    return currentRecordRow_ >= 0 && std::size_t(currentRecordRow_) < document_.lineCount() ? currentRecordRow_
                                                                                            : -1;
}

void GridController::setKeyCommand(GridKey key, std::function<void()> command)
{
    keyCommands_[key] = std::move(command);
}

void GridController::setCellEditSuspension(std::function<void()> suspend, std::function<void()> resume)
{
    suspendCellEdit_ = std::move(suspend);
    resumeCellEdit_ = std::move(resume);
}

void GridController::ListViewClick()
{
    // Only while browsing. The first selected row becomes both the record commands' row and the
    // row a search starts from.
    if (!host_.isBrowsing())
        return;
    const int first = view_->firstSelectedRow();
    if (first >= 0) {
        currentRecordRow_ = first;
        searchStartRow_ = first;
    }
}

void GridController::ListViewKeyUp(GridKey key)
{
    // The edit key goes through requestEditRecord so a row jump can swallow it. A key without a
    // command, or with an empty one, does nothing.
    if (host_.isBrowsing()) {
        try {
            if (key == GridKey::EditRecord) {
                requestEditRecord();
            } else if (const auto it = keyCommands_.find(key); it != keyCommands_.end() && it->second) {
                it->second();
            }
        } catch (const std::exception &) {
            // A failing key command leaves the grid as it was.
        }
    }
    // Resumed in every mode, matching the suspend on each key release.
    if (resumeCellEdit_)
        resumeCellEdit_();
    host_.refreshCounter();
}

void GridController::ListViewDragDrop(int source, int target)
{
    if (suspendCellEdit_)
        suspendCellEdit_();
    // The current row follows the drop target even when no move is made.
    currentRecordRow_ = target;
    // Only a real move between two existing lines changes anything. For example, source 5 and
    // target 2 in 10 lines moves the line and refreshes the rows, while equal or out-of-range
    // indices leave the lines alone.
    if (target >= 0 && target != source && source >= 0 && std::size_t(source) < document_.lineCount() &&
        std::size_t(target) < document_.lineCount()) {
        document_.lines().move(std::size_t(source), std::size_t(target));
        document_.setChanged(true);
        model_->refreshRows();
    }
    if (resumeCellEdit_)
        resumeCellEdit_();
}

// ---- looks ----

void GridController::SetListviewFont(const QFont &font)
{
    // fontChosen is not emitted here; only BtnFontClick passes a font on to the cell editor.
    view_->setFont(font);
    applyBackground();
    view_->setGridLines(settings_.gridLines);
    view_->viewport()->update();
}

void GridController::BtnFontClick()
{
    // A cancelled dialog changes nothing.
    if (const std::optional<QFont> font = host_.chooseFont(view_->font())) {
        SetListviewFont(*font);
        emit fontChosen(*font);
    }
}

// ---- undo ----

void GridController::BtnUndoClick()
{
    // Undo from the menu acts only while browsing.
    if (host_.isBrowsing())
        UndoLastChange();
}

void GridController::UndoLastChange()
{
    if (!document_.hasSnapshot()) {
        host_.prompter().information(QStringLiteral("Nothing to Undo"));
        return;
    }
    putBackLevel(&Document::undo);
}

void GridController::BtnRedoClick()
{
    if (host_.isBrowsing())
        RedoLastChange();
}

void GridController::RedoLastChange()
{
    if (!document_.canRedo()) {
        host_.prompter().information(QStringLiteral("Nothing to Redo"));
        return;
    }
    putBackLevel(&Document::redo);
}

// Called only after the check that a level exists. The flag is read right after the step and
// written back last, because the rebuild and the mode changes between could leave a different
// value. A failing rebuild is caught, so the host still returns to browsing.
void GridController::putBackLevel(bool (Document::*step)())
{
    (document_.*step)();
    // The level gives back the changed flag it had: unsaved edits made before it keep the
    // document marked changed, and the grid build must not clear that.
    const bool changedAtLevel = document_.ldbChanged();
    WaitCursor wait;
    host_.enterSave();
    try {
        rebuildFromDocument();
    } catch (const std::exception &) {
        // The grid stays cleared; the document is restored all the same.
    }
    host_.refreshCounter();
    host_.enterBrowse();
    document_.setChanged(changedAtLevel);
}
