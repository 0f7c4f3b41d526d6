/*
 * Provides the main window's sort commands: a column sort started from a header click through a
 * hook registered with the grid controller, a Global Sort over whole lines whose direction flips
 * on each call, and a multi-column sort over the checked entries of the sort page's list. Each of
 * the three runs only in Browse mode, inside the main window's operation runner under the undo
 * name "Sort". A PassHints object relays the sort engine's progress, stop requests and errors to
 * the running operation. Collation tables come from textOrder and are built on first use for each
 * case rule. The column sort toggle and the A..Z / Z..A choice live in the settings, and
 * LoadProperties reads them back into the controls.
 */
#include "sortoperations.h"

#include "shell/mainform.h"
#include "shell/toolpages.h"
#include "shell/uiprompter.h"

#include "common/collation.h"
#include "grid/columnlists.h"
#include "grid/eventpump.h"
#include "grid/gridcontroller.h"
#include "grid/sortlistbox.h"
#include "ops/sort.h"
#include "settings/writersettings.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

#include <stdexcept>

namespace {

// Passes a sort's progress on to the window's operation and shows, in the status bar, the
// text of the pass it is in (the engine reports its three passes as 0..3n). With pass texts
// the gauge runs from 0 to 100 in every pass, as the text says which pass it is; without,
// it runs once over all three. While the workers sort, progress comes every few
// milliseconds rather than per record, so the window's events are handled here at the
// usual pace.
class PassHints : public OperationContext
{
public:
    // The label receives the pass texts; an empty list turns the per-pass gauge off.
    PassHints(WindowOperation &operation, QLabel *hint, QStringList texts)
        : operation_(operation), hint_(hint), texts_(std::move(texts))
    {
    }

    void progress(qint64 done, qint64 total) override
    {
        // Per-pass mode needs both a known total and pass texts; otherwise the engine's numbers go
        // through unchanged.
        if (total > 0 && !texts_.isEmpty()) {
            // Example with total 300: done 150 gives 450/300 = 1, the second pass; the cap at 2
            // keeps done 300 (900/300 = 3) in the third pass.
            int pass = int(std::min<qint64>(done * 3 / total, 2));
            // Where one pass ends the next begins: the gauge shows the end of the pass it
            // showed, full, and the next pass with its first step.
            if (pass > 0 && done * 3 == pass * total && shown_ == pass - 1)
                --pass;
            if (pass != shown_) {
                shown_ = pass;
                // A missing entry in the list gives an empty text rather than an error.
                hint_->setText(texts_.value(pass));
            }
            // The length is at least 1, so a total below 3 cannot produce a zero-length pass; min
            // also clips any remainder of an uneven total to a full gauge.
            const qint64 passLength = std::max<qint64>(total / 3, 1);
            operation_.progress(std::min(done - pass * passLength, passLength), passLength);
        } else {
            operation_.progress(done, total);
        }
        // Every report goes to the pump together with the callback that handles the window's
        // events.
        pump_.tick([] { QCoreApplication::processEvents(); });
    }
    // Stop requests, error lines and the prompter are forwarded to the running operation
    // unchanged.
    bool stopRequested() override { return operation_.stopRequested(); }
    void addError(const QString &line) override { operation_.addError(line); }
    Prompter &prompter() override { return operation_.prompter(); }

private:
    WindowOperation &operation_;
    QLabel *hint_;
    QStringList texts_;
    // Starts at -1, so the first report in per-pass mode always sets a text.
    int shown_ = -1;
    EventPump pump_;
};

const QString kSortUndoName = QStringLiteral("Sort");

} // namespace

