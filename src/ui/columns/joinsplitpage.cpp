/*
 * Builds the join group and three split groups inside groups the window provides, and runs each
 * join or split as an operation that may change the columns. Each button handler reads its column
 * from one of the grid's named combo lists and fills a JoinRule or SplitRule from the controls.
 * The three split buttons share runSplit, and all four buttons share run. run checks browse mode
 * and columnOperationMayRun, runs the pass under runOperation, and rebuilds the grid only when the
 * pass finished. The numeric split direction and the sign box are kept in the settings through the
 * window's settingsLoaded and settingsSaving signals.
 */
#include "joinsplitpage.h"
#include "columnguard.h"

#include "grid/columncombobox.h"
#include "grid/columnlists.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/toolpages.h"
#include "shell/uiprompter.h"

#include "settings/writersettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace {

// Status texts shown while a pass runs.
const QString kJoining = QStringLiteral(" joining ... ");
const QString kSplitting = QStringLiteral(" splitting ... ");
// Also used as the caption of all three split buttons and as the undo name of every split.
const QString kSplitColumn = QStringLiteral("Split Column");

// Widgets side by side in one row of a group, so the groups fit the page's height.
void addRow(QGroupBox *group, std::initializer_list<QWidget *> widgets)
{
    // Each call adds one new row below what the group already holds.
    auto *row = new QHBoxLayout;
    for (QWidget *w : widgets)
        row->addWidget(w);
    groupLayout(group)->addLayout(row);
}

} // namespace

// The settings signals are connected last, after the controls loadSettings and saveSettings touch
// exist.
JoinSplitPage::JoinSplitPage(TMainForm &form) : QObject(&form), form_(form)
{
    setObjectName(QStringLiteral("JoinSplitPage"));
    buildJoin();
    buildSplitAtPosition();
    buildSplitAtText();
    buildSplitAtNumber();
    connect(&form_, &TMainForm::settingsLoaded, this, &JoinSplitPage::loadSettings);
    connect(&form_, &TMainForm::settingsSaving, this, &JoinSplitPage::saveSettings);
}

ColumnComboBox *JoinSplitPage::columnList(const char *name) const
{
    // The combo is looked up by name on every call, so it always reflects the grid's current list.
    return form_.gridController().lists()->combo(QLatin1String(name));
}

void JoinSplitPage::buildJoin()
{
    QGroupBox *group = form_.toolGroup(QStringLiteral("gbJoin2Columns"));
    CBAddTextJoin = named(new QCheckBox(QStringLiteral("Add Text Between"), group), "CBAddTextJoin");
    EditJoin = named(new QLineEdit(group), "EditJoin");
    EditJoin->setMaximumWidth(80);
    addRow(group, {CBAddTextJoin, EditJoin});
    BtnJoinColumns = named(new QPushButton(QStringLiteral("Join Columns"), group), "BtnJoinColumns");
    groupLayout(group)->addWidget(BtnJoinColumns);
    connect(BtnJoinColumns, &QPushButton::clicked, this, &JoinSplitPage::BtnJoinColumnsClick);
}

void JoinSplitPage::buildSplitAtPosition()
{
    QGroupBox *group = form_.toolGroup(QStringLiteral("gbSplitPosition"));
    seSplitPos = named(new QSpinBox(group), "seSplitPos");
    // Any whole number: at or below 0 everything goes to the new column, past the end
    // everything stays.
    seSplitPos->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // Position 1 is the default; the handler passes whatever whole number is set, negative ones
    // included.
    seSplitPos->setValue(1);
    auto *label = new QLabel(QStringLiteral("Character Position:"), group);
    label->setBuddy(seSplitPos);
    groupLayout(group)->addWidget(label);
    groupLayout(group)->addWidget(seSplitPos);
    BtnSplit = named(new QPushButton(kSplitColumn, group), "BtnSplit");
    groupLayout(group)->addWidget(BtnSplit);
    connect(BtnSplit, &QPushButton::clicked, this, &JoinSplitPage::BtnSplitClick);
}

