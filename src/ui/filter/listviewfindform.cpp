/*
 * A non-modal window that searches one grid column, or replaces text in it, over the document's
 * lines. Init reads the two text histories on its first call and refills the column list on every
 * call. btnSearchClick reads the rule from the controls, puts the main window in busy mode and
 * runs runColumnSearch from a start row, with RunContext carrying progress, stop requests and
 * errors. It then restores the main window's state and either selects the found cell or shows a
 * status line. continue_ makes the next run start after the selected row; any change to the texts,
 * the column or "From cursor" clears it, and searching_ holds off a second run, Close and column
 * refills while a run is going.
 */
#include "listviewfindform.h"

#include "historycombobox.h"

#include "grid/csvlistview.h"
#include "grid/eventpump.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/uiprompter.h"

#include "common/operationcontext.h"
#include "document/document.h"
#include "settings/settingslocation.h"
#include "settings/tinifile.h"
#include "settings/writersettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const QString kColumnSearchHistory = QStringLiteral("LV_Search_Items");
const QString kColumnReplaceHistory = QStringLiteral("LV_Replace_Items");
const QString kColumnHistoryPrefix = QStringLiteral("S");

QCheckBox *windowCheckBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QPushButton *windowButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

// What a run of the window reports to and asks: its own progress bar and Stop, the main
// window's Stop and Esc as well, and the main window's error list.
class TListViewFindForm::RunContext : public OperationContext
{
public:
    explicit RunContext(TListViewFindForm &window) : window_(window) {}

    void progress(qint64 done, qint64 total) override
    {
        if (total > 0) {
            // Rounds to the nearest percent. For example, done 1 of total 3 gives (100 + 1) / 3 =
            // 33, and done 2 of 3 gives (200 + 1) / 3 = 67. The bar is set only when the percent
            // changes.
            const int percent = int((done * 100 + total / 2) / total);
            if (percent != lastPercent_) {
                lastPercent_ = percent;
                window_.progress_->setValue(percent);
            }
        }
        // Events are pumped even when the total is unknown, so Stop and Esc in either window can
        // be seen during the run.
        pump_.tick([] { QCoreApplication::processEvents(); });
    }
    // Either window's stop request ends the run.
    bool stopRequested() override { return window_.stop_ || window_.form_.stopFlag(); }
    void addError(const QString &line) override
    {
        // The error is counted in this window's label first; it is then recorded in the main
        // window's error list whether or not it was counted.
        window_.countError();
        window_.form_.errorList().recordFailed(line);
    }
    Prompter &prompter() override { return window_.form_.prompter(); }

private:
    TListViewFindForm &window_;
    EventPump pump_{EventPump::kRecordStride};
    int lastPercent_ = -1;
};

TListViewFindForm::TListViewFindForm(TMainForm &form) : QDialog(&form), form_(form)
{
    setObjectName(QStringLiteral("ListViewFindForm"));
    setWindowTitle(QStringLiteral("Column Search"));
    setModal(false);
    buildControls();
}

TListViewFindForm::~TListViewFindForm() = default;

