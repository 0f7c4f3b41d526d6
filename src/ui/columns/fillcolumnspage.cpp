/*
 * Builds the Edit Column, Add Data to Column, Add Random Numbers and Add Row Number controls. Part
 * of their state is kept in the application settings through the form's settingsLoaded and
 * settingsSaving signals. Each command's engine function runs through form_.runOperation. The
 * handlers check browse mode and columnOperationMayRun, then describe the lines to change with the
 * separator, the current write options and the grid's column count, mostly through documentTarget.
 * Data from a file and data from the clipboard both end in PutData2Col, and Delete Column reuses
 * ColumnStructure's delete command after marking the first column.
 */
#include "fillcolumnspage.h"

#include "columnguard.h"
#include "columnstructure.h"

#include "common/linebreaks.h"
#include "document/fileoperations.h"
#include "grid/checklistbox.h"
#include "grid/columncombobox.h"
#include "grid/columnlists.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "records/clipboardtext.h"
#include "records/rowoperations.h"
#include "shell/mainform.h"
#include "shell/toolpages.h"
#include "shell/uiprompter.h"

#include "document/loader.h"
#include "ops/fillcolumns.h"
#include "settings/writersettings.h"

#include <QCheckBox>
#include <QBoxLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>

namespace {

// Shown by Edit Column and PutData2Col when their column list has no current item.
const QString kSelectColumn = QStringLiteral("Please Select a Column to Operate on");
// Answered in PutData2Col: Yes adds empty rows, No goes on without adding rows, and Cancel or a
// closed dialog stops.
const QString kMoreRowsQuestion = QStringLiteral(
    "You want to import more rows then there are rows in the open CSV file, add empty rows or not?"
    "\r\n\r\nPress YES to add the rows, NO to keep them or CANCEL to stop the import");
// The open dialog of "Data from File ..." remembers its folder, name and filter under this tag.
const QString kDataFileTag = QStringLiteral("2col");

// Same shape as the button helper in columnstructure.cpp, with the object name set through named.
QPushButton *button(QWidget *owner, const char *name, const QString &caption, const QString &hint)
{
    auto *b = named(new QPushButton(caption, owner), name);
    b->setToolTip(hint);
    return b;
}

QLabel *fillLabelFor(QWidget *control, const QString &text)
{
    // The label takes the control's parent, so the control must be parented first; the buddy links
    // the label to the control.
    auto *label = new QLabel(text, control->parentWidget());
    label->setBuddy(control);
    return label;
}

// The grid's selected rows, ascending.
std::vector<std::size_t> selectedRowsOf(TCSVListView *view)
{
    // Each span is inclusive at both ends: a span from 2 to 4 gives rows 2, 3 and 4.
    std::vector<std::size_t> rows;
    for (const RowSpan &span : view->selectedSpans())
        for (std::size_t row = span.first; row <= span.last; ++row)
            rows.push_back(row);
    return rows;
}

std::uint64_t clockSeed()
{
    // Mixes the wall-clock and monotonic tick counts with XOR, so the seed differs from one click
    // to the next and a random column cannot be repeated.
    return std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^
           std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

} // namespace

// Builds the shared description of the lines a fill changes. The grid's column count is passed as
// the document's column count, and the write options are read fresh on each call.
ValueTarget documentTarget(TMainForm &form, const RowChoice &rows)
{
    ValueTarget target;
    target.separator = form.document().separatorUtf8();
    target.options = writeOptionsFrom(form.settings());
    target.columnCount = form.gridController().ListView()->columnCount();
    target.rows = rows;
    return target;
}

// loadSettings and saveSettings run only on the form's signals, so the boxes hold their creation
// values until the form first loads settings.
FillColumns::FillColumns(TMainForm &form) : QObject(&form), form_(form)
{
    setObjectName(QStringLiteral("FillColumns"));
    createControls();
    placeControls();
    registerRules();
    connect(&form_, &TMainForm::settingsLoaded, this, &FillColumns::loadSettings);
    connect(&form_, &TMainForm::settingsSaving, this, &FillColumns::saveSettings);
}

void FillColumns::createControls()
{
    QWidget *owner = &form_;
    EditCol = named(new QLineEdit(owner), "EditCol");
    CBSelRows = named(new QCheckBox(QStringLiteral("Selected Rows"), owner), "CBSelRows");
    BtnEditColumn = button(owner, "BtnEditColumn", QStringLiteral("Edit Column"),
                           QStringLiteral("edit selected column and selected rows"));

    BtnAddData2Column = button(owner, "BtnAddData2Column", QStringLiteral("Data from File ..."),
                               QStringLiteral("put data from file in selected column"));
    BtnAddClpBoardData2Column =
        button(owner, "BtnAddClpBoardData2Column", QStringLiteral("Data from Clipboard"),
               QStringLiteral("put data from clipboard in selected column"));

    EditColumnName2 = named(new QLineEdit(owner), "EditColumnName2");
    cbRandomLeadZeroos =
        named(new QCheckBox(QStringLiteral("with leading Zeros"), owner), "cbRandomLeadZeroos");
    cbUniqueNumbers = named(new QCheckBox(QStringLiteral("Unique Numbers"), owner), "cbUniqueNumbers");
    btnAddRandomColNumbers = button(owner, "btnAddRandomColNumbers", QStringLiteral("Add Column"),
                                    QStringLiteral("Add Column with Random Numbers"));

    // "nr" is only the starting text; loadSettings replaces it with the stored caption.
    EditColumnName = named(new QLineEdit(QStringLiteral("nr"), owner), "EditColumnName");
    cbSetColWidth = named(new QCheckBox(QStringLiteral("Set Column Width"), owner), "cbSetColWidth");
    cbwithLeadingZeros =
        named(new QCheckBox(QStringLiteral("with leading Zeros"), owner), "cbwithLeadingZeros");
    BtnAddRowNumbers = button(owner, "BtnAddRowNumbers", QStringLiteral("Add Column"),
                              QStringLiteral("Add Column with Row Numbers"));
    BtnDeleteRowNumbers = button(owner, "BtnDeleteRowNumbers", QStringLiteral("Delete Column"),
                                 QStringLiteral("Delete first column with Row Numbers"));

    connect(BtnEditColumn, &QPushButton::clicked, this, &FillColumns::BtnEditColumnClick);
    connect(BtnAddData2Column, &QPushButton::clicked, this, &FillColumns::BtnAddData2ColumnClick);
    connect(BtnAddClpBoardData2Column, &QPushButton::clicked, this,
            &FillColumns::BtnAddClpBoardData2ColumnClick);
    connect(btnAddRandomColNumbers, &QPushButton::clicked, this, &FillColumns::btnAddRandomColNumbersClick);
    connect(BtnAddRowNumbers, &QPushButton::clicked, this, &FillColumns::AddRowNumbers);
    connect(BtnDeleteRowNumbers, &QPushButton::clicked, this, &FillColumns::BtnDeleteRowNumbersClick);
}

void FillColumns::placeControls()
{
    // Finds a tool group by object name, gives it its title, and returns its layout for the
    // group's controls.
    const auto group = [this](const char *name, const char *title) {
        QGroupBox *box = form_.toolGroup(QLatin1String(name));
        box->setTitle(QLatin1String(title));
        return groupLayout(box);
    };

    QBoxLayout *edit = group("gbEditColumn", " Edit Column ");
    edit->addWidget(fillLabelFor(EditCol, QStringLiteral("New Value:")));
    edit->addWidget(EditCol);
    edit->addWidget(CBSelRows);
    edit->addWidget(BtnEditColumn);

    QBoxLayout *data = group("gbAddDatatoListviewColumn", " Add Data to Column ");
    data->addWidget(BtnAddData2Column);
    data->addWidget(BtnAddClpBoardData2Column);

    QBoxLayout *random = group("gbAddRandomNumbers", " Add Random Numbers ");
    random->addWidget(fillLabelFor(EditColumnName2, QStringLiteral("Column Caption:")));
    random->addWidget(EditColumnName2);
    random->addWidget(cbRandomLeadZeroos);
    random->addWidget(cbUniqueNumbers);
    random->addWidget(btnAddRandomColNumbers);

    QBoxLayout *numbers = group("gbAddRowNumber", "Add Row Number ");
    numbers->addWidget(fillLabelFor(EditColumnName, QStringLiteral("Column Caption:")));
    numbers->addWidget(EditColumnName);
    numbers->addWidget(cbSetColWidth);
    numbers->addWidget(cbwithLeadingZeros);
    numbers->addWidget(BtnAddRowNumbers);
    numbers->addWidget(BtnDeleteRowNumbers);
}

void FillColumns::registerRules()
{
    EnableRules &rules = form_.enableRules();
    // These five commands change lines, so each is enabled only while browsing.
    for (QWidget *command : {BtnEditColumn, BtnAddData2Column, btnAddRandomColNumbers, BtnAddRowNumbers,
                             BtnDeleteRowNumbers})
        rules.add(command, EnableRule::Browse);
    // The clipboard's lines go in from a selected row on the grid, so a row must be selected.
    TCSVListView *view = form_.gridController().ListView();
    // The view pointer is captured once, so the rule asks the same list view every time it is
    // evaluated.
    rules.add(BtnAddClpBoardData2Column, EnableRule::Browse, Provided::Yes,
              [view] { return clipboardHoldsText() && view->selectedRowCount() > 0; });
}

void FillColumns::loadSettings()
{
    // Reads the six values that saveSettings writes; a key added to one method needs the same key
    // in the other.
    const AppSettings &settings = form_.settings();
    EditColumnName2->setText(settings.stringValue(Key::EditColumnName2));
    cbRandomLeadZeroos->setChecked(settings.boolValue(Key::cbRandomLeadZeroos));
    cbUniqueNumbers->setChecked(settings.boolValue(Key::cbUniqueNumbers));
    EditColumnName->setText(settings.stringValue(Key::EditColumnName));
    cbSetColWidth->setChecked(settings.boolValue(Key::cbSetColWidth));
    cbwithLeadingZeros->setChecked(settings.boolValue(Key::cbwithLeadingZeros));
}

void FillColumns::saveSettings()
{
    AppSettings &settings = form_.settings();
    settings.setValue(Key::EditColumnName2, EditColumnName2->text());
    settings.setValue(Key::cbRandomLeadZeroos, cbRandomLeadZeroos->isChecked());
    settings.setValue(Key::cbUniqueNumbers, cbUniqueNumbers->isChecked());
    settings.setValue(Key::EditColumnName, EditColumnName->text());
    settings.setValue(Key::cbSetColWidth, cbSetColWidth->isChecked());
    settings.setValue(Key::cbwithLeadingZeros, cbwithLeadingZeros->isChecked());
}

std::size_t FillColumns::firstDataRow() const
{
    return form_.gridController().CBUseFirstRow()->isChecked() ? 1 : 0;
}

// ---- Edit Column ----

void FillColumns::BtnEditColumnClick()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    // currentIndex is -1 when the list has no current item.
    const int column = form_.gridController().lists()->combo(QStringLiteral("CBColEdit"))->currentIndex();
    if (column < 0) {
        form_.prompter().information(kSelectColumn);
        return;
    }
    if (!columnOperationMayRun(form_))
        return;
    TCSVListView *view = form_.gridController().ListView();
    RowChoice rows = RowChoice::from(firstDataRow());
    // Selected Rows replaces the from-start-row choice with the grid's selected rows; an empty
    // selection stops with a message.
    if (CBSelRows->isChecked()) {
        rows = RowChoice::only(selectedRowsOf(view));
        if (rows.rows.empty()) {
            form_.prompter().information(QStringLiteral("Nothing selected"));
            return;
        }
    }
    Document &document = form_.document();
    const ValueTarget target = documentTarget(form_, rows);
    // Line breaks are removed so the value cannot end a line and start another; the text goes to
    // the engine as UTF-8.
    const std::string text = withoutLineBreaks(EditCol->text().toStdString());
    // The edited rows stay selected, so the user sees which ones changed.
    form_.runOperation(OperationRequest(QStringLiteral(" editing column ..."), QStringLiteral("Stopped by User"))
                           .timed(QStringLiteral("changed in: "))
                           .undoName(QStringLiteral("Edit Column")),
                       [&](WindowOperation &operation) {
                           editColumn(document.lines(), target, column, text, operation);
                       });
}