void JoinSplitPage::buildSplitAtText()
{
    QGroupBox *group = form_.toolGroup(QStringLiteral("gbSplitTextPosition"));
    EditSplitText = named(new QLineEdit(group), "EditSplitText");
    auto *label = new QLabel(QStringLiteral("Search Text:"), group);
    label->setBuddy(EditSplitText);
    addRow(group, {label, EditSplitText});
    RBAfterText = named(new QRadioButton(QStringLiteral("Split after Text"), group), "RBAfterText");
    RBBeforeText = named(new QRadioButton(QStringLiteral("Split before Text"), group), "RBBeforeText");
    // Split after the text is the default; BtnSplitTextClick takes every state but "before" as
    // after.
    RBAfterText->setChecked(true);
    cbSplitFromEnd = named(new QCheckBox(QStringLiteral("Split from End"), group), "cbSplitFromEnd");
    BtnSplitText = named(new QPushButton(kSplitColumn, group), "BtnSplitText");
    // One under the other: the pages are as tall as their tallest group, and the five groups
    // of this page must fit the width of a 1280 pixels screen.
    for (QWidget *w : std::initializer_list<QWidget *>{RBAfterText, RBBeforeText, cbSplitFromEnd, BtnSplitText})
        groupLayout(group)->addWidget(w);
    connect(BtnSplitText, &QPushButton::clicked, this, &JoinSplitPage::BtnSplitTextClick);
}

void JoinSplitPage::buildSplitAtNumber()
{
    QGroupBox *group = form_.toolGroup(QStringLiteral("gbSplitNumber"));
    rgSplitNumeric = named(new QGroupBox(QStringLiteral(" Split "), group), "rgSplitNumeric");
    auto *items = new QVBoxLayout(rgSplitNumeric);
    // The button group gives the two items the ids 0 and 1, which saveSettings stores and
    // BtnSplitNumericClick reads through checkedId.
    rgSplitNumericItems = new QButtonGroup(rgSplitNumeric);
    const char *captions[] = {"before first Number(s)", "after last Number(s)"};
    for (int id = 0; id < 2; ++id) {
        auto *item = new QRadioButton(QLatin1String(captions[id]), rgSplitNumeric);
        // Object names become rgSplitNumeric0 and rgSplitNumeric1.
        item->setObjectName(QStringLiteral("rgSplitNumeric%1").arg(id));
        rgSplitNumericItems->addButton(item, id);
        items->addWidget(item);
    }
    // Checking item 0 here means checkedId starts at 0 rather than -1.
    rgSplitNumericItems->button(0)->setChecked(true);
    cbIncludeSigns =
        named(new QCheckBox(QStringLiteral("Include Signs (+ -)"), group), "cbIncludeSigns");
    cbSplitAddress = named(new QCheckBox(QStringLiteral("Split Addresses"), group), "cbSplitAddress");
    BtnSplitNumeric = named(new QPushButton(kSplitColumn, group), "BtnSplitNumeric");
    // The direction, the choices and the button one under the other (see buildSplitAtText).
    for (QWidget *w : std::initializer_list<QWidget *>{rgSplitNumeric, cbIncludeSigns, cbSplitAddress, BtnSplitNumeric})
        groupLayout(group)->addWidget(w);
    // toggled fires on programmatic changes too; with the handler below, the two boxes exclude
    // each other, and the unchecked box's handler does nothing, so the pair cannot loop.
    connect(cbIncludeSigns, &QCheckBox::toggled, this, &JoinSplitPage::cbIncludeSignsClick);
    connect(cbSplitAddress, &QCheckBox::toggled, this, &JoinSplitPage::cbSplitAddressClick);
    connect(BtnSplitNumeric, &QPushButton::clicked, this, &JoinSplitPage::BtnSplitNumericClick);
}

void JoinSplitPage::loadSettings()
{
    const AppSettings &settings = form_.settings();
    // Any stored value other than 1, e.g. a missing or negative one, selects item 0.
    const int item = settings.intValue(Key::rgSplitNumeric);
    if (QAbstractButton *b = rgSplitNumericItems->button(item == 1 ? 1 : 0))
        b->setChecked(true);
    // Only the sign box is stored; checking it here unchecks "Split Addresses" through
    // cbIncludeSignsClick.
    cbIncludeSigns->setChecked(settings.boolValue(Key::cbIncludeSigns));
}

void JoinSplitPage::saveSettings()
{
    AppSettings &settings = form_.settings();
    // Stores the checked id, 0 or 1 while an item is checked.
    settings.setValue(Key::rgSplitNumeric, rgSplitNumericItems->checkedId());
    settings.setValue(Key::cbIncludeSigns, cbIncludeSigns->isChecked());
}

void JoinSplitPage::cbIncludeSignsClick()
{
    if (cbIncludeSigns->isChecked())
        cbSplitAddress->setChecked(false);
}

