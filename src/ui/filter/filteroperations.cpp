/*
 * Builds the filter panel of the filter page and keeps the grid's row filter in step with it. The
 * model asks DoeFilter about each row. DoeFilter builds a RecordFilter from currentRule and caches
 * it until a control change, a new column count or a new separator makes it stale; ruleChanged
 * then makes the model ask again. Saving and deleting the filtered items go through bulkRule,
 * which refuses unless the filter is on, the window is in Browse and refusesBulk allows the rule.
 * Both then run filterLines under runOperation.
 */
#include "filteroperations.h"

#include "historycombobox.h"

#include "document/fileoperations.h"
#include "grid/columnlists.h"
#include "grid/csvlistmodel.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/toolpages.h"
#include "shell/uiprompter.h"

#include "document/document.h"
#include "ops/splitfile.h"
#include "settings/settingslocation.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The filter text's section of the text-history file, and how many texts it keeps.
const QString kFilterHistory = QStringLiteral("Filter_Text");
// The text box keeps at most this many past filter texts.
constexpr int kFilterHistoryCapacity = 20;

QCheckBox *newCheckBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QPushButton *newButton(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    return button;
}

} // namespace

FilterOperations::FilterOperations(TMainForm &form) : form_(form)
{
    buildControls();
    registerRules();
    model_ = form_.gridController().model();
    // The row index is ignored; only the record's content decides.
    model_->setRowFilter([this](int, const TNewCSV &record) { return DoeFilter(record); });
    connect(&form_, &TMainForm::settingsLoaded, this, &FilterOperations::loadSettings);
    connect(&form_, &TMainForm::settingsSaving, this, &FilterOperations::saveSettings);
}

FilterOperations::~FilterOperations()
{
    // The grid may outlive the page for a moment; it must not ask a page that is gone.
    if (model_)
        model_->setRowFilter({});
}

QListWidget *FilterOperations::lbColFilter() const
{
    return form_.gridController().lists()->plainList(QStringLiteral("lbColFilter"));
}

int FilterOperations::gridColumns() const
{
    // Counts zero columns while there is no model.
    return model_ ? model_->columns() : 0;
}

