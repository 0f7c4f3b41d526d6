/*
 * Builds and drives the search and replace controls on the main window's tool page: a global Find
 * that steps through the document's lines, a global Replace over every line, and the button and
 * menu item that open the column search window. The constructor builds the controls, creates and
 * owns the column search window, registers the column search action with its enable rules, and
 * binds F3 and a document-identity watch. Find keeps its place in the grid controller's search
 * start row. Each hit selects the row and moves that start past it. Editing the text, switching to
 * another document or loading settings puts it back to 0. Replace runs through the main window's
 * operation runner under the undo name "Replace", and the three history boxes are read in
 * loadSettings and written when a command uses them or in saveSettings.
 */
#include "searchoperations.h"

#include "historycombobox.h"
#include "listviewfindform.h"

#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/toolpages.h"
#include "shell/uiprompter.h"

#include "document/document.h"
#include "ops/search.h"
#include "settings/settingslocation.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The histories of the page's boxes: section of the text-history file and capacity.
const QString kFindHistory = QStringLiteral("Find_text");
// The text to find keeps up to 20 entries, while both global replace boxes get the smaller
// capacity of 9, each under its own section of the history file.
constexpr int kFindHistoryCapacity = 20;
const QString kGlobalSearchHistory = QStringLiteral("Search_Text");
const QString kGlobalReplaceHistory = QStringLiteral("Replace_Text");
constexpr int kGlobalReplaceCapacity = 9;

// The object name carries the program's name for the control; with the default empty hint the
// button gets an empty tool tip.
QPushButton *pageButton(QWidget *parent, const char *name, const QString &caption, const QString &hint = {})
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    return button;
}

QCheckBox *pageCheckBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Case folding follows the locale Qt reports for the user, passed to foldLocaleForName by its name
// string.
FoldLocale userFoldLocale()
{
    return foldLocaleForName(QLocale().name().toStdString());
}

CaseRule caseRuleOf(const QCheckBox *caseSensitive)
{
    return caseSensitive->isChecked() ? CaseRule::Sensitive : CaseRule::Insensitive;
}

} // namespace

SearchOperations::SearchOperations(TMainForm &form) : form_(form)
{
    buildControls();
    // Created after the page controls and held by unique_ptr, so the window lives exactly as long
    // as this object.
    findForm_ = std::make_unique<TListViewFindForm>(form_);

    // The main window's column search action runs BtnColSearchClick; the grid menu item below
    // triggers that action rather than calling the method, so it goes through the action.
    form_.provide(form_.ActColSearch, [this] { BtnColSearchClick(); });
    menuColumnSearch_ = new QAction(QStringLiteral("Column Search ..."), this);
    menuColumnSearch_->setObjectName(QStringLiteral("ColumnSearch1"));
    form_.gridController().gridMenu()->addAction(menuColumnSearch_);
    connect(menuColumnSearch_, &QAction::triggered, form_.ActColSearch, &QAction::trigger);
    // The menu item and the three page buttons are handed to the main window's enable rules under
    // Browse, matching the dbmBrowse check each command also makes itself.
    form_.enableRules().add(menuColumnSearch_, EnableRule::Browse);
    for (QWidget *button : {static_cast<QWidget *>(find_), static_cast<QWidget *>(replace_),
                            static_cast<QWidget *>(columnSearch_)})
        form_.enableRules().add(button, EnableRule::Browse);

    // F3 in the main window runs the column search again once its window was opened; before
    // that, it opens the window, where the user says what to find.
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), &form_);
    f3->setObjectName(QStringLiteral("ColumnSearchAgain"));
    connect(f3, &QShortcut::activated, this, [this] {
        // Once opened, F3 repeats the window's main button; before that it only triggers the
        // action when the action is enabled, so F3 does nothing while the command is disabled.
        if (findForm_->opened())
            findForm_->btnSearchClick();
        else if (form_.ActColSearch->isEnabled())
            form_.ActColSearch->trigger();
    });

    // Another document: the global search starts at its top.
    connect(&form_.document(), &Document::identityChanged, this, [this](const QString &fileName) {
        // A signal carrying the name already recorded leaves the search position and the found
        // label as they are; only a different file name resets them.
        if (fileName != searchedFile_) {
            searchedFile_ = fileName;
            form_.gridController().setSearchStartRow(0);
            foundLabel_->clear();
        }
    });
}

SearchOperations::~SearchOperations() = default;