void JoinSplitPage::cbSplitAddressClick()
{
    if (cbSplitAddress->isChecked())
        cbIncludeSigns->setChecked(false);
}

void JoinSplitPage::run(const QString &status, const QString &undoName,
                        const std::function<ColumnPassOutcome(OperationContext &)> &pass)
{
    // Outside browse mode, or when the guard refuses, the pass is never started.
    if (form_.dbMode() != dbmBrowse || !columnOperationMayRun(form_))
        return;
    // columnsMayChange marks the request, since a split adds a new column to the lines.
    const OperationRequest request = OperationRequest(status, QStringLiteral("Stopped by User"))
                                         .undoName(undoName)
                                         .columnsMayChange();
    const OperationOutcome outcome =
        form_.runOperation(request, [&](WindowOperation &operation) { pass(operation); });
    // A Stop or a failure put the snapshot back, and the grid with it.
    if (outcome == OperationOutcome::Finished)
        form_.gridController().rebuildFromDocument();
}

void JoinSplitPage::BtnJoinColumnsClick()
{
    JoinRule rule;
    // currentIndex is -1 when a list has no chosen column.
    rule.first = columnList("CBCol1Join")->currentIndex();
    rule.second = columnList("CBCol2Join")->currentIndex();
    if (CBAddTextJoin->isChecked())
        rule.between = EditJoin->text().toStdString();
    // With the grid's first-row box checked, the first line is treated as captions.
    rule.firstLine =
        form_.gridController().CBUseFirstRow()->isChecked() ? CaptionLine::Captions : CaptionLine::Data;
    // joinRefusal gives a message to show, or none when the rule may run.
    if (const auto refusal = joinRefusal(rule)) {
        form_.prompter().information(*refusal);
        return;
    }
    // A missing column after an accepted rule ends the click silently, without a message.
    if (rule.first < 0 || rule.second < 0)
        return;
    Document &document = form_.document();
    // The writer options are read from the settings once, at the click, before the pass starts.
    const WriteOptions options = writeOptionsFrom(form_.settings());
    run(kJoining, QStringLiteral("Join Columns"), [&](OperationContext &operation) {
        return joinColumns(document.lines(), rule, document.separatorUtf8(), options, operation);
    });
}

void JoinSplitPage::runSplit(const SplitRule &rule)
{
    // Shared by the three split buttons: with no column chosen, nothing happens and no message is
    // shown.
    if (rule.column < 0)
        return;
    Document &document = form_.document();
    const WriteOptions options = writeOptionsFrom(form_.settings());
    run(kSplitting, kSplitColumn, [&](OperationContext &operation) {
        return splitColumn(document.lines(), rule, document.separatorUtf8(), options, operation);
    });
}

void JoinSplitPage::BtnSplitClick()
{
    SplitRule rule;
    rule.column = columnList("CBSplitCol")->currentIndex();
    rule.at = SplitAt::Position;
    rule.position = seSplitPos->value();
    runSplit(rule);
}

void JoinSplitPage::BtnSplitTextClick()
{
    SplitRule rule;
    rule.column = columnList("CBSplitColText")->currentIndex();
    rule.at = SplitAt::Text;
    rule.text = EditSplitText->text().toStdString();
    // "Split before Text" checked gives Before; every other state gives After.
    rule.side = RBBeforeText->isChecked() ? TextSide::Before : TextSide::After;
    // cbSplitFromEnd checked searches from the end of the text.
    rule.from = cbSplitFromEnd->isChecked() ? SearchFrom::End : SearchFrom::Start;
    runSplit(rule);
}

void JoinSplitPage::BtnSplitNumericClick()
{
    SplitRule rule;
    rule.column = columnList("CBSplitColNumeric")->currentIndex();
    rule.at = SplitAt::Number;
    // Id 1 gives AfterLast; 0, or -1 with no item checked, gives BeforeFirst.
    rule.numberSide =
        rgSplitNumericItems->checkedId() == 1 ? NumberSide::AfterLast : NumberSide::BeforeFirst;
    // The toggled handlers keep the two boxes from being checked together; if both were checked,
    // signs would win because they are tested first.
    rule.numberChars = cbIncludeSigns->isChecked()   ? NumberChars::WithSigns
                       : cbSplitAddress->isChecked() ? NumberChars::Address
                                                     : NumberChars::Plain;
    runSplit(rule);
}