SortOperations::SortOperations(TMainForm &form) : form_(form)
{
    // The toggle is checkable, and its state is driven from the sKol setting through
    // TBtnColumnSort7Click and LoadProperties.
    TBtnColumnSort7 = new QAction(QStringLiteral("Column Sort"), &form_);
    TBtnColumnSort7->setObjectName(QStringLiteral("TBtnColumnSort7"));
    TBtnColumnSort7->setCheckable(true);
    TBtnColumnSort7->setToolTip(QStringLiteral("Toggle Column Sort"));
    TBtnColumnSort7->setStatusTip(QStringLiteral("Toggle Column Sort"));
    form_.provide(TBtnColumnSort7, [this] { TBtnColumnSort7Click(); });
    form_.provide(form_.ActGlobalSort, [this] { GlobalSort(); });
    placeControls();

    // The grid controller gets four callbacks: the sKol and sLC settings, read each time they are
    // asked for, whether a sort is running, and the column sort itself.
    form_.gridController().setColumnSortHook(GridController::ColumnSortHook{
        [this] { return form_.settings().boolValue(Key::sKol); },
        [this] { return form_.settings().boolValue(Key::sLC); }, [this] { return sorting_; },
        [this](int column, bool ascending) { SortKolom(column, ascending); }});
}

SortOperations::~SortOperations() = default;

void SortOperations::placeControls()
{
    // Both sort commands of the tool bar, as text buttons.
    QToolBar *bar = form_.EditToolBar;
    // Both actions go onto EditToolBar; the text-only style is set only where the bar made a
    // QToolButton for the action.
    for (QAction *action : {form_.ActGlobalSort, TBtnColumnSort7}) {
        bar->addAction(action);
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }

    ToolPage *page = form_.toolPage(tpSort);
    HowToSort = new QLabel(QStringList{QStringLiteral("How to sort:"),
                                       QStringLiteral("1. clicking the column header or"),
                                       QStringLiteral("2. Reorder (or not) columns, press 'Set New Column Order' "),
                                       QStringLiteral("and do the Global Sort or"),
                                       QStringLiteral("3. On this tab, reorder the columns by drag and drop, check "),
                                       QStringLiteral("two or more columns and press 'Sort CSV File'."),
                                       QStringLiteral("Global Sort means sorting all columns as viewed.")}
                               .join(QLatin1Char('\n')),
                           page);
    HowToSort->setObjectName(QStringLiteral("HowToSort"));
    HowToSort->setFrameShape(QFrame::StyledPanel);
    HowToSort->setMargin(6);
    HowToSort->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The explanation comes first in the page's group row, aligned to the top.
    page->groupRow()->insertWidget(0, HowToSort, 0, Qt::AlignTop);

    rgSortOrder = page->ensureGroup(QStringLiteral(" Sort Order "));
    rgSortOrder->setObjectName(QStringLiteral("rgSortOrder"));
    QBoxLayout *layout = groupLayout(rgSortOrder);
    rbAtoZ = new QRadioButton(QStringLiteral("A .. Z"), rgSortOrder);
    rbZtoA = new QRadioButton(QStringLiteral("Z .. A"), rgSortOrder);
    // A..Z is the starting choice until LoadProperties applies the stored one.
    rbAtoZ->setChecked(true);
    layout->addWidget(rbAtoZ);
    layout->addWidget(rbZtoA);
    // The choice is kept as the setting written at exit.
    connect(rbZtoA, &QRadioButton::toggled, this,
            [this](bool on) { form_.settings().setValue(Key::rgSortOrder, on ? 1 : 0); });
    BtnSort = new QPushButton(QStringLiteral("Sort CSV file"), rgSortOrder);
    BtnSort->setObjectName(QStringLiteral("BtnSort"));
    BtnSort->setToolTip(QStringLiteral("Sort on the checked columns, in the order of the list"));
    connect(BtnSort, &QPushButton::clicked, this, &SortOperations::BtnSortClick);
    BtnGlobalSort = new QPushButton(QStringLiteral("Global Sort"), rgSortOrder);
    BtnGlobalSort->setObjectName(QStringLiteral("BtnGlobalSort"));
    BtnGlobalSort->setToolTip(form_.ActGlobalSort->toolTip());
    // The page button triggers the action, so it takes the same path as the tool bar and the
    // enable rules of the action.
    connect(BtnGlobalSort, &QPushButton::clicked, form_.ActGlobalSort, &QAction::trigger);
    layout->addSpacing(6);
    layout->addWidget(BtnSort);
    layout->addWidget(BtnGlobalSort);
    for (QWidget *button : {static_cast<QWidget *>(BtnSort), static_cast<QWidget *>(BtnGlobalSort)})
        form_.enableRules().add(button, EnableRule::Browse);
}