void TListViewFindForm::buildControls()
{
    auto *rows = new QVBoxLayout(this);

    upper_ = new QWidget(this);
    upper_->setObjectName(QStringLiteral("UpperPanel"));
    auto *grid = new QGridLayout(upper_);
    grid->setContentsMargins(0, 0, 0, 0);
    column_ = new QComboBox(upper_);
    column_->setObjectName(QStringLiteral("SearchColomn"));
    searchText_ = new HistoryComboBox(upper_);
    searchText_->setObjectName(QStringLiteral("cSearchText"));
    replaceText_ = new HistoryComboBox(upper_);
    replaceText_->setObjectName(QStringLiteral("cReplaceText"));
    // The lambda asks for the file name at each read and write, not once here.
    const auto historyFile = [this] { return form_.settingsLocation().historyFileName(); };
    // Both boxes use the same file, prefix, capacity and repeat rule, and only their sections
    // differ. The custom context menu policy lets the menu built below take the place of the
    // standard one.
    for (auto [box, section] : {std::pair{searchText_, kColumnSearchHistory}, std::pair{replaceText_, kColumnReplaceHistory}}) {
        box->setStorage(historyFile, section, kColumnHistoryPrefix);
        box->setCapacity(kHistoryCapacity);
        box->setRepeatRule(TextHistory::Repeat::KeepIgnoringCase);
        box->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    const QStringList captions = {QStringLiteral("Search on column:"), QStringLiteral("Text to find:"),
                                  QStringLiteral("Text to replace:")};
    const QList<QComboBox *> boxes = {column_, searchText_, replaceText_};
    // Labels go in column 0 of rows 0 to 2, and each box spans columns 1 and 2; the four check
    // boxes fill rows 3 and 4.
    for (int i = 0; i < boxes.size(); ++i) {
        auto *label = new QLabel(captions[i], upper_);
        label->setBuddy(boxes[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(boxes[i], i, 1, 1, 2);
    }
    exact_ = windowCheckBox(upper_, "cbExact", QStringLiteral("Exact"));
    caseSensitive_ = windowCheckBox(upper_, "cbCaseSensitive", QStringLiteral("Case sensitive"));
    fromCursor_ = windowCheckBox(upper_, "cbFromCursor", QStringLiteral("From cursor"));
    replace_ = windowCheckBox(upper_, "cbReplace", QStringLiteral("Replace all"));
    grid->addWidget(exact_, 3, 1);
    grid->addWidget(caseSensitive_, 3, 2);
    grid->addWidget(fromCursor_, 4, 1);
    grid->addWidget(replace_, 4, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    rows->addWidget(upper_);

    auto *buttons = new QHBoxLayout;
    search_ = windowButton(this, "btnSearch", QStringLiteral("Find"));
    stopButton_ = windowButton(this, "BtnStop", QStringLiteral("Stop!!"));
    close_ = windowButton(this, "btnClose", QStringLiteral("Close"));
    errors_ = new QLabel(this);
    errors_->setObjectName(QStringLiteral("LabelError"));
    buttons->addWidget(search_);
    buttons->addWidget(stopButton_);
    buttons->addWidget(errors_, 1);
    buttons->addWidget(close_);
    rows->addLayout(buttons);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusLine"));
    status_->setFrameShape(QFrame::StyledPanel);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(status_, 2);
    statusRow->addWidget(progress_, 1);
    rows->addLayout(statusRow);

    // The replace text is usable only while "Replace all" is checked, and Stop only while a run is
    // going.
    replaceText_->setEnabled(false);
    stopButton_->setEnabled(false);

    connect(search_, &QPushButton::clicked, this, &TListViewFindForm::btnSearchClick);
    connect(stopButton_, &QPushButton::clicked, this, &TListViewFindForm::BtnStopClick);
    connect(close_, &QPushButton::clicked, this, &TListViewFindForm::btnCloseClick);
    connect(replace_, &QCheckBox::toggled, this, [this](bool on) {
        replaceText_->setEnabled(on);
        setMainButtonCaption();
    });
    // A changed question starts again from the top (or the cursor).
    connect(searchText_, &QComboBox::editTextChanged, this, &TListViewFindForm::clearContinue);
    connect(replaceText_, &QComboBox::editTextChanged, this, &TListViewFindForm::clearContinue);
    connect(column_, &QComboBox::currentIndexChanged, this, [this](int index) {
        clearContinue();
        // During a run the column chosen at its start stays in lastColumn_, which btnSearchClick
        // uses to select the found cell.
        if (index >= 0 && !searching_)
            lastColumn_ = column_->itemData(index).toInt();
    });
    connect(fromCursor_, &QCheckBox::toggled, this, &TListViewFindForm::clearContinue);

    for (HistoryComboBox *box : {searchText_, replaceText_}) {
        connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint &at) {
            QMenu menu(this);
            QAction *deleteSelected = menu.addAction(QStringLiteral("Delete Selected Item"));
            QAction *deleteAll = menu.addAction(QStringLiteral("Delete All Items"));
            QAction *chosen = menu.exec(box->mapToGlobal(at));
            if (chosen == deleteSelected) {
                box->removeCurrentItem();
            } else if (chosen == deleteAll) {
                // The text is emptied first because clearHistory writes the box's text back as an
                // entry; an empty text is not kept, so the list stays empty.
                box->setEditText(QString());
                box->clearHistory();
            }
        });
    }

    // F3 repeats the main button. While a run is going, or before Init, btnSearchClick returns at
    // once.
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, &TListViewFindForm::btnSearchClick);
}

void TListViewFindForm::Init()
{
    // Only the first Init reads the histories and resets the continuation and stop state; later
    // calls just refill the columns and bring the window forward.
    if (!opened_) {
        opened_ = true;
        continue_ = false;
        stop_ = false;
        searchText_->readHistory();
        replaceText_->readHistory();
    }
    fillColumns();
    show();
    raise();
    activateWindow();
}

void TListViewFindForm::fillColumns()
{
    // No refill during a run, so the column the run uses stays current.
    if (searching_)
        return;
    GridController &grid = form_.gridController();
    // A header clicked since the window last looked names the column to preselect.
    const int headerClick = grid.lastClickedColumn();
    TCSVListView *view = grid.ListView();
    // A header click preselects its column only once. A column the user picks afterwards is kept
    // until the next header click.
    if (headerClick != seenHeaderClick_) {
        seenHeaderClick_ = headerClick;
        if (headerClick >= 0 && headerClick < view->columnCount())
            lastColumn_ = view->columnTag(headerClick);
    }
    // The column is remembered by its tag before the list is refilled.
    const int keep = lastColumn_;
    // Signals are blocked, so the refill neither clears the continuation nor moves lastColumn_
    // through the handler above.
    const QSignalBlocker quiet(column_);
    column_->clear();
    for (int position = 0; position < view->columnCount(); ++position) {
        QString caption = view->columnCaption(position).trimmed();
        if (caption.isEmpty())
            caption = QStringLiteral("Column ") + QString::number(position + 1);
        column_->addItem(caption, view->columnTag(position));
    }
    // The item data is the column's tag, not its position. When no column has the kept tag,
    // findData gives -1 and nothing is selected, and the next Find asks the user to select a
    // column.
    column_->setCurrentIndex(column_->findData(keep));
}

void TListViewFindForm::setMainButtonCaption()
{
    search_->setText(replace_->isChecked() ? QStringLiteral("Replace") : QStringLiteral("Find"));
}

void TListViewFindForm::setRunning(bool running)
{
    searching_ = running;
    stopButton_->setEnabled(running);
    search_->setEnabled(!running);
    close_->setEnabled(!running);
    upper_->setEnabled(!running);
}

void TListViewFindForm::countError()
{
    // While the main window's showErrors is off, the label is not updated.
    if (!form_.showErrors())
        return;
    ++errorCount_;
    errors_->setText(QString::number(errorCount_) + QStringLiteral(" errors found"));
}

ColumnSearchRule TListViewFindForm::currentRule() const
{
    ColumnSearchRule rule;
    rule.text = searchText_->currentText().toStdString();
    rule.column = column_->currentData().toInt();
    rule.match = exact_->isChecked() ? CellMatch::Exact : CellMatch::Contains;
    rule.caseRule = caseSensitive_->isChecked() ? CaseRule::Sensitive : CaseRule::Insensitive;
    rule.locale = foldLocaleForName(QLocale().name().toStdString());
    return rule;
}

bool TListViewFindForm::refusesReplacement()
{
    // A line break written into a value would split its record when the file is read again.
    for (const QString &text : {searchText_->currentText(), replaceText_->currentText()}) {
        if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))) {
            form_.prompter().warning(replaceRefusalText(ReplaceRefusal::LineBreak, form_.document().separator()));
            return true;
        }
    }
    return false;
}