void FilterOperations::buildControls()
{
    QGroupBox *group = form_.toolGroup(QStringLiteral("gbFilterFile"));
    group->setTitle(QStringLiteral(" Filter "));
    QBoxLayout *groupRows = groupLayout(group);

    // Left: the text and the switches; middle: how to compare and on which column; right:
    // the two operations.
    auto *panel = new QWidget(group);
    panel->setObjectName(QStringLiteral("FilterPanel"));
    auto *columns = new QHBoxLayout(panel);
    columns->setContentsMargins(0, 0, 0, 0);

    auto *left = new QVBoxLayout;
    text_ = new HistoryComboBox(panel);
    text_->setObjectName(QStringLiteral("CFilter"));
    text_->setCapacity(kFilterHistoryCapacity);
    // The history file's name is fetched through a callback when the history is read or written,
    // not fixed at build time.
    text_->setStorage([this] { return form_.settingsLocation().historyFileName(); }, kFilterHistory);
    text_->setMinimumWidth(160);
    auto *label = new QLabel(QStringLiteral("Filter Text:"), panel);
    label->setBuddy(text_);
    left->addWidget(label);
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(text_, 1);
    clearHistory_ = newButton(panel, "BtnDelFilter", QStringLiteral("Del"), QStringLiteral("clear filter text"));
    textRow->addWidget(clearHistory_);
    left->addLayout(textRow);
    filterOn_ = newCheckBox(panel, "cbFilter", QStringLiteral("Set Filter"));
    caseSensitive_ = newCheckBox(panel, "cbCaseSens", QStringLiteral("Case Sensitive"));
    reverse_ = newCheckBox(panel, "cbReverseFilter", QStringLiteral("Reverse Filter"));
    for (QCheckBox *box : {filterOn_, caseSensitive_, reverse_})
        left->addWidget(box);
    left->addStretch(1);
    columns->addLayout(left);

    auto *middle = new QVBoxLayout;
    options_ = new QGroupBox(QStringLiteral(" Options "), panel);
    options_->setObjectName(QStringLiteral("rgOptionsFilter"));
    auto *optionRow = new QHBoxLayout(options_);
    optionRow->setContentsMargins(6, 2, 6, 2);
    global_ = new QRadioButton(QStringLiteral("Global"), options_);
    global_->setObjectName(QStringLiteral("rbFilterGlobal"));
    exact_ = new QRadioButton(QStringLiteral("Exact"), options_);
    exact_->setObjectName(QStringLiteral("rbFilterExact"));
    // Global is the default until loadSettings checks the stored option.
    global_->setChecked(true);
    optionRow->addWidget(global_);
    optionRow->addWidget(exact_);
    middle->addWidget(options_);
    columnFilter_ = newCheckBox(panel, "lKolFilter", QStringLiteral("Column Filter"));
    middle->addWidget(columnFilter_);
    // The column list was put into the group with the other column lists; it stands under
    // "Column Filter".
    QListWidget *list = lbColFilter();
    // removeWidget and setParent take the list out of its old layout. In Qt, reparenting hides a
    // widget, which is why the list is shown again at the end.
    groupRows->removeWidget(list);
    list->setParent(panel);
    list->setMinimumWidth(150);
    middle->addWidget(list, 1);
    columns->addLayout(middle, 1);

    auto *right = new QVBoxLayout;
    save_ = newButton(panel, "BtnSaveFilteredItems", QStringLiteral("Save Filtered Items ..."),
                      QStringLiteral("save the filtered items to a file"));
    delete_ = newButton(panel, "BtnDeleteFilteredItems", QStringLiteral("Delete Filtered Items"),
                        QStringLiteral("delete the filtered items"));
    right->addWidget(save_);
    right->addWidget(delete_);
    right->addStretch(1);
    columns->addLayout(right);
    groupRows->insertWidget(0, panel, 1);
    list->setVisible(true);

    menuDelete_ = new QAction(QStringLiteral("Delete Filtered Items"), this);
    menuDelete_->setObjectName(QStringLiteral("DeleteFilteredItems1"));
    // The grid's context menu gets the same delete operation as the panel's button.
    form_.gridController().gridMenu()->addAction(menuDelete_);

    connect(text_, &QComboBox::editTextChanged, this, [this] {
        // Every text change makes the cached filter stale, but the grid is refiltered only while
        // the filter is on; when it is off, DoeFilter marks nothing anyway.
        gridFilterStale_ = true;
        if (filterOn_->isChecked())
            ruleChanged();
    });
    // These connect to clicked rather than toggled, so setChecked in loadSettings neither writes
    // history nor refilters; only user clicks do.
    for (QCheckBox *box : {filterOn_, caseSensitive_, reverse_, columnFilter_})
        connect(box, &QCheckBox::clicked, this, &FilterOperations::optionClicked);
    for (QRadioButton *option : {global_, exact_})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ruleChanged();
        });
    connect(list, &QListWidget::currentRowChanged, this, &FilterOperations::ruleChanged);
    // A mouse click on a column also saves the text to history, which moving with the keyboard
    // does not.
    connect(list, &QListWidget::itemClicked, this, &FilterOperations::optionClicked);
    connect(clearHistory_, &QPushButton::clicked, text_, &HistoryComboBox::clearHistory);
    connect(save_, &QPushButton::clicked, this, &FilterOperations::BtnSaveFilteredItemsClick);
    connect(delete_, &QPushButton::clicked, this, &FilterOperations::DeleteFilteredItems);
    connect(menuDelete_, &QAction::triggered, this, &FilterOperations::DeleteFilteredItems);
}

void FilterOperations::registerRules()
{
    // The page rests outside Browse already; the operations and the grid's item as well.
    for (QObject *target : {static_cast<QObject *>(save_), static_cast<QObject *>(delete_),
                            static_cast<QObject *>(menuDelete_)})
        form_.enableRules().add(target, EnableRule::Browse);
}