void SortOperations::LoadProperties()
{
    TBtnColumnSort7->setChecked(form_.settings().boolValue(Key::sKol));
    (form_.settings().intValue(Key::rgSortOrder) == 1 ? rbZtoA : rbAtoZ)->setChecked(true);
}

const TextOrder &SortOperations::textOrder(CaseRule rule)
{
    // The collator's tables are worked out once per case rule and kept for the run.
    std::unique_ptr<TextOrder> &order = rule == CaseRule::Sensitive ? caseSensitive_ : caseInsensitive_;
    if (!order)
        order = std::make_unique<TextOrder>(collationLocaleFromEnvironment(), rule);
    return *order;
}

CaseRule SortOperations::columnSortCase() const
{
    // The header click and Global Sort take the lCaseSens setting; BtnSortClick reads
    // rgCaseSensitive instead.
    return form_.settings().boolValue(Key::lCaseSens) ? CaseRule::Sensitive : CaseRule::Insensitive;
}

void SortOperations::TBtnColumnSort7Click()
{
    // The flip starts from the stored setting, not from the action's checked state, and then
    // brings the action in line with it.
    const bool on = !form_.settings().boolValue(Key::sKol);
    form_.settings().setValue(Key::sKol, on);
    TBtnColumnSort7->setChecked(on);
}

void SortOperations::SortKolom(int column, bool ascending)
{
    // Events are processed while the sort runs, so a second header click can arrive; sorting_
    // turns it away, and the hook reports it to the grid controller.
    if (sorting_ || form_.dbMode() != dbmBrowse)
        return;
    sorting_ = true;
    QElapsedTimer clock;
    clock.start();
    // With the first row used as header, the header line is kept in place rather than sorted with
    // the rest.
    const HeaderLine header =
        form_.gridController().CBUseFirstRow()->isChecked() ? HeaderLine::Kept : HeaderLine::Sorted;
    const TextOrder &order = textOrder(columnSortCase());
    const OperationOutcome outcome = form_.runOperation(
        OperationRequest(QStringLiteral("moment ..."), QStringLiteral("Stopped by user")).undoName(kSortUndoName),
        [&](WindowOperation &operation) {
            PassHints hints(operation, form_.sbHint,
                            {QStringLiteral("sorting ... pass 1 # 3"), QStringLiteral("sorting ... pass 2 # 3"),
                             QStringLiteral("sorting ... pass 3 # 3")});
            Document &document = form_.document();
            sortByColumn(document.lines(), header, column, document.separatorUtf8(), order,
                         ascending ? SortDirection::Ascending : SortDirection::Descending, hints);
        });
    // Cleared once runOperation returns, whether the sort finished or was stopped.
    sorting_ = false;
    // The hint reads "Sorting is ready" even after a stop.
    form_.sbHint->setText(QStringLiteral("Sorting is ready"));
    // A stopped sort shows no time.
    if (outcome == OperationOutcome::Finished)
        form_.showElapsed(QStringLiteral("Sorted in: "), clock.elapsed());
}

void SortOperations::GlobalSort()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    // The direction flips before the run, so the calls alternate between ascending and descending,
    // a stopped one included.
    globalAscending_ = !globalAscending_;
    const HeaderLine header =
        form_.gridController().CBUseFirstRow()->isChecked() ? HeaderLine::Kept : HeaderLine::Sorted;
    const TextOrder &order = textOrder(columnSortCase());
    // The empty status text and timed() leave the elapsed-time display to the runner, not to this
    // method.
    form_.runOperation(OperationRequest(QString()).undoName(kSortUndoName).timed(QStringLiteral("Sorted in: ")),
                       [&](WindowOperation &operation) {
                           // With no pass texts the gauge runs once across all three passes.
                           PassHints events(operation, form_.sbHint, {});
                           sortWholeLines(form_.document().lines(), header, order,
                                          globalAscending_ ? SortDirection::Ascending : SortDirection::Descending,
                                          events);
                       });
}

