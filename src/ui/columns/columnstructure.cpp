/*
 * Creates the column structure controls, puts them into the window's tool groups and grid menu,
 * and registers when each may be used. The add, delete, copy and move handlers return early
 * outside browse mode, check their own inputs, and ask columnOperationMayRun. They then hand the
 * separator, the current write options and the grid's column count to an engine function run
 * through form_.runOperation with an undo name. The grid is touched afterwards only when the
 * operation finished and the engine was not stopped. The column-name handlers keep the name combo
 * box and the history file in step through storeColumnNames.
 */
#include "columnstructure.h"
#include "columnguard.h"

#include "grid/checklistbox.h"
#include "grid/columncombobox.h"
#include "grid/columnlists.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/mainformgridhost.h"
#include "shell/toolpages.h"
#include "shell/uiprompter.h"

#include "ops/columns.h"
#include "settings/texthistory.h"
#include "settings/writersettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace {

// Creates a parented push button with an object name and a tooltip; the caller stores and connects
// it.
QPushButton *newButton(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    return button;
}

// The label takes the control's parent, so the control must be parented first. It also becomes the
// control's buddy, so a mnemonic in the label text would move focus to the control.
QLabel *labelFor(QWidget *control, const QString &text)
{
    auto *label = new QLabel(text, control->parentWidget());
    label->setBuddy(control);
    return label;
}

} // namespace

// Parented to the form, so the window deletes this object with it. placeControls and registerRules
// use the pointers that createControls fills, so the three calls must keep this order.
ColumnStructure::ColumnStructure(TMainForm &form) : QObject(&form), form_(form)
{
    createControls();
    placeControls();
    registerRules();
}

void ColumnStructure::createControls()
{
    QWidget *owner = &form_;
    // Controls are created with the form as parent and no layout; placeControls moves them into
    // their groups.
    EditColValue = new QLineEdit(owner);
    EditColValue->setObjectName(QStringLiteral("EditColValue"));
    EditColCaption = new QLineEdit(owner);
    EditColCaption->setObjectName(QStringLiteral("EditColCaption"));
    cbIncrement = new QCheckBox(QStringLiteral("Increment:"), owner);
    cbIncrement->setObjectName(QStringLiteral("cbIncrement"));
    EditIncrement = new QSpinBox(owner);
    EditIncrement->setObjectName(QStringLiteral("EditIncrement"));
    // The range allows negative steps as well as positive ones.
    EditIncrement->setRange(-320000, 320000);
    EditIncrement->setValue(0);
    BtnAddColumn = newButton(owner, "BtnAddColumn", QStringLiteral("Add Column"),
                             QStringLiteral("add column at end of list and add value and caption"));
    BtnDeleteColumn = newButton(owner, "BtnDeleteColumn", QStringLiteral("Delete Columns"),
                                QStringLiteral("delete selected column from list"));
    BtnCopyColumn = newButton(owner, "BtnCopyColumn", QStringLiteral("Copy Column"),
                              QStringLiteral("copy values from source to target column"));
    BtnMoveColumn = newButton(owner, "BtnMoveColumn", QStringLiteral("Move Column"),
                              QStringLiteral("move values from source column to another position"));
    BtnDelHiddenCols = newButton(owner, "BtnDelHiddenCols", QStringLiteral("Delete hidden Columns"),
                                 QStringLiteral("delete unseen  columns"));
    BtnAddColName = newButton(owner, "BtnAddColName", QStringLiteral("Add"),
                              QStringLiteral("Add new Column Name to List View"));
    BtnInsertColName = newButton(owner, "BtnInsertColName", QStringLiteral("Insert"),
                                 QStringLiteral("Insert new Column Name in CSV File"));

    // The clicked signal carries a checked flag; Qt drops it for these slots, which take no
    // arguments.
    connect(BtnAddColumn, &QPushButton::clicked, this, &ColumnStructure::BtnAddColumnClick);
    connect(BtnDeleteColumn, &QPushButton::clicked, this, &ColumnStructure::BtnDeleteColumnClick);
    connect(BtnCopyColumn, &QPushButton::clicked, this, &ColumnStructure::BtnCopyColumnClick);
    connect(BtnMoveColumn, &QPushButton::clicked, this, &ColumnStructure::BtnMoveColumnClick);
    connect(BtnDelHiddenCols, &QPushButton::clicked, this, &ColumnStructure::BtnDelHiddenColsClick);
    connect(BtnAddColName, &QPushButton::clicked, this, &ColumnStructure::BtnAddColNameClick);
    connect(BtnInsertColName, &QPushButton::clicked, this, &ColumnStructure::BtnInsertColNameClick);

    // The name box's own menu.
    ColumnNameMenu = new QMenu(owner);
    ColumnNameMenu->setObjectName(QStringLiteral("ColumnNameMenu"));
    // Only the first item has a slot; choosing "do Nothing" just closes the menu.
    ColumnNameMenu
        ->addAction(QStringLiteral("Delete selected Item"), this, &ColumnStructure::delcolname1Click)
        ->setObjectName(QStringLiteral("delcolname1"));
    ColumnNameMenu->addAction(QStringLiteral("do Nothing"))->setObjectName(QStringLiteral("doNothing1"));
    QComboBox *names = form_.gridController().cbColName();
    // An editable combo box's line edit takes its own right-clicks, so both widgets get the menu.
    // lineEdit() is null when the box is not editable, hence the skip.
    for (QWidget *w : {static_cast<QWidget *>(names), static_cast<QWidget *>(names->lineEdit())}) {
        if (!w)
            continue;
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        // w is captured so the click position is mapped from the widget that was actually clicked.
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &pos) { ColumnNameMenu->popup(w->mapToGlobal(pos)); });
    }

    // The grid menu: "Add Column" and "Delete Selected Columns" (which uses the delete list).
    QMenu *gridMenu = form_.gridController().gridMenu();
    // The separator keeps these two items apart from the grid menu's existing ones; both items
    // call the same slots as their buttons.
    gridMenu->addSeparator();
    AddColumn1 =
        gridMenu->addAction(QStringLiteral("Add Column"), this, &ColumnStructure::BtnAddColumnClick);
    AddColumn1->setObjectName(QStringLiteral("AddColumn1"));
    DeleteSelectedColumns1 = gridMenu->addAction(QStringLiteral("Delete Selected Columns"), this,
                                                 &ColumnStructure::BtnDeleteColumnClick);
    DeleteSelectedColumns1->setObjectName(QStringLiteral("DeleteSelectedColumns1"));
}

