/*
 * Builds the value-editing controls of the tool pages and runs each command as one window
 * operation over the document's lines. The commands add a prefix or suffix, insert characters,
 * move signs, delete characters, and add or delete leading zeros; the Edit menu's space removal is
 * handled here too. A click checks browse mode and reads its controls. It then goes through
 * runOnColumn for one combo-chosen column, optionally limited to the grid's selected rows, or
 * through runOnColumns for the checked columns or all of them. Both build a ValueTarget from the
 * document separator, the writer settings and the grid's column count, and pass the lines to an
 * engine function under an undo name.
 */
#include "valueedits.h"

#include "columnstructure.h"
#include "columnguard.h"
#include "radiogroup.h"

#include "grid/checklistbox.h"
#include "grid/columncombobox.h"
#include "grid/columnlists.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/toolpages.h"
#include "shell/uiprompter.h"

#include "settings/appsettings.h"
#include "settings/writersettings.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <climits>

namespace {

// Shown, with nothing run, when the text to add is empty.
const QString kNothingToAdd = QStringLiteral("Nothing to Add");
// The stop message runOnColumn gives OperationRequest.
const QString kStoppedByUser = QStringLiteral("Stopped by User");
// The members whose Stop keeps the lines done so far say so in their own words.
const QString kProcessStopped = QStringLiteral("Proccess stopped by user");

// Each factory gives the control an object name equal to its member name, so name lookups such as
// findChild can reach it.
QPushButton *newButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QLineEdit *newEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// The number boxes take any whole number.
QSpinBox *newNumber(QWidget *parent, const char *name, int value)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // With this range, seInCharPos, spDelCharCount and the other boxes accept zero and negative
    // values, which are passed on unchanged.
    box->setRange(INT_MIN, INT_MAX);
    box->setValue(value);
    return box;
}