// ---- Add Data to Column ----

void FillColumns::BtnAddData2ColumnClick()
{
    // Unsaved changes are settled before the file dialog; when askToSaveChanges returns false,
    // nothing happens.
    if (form_.dbMode() != dbmBrowse || !form_.askToSaveChanges())
        return;
    FileOperations &files = form_.fileOperations();
    const std::optional<FileDialogResult> chosen = form_.prompter().openFile(
        files.dialogRequest(FileDialogMemory::Kind::Open, QStringLiteral("open CSV file"), kDataFileTag));
    // A cancelled dialog or an empty path stops quietly, and the dialog state is remembered only
    // for a real choice.
    if (!chosen || chosen->path.isEmpty())
        return;
    files.rememberDialog(FileDialogMemory::Kind::Open, *chosen, kDataFileTag);
    // Read as the program opens a file, without a start row.
    LoadedText loaded;
    const LoadOutcome outcome = readCsvFile(chosen->path, 1, *files.ansiCodePage(), loaded);
    // Only Failed stops; any other status fills the column with whatever lines were read. When a
    // reason is given, it goes on its own line after the path.
    if (outcome.status == LoadStatus::Failed) {
        form_.prompter().warning(QStringLiteral("Cannot open file %1").arg(chosen->path) +
                                 (outcome.reason.isEmpty() ? QString() : QStringLiteral("\r\n") + outcome.reason));
        return;
    }
    PutData2Col(loaded.lines);
}