void ColumnStructure::placeControls()
{
    // " Add - Insert Column "
    QGroupBox *add = form_.toolGroup(QStringLiteral("gbAddInsertColumn"));
    add->setTitle(QStringLiteral(" Add - Insert Column "));
    QBoxLayout *addLayout = groupLayout(add);
    addLayout->addWidget(labelFor(EditColValue, QStringLiteral("Value for Column:")));
    addLayout->addWidget(EditColValue);
    addLayout->addWidget(labelFor(EditColCaption, QStringLiteral("Column Caption:")));
    addLayout->addWidget(EditColCaption);
    auto *incrementRow = new QHBoxLayout;
    incrementRow->addWidget(cbIncrement);
    incrementRow->addWidget(EditIncrement, 1);
    addLayout->addLayout(incrementRow);
    addLayout->addWidget(BtnAddColumn);

    QGroupBox *del = form_.toolGroup(QStringLiteral("gbDeleteColumns"));
    del->setTitle(QStringLiteral(" Delete Columns "));
    groupLayout(del)->addWidget(BtnDeleteColumn);

    QGroupBox *copy = form_.toolGroup(QStringLiteral("gbCopyMoveColumn"));
    copy->setTitle(QStringLiteral(" Copy - Move Column "));
    QBoxLayout *copyLayout = groupLayout(copy);
    copyLayout->addWidget(BtnCopyColumn);
    copyLayout->addWidget(BtnMoveColumn);

    // Below "Unhide all Columns", among the hide group's buttons.
    QGroupBox *hide = form_.toolGroup(QStringLiteral("gbHideUnhideColumns"));
    // With a "HideButtons" layout, the button goes just after the unhide button. indexOf gives -1
    // when that button is not in the layout, and -1 + 1 puts the new button first. Without that
    // layout it goes to the end of the group.
    if (auto *buttons = hide->findChild<QBoxLayout *>(QStringLiteral("HideButtons")))
        buttons->insertWidget(buttons->indexOf(form_.gridController().unhideButton()) + 1,
                              BtnDelHiddenCols);
    else
        groupLayout(hide)->addWidget(BtnDelHiddenCols);

    QGroupBox *startRow = form_.toolGroup(QStringLiteral("gbSetStartRow"));
    // Beside the name box when the start-row group has a "ColumnNameRow" layout, otherwise at the
    // group's end.
    if (auto *nameRow = startRow->findChild<QBoxLayout *>(QStringLiteral("ColumnNameRow"))) {
        nameRow->addWidget(BtnAddColName);
        nameRow->addWidget(BtnInsertColName);
    } else {
        groupLayout(startRow)->addWidget(BtnAddColName);
        groupLayout(startRow)->addWidget(BtnInsertColName);
    }
}