QCheckBox *newCheck(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QRadioButton *newRadio(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Every "Operate on" group starts at index 1, "Selected Columns", until loadSettings sets the
// stored index.
RadioGroup *operateOn(QWidget *parent, const char *name)
{
    auto *group =
        new RadioGroup(QStringLiteral(" Operate on "),
                       {QStringLiteral("All Columns"), QStringLiteral("Selected Columns")}, parent);
    group->setObjectName(QLatin1String(name));
    group->setItemIndex(1);
    return group;
}

// A row of a caption and its control.
QHBoxLayout *captioned(const QString &caption, QWidget *control)
{
    // The label shares the control's parent and is its buddy, so the label's mnemonic focuses the
    // control. The stretch factor of 1 lets the control take the spare width.
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(caption, control->parentWidget());
    label->setBuddy(control);
    row->addWidget(label);
    row->addWidget(control, 1);
    return row;
}

// The grid's selected rows, ascending.
std::vector<std::size_t> selectedRows(const TCSVListView *view)
{
    // Ranges can overlap and come in click order, so the rows are sorted and duplicates dropped.
    // For example, ranges 5–6 and 2–5 give 2, 5, 6.
    std::vector<std::size_t> rows;
    // With no selection model the list stays empty, which runOnColumn reports as "Nothing
    // selected".
    if (const QItemSelectionModel *selection = view->selectionModel())
        for (const QItemSelectionRange &range : selection->selection())
            for (int row = range.top(); row <= range.bottom(); ++row)
                rows.push_back(std::size_t(row));
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// The window's operation without Stop: the space removal has none, so a Stop pressed while
// it runs neither breaks the pass off nor puts the snapshot back.
class WithoutStop : public OperationContext
{
public:
    // Forwards everything except Stop to the wrapped operation. It holds a reference, so it must
    // not outlive that operation; in removeSpaces it lives inside the operation's callback.
    explicit WithoutStop(OperationContext &inner) : inner_(inner) {}
    void progress(qint64 done, qint64 total) override { inner_.progress(done, total); }
    bool stopRequested() override { return false; }
    void addError(const QString &line) override { inner_.addError(line); }
    Prompter &prompter() override { return inner_.prompter(); }

private:
    OperationContext &inner_;
};

// Deselects the first count entries of the sorted row list. With rows 2, 5, 9 and count 2, rows 2
// and 5 lose their selection and row 9 keeps it.
void deselectRows(TCSVListView *view, const std::vector<std::size_t> &rows, std::size_t count)
{
    QItemSelectionModel *selection = view->selectionModel();
    // A model with no columns has no index to name a row by, so nothing is deselected.
    if (!selection || !view->model() || view->model()->columnCount() == 0)
        return;
    QItemSelection done;
    for (std::size_t i = 0; i < count && i < rows.size(); ++i) {
        // Column 0 stands for the row; the Rows flag on the select call widens each index to its
        // whole row.
        const QModelIndex index = view->model()->index(int(rows[i]), 0);
        if (index.isValid())
            done.select(index, index);
    }
    selection->select(done, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

} // namespace

// Parented to the form, which therefore deletes it. Controls must exist before placeControls lays
// them out and before registerRules attaches rules to the buttons.
ValueEdits::ValueEdits(TMainForm &form) : QObject(&form), form_(form)
{
    createControls();
    placeControls();
    registerRules();
}

void ValueEdits::createControls()
{
    // Every widget starts out as a child of the form; adding it to a group's layout in
    // placeControls reparents it into that group.
    QWidget *owner = &form_;
    TextEdit = newEdit(owner, "TextEdit");
    RBPrefix = newRadio(owner, "RBPrefix", QStringLiteral("Prefix"));
    RBSuffix = newRadio(owner, "RBSuffix", QStringLiteral("Suffix"));
    RBPrefix->setChecked(true);
    CBUseSelRowsPrefix = newCheck(owner, "CBUseSelRowsPrefix", QStringLiteral("Use Selected Rows"));
    BtnPrefix = newButton(owner, "BtnPrefix", QStringLiteral("Add Value"));

    cPrefix = newEdit(owner, "cPrefix");
    cSuffix = newEdit(owner, "cSuffix");
    CBUseSelRowsPreSuffix =
        newCheck(owner, "CBUseSelRowsPreSuffix", QStringLiteral("Use Selected Rows"));
    BtnAddPreSuffix = newButton(owner, "BtnAddPreSuffix", QStringLiteral("Add Values"));

    TextEdit2 = newEdit(owner, "TextEdit2");
    seInCharPos = newNumber(owner, "seInCharPos", 1);
    CBUseSelRowsInChar = newCheck(owner, "CBUseSelRowsInChar", QStringLiteral("Use Selected Rows"));
    BtnInChar = newButton(owner, "BtnInChar", QStringLiteral("Add Value"));

    seNumberSpaces = newNumber(owner, "seNumberSpaces", 0);
    RBFront2Back = newRadio(owner, "RBFront2Back", QStringLiteral("from Front to Back"));
    RBBack2Front = newRadio(owner, "RBBack2Front", QStringLiteral("from Back to Front"));
    // The sign pair is made exclusive through its own QButtonGroup, which loadSettings reaches
    // through RBFront2Back->group().
    auto *signs = new QButtonGroup(this);
    signs->addButton(RBFront2Back);
    signs->addButton(RBBack2Front);
    RBFront2Back->setChecked(true);
    BtnMoveSign = newButton(owner, "BtnMoveSign", QStringLiteral("Move Sign"));

    spDelCharCount = newNumber(owner, "spDelCharCount", 1);
    rbFirstLast = new RadioGroup(QString(), {QStringLiteral("first"), QStringLiteral("last")}, owner);
    rbFirstLast->setObjectName(QStringLiteral("rbFirstLast"));
    // Index 0, "first", is the default end for character deletion.
    rbFirstLast->setItemIndex(0);
    cbSelColDelChars = operateOn(owner, "cbSelColDelChars");
    BtnDeleteChars = newButton(owner, "BtnDeleteChars", QStringLiteral("Delete Characters"));

    spCountFieldWidth = newNumber(owner, "spCountFieldWidth", 1);
    cbSelColAddZeros = operateOn(owner, "cbSelColAddZeros");
    BtnAddZeros = newButton(owner, "BtnAddZeros", QStringLiteral("Add Leading Zeros"));
    BtnGetFieldWidth = newButton(owner, "BtnGetFieldWidth", QStringLiteral("Get Field Width"));
    cbSelColDeleteZeros = operateOn(owner, "cbSelColDeleteZeros");
    BtnDeleteZeros = newButton(owner, "BtnDeleteZeros", QStringLiteral("Delete Leading Zeros"));

    connect(BtnPrefix, &QPushButton::clicked, this, &ValueEdits::BtnPrefixClick);
    connect(BtnAddPreSuffix, &QPushButton::clicked, this, &ValueEdits::BtnAddPreSuffixClick);
    connect(BtnInChar, &QPushButton::clicked, this, &ValueEdits::BtnInCharClick);
    connect(BtnMoveSign, &QPushButton::clicked, this, &ValueEdits::BtnMoveSignClick);
    connect(BtnDeleteChars, &QPushButton::clicked, this, &ValueEdits::BtnDeleteCharsClick);
    connect(BtnAddZeros, &QPushButton::clicked, this, &ValueEdits::BtnAddZerosClick);
    connect(BtnGetFieldWidth, &QPushButton::clicked, this, &ValueEdits::BtnGetFieldWidthClick);
    connect(BtnDeleteZeros, &QPushButton::clicked, this, &ValueEdits::BtnDeleteZerosClick);

    // The Edit menu has the three items from the start; they get their handlers here.
    const auto menuItem = [this](const char *caption) {
        // Looks the action up by the object name that captionObjectName derives from the "mi"
        // prefix and the caption. A caption with no matching action gives null.
        return form_.findChild<QAction *>(
            captionObjectName(QStringLiteral("mi"), QLatin1String(caption)));
    };
    removespaces1 = menuItem("Remove Leading and Trailing Spaces");
    RemoveLeadingSpaces1 = menuItem("Remove Leading Spaces");
    RemoveTrailingSpaces1 = menuItem("Remove Trailing Spaces");
    form_.provide(removespaces1, [this] { removespaces1Click(); });
    form_.provide(RemoveLeadingSpaces1, [this] { RemoveLeadingSpaces1Click(); });
    form_.provide(RemoveTrailingSpaces1, [this] { RemoveTrailingSpaces1Click(); });
}

void ValueEdits::placeControls()
{
    // Each group already holds its column list; the member's controls follow it.
    const auto group = [this](const char *name, const char *title) {
        // toolGroup returns a group box already on the form. Its title is replaced here, and the
        // controls are appended to its layout.
        QGroupBox *box = form_.toolGroup(QLatin1String(name));
        box->setTitle(QLatin1String(title));
        return groupLayout(box);
    };

    QBoxLayout *prefix = group("gbAddPreorSuffix", " Add Prefix or Suffix ");
    prefix->addLayout(captioned(QStringLiteral("Value:"), TextEdit));
    auto *sides = new QHBoxLayout;
    sides->addWidget(RBPrefix);
    sides->addWidget(RBSuffix);
    prefix->addLayout(sides);
    prefix->addWidget(CBUseSelRowsPrefix);
    prefix->addWidget(BtnPrefix);

    QBoxLayout *both = group("gbAddPreandSuffix", " Add Prefix and Suffix ");
    both->addLayout(captioned(QStringLiteral("Prefix:"), cPrefix));
    both->addLayout(captioned(QStringLiteral("Suffix:"), cSuffix));
    both->addWidget(CBUseSelRowsPreSuffix);
    both->addWidget(BtnAddPreSuffix);

    QBoxLayout *insert = group("gbInsertChars", " Insert Chars ");
    insert->addLayout(captioned(QStringLiteral("Value:"), TextEdit2));
    insert->addLayout(captioned(QStringLiteral("Character pos:"), seInCharPos));
    insert->addWidget(CBUseSelRowsInChar);
    insert->addWidget(BtnInChar);

    QBoxLayout *chars = group("gbDeleteChars", " Delete  first - last number of Characters ");
    chars->addLayout(captioned(QStringLiteral("Count of Characters:"), spDelCharCount));
    chars->addWidget(rbFirstLast);
    chars->addWidget(cbSelColDelChars);
    chars->addWidget(BtnDeleteChars);

    QBoxLayout *addZeros = group("gbAddleadingZeros", " Add leading Zeros ");
    addZeros->addLayout(captioned(QStringLiteral("New Field Width:"), spCountFieldWidth));
    addZeros->addWidget(cbSelColAddZeros);
    addZeros->addWidget(BtnAddZeros);
    addZeros->addWidget(BtnGetFieldWidth);

    QBoxLayout *deleteZeros = group("gbDeleteleadingZeros", " Delete leading Zeros ");
    deleteZeros->addWidget(cbSelColDeleteZeros);
    deleteZeros->addWidget(BtnDeleteZeros);

    QBoxLayout *signs = group("gbMoveSigns", " Move Signs [+ -] ");
    signs->addLayout(captioned(QStringLiteral("Number of spaces to add  between"), seNumberSpaces));
    signs->addWidget(RBFront2Back);
    signs->addWidget(RBBack2Front);
    signs->addWidget(BtnMoveSign);
}

void ValueEdits::registerRules()
{
    EnableRules &rules = form_.enableRules();
    // Each command button gets the Browse rule, matching the dbmBrowse check its click handler
    // also makes.
    for (QWidget *command :
         std::initializer_list<QWidget *>{BtnPrefix, BtnAddPreSuffix, BtnInChar, BtnMoveSign,
                                          BtnDeleteChars, BtnAddZeros, BtnDeleteZeros})
        rules.add(command, EnableRule::Browse);
    // "Get Field Width" measures one column: exactly one entry of the add-zeros list checked.
    rules.add(BtnGetFieldWidth, EnableRule::Browse, Provided::Yes,
              [this] { return checkList("cbColAddZeros")->checkedRows().size() == 1; });
}

void ValueEdits::loadSettings(const AppSettings &settings)
{
    // Values come back as saveSettings wrote them. An operate-on index of -1, saved while neither
    // choice was checked, reloads as none checked, since setItemIndex(-1) clears the group.
    spCountFieldWidth->setValue(settings.intValue(Key::spCountFieldWidth));
    cbSelColAddZeros->setItemIndex(settings.intValue(Key::cbSelColAddZeros));
    cbSelColDelChars->setItemIndex(settings.intValue(Key::cbSelColDelChars));
    spDelCharCount->setValue(settings.intValue(Key::spDelCharCount));
    seNumberSpaces->setValue(settings.intValue(Key::seNumberSpaces));
    // The pair may hold neither choice; "from Front to Back" wins when both are set.
    RBBack2Front->setChecked(settings.boolValue(Key::RBBack2Front));
    // Set after Back2Front, so when both are stored true the exclusive group unchecks Back2Front.
    RBFront2Back->setChecked(settings.boolValue(Key::RBFront2Back));
    // Setting a checked button to false in an exclusive group leaves it checked. So when neither
    // was saved, exclusivity is lifted to clear both, overriding the Front-to-Back default from
    // createControls.
    if (!settings.boolValue(Key::RBFront2Back) && !settings.boolValue(Key::RBBack2Front)) {
        QButtonGroup *pair = RBFront2Back->group();
        pair->setExclusive(false);
        RBFront2Back->setChecked(false);
        RBBack2Front->setChecked(false);
        pair->setExclusive(true);
    }
}

void ValueEdits::saveSettings(AppSettings &settings) const
{
    settings.setValue(Key::spCountFieldWidth, spCountFieldWidth->value());
    settings.setValue(Key::cbSelColAddZeros, cbSelColAddZeros->itemIndex());
    settings.setValue(Key::cbSelColDelChars, cbSelColDelChars->itemIndex());
    settings.setValue(Key::spDelCharCount, spDelCharCount->value());
    settings.setValue(Key::seNumberSpaces, seNumberSpaces->value());
    settings.setValue(Key::RBFront2Back, RBFront2Back->isChecked());
    settings.setValue(Key::RBBack2Front, RBBack2Front->isChecked());
}

// ---- the frame ----

ValueTarget ValueEdits::targetFor(const RowChoice &rows) const
{
    // Captures the separator, the writer options from the settings and the grid's current column
    // count when the command starts.
    ValueTarget target;
    target.separator = form_.document().separatorUtf8();
    target.options = writeOptionsFrom(form_.settings());
    target.columnCount = form_.gridController().ListView()->columnCount();
    target.rows = rows;
    return target;
}

std::size_t ValueEdits::firstDataRow() const
{
    // Returns 1 when the grid's CBUseFirstRow box is checked, so RowChoice::from starts passes at
    // row 1 instead of 0.
    return form_.gridController().CBUseFirstRow()->isChecked() ? 1 : 0;
}

CheckListBox *ValueEdits::checkList(const char *name) const
{
    return form_.gridController().lists()->checkList(QLatin1String(name));
}

void ValueEdits::runOnColumn(int column, bool selectedRows, std::size_t firstRow, const QString &status,
                             const QString &undoName, const Member &member)
{
    // A negative column is a combo with no current item. Both this case and a refusal from
    // columnOperationMayRun return with no message from this method.
    if (column < 0 || !columnOperationMayRun(form_))
        return;
    TCSVListView *view = form_.gridController().ListView();
    std::vector<std::size_t> rows;
    if (selectedRows) {
        rows = ::selectedRows(view);
        if (rows.empty()) {
            form_.prompter().information(QStringLiteral("Nothing selected"));
            return;
        }
    }
    // Selected rows replace firstRow entirely: the chosen rows are used even when one of them is
    // row 0.
    const ValueTarget target =
        targetFor(selectedRows ? RowChoice::only(rows) : RowChoice::from(firstRow));
    std::size_t done = 0;
    // No keepChangesOnStop here, unlike runOnColumns. done records the linesDone count the member
    // reports.
    const OperationOutcome outcome = form_.runOperation(
        OperationRequest(status, kStoppedByUser).undoName(undoName), [&](WindowOperation &operation) {
            done = member(form_.document().lines(), target, operation).linesDone;
        });
    // The rows gone through end deselected, the faulty ones too.
    if (selectedRows && outcome == OperationOutcome::Finished)
        deselectRows(view, rows, done);
}

// The columns come from operateOn: index 0 means all of them, any other index, -1 included, means
// the list's checked rows.
void ValueEdits::runOnColumns(
    CheckListBox *list, RadioGroup *operateOn, std::size_t firstRow, const QString &status,
    const QString &undoName,
    const std::function<ValuePassOutcome(LineStore &, const ValueTarget &, const ColumnSet &,
                                         WindowOperation &)> &member)
{
    ColumnSet columns;
    columns.all = operateOn->itemIndex() == 0;
    if (!columns.all) {
        const QList<int> checked = list->checkedRows();
        // Sorted ascending whatever order checkedRows gives; checked 4, 1 becomes 1, 4.
        columns.checked.assign(checked.begin(), checked.end());
        std::sort(columns.checked.begin(), columns.checked.end());
        // Nothing checked: nothing to change, and nothing to say.
        if (columns.checked.empty())
            return;
    }
    if (!columnOperationMayRun(form_))
        return;
    const ValueTarget target = targetFor(RowChoice::from(firstRow));
    // Rows always start at firstRow. Unlike runOnColumn, there is no selected-rows choice and
    // nothing is deselected afterwards.
    form_.runOperation(OperationRequest(status, kProcessStopped).keepChangesOnStop().undoName(undoName),
                       [&](WindowOperation &operation) {
                           member(form_.document().lines(), target, columns, operation);
                       });
}

// ---- the members ----

void ValueEdits::BtnPrefixClick()
{
    // As in every handler here, a mode other than browse returns with no message.
    if (form_.dbMode() != dbmBrowse)
        return;
    const std::string value = TextEdit->text().toStdString();
    if (value.empty()) {
        form_.prompter().information(kNothingToAdd);
        return;
    }
    const bool prefix = RBPrefix->isChecked();
    const int column =
        form_.gridController().lists()->combo(QStringLiteral("CBPrefixCol"))->currentIndex();
    runOnColumn(column, CBUseSelRowsPrefix->isChecked(), firstDataRow(), QStringLiteral(" adding ... "),
                prefix ? QStringLiteral("Add Prefix") : QStringLiteral("Add Suffix"),
                [&](LineStore &lines, const ValueTarget &target, WindowOperation &operation) {
                    // One helper serves both sides, with the unused side passed as an empty
                    // string. For example, "ab" as a prefix gives prefix "ab" and an empty suffix.
                    return addPrefixSuffix(lines, target, column, prefix ? value : std::string(),
                                           prefix ? std::string() : value, operation);
                });
}

void ValueEdits::BtnAddPreSuffixClick()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    const std::string prefix = cPrefix->text().toStdString();
    const std::string suffix = cSuffix->text().toStdString();
    // Both values are required: a prefix without a suffix, or the reverse, is refused with
    // kNothingToAdd.
    if (prefix.empty() || suffix.empty()) {
        form_.prompter().information(kNothingToAdd);
        return;
    }
    const int column =
        form_.gridController().lists()->combo(QStringLiteral("CBPreSuffixCol"))->currentIndex();
    runOnColumn(column, CBUseSelRowsPreSuffix->isChecked(), firstDataRow(),
                QStringLiteral(" adding ... "), QStringLiteral("Add Prefix and Suffix"),
                [&](LineStore &lines, const ValueTarget &target, WindowOperation &operation) {
                    return addPrefixSuffix(lines, target, column, prefix, suffix, operation);
                });
}

void ValueEdits::BtnInCharClick()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    const std::string value = TextEdit2->text().toStdString();
    if (value.empty()) {
        form_.prompter().information(kNothingToAdd);
        return;
    }
    // The spin box value, zero or negative included, is passed unchanged as the insert position.
    const qint64 position = seInCharPos->value();
    const int column =
        form_.gridController().lists()->combo(QStringLiteral("CBInCharCol"))->currentIndex();
    runOnColumn(column, CBUseSelRowsInChar->isChecked(), firstDataRow(),
                QStringLiteral(" adding char ... "), QStringLiteral("Insert Chars"),
                [&](LineStore &lines, const ValueTarget &target, WindowOperation &operation) {
                    return insertCharacters(lines, target, column, value, position, operation);
                });
}

void ValueEdits::BtnMoveSignClick()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    // Only "from Front to Back" moves a leading sign; anything else looks at the end.
    const SignMove move = RBFront2Back->isChecked() ? SignMove::FrontToBack : SignMove::BackToFront;
    const qint64 gap = seNumberSpaces->value();
    const int column =
        form_.gridController().lists()->combo(QStringLiteral("CBMoveSignCol"))->currentIndex();
    // No selected rows and row 0 as the start, so sign moving covers every row whatever
    // CBUseFirstRow says.
    runOnColumn(column, false, 0, QStringLiteral(" changing ... "), QStringLiteral("Move Sign"),
                [&](LineStore &lines, const ValueTarget &target, WindowOperation &operation) {
                    return moveSigns(lines, target, column, move, gap, operation);
                });
}

void ValueEdits::BtnDeleteCharsClick()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    const qint64 count = spDelCharCount->value();
    // Index 1 means "last"; 0 and a cleared group (-1) both mean "first".
    const CharacterEnd end = rbFirstLast->itemIndex() == 1 ? CharacterEnd::Last : CharacterEnd::First;
    // Character deletion starts at row 0 even when CBUseFirstRow is checked, unlike adding zeros.
    runOnColumns(checkList("cbColDelChars"), cbSelColDelChars, 0,
                 QStringLiteral("deleting characters ..."), QStringLiteral("Delete Characters"),
                 [&](LineStore &lines, const ValueTarget &target, const ColumnSet &columns,
                     WindowOperation &operation) {
                     return deleteCharactersIn(lines, target, columns, count, end, operation);
                 });
}