FilterRule FilterOperations::currentRule(int columns) const
{
    FilterRule rule;
    rule.text = text_->currentText().toStdString();
    rule.scope = columnFilter_->isChecked() ? FilterScope::Column : FilterScope::Record;
    // currentRow is -1 when no column is selected.
    rule.column = lbColFilter()->currentRow();
    rule.match = exact_->isChecked() ? FilterMatch::Exact : FilterMatch::Global;
    rule.sense = reverse_->isChecked() ? FilterSense::Reverse : FilterSense::Normal;
    rule.caseRule = caseSensitive_->isChecked() ? CaseRule::Sensitive : CaseRule::Insensitive;
    // The fold locale follows the name of the default QLocale.
    rule.locale = foldLocaleForName(QLocale().name().toStdString());
    rule.columnCount = columns;
    return rule;
}

bool FilterOperations::DoeFilter(const TNewCSV &record)
{
    // With the filter off, no row is marked.
    if (!filterOn_->isChecked())
        return false;
    // Made once for every change of the rule, the columns or the separator, not per row.
    const int columns = gridColumns();
    const std::string_view separator = form_.document().separatorUtf8();
    // The filter is rebuilt when it is stale or missing, or when the column count or separator no
    // longer match. For example, loading a file with more columns changes the count and forces a
    // new filter.
    if (gridFilterStale_ || !gridFilter_ || gridFilter_->rule().columnCount != columns ||
        gridFilter_->separator() != separator) {
        gridFilter_.emplace(currentRule(columns), separator);
        gridFilterStale_ = false;
    }
    // Only the marked flag of the judgement decides the row.
    return gridFilter_->judge(record).marked;
}

void FilterOperations::ruleChanged()
{
    gridFilterStale_ = true;
    if (model_)
        model_->rowFilterChanged();
}

void FilterOperations::optionClicked()
{
    // Empty text is not added to the history.
    if (!text_->currentText().isEmpty())
        text_->writeHistory();
    ruleChanged();
}

std::optional<FilterRule> FilterOperations::bulkRule()
{
    // Every path that yields no rule shows the refusal text.
    if (filterOn_->isChecked() && form_.dbMode() == dbmBrowse) {
        FilterRule rule = currentRule(gridColumns());
        if (!refusesBulk(rule))
            return rule;
    }
    form_.prompter().information(filterRefusalText());
    return std::nullopt;
}

void FilterOperations::BtnSaveFilteredItemsClick()
{
    const std::optional<FilterRule> rule = bulkRule();
    if (!rule)
        return;
    FileOperations &files = form_.fileOperations();
    const std::optional<FileDialogResult> chosen =
        form_.prompter().saveFile(files.saveDialogRequest(QStringLiteral("save CSV file as ..."), QStringLiteral("new")));
    if (!chosen || chosen->path.isEmpty())
        return;
    const QString fileName = chosen->path;
    const Document &document = form_.document();
    // Writing the filtered items over the open document is refused.
    if (document.hasFileName() && sameFile(fileName, document.fileName())) {
        form_.prompter().warning(QStringLiteral("File: ") + fileName + QStringLiteral(" is open"));
        return;
    }
    // Save mode holds while the file is written, and Browse is restored whether or not the backup
    // and the write succeeded.
    form_.SetdbMode(dbmSave);
    // An existing file gets a backup first, and a new file gets an empty backup path. If
    // makeBackup returns nothing, no file is written and neither the dialog memory nor the
    // recent-files list is updated.
    const std::optional<QString> backup =
        QFileInfo::exists(fileName) ? files.makeBackup(fileName) : std::optional<QString>(QString());
    if (backup) {
        files.rememberDialog(FileDialogMemory::Kind::Save, *chosen);
        files.DoeMRU(fileName);
        SaveFilterdItems(fileName, *backup, *rule);
    }
    form_.SetdbMode(dbmBrowse);
    // Refilters the grid once the window is back in Browse.
    ruleChanged();
}