void ColumnStructure::registerRules()
{
    EnableRules &rules = form_.enableRules();
    // These six commands rebuild lines, so all are enabled only while browsing.
    for (QObject *command :
         std::initializer_list<QObject *>{BtnAddColumn, BtnDeleteColumn, BtnCopyColumn, BtnMoveColumn,
                                          AddColumn1, DeleteSelectedColumns1})
        rules.add(command, EnableRule::Browse);
    // The source and target lists and their labels work only while browsing.
    for (QLabel *label : form_.toolGroup(QStringLiteral("gbCopyMoveColumn"))->findChildren<QLabel *>())
        rules.add(label, EnableRule::Browse);
    ColumnLists *lists = form_.gridController().lists();
    for (const char *list : {"cbSourceCol", "cbTargetCol"})
        rules.add(lists->list(QLatin1String(list)), EnableRule::Browse);

    GridController &grid = form_.gridController();
    // Beyond browse mode, the grid must also report hidden columns.
    rules.add(BtnDelHiddenCols, EnableRule::Browse, Provided::Yes,
              [&grid] { return grid.hiddenColumns(); });
    // The name buttons follow "Use Start Row as Column Captions", as the name box does.
    const auto captionsOff = [&grid] { return !grid.CBUseFirstRow()->isChecked(); };
    // Add only edits the name list, so it needs no browse mode; Insert adds a line to the document
    // and needs it.
    rules.add(BtnAddColName, EnableRule::Always, Provided::Yes, captionsOff);
    rules.add(BtnInsertColName, EnableRule::Browse, Provided::Yes, captionsOff);
}

bool ColumnStructure::separatorUsable(TMainForm &form)
{
    // An empty refusal means the separator splits lines; any other text is the warning shown
    // before returning false.
    const QString refusal = columnSeparatorRefusal(form.document().separatorUtf8());
    if (refusal.isEmpty())
        return true;
    form.prompter().warning(refusal);
    return false;
}

int ColumnStructure::gridColumns() const
{
    // The list view's column count is what every engine call here is told the document has.
    return form_.gridController().ListView()->columnCount();
}

WriteOptions ColumnStructure::writeOptions() const
{
    // Read on each command, so a changed option takes effect at the next one.
    return writeOptionsFrom(form_.settings());
}

// ---- Add Column ----

void ColumnStructure::BtnAddColumnClick()
{
    // Browse mode is tested first, so the guard's warnings and questions appear only while
    // browsing.
    if (form_.dbMode() != dbmBrowse || !columnOperationMayRun(form_))
        return;
    Document &document = form_.document();
    AddColumnRequest request;
    request.separator = document.separatorUtf8();
    request.options = writeOptions();
    request.columnCount = gridColumns();
    request.value = EditColValue->text();
    request.caption = EditColCaption->text().trimmed();
    // A value that is no whole number can't be counted up: the box is unticked.
    if (cbIncrement->isChecked()) {
        // A value that is not a whole number leaves the request's increment unset, and the box is
        // unticked to show the increment was not used.
        if (wholeNumber(request.value))
            request.increment = EditIncrement->value();
        else
            cbIncrement->setChecked(false);
    }

    // added holds the engine's own stop flag, while runOperation's outcome covers the window side.
    // A caption is appended only when both report a finish, or the grid would show a column the
    // lines lack.
    bool added = false;
    const OperationOutcome outcome = form_.runOperation(
        OperationRequest(QStringLiteral(" adding column ..."), QStringLiteral("Stopped by User"))
            .columnsMayChange()
            .undoName(QStringLiteral("Add Column")),
        [&](WindowOperation &operation) {
            added = !addColumn(document.lines(), request, operation).stopped;
        });
    if (outcome != OperationOutcome::Finished || !added)
        return;

    // With 5 grid columns, the new one is number 6. The caption is "Column 6" when none was typed,
    // "6_Price" for caption "Price" with the prefix box ticked, and "Price" otherwise.
    const QString number = QString::number(request.columnCount + 1);
    QString caption = QStringLiteral("Column ") + number;
    if (!request.caption.isEmpty())
        caption = form_.gridController().cbplusPrefixNumber()->isChecked()
                      ? number + QLatin1Char('_') + request.caption
                      : request.caption;
    form_.gridController().appendColumn(caption);
}