void SearchOperations::buildControls()
{
    // The history file name is handed to each box as a function rather than as a fixed string.
    const auto historyFile = [this] { return form_.settingsLocation().historyFileName(); };
    // A text box with its history and its "Del" button, under a caption.
    const auto textRow = [&](QWidget *parent, QVBoxLayout *rows, const char *name, const QString &caption,
                             const QString &section, int capacity, const char *delName, const QString &hint,
                             QPushButton *&del) {
        auto *box = new HistoryComboBox(parent);
        box->setObjectName(QLatin1String(name));
        box->setCapacity(capacity);
        box->setStorage(historyFile, section);
        box->setMinimumWidth(160);
        auto *label = new QLabel(caption, parent);
        label->setBuddy(box);
        rows->addWidget(label);
        auto *row = new QHBoxLayout;
        row->addWidget(box, 1);
        del = pageButton(parent, delName, QStringLiteral("Del"), hint);
        row->addWidget(del);
        rows->addLayout(row);
        // Del empties the history of its own box only; the other boxes keep theirs.
        connect(del, &QPushButton::clicked, box, &HistoryComboBox::clearHistory);
        return box;
    };

    // The panel that fills a group of the page, first in its row, under the group's title.
    const auto panelIn = [this](const QString &groupName, const QString &title, const QString &panelName) {
        QGroupBox *group = form_.toolGroup(groupName);
        group->setTitle(title);
        auto *panel = new QWidget(group);
        panel->setObjectName(panelName);
        groupLayout(group)->insertWidget(0, panel, 1);
        auto *rows = new QVBoxLayout(panel);
        rows->setContentsMargins(0, 0, 0, 0);
        return std::pair{panel, rows};
    };

    // Global Search: the text box with its history, the case box, and the Find button beside the
    // label that reports the row found.
    const auto [searchPanel, searchLayout] = panelIn(QStringLiteral("gbGlobalSearch"), QStringLiteral(" Global Search "),
                                                     QStringLiteral("GlobalSearchPanel"));
    findText_ = textRow(searchPanel, searchLayout, "EditSearch1", QStringLiteral("Text to Find:"), kFindHistory,
                        kFindHistoryCapacity, "BtnDelSearch1", QStringLiteral("clear text to find"), clearFind_);
    findCase_ = pageCheckBox(searchPanel, "CBSearchCaseSens", QStringLiteral("Case Sensitive"));
    searchLayout->addWidget(findCase_);
    auto *findRow = new QHBoxLayout;
    find_ = pageButton(searchPanel, "BtnSearch", QStringLiteral("Find"), QStringLiteral("find the next record"));
    foundLabel_ = new QLabel(searchPanel);
    foundLabel_->setObjectName(QStringLiteral("Label14"));
    findRow->addWidget(find_);
    findRow->addWidget(foundLabel_, 1);
    searchLayout->addLayout(findRow);
    searchLayout->addStretch(1);

    // Global Replace: two text rows with the same capacity but separate history sections, then the
    // case box and the Replace button.
    const auto [replacePanel, replaceLayout] = panelIn(
        QStringLiteral("gbGlobalReplace"), QStringLiteral(" Global  Replace "), QStringLiteral("GlobalReplacePanel"));
    searchText_ = textRow(replacePanel, replaceLayout, "EditSearch", QStringLiteral("Search Text:"), kGlobalSearchHistory,
                          kGlobalReplaceCapacity, "BtnDelSearch", QStringLiteral("clear search text"), clearSearch_);
    replaceText_ = textRow(replacePanel, replaceLayout, "EditReplace", QStringLiteral("Replace Text:"),
                           kGlobalReplaceHistory, kGlobalReplaceCapacity, "BtnDelReplace",
                           QStringLiteral("clear replace text"), clearReplace_);
    auto *replaceRow = new QHBoxLayout;
    replaceCase_ = pageCheckBox(replacePanel, "cbCaseSensReplace", QStringLiteral("Case Sensitive"));
    replace_ = pageButton(replacePanel, "BtnReplace", QStringLiteral("Replace"),
                         QStringLiteral("replace the text in the whole file"));
    replaceRow->addWidget(replaceCase_, 1);
    replaceRow->addWidget(replace_);
    replaceLayout->addLayout(replaceRow);
    replaceLayout->addStretch(1);

    // The column search group only gets its button, placed first, with a stretch after it to keep
    // it at the start.
    QGroupBox *columnGroup = form_.toolGroup(QStringLiteral("gbColumnSearch"));
    // The tool tip is copied from the action, so the page button and the action show the same
    // hint.
    columnSearch_ = pageButton(columnGroup, "BtnColSearch", QStringLiteral("Column Search"),
                              form_.ActColSearch->toolTip());
    QBoxLayout *columnRows = groupLayout(columnGroup);
    columnRows->insertWidget(0, columnSearch_);
    columnRows->addStretch(1);

    connect(find_, &QPushButton::clicked, this, &SearchOperations::BtnSearchClick);
    // Enter in the text to find searches as "Find" does.
    connect(findText_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // Find disables its button while it searches, so Enter pressed then, or while the button
        // is disabled for any other reason, starts nothing.
        if (find_->isEnabled())
            BtnSearchClick();
    });
    // Every edit of the text, typed or picked from the history, resets the position through
    // EditSearch11Change.
    connect(findText_, &QComboBox::editTextChanged, this, &SearchOperations::EditSearch11Change);
    connect(replace_, &QPushButton::clicked, this, &SearchOperations::BtnReplaceClick);
    connect(columnSearch_, &QPushButton::clicked, this, &SearchOperations::BtnColSearchClick);
}