void FilterOperations::SaveFilterdItems(const QString &fileName, const QString &backup,
                                        const FilterRule &rule)
{
    Document &document = form_.document();
    const RecordFilter filter(rule, document.separatorUtf8());
    const bool captions = form_.gridController().CBUseFirstRow()->isChecked();
    FileOperations &files = form_.fileOperations();
    bool written = false;
    std::size_t saved = 0;
    const OperationOutcome outcome = form_.runOperation(
        OperationRequest(QStringLiteral(" saving filtered items ..."), QStringLiteral("Stopped by User"))
            .withSnapshot(Snapshot::None)
            .withMarksChanged(MarksChanged::No),
        [&](WindowOperation &operation) {
            // FilterKeep::Marked keeps the lines the rule marks.
            FilterPass pass = filterLines(document.lines(), filter, FilterKeep::Marked, operation);
            if (pass.stopped)
                return;
            // The caption line first (it is judged like any other line as well); the lines
            // above the start row go in front of it through the document writer.
            LineStore out;
            if (captions && document.lineCount() > 0)
                out.appendFrom(document.lines(), 0, 1);
            out.appendFrom(pass.lines, 0, pass.lines.size());
            // The reported count is the filter's marked count, not the number of lines in the
            // output.
            saved = pass.marked;
            written = files.writeWithBackup(fileName, out, backup);
        });
    if (written) {
        form_.prompter().information(QStringLiteral("Saved: %1 items").arg(qulonglong(saved)));
        return;
    }
    // Stopped, broken off or not written: the file keeps what it held (the writer replaces
    // it only once the new text is complete, and makes the backup only then).
    if (outcome == OperationOutcome::Finished)
        files.tellWriteFailed(fileName);
}

void FilterOperations::DeleteFilteredItems()
{
    const std::optional<FilterRule> rule = bulkRule();
    if (!rule)
        return;
    // Confirmation is asked only after bulkRule has accepted the rule.
    if (!form_.prompter().confirm(QStringLiteral("Are you sure to delete the selected items")))
        return;
    Document &document = form_.document();
    const RecordFilter filter(*rule, document.separatorUtf8());
    std::size_t deleted = 0;
    const OperationOutcome outcome = form_.runOperation(
        OperationRequest(QStringLiteral(" deleting filtered items ..."), QStringLiteral("Stopped by User"))
            .undoName(QStringLiteral("Delete Filtered Items")),
        [&](WindowOperation &operation) {
            // The lines to keep go into a list of their own, which replaces the document's
            // only when every line was judged: a Stop leaves the document as it was.
            FilterPass pass = filterLines(document.lines(), filter, FilterKeep::Unmarked, operation);
            if (pass.stopped)
                return;
            // For example, 100 lines with 70 unmarked lines kept gives deleted = 100 - 70 = 30.
            deleted = document.lineCount() - pass.lines.size();
            // swap exchanges the two line lists in one step, and the old lines leave with pass.
            document.lines().swap(pass.lines);
        });
    if (outcome == OperationOutcome::Finished)
        form_.prompter().information(QStringLiteral("Deleted: %1 items").arg(qulonglong(deleted)));
}

void FilterOperations::loadSettings()
{
    // A stored filerop of 1 checks Exact; any other value checks Global.
    const AppSettings &settings = form_.settings();
    (settings.intValue(Key::filerop) == 1 ? exact_ : global_)->setChecked(true);
    columnFilter_->setChecked(settings.boolValue(Key::lKolFilter));
    text_->readHistory();
    // The loaded options may change the rule, so the cached filter is rebuilt on its next use.
    gridFilterStale_ = true;
}

void FilterOperations::saveSettings()
{
    AppSettings &settings = form_.settings();
    settings.setValue(Key::filerop, exact_->isChecked() ? 1 : 0);
    settings.setValue(Key::lKolFilter, columnFilter_->isChecked());
    // The filter text's history is written along with the other settings.
    text_->writeHistory();
}