void ValueEdits::BtnAddZerosClick()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    const qint64 width = spCountFieldWidth->value();
    // Adding zeros follows CBUseFirstRow through firstDataRow.
    runOnColumns(checkList("cbColAddZeros"), cbSelColAddZeros, firstDataRow(),
                 QStringLiteral("adding zeros ..."), QStringLiteral("Add Leading Zeros"),
                 [&](LineStore &lines, const ValueTarget &target, const ColumnSet &columns,
                     WindowOperation &operation) {
                     return addLeadingZerosIn(lines, target, columns, width, operation);
                 });
}

void ValueEdits::BtnDeleteZerosClick()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    // Like character deletion, this starts at row 0 whatever CBUseFirstRow says.
    runOnColumns(checkList("cbColDeleteZeros"), cbSelColDeleteZeros, 0,
                 QStringLiteral("deleting leading zeros ..."), QStringLiteral("Delete Leading Zeros"),
                 [&](LineStore &lines, const ValueTarget &target, const ColumnSet &columns,
                     WindowOperation &operation) {
                     return deleteLeadingZerosIn(lines, target, columns, operation);
                 });
}

void ValueEdits::BtnGetFieldWidthClick()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    const QList<int> checked = checkList("cbColAddZeros")->checkedRows();
    // Measuring needs "Selected Columns" and exactly one checked column. Any other state, such as
    // "All Columns" or two checked columns, sets the width box to 0 instead.
    if (cbSelColAddZeros->itemIndex() != 1 || checked.size() != 1) {
        spCountFieldWidth->setValue(0);
        return;
    }
    // An unusable separator returns with the width box unchanged.
    if (!ColumnStructure::separatorUsable(form_))
        return;
    // Measuring changes nothing: no snapshot, and a Stop just leaves the box as it was.
    const OperationRequest request = OperationRequest(QStringLiteral("moment please ..."))
                                         .withSnapshot(Snapshot::None)
                                         .withMarksChanged(MarksChanged::No)
                                         .withErrorList(ErrorListUse::None);
    form_.runOperation(request, [&](WindowOperation &operation) {
        // The width found is written only when the pass was not stopped. A value above INT_MAX is
        // clamped so the spin box can hold it.
        const FieldWidthOutcome outcome = greatestFieldWidth(
            form_.document().lines(), form_.document().separatorUtf8(), checked.first(), operation);
        if (!outcome.stopped)
            spCountFieldWidth->setValue(int(std::min<qint64>(outcome.width, INT_MAX)));
    });
}