void SortOperations::BtnSortClick()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    GridController &grid = form_.gridController();
    SortListBox *list = grid.lists()->sortListBox();
    // Nothing is unhidden, saved or kept for Undo before the request is known to be sound.
    const QList<int> checked = list->checkedRows();
    // Fewer than two checked columns: the message is shown and nothing in the grid or the document
    // is touched.
    if (checked.size() < 2) {
        form_.prompter().information(tooFewSortColumnsMessage());
        return;
    }
    // The hidden positions are recorded first so that every way out can hide them again.
    const QList<int> hidden = grid.hiddenColumnPositions();
    if (!hidden.isEmpty())
        grid.UnhideColumns();
    // A save that was asked for and did not happen stops the sort.
    if (!form_.askToSaveChanges()) {
        grid.hideColumnsAt(hidden);
        return;
    }

    const QList<int> columns = list->columnOrder();
    const std::vector<int> columnOrder(columns.begin(), columns.end());
    const std::vector<int> sortPositions(checked.begin(), checked.end());
    // A stored 0 means case-sensitive; any other value is insensitive.
    const CaseRule rule =
        form_.settings().intValue(Key::rgCaseSensitive) == 0 ? CaseRule::Sensitive : CaseRule::Insensitive;
    const SortDirection direction = rbZtoA->isChecked() ? SortDirection::Descending : SortDirection::Ascending;
    const bool header = grid.CBUseFirstRow()->isChecked();
    const TextOrder &order = textOrder(rule);
    QElapsedTimer clock;
    clock.start();
    // Both are set inside the operation and read after it, so they are captured by reference.
    std::optional<std::size_t> missing;
    QString missingLine;
    const OperationOutcome outcome = form_.runOperation(
        OperationRequest(QStringLiteral("sorting file ... pass 1 # 3")).undoName(kSortUndoName).columnsMayChange(),
        [&](WindowOperation &operation) {
            // The mode is switched to dbmSort inside the operation.
            form_.SetdbMode(dbmSort);
            PassHints hints(operation, form_.sbHint,
                            {QStringLiteral("sorting file ... pass 1 # 3"), QStringLiteral("moment ..."),
                             QStringLiteral("sorting file ... pass 3 # 3")});
            Document &document = form_.document();
            const WriteOptions options = writeOptionsFrom(form_.settings());
            missing = sortByColumns(document.lines(), header ? HeaderLine::Kept : HeaderLine::Sorted, columnOrder,
                                    sortPositions, document.separatorUtf8(), options, order, direction, hints)
                          .missingFieldLine;
            if (missing) {
                // Example: a missing field at line index 6 gives "Row 7: " followed by that line's
                // text, in the error list and later in the status bar.
                missingLine = QStringLiteral("Row %1: ").arg(qulonglong(*missing + 1)) +
                              document.lines().lineText(*missing);
                operation.addError(missingLine);
                // The exception ends the operation, so its outcome is not Finished and the grid is
                // not rebuilt.
                throw std::runtime_error("a line lacks a field the sort needs");
            }
            // The grid is built again as after loading, so its columns and captions follow
            // the new order.
            grid.PopulateListView(document.fileName(),
                                  document.lineCount() > 0 ? document.lines().front() : std::string_view());
        });
    // A finished sort shows its time; a stop with no missing field adds nothing here.
    if (outcome == OperationOutcome::Finished) {
        form_.showElapsed(QStringLiteral("sorted in: "), clock.elapsed());
    } else if (missing) {
        // The failure report restored the document; the list names the record.
        form_.errorList().operationFinished(form_.document().fileName());
        form_.sbHint->setText(missingLine);
    }
    // The same positions are hidden again (after a new column order they may hold other
    // columns).
    grid.hideColumnsAt(hidden);
}