void FillColumns::BtnAddClpBoardData2ColumnClick()
{
    // These are the same three conditions as the button's enable rule, checked again when the
    // click arrives; any failure returns without a message.
    if (form_.dbMode() != dbmBrowse || !clipboardHoldsText() ||
        form_.gridController().ListView()->selectedRowCount() == 0)
        return;
    PutData2Col(linesOf(clipboardText()));
}

void FillColumns::PutData2Col(const LineStore &entries)
{
    if (form_.dbMode() != dbmBrowse)
        return;
    // The column comes from the Add Data list, not from the Edit Column list.
    const int column =
        form_.gridController().lists()->combo(QStringLiteral("cbAddDataColumn"))->currentIndex();
    if (column < 0) {
        form_.prompter().information(kSelectColumn);
        return;
    }
    if (!columnOperationMayRun(form_))
        return;
    Document &document = form_.document();
    // For example, 120 entries for 100 lines asks the question: Yes adds 20 empty rows first, and
    // No goes on with the 100 lines.
    if (entries.size() > document.lineCount()) {
        const DialogButton answer =
            form_.prompter().message(MessageKind::Confirmation, Prompter::programTitle(), kMoreRowsQuestion,
                                     DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
        // None is a dialog closed without a button, and it counts as Cancel.
        if (answer == DialogButton::Cancel || answer == DialogButton::None)
            return;
        // The rows are added before the fill takes its snapshot, so Undo keeps them.
        if (answer == DialogButton::Yes)
            form_.rowOperations().AddEmptyRows(qint64(entries.size() - document.lineCount()));
    }
    const ValueTarget target = documentTarget(form_, RowChoice::from(0));
    form_.runOperation(OperationRequest(QStringLiteral(" adding data ..."), QStringLiteral("Stopped by User"))
                           .timed(QStringLiteral("changed in: "))
                           .undoName(QStringLiteral("Add Data to Column")),
                       [&](WindowOperation &operation) {
                           fillColumn(document.lines(), target, column, entries, operation);
                       });
}

// ---- Add Random Numbers ----

void FillColumns::btnAddRandomColNumbersClick()
{
    if (form_.dbMode() != dbmBrowse || !columnOperationMayRun(form_))
        return;
    Document &document = form_.document();
    RandomColumnRequest request;
    request.separator = document.separatorUtf8();
    request.options = writeOptionsFrom(form_.settings());
    request.columnCount = form_.gridController().ListView()->columnCount();
    // Trimmed here, then numbered by newColumnCaption once the column has been added.
    request.caption = EditColumnName2->text().trimmed();
    request.unique = cbUniqueNumbers->isChecked();
    request.zeros = cbRandomLeadZeroos->isChecked();
    request.seed = clockSeed();
    bool added = false;
    const OperationOutcome outcome = form_.runOperation(
        OperationRequest(QStringLiteral(" adding column ..."), QStringLiteral("Stopped by User"))
            .columnsMayChange()
            .undoName(QStringLiteral("Add Random Numbers")),
        [&](WindowOperation &operation) {
            added = !addRandomColumn(document.lines(), request, operation).stopped;
        });
    // Appended only when both the operation and the engine finished; with 3 grid columns, the
    // caption is built for column 4.
    if (outcome == OperationOutcome::Finished && added)
        form_.gridController().appendColumn(
            ColumnStructure::newColumnCaption(form_, request.caption, request.columnCount + 1));
}

// ---- Add Row Number ----

void FillColumns::AddRowNumbers()
{
    if (form_.dbMode() != dbmBrowse || !columnOperationMayRun(form_))
        return;
    Document &document = form_.document();
    RowNumbersRequest request;
    request.separator = document.separatorUtf8();
    request.options = writeOptionsFrom(form_.settings());
    // Unlike the random column's caption, this one is not trimmed.
    request.caption = EditColumnName->text();
    request.captionLine = form_.gridController().CBUseFirstRow()->isChecked();
    request.zeros = cbwithLeadingZeros->isChecked();
    bool added = false;
    const OperationOutcome outcome = form_.runOperation(
        OperationRequest(QStringLiteral(" adding column ..."), QStringLiteral("Stopped by user"))
            .columnsMayChange()
            .undoName(QStringLiteral("Add Row Number")),
        [&](WindowOperation &operation) {
            added = !addRowNumbers(document.lines(), request, operation).stopped;
        });
    if (outcome != OperationOutcome::Finished || !added)
        return;
    // The grid is rebuilt from the lines instead of having a caption appended. Column widths are
    // fitted only after that rebuild, and only when Set Column Width is ticked.
    form_.gridController().rebuildFromDocument();
    if (cbSetColWidth->isChecked())
        form_.gridController().AutoSizeCols();
}

void FillColumns::BtnDeleteRowNumbersClick()
{
    // Marks only the first column in the delete list and runs ColumnStructure's Delete Columns
    // command, so its checks, confirmation and undo apply. With a single column, that command
    // refuses because it would delete all columns. Earlier marks in the list are cleared and stay
    // cleared.
    if (form_.dbMode() != dbmBrowse)
        return;
    CheckListBox *list = form_.gridController().lists()->checkList(QStringLiteral("cbColDelCols"));
    // An empty list has no row 0 to mark.
    if (list->count() == 0)
        return;
    list->checkAll(false);
    list->setChecked(0, true);
    form_.columnStructure().BtnDeleteColumnClick();
}