// The three menu handlers differ only in trim side, status text and undo name.
void ValueEdits::removespaces1Click()
{
    removeSpaces(TrimSide::Both, QStringLiteral("removing spaces ..."),
                 QStringLiteral("Remove Leading and Trailing Spaces"));
}

void ValueEdits::RemoveLeadingSpaces1Click()
{
    removeSpaces(TrimSide::Leading, QStringLiteral("removing leading spaces ..."),
                 QStringLiteral("Remove Leading Spaces"));
}

void ValueEdits::RemoveTrailingSpaces1Click()
{
    removeSpaces(TrimSide::Trailing, QStringLiteral("removing trailing spaces ..."),
                 QStringLiteral("Remove Trailing Spaces"));
}

void ValueEdits::removeSpaces(TrimSide side, const QString &status, const QString &undoName)
{
    if (form_.dbMode() != dbmBrowse)
        return;
    // askToSaveChanges comes first. Declining it, or a refusal from columnOperationMayRun, ends
    // the command before any operation runs.
    if (!form_.askToSaveChanges() || !columnOperationMayRun(form_))
        return;
    // Busy while it runs, so no other command starts in the middle of the pass; the engine
    // gives the writer a copy of the options with its trimming off. It has no Stop.
    const ValueTarget target = targetFor(RowChoice::from(0));
    form_.runOperation(OperationRequest(status).undoName(undoName), [&](WindowOperation &operation) {
        // Every stopRequested call the engine makes through this wrapper gets false.
        WithoutStop unstoppable(operation);
        ::removeSpaces(form_.document().lines(), target, side, unstoppable);
    });
}