// ---- Delete Columns ----

void ColumnStructure::BtnDeleteColumnClick()
{
    // The cheap checks and the confirmation come before columnOperationMayRun, so a refused or
    // cancelled delete never asks about spanning records.
    if (form_.dbMode() != dbmBrowse)
        return;
    CheckListBox *list = form_.gridController().lists()->checkList(QStringLiteral("cbColDelCols"));
    // The checked row indexes are used as column indexes below.
    const QList<int> checked = list->checkedRows();
    if (checked.isEmpty()) {
        form_.prompter().warning(QStringLiteral("Select one or more columns to delete"));
        return;
    }
    // As many checked rows as list rows would delete every column: with 4 columns, 4 checked is
    // refused, while 3 checked keeps one.
    if (checked.size() >= list->count()) {
        form_.prompter().warning(QStringLiteral("You cannot delete all columns"));
        return;
    }
    if (!form_.prompter().confirm(QStringLiteral("Are you sure to delete the selected columns")))
        return;
    if (!columnOperationMayRun(form_))
        return;
    // keptColumns combines the indexes to delete with the grid's column count to give the columns
    // that keepColumns keeps.
    const std::vector<int> keep =
        keptColumns(gridColumns(), std::vector<int>(checked.begin(), checked.end()));
    keepColumns(keep, QStringLiteral(" deleting columns ..."), QStringLiteral("Delete Columns"));
}

void ColumnStructure::BtnDelHiddenColsClick()
{
    GridController &grid = form_.gridController();
    if (form_.dbMode() != dbmBrowse || !grid.hiddenColumns())
        return;
    // The checked rows of the hide list are the hidden columns, taken as column indexes.
    const QList<int> hidden = grid.cbHideCols()->checkedRows();
    // Nothing checked: nothing to delete. Everything checked would leave lines without
    // columns.
    if (hidden.isEmpty())
        return;
    if (hidden.size() >= grid.cbHideCols()->count()) {
        form_.prompter().warning(QStringLiteral("You cannot delete all columns"));
        return;
    }
    if (!form_.prompter().confirm(QStringLiteral("Are you sure to delete the hided columns")))
        return;
    if (!columnOperationMayRun(form_))
        return;
    const std::vector<int> keep =
        keptColumns(gridColumns(), std::vector<int>(hidden.begin(), hidden.end()));
    keepColumns(keep, QStringLiteral(" deleting hided columns ..."),
                QStringLiteral("Delete hidden Columns"));
}

// Shared by both delete commands. The write options are read once, so every line is rebuilt with
// the same ones.
void ColumnStructure::keepColumns(std::span<const int> keep, const QString &status,
                                  const QString &undoName)
{
    Document &document = form_.document();
    const WriteOptions options = writeOptions();
    bool deleted = false;
    const OperationOutcome outcome =
        form_.runOperation(OperationRequest(status, QStringLiteral("Stopped by User"))
                               .columnsMayChange()
                               .undoName(undoName),
                           [&](WindowOperation &operation) {
                               // The engine changes document.lines() directly and reports whether
                               // Stop cut it short.
                               deleted = !deleteColumns(document.lines(), keep, document.separatorUtf8(),
                                                        options, operation)
                                              .stopped;
                           });
    if (outcome != OperationOutcome::Finished || !deleted)
        return;
    // The hidden columns are gone, or no longer where the marks said.
    form_.gridController().setHiddenColumns(false);
    // The grid is rebuilt from the lines rather than adjusted, since the column count and
    // positions have changed.
    form_.gridController().rebuildFromDocument();
}

// ---- Copy and Move Column ----

void ColumnStructure::BtnCopyColumnClick()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    ColumnLists *lists = form_.gridController().lists();
    // currentIndex is -1 when a list has no current item.
    const int source = lists->combo(QStringLiteral("cbSourceCol"))->currentIndex();
    const int target = lists->combo(QStringLiteral("cbTargetCol"))->currentIndex();
    // Equality is tested before the negative check, so two empty lists (-1 and -1) give the
    // "Select different columns" message instead of silence.
    if (source == target) {
        form_.prompter().information(QStringLiteral("Select different columns"));
        return;
    }
    if (source < 0 || target < 0 || !columnOperationMayRun(form_))
        return;
    Document &document = form_.document();
    const WriteOptions options = writeOptions();
    // Captured before the operation, so the engine works from the column count shown when the user
    // clicked.
    const int columns = gridColumns();
    // The lists start afresh, as after the other structure commands.
    form_.runOperation(
        OperationRequest(QStringLiteral(" copying column ... "), QStringLiteral("Stopped by User"))
            .columnsMayChange()
            .undoName(QStringLiteral("Copy Column")),
        [&](WindowOperation &operation) {
            copyColumn(document.lines(), source, target, columns, document.separatorUtf8(), options,
                       operation);
        });
}