void SearchOperations::EditSearch11Change()
{
    // Row 0 means the next Find scans from the first line; the label is cleared so it no longer
    // names the old hit.
    form_.gridController().setSearchStartRow(0);
    foundLabel_->clear();
}

void SearchOperations::BtnSearchClick()
{
    // Outside Browse mode the click is ignored, with no history write and no change to the
    // selection.
    if (form_.dbMode() != dbmBrowse)
        return;
    const QString text = findText_->currentText();
    // The text enters the history before the search, so it is kept even when nothing is found.
    findText_->writeHistory();
    GridController &grid = form_.gridController();
    TCSVListView *view = grid.ListView();
    // The previous hit is deselected only while its row still exists in the model, which can have
    // fewer rows by now.
    if (view->selectionModel() && lastFound_ < view->model()->rowCount())
        view->selectionModel()->select(view->model()->index(lastFound_, 0),
                                       QItemSelectionModel::Deselect | QItemSelectionModel::Rows);

    find_->setEnabled(false);
    const Document &document = form_.document();
    // A negative start row from the grid controller is clamped to 0 before it becomes a line
    // index.
    const std::size_t start = std::size_t(std::max(grid.searchStartRow(), 0));
    const TextMatcher matcher(text.toStdString(), caseRuleOf(findCase_), userFoldLocale());
    const std::optional<std::size_t> found = findLine(document.lines(), matcher, start);
    find_->setEnabled(true);
    if (found) {
        // Example: a hit at line index 4 selects row 4, sets the next start to 5 and passes 5 to
        // foundAtRowText, so the label counts rows from 1.
        lastFound_ = int(*found);
        grid.selectRow(lastFound_);
        grid.setSearchStartRow(lastFound_ + 1);
        foundLabel_->setText(foundAtRowText(*found + 1));
        view->setFocus();
        view->viewport()->update();
        return;
    }
    // Nothing further down: the row the search started after is shown again, and the
    // position stays, so Find reports the same until the text changes or a row is clicked.
    if (start > 0)
        grid.selectRow(int(start) - 1);
    form_.prompter().information(notFoundText(text));
}

void SearchOperations::BtnReplaceClick()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    Document &document = form_.document();
    const std::string searched = searchText_->currentText().toStdString();
    const std::string with = replaceText_->currentText().toStdString();
    // The refusal is checked before any history write or change; an empty search text gets an
    // information box, every other refusal a warning.
    if (const auto refusal = globalReplaceRefusal(searched, with, document.separatorUtf8())) {
        const QString text = replaceRefusalText(*refusal, document.separator());
        if (*refusal == ReplaceRefusal::EmptySearch)
            form_.prompter().information(text);
        else
            form_.prompter().warning(text);
        return;
    }
    // Empty boxes are not written, so an empty replace text does not enter its history.
    for (HistoryComboBox *box : {searchText_, replaceText_})
        if (!box->currentText().isEmpty())
            box->writeHistory();

    // The matcher uses the Replace panel's own case box, independent of the one under Find.
    const TextMatcher matcher(searched, caseRuleOf(replaceCase_), userFoldLocale());
    std::size_t changedLines = 0;
    const OperationOutcome outcome = form_.runOperation(
        OperationRequest(QStringLiteral(" replacing ..."), QStringLiteral("Stopped by User"))
            .withMarksChanged(MarksChanged::No)
            .undoName(QStringLiteral("Replace")),
        [&](WindowOperation &operation) {
            const ReplaceResult result = replaceInLines(document.lines(), matcher, with, operation);
            // A stopped replace records zero changed lines, whatever it had replaced before
            // stopping.
            changedLines = result.stopped ? 0 : result.changedLines;
        });
    // Only a replace that changed something marks the document changed.
    if (outcome == OperationOutcome::Finished && changedLines > 0)
        document.setChanged(true);
}

void SearchOperations::BtnColSearchClick()
{
    // Only std::exception from Init becomes the message; anything else passes on to the caller.
    try {
        findForm_->Init();
    } catch (const std::exception &) {
        form_.prompter().information(QStringLiteral("Cannot open Search window ..."));
    }
}

void SearchOperations::loadSettings()
{
    // All three histories are read before the position is reset and the column search window
    // restores its place.
    for (HistoryComboBox *box : {findText_, searchText_, replaceText_})
        box->readHistory();
    form_.gridController().setSearchStartRow(0);
    foundLabel_->clear();
    findForm_->loadSettings();
}

void SearchOperations::saveSettings()
{
    // Boxes left empty are skipped, so exit does not write an empty entry into a history.
    for (HistoryComboBox *box : {findText_, searchText_, replaceText_})
        if (!box->currentText().isEmpty())
            box->writeHistory();
    findForm_->saveSettings();
}