void TListViewFindForm::btnSearchClick()
{
    // The click is ignored while a run is going, before the first Init, and while the main window
    // is not browsing.
    if (searching_ || !opened_ || form_.dbMode() != dbmBrowse)
        return;
    if (column_->currentIndex() < 0) {
        form_.prompter().warning(QStringLiteral("Please select a column"));
        return;
    }
    const ColumnRunMode mode = replace_->isChecked() ? ColumnRunMode::ReplaceAll : ColumnRunMode::Find;
    // Replacement texts with a line break are refused, with a warning, before any state changes.
    if (mode == ColumnRunMode::ReplaceAll && refusesReplacement())
        return;

    errors_->clear();
    errorCount_ = 0;
    form_.errorList().operationStarted();
    lastColumn_ = column_->currentData().toInt();
    setRunning(true);
    stop_ = false;
    searchText_->writeHistory();
    if (mode == ColumnRunMode::ReplaceAll)
        replaceText_->writeHistory();
    status_->clear();
    progress_->setValue(0);

    GridController &grid = form_.gridController();
    TCSVListView *view = grid.ListView();
    Document &document = form_.document();
    const int selected = view->firstSelectedRow();
    // Start row: after a found cell, the row after the selection (selected 5 gives 6, and no
    // selection, -1, gives 0). With "From cursor", the selected row itself, or 0 when nothing is
    // selected. Otherwise, 0.
    std::size_t start = 0;
    if (continue_)
        start = std::size_t(std::max(selected, -1) + 1);
    else if (fromCursor_->isChecked())
        start = std::size_t(std::max(selected, 0));
    // The continuation holds for one run only; a found cell sets it again below.
    continue_ = false;

    // The main window waits: no command may change the lines while the run reads them.
    form_.SetdbMode(dbmBusy);
    form_.setStopFlag(false);
    emit form_.gridUpdateStarted();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (mode == ColumnRunMode::ReplaceAll)
        document.StoreListview(QStringLiteral("Replace all"));
    // Kept so a replace run that replaced nothing leaves the document's changed flag as it was
    // before the run.
    const bool changedBefore = document.ldbChanged();

    const ColumnSearch search(currentRule(), document.separatorUtf8());
    const std::string with = replaceText_->currentText().toStdString();
    RunContext context(*this);
    ColumnRun run;
    try {
        run = runColumnSearch(document.lines(), search, mode, with, writeOptionsFrom(form_.settings()), start,
                              context);
    } catch (const std::exception &) {
        // A failure leaves the lines as the snapshot has them.
        QApplication::restoreOverrideCursor();
        emit form_.gridUpdateFinished();
        setRunning(false);
        form_.errorList().KomUitDeFout(mode == ColumnRunMode::ReplaceAll, form_.prompter());
        return;
    }
    if (run.replaced > 0)
        document.setChanged(true);
    else if (mode == ColumnRunMode::ReplaceAll)
        document.setChanged(changedBefore);

    // The busy state is undone in reverse order: cursor, stop flags, browse mode, the end of the
    // grid update, then this window's buttons and caption.
    QApplication::restoreOverrideCursor();
    form_.setStopFlag(false);
    stop_ = false;
    form_.SetdbMode(dbmBrowse);
    emit form_.gridUpdateFinished();
    setRunning(false);
    setMainButtonCaption();

    if (run.found) {
        // Stepping on: the next run starts after this row.
        search_->setText(QStringLiteral("Find next"));
        continue_ = true;
        // The found cell is shown, also when its column lies beyond the grid's right edge.
        grid.selectCell(int(*run.found), lastColumn_);
        view->setFocus();
    } else {
        status_->setText(columnRunStatus(run, mode));
        if (run.continues()) {
            view->setFocus();
            // The row before the start row is selected again; start 6 selects row 5. With start 0
            // the selection is cleared instead.
            if (start > 0)
                grid.selectRow(int(start) - 1);
            else if (view->selectionModel())
                view->selectionModel()->clearSelection();
            if (run.stopped)
                view->scrollTo(view->model()->index(int(run.lastRow), 0));
        }
    }
    view->viewport()->update();
    form_.errorList().operationFinished(document.fileName());
}