void ColumnStructure::BtnMoveColumnClick()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    ColumnLists *lists = form_.gridController().lists();
    const int source = lists->combo(QStringLiteral("cbSourceCol"))->currentIndex();
    const int target = lists->combo(QStringLiteral("cbTargetCol"))->currentIndex();
    // Unlike Copy, a same-column or empty choice returns here without a message.
    if (source == target || source < 0 || target < 0 || !columnOperationMayRun(form_))
        return;
    Document &document = form_.document();
    const WriteOptions options = writeOptions();
    const int columns = gridColumns();
    bool moved = false;
    // The new lines replace the old ones only when all are done, so a Stop changes nothing.
    const OperationOutcome outcome = form_.runOperation(
        OperationRequest(QStringLiteral(" moment please"), QStringLiteral("Stopped by user"))
            .columnsMayChange()
            .undoName(QStringLiteral("Move Column")),
        [&](WindowOperation &operation) {
            moved = !moveColumn(document.lines(), source, target, columns, document.separatorUtf8(),
                                options, operation)
                         .stopped;
        });
    // The grid is rebuilt only after a finished, unstopped move.
    if (outcome == OperationOutcome::Finished && moved)
        form_.gridController().rebuildFromDocument();
}

// ---- Column names ----

void ColumnStructure::BtnAddColNameClick()
{
    GridController &grid = form_.gridController();
    grid.DrawColumnCaptions();
    QComboBox *box = grid.cbColName();
    QStringList names;
    // The box's current items, in order, are the history to extend.
    for (int i = 0; i < box->count(); ++i)
        names << box->itemText(i);
    // The typed text is added to the copied list within the host's capacity. That list then
    // replaces the box items and the saved history.
    TextHistory::add(names, box->currentText(), MainFormGridHost::columnNameCapacity());
    storeColumnNames(names);
}

void ColumnStructure::delcolname1Click()
{
    QComboBox *box = form_.gridController().cbColName();
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        names << box->itemText(i);
    // The match is exact and case-sensitive: with items "Id" and "Name", typed "name" gives -1 and
    // nothing is removed.
    const int selected = names.indexOf(box->currentText());
    if (selected < 0)
        return;
    names.removeAt(selected);
    storeColumnNames(names);
}

void ColumnStructure::storeColumnNames(const QStringList &names)
{
    QComboBox *box = form_.gridController().cbColName();
    // Taken before the items are cleared, since clearing can change the edit text.
    const QString text = box->currentText();
    {
        // Blocks the box's signals while it is emptied and refilled, so listeners see no
        // in-between index or text changes; the blocker ends with the braces.
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(names);
        // The typed text stays when it is still a name. Otherwise the first name shows, and an
        // empty list leaves the edit empty.
        box->setEditText(names.contains(text) ? text : names.value(0));
    }
    // The history file is rewritten with the same list the box now holds.
    TextHistory::write(form_.settingsLocation().historyFileName(),
                       MainFormGridHost::columnNameHistorySection(), names);
}

void ColumnStructure::BtnInsertColNameClick()
{
    GridController &grid = form_.gridController();
    // Insert rebuilds no existing lines, so only the separator check runs, not the spanning-record
    // question. The start-row test repeats the button's enable rule.
    if (form_.dbMode() != dbmBrowse || grid.CBUseFirstRow()->isChecked() || !separatorUsable(form_))
        return;
    Document &document = form_.document();
    const std::string line =
        captionLine(grid.cbColName()->currentText(), gridColumns(), grid.settings().colstart,
                    document.separatorUtf8(), writeOptions());
    // The line is inserted at index 0 directly, outside runOperation, so no undo name is given
    // here.
    document.lines().insert(0, line);
    // Because the lines were changed directly, the grid rows, the changed flag and the shown count
    // are all updated here.
    grid.refreshRows();
    document.setChanged(true);
    form_.SetCount(qint64(document.lineCount()));
}