void TListViewFindForm::btnCloseClick()
{
    // Close does nothing during a run. Otherwise it clears the status and the continuation, so the
    // next run starts from the top or the cursor.
    if (searching_)
        return;
    status_->clear();
    continue_ = false;
    stop_ = false;
    hide();
}

bool TListViewFindForm::event(QEvent *event)
{
    // Each activation refills the column list, which picks up header clicks and column changes
    // made in the main window meanwhile.
    if (event->type() == QEvent::WindowActivate)
        fillColumns();
    return QDialog::event(event);
}

void TListViewFindForm::reject()
{
    // Esc stops a running search; otherwise it closes the window as "Close" does.
    if (searching_) {
        stop_ = true;
        return;
    }
    btnCloseClick();
}

void TListViewFindForm::closeEvent(QCloseEvent *event)
{
    // The title bar's close works as "Close"; a running search is stopped first.
    if (searching_) {
        stop_ = true;
        // Ignoring the event keeps the window open until the run has stopped.
        event->ignore();
        return;
    }
    btnCloseClick();
    QDialog::closeEvent(event);
}

void TListViewFindForm::loadSettings()
{
    const QPoint place = form_.storedDialogPosition(Key::seWindow_Left, Key::seWindow_Top);
    const TIniFile ini(form_.settingsLocation().iniFileName());
    // The stored width is used unless it is below the minimum size hint's width; the height always
    // comes from the size hint.
    resize(std::max(AppSettings::readInt(ini, Key::seWindow_Width), minimumSizeHint().width()),
           sizeHint().height());
    move(place);
}

void TListViewFindForm::saveSettings()
{
    // The histories are written only after Init has read them. Before then the boxes hold no
    // entries, and writing would replace the stored lists with empty ones.
    if (opened_) {
        searchText_->writeHistory();
        replaceText_->writeHistory();
    }
    form_.storeDialogPosition(Key::seWindow_Left, Key::seWindow_Top, pos());
    AppSettings::writeKey(form_.settingsLocation().iniFileName(), Key::seWindow_Width, width());
}
