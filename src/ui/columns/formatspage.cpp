/*
 * Builds the " Date Format " and " Thousands Separators and Decimal Marks " controls and runs the
 * two reformattings over the document's lines. The constructor creates every control with the
 * window as owner. It then moves the controls into two groups the window already holds,
 * rearranging each group into two side-by-side columns, and registers the enable rules. Each click
 * handler reads the grid's check list for its group and stops with a message when no column is
 * checked or the input is refused. Otherwise it fills a DateChange or NumberLayout from the
 * controls and hands the work to the window's runOperation with an undo name. After a finished
 * date change, the "old date" controls are set to the new format.
 */
#include "formatspage.h"

#include "columnguard.h"
#include "columnstructure.h"
#include "fillcolumnspage.h"
#include "radiogroup.h"

#include "grid/checklistbox.h"
#include "grid/columnlists.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/toolpages.h"
#include "shell/uiprompter.h"

#include "common/collation.h"
#include "ops/dateformat.h"
#include "ops/numberformat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Both handlers show this when their check list has no checked row, and then change nothing.
const QString kSelectColumnMessage = QStringLiteral("Please Select a Column to Operate on");

RadioGroup *radioGroup(QWidget *owner, const char *name, const QString &title, const QStringList &items,
                       int chosen)
{
    // Names the group and preselects item chosen, so every radio group starts with one item set.
    auto *group = named(new RadioGroup(title, items, owner), name);
    group->setItemIndex(chosen);
    return group;
}

// A one-character separator box.
QLineEdit *separatorEdit(QWidget *owner, const char *name)
{
    // Starts with "-" and holds at most one character; of the two separator boxes, only edNewSep
    // is checked with newDateSeparatorRefusal before a change runs.
    auto *edit = named(new QLineEdit(QStringLiteral("-"), owner), name);
    edit->setMaxLength(1);
    edit->setMaximumWidth(40);
    return edit;
}

// The caption above its control: the page holds three groups side by side and must fit the
// width of a 1280-pixel screen.
QVBoxLayout *captionedControl(const QString &caption, QWidget *control)
{
    auto *row = new QVBoxLayout;
    row->setSpacing(1);
    // The label gets the control's parent so it lives in the same window, and setBuddy lets the
    // label pass focus to the control.
    auto *label = new QLabel(caption, control->parentWidget());
    label->setBuddy(control);
    row->addWidget(label);
    // The stretch factor of 1 goes to the control, so any extra space of the row goes to it rather
    // than to the caption.
    row->addWidget(control, 1);
    return row;
}

// The group's controls in count columns side by side, so the page needs no scrolling: what
// the group holds already (its column list with its caption) heads the first column.
QList<QVBoxLayout *> columnsOf(QGroupBox *group, int count)
{
    // takeAt(0) until null empties the layout; only the widgets are kept, so spacers and nested
    // layouts are dropped with their deleted items.
    QBoxLayout *layout = groupLayout(group);
    QList<QWidget *> present;
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (item->widget())
            present << item->widget();
        delete item;
    }
    // The group's layout flips to left-to-right, so the vertical layouts added below sit side by
    // side instead of stacked.
    layout->setDirection(QBoxLayout::LeftToRight);
    QList<QVBoxLayout *> columns;
    for (int i = 0; i < count; ++i) {
        auto *column = new QVBoxLayout;
        // Top alignment keeps a shorter column from spreading its widgets over the group's height.
        column->setAlignment(Qt::AlignTop);
        layout->addLayout(column);
        columns << column;
    }
    // columns.first() needs a count of at least 1; both callers pass 2, so column 0 keeps the
    // grid's list and column 1 takes the options.
    for (QWidget *w : present)
        columns.first()->addWidget(w);
    return columns;
}

} // namespace

// The window is the QObject parent, so this object lives as long as the window; placeControls and
// registerRules use the pointers createControls sets, so the order matters.
DateNumberFormats::DateNumberFormats(TMainForm &form) : QObject(&form), form_(form)
{
    setObjectName(QStringLiteral("DateNumberFormats"));
    createControls();
    placeControls();
    registerRules();
}

void DateNumberFormats::createControls()
{
    QWidget *owner = &form_;
    // Item 1, "Selected Columns", is preset; BtnChangeDateFormat2Click treats item 0 as all
    // columns.
    cbSelColDF = radioGroup(owner, "cbSelColDF", QStringLiteral(" Operate on "),
                            {QStringLiteral("All Columns"), QStringLiteral("Selected Columns")}, 1);
    rgOldDF = radioGroup(owner, "rgOldDF", QStringLiteral(" Old Date "),
                         {QStringLiteral("dmy"), QStringLiteral("mdy"), QStringLiteral("ymd")}, 0);
    edOldSep = separatorEdit(owner, "edOldSep");
    cbNewDateFormat = named(new QComboBox(owner), "cbNewDateFormat");
    // Items are added in enum order from value 0 to YyMmDd, so a combo index equals its DateLayout
    // value, and the cast in BtnChangeDateFormat2Click relies on this.
    for (int i = 0; i <= int(DateLayout::YyMmDd); ++i)
        cbNewDateFormat->addItem(dateLayoutText(DateLayout(i)));
    cbNewDateFormat->setCurrentIndex(0);
    edNewSep = separatorEdit(owner, "edNewSep");
    edNewSep->setToolTip(QStringLiteral("don't use time separator or a space"));
    gbDayMonth = radioGroup(owner, "gbDayMonth", QStringLiteral(" Day Month"),
                            {QStringLiteral("dd-mm"), QStringLiteral("d-m")}, 0);
    BtnChangeDateFormat2 =
        named(new QPushButton(QStringLiteral("Change Date Format"), owner), "BtnChangeDateFormat2");

    rgChangeSeps = radioGroup(owner, "rgChangeSeps", QStringLiteral(" Change "),
                              {QStringLiteral("from EU to US"), QStringLiteral("from US to EU"),
                               QStringLiteral("stay in EU"), QStringLiteral("stay in US")},
                              0);
    spCountDecimals = named(new QSpinBox(owner), "spCountDecimals");
    // The number of decimals is limited to 0 through kMaxDecimals.
    spCountDecimals->setRange(0, kMaxDecimals);
    spCountDecimals->setValue(0);
    cb1000seps = named(new QCheckBox(QStringLiteral("Thousands separators"), owner), "cb1000seps");
    cbAddCurrencySign = named(new QCheckBox(QStringLiteral("Currency sign"), owner), "cbAddCurrencySign");
    rgPositionSign = radioGroup(owner, "rgPositionSign", QStringLiteral(" Position minus sign "),
                                {QStringLiteral("Front"), QStringLiteral("Back")}, 0);
    BtnChangesSeparators = named(new QPushButton(QStringLiteral("Change "), owner), "BtnChangesSeparators");

    connect(BtnChangeDateFormat2, &QPushButton::clicked, this, &DateNumberFormats::BtnChangeDateFormat2Click);
    connect(BtnChangesSeparators, &QPushButton::clicked, this, &DateNumberFormats::BtnChangesSeparatorsClick);
}

void DateNumberFormats::placeControls()
{
    QGroupBox *dates = form_.toolGroup(QStringLiteral("gbChangeDateFormat"));
    dates->setTitle(QStringLiteral(" Date Format "));
    const QList<QVBoxLayout *> date = columnsOf(dates, 2);
    date[1]->addWidget(rgOldDF);
    date[1]->addLayout(captionedControl(QStringLiteral("Old Date Sep: "), edOldSep));
    date[1]->addWidget(cbSelColDF);
    date[1]->addLayout(captionedControl(QStringLiteral("New Date Format:"), cbNewDateFormat));
    date[1]->addLayout(captionedControl(QStringLiteral("New Date Sep: "), edNewSep));
    date[1]->addWidget(gbDayMonth);
    date[1]->addWidget(BtnChangeDateFormat2);

    QGroupBox *numbers = form_.toolGroup(QStringLiteral("gbChange1000andDecimalSeps"));
    numbers->setTitle(QStringLiteral(" Thousands Separators and Decimal Marks "));
    const QList<QVBoxLayout *> number = columnsOf(numbers, 2);
    number[1]->addWidget(rgChangeSeps);
    number[1]->addLayout(captionedControl(QStringLiteral("Count of decimals"), spCountDecimals));
    number[1]->addWidget(cb1000seps);
    number[1]->addWidget(cbAddCurrencySign);
    number[1]->addWidget(rgPositionSign);
    number[1]->addWidget(BtnChangesSeparators);
}

void DateNumberFormats::registerRules()
{
    EnableRules &rules = form_.enableRules();
    // Both run buttons follow the Browse rule; each handler also checks for browse mode itself.
    rules.add(BtnChangeDateFormat2, EnableRule::Browse);
    rules.add(BtnChangesSeparators, EnableRule::Browse);
    // The minus sign has a place of its own only next to a currency sign.
    rules.add(rgPositionSign, EnableRule::Always, Provided::Yes,
              [this] { return cbAddCurrencySign->isChecked(); });
}

// ---- Date Format ----

void DateNumberFormats::BtnChangeDateFormat2Click()
{
    // The handler does nothing outside browse mode, whatever the button's enabled state.
    if (form_.dbMode() != dbmBrowse)
        return;
    ColumnSet columns;
    // Item 0 of " Operate on " means every column, and the check list is then not read at all.
    columns.all = cbSelColDF->itemIndex() == 0;
    if (!columns.all) {
        const QList<int> checked =
            form_.gridController().lists()->checkList(QStringLiteral("cbColDateFormat"))->checkedRows();
        columns.checked.assign(checked.begin(), checked.end());
        // Checked rows are sorted ascending before they are handed to changeDateFormat.
        std::sort(columns.checked.begin(), columns.checked.end());
        if (columns.checked.empty()) {
            form_.prompter().information(kSelectColumnMessage);
            return;
        }
    }
    // Only the new separator is checked: a non-empty refusal text is shown and nothing changes.
    const QString refusal = newDateSeparatorRefusal(edNewSep->text());
    if (!refusal.isEmpty()) {
        form_.prompter().information(refusal);
        return;
    }
    // Both guards run after the cheap input checks, so the user is asked about unsaved changes
    // only when the input is already accepted.
    if (!form_.askToSaveChanges() || !columnOperationMayRun(form_))
        return;

    DateChange change;
    // std::max turns a missing choice (-1) into the first value, e.g. no item in rgOldDF gives
    // DateOrder(0).
    change.from = DateOrder(std::max(rgOldDF->itemIndex(), 0));
    change.oldSeparator = edOldSep->text().toStdString();
    change.to = DateLayout(std::max(cbNewDateFormat->currentIndex(), 0));
    change.newSeparator = edNewSep->text().toStdString();
    // Item 1 ("d-m") gives Plain; item 0, or no item, gives Two.
    change.dayMonth = gbDayMonth->itemIndex() == 1 ? DayMonthDigits::Plain : DayMonthDigits::Two;
    Document &document = form_.document();
    const ValueTarget target =
        documentTarget(form_, RowChoice::from(form_.gridController().CBUseFirstRow()->isChecked() ? 1 : 0));
    // The lambda captures document, target, columns and change by reference, and change is read
    // again below for the controls.
    const OperationOutcome outcome = form_.runOperation(
        OperationRequest(QStringLiteral("changing date format ..."), QStringLiteral("Stopped by User"))
            .undoName(QStringLiteral("Change Date Format")),
        [&](WindowOperation &operation) {
            changeDateFormat(document.lines(), target, columns, change, operation);
        });
    // The old date now is the new one, so a second change starts from the result of the
    // first. After a Stop the lines are as they were, and so are the controls.
    if (outcome == OperationOutcome::Finished) {
        edOldSep->setText(edNewSep->text());
        // orderOf maps the new layout back to an item of " Old Date ", so the next change reads
        // the result in the right order.
        rgOldDF->setItemIndex(int(orderOf(change.to)));
    }
}

// ---- Thousands Separators and Decimal Marks ----

void DateNumberFormats::BtnChangesSeparatorsClick()
{
    // The same browse-mode guard as the date change.
    if (form_.dbMode() != dbmBrowse)
        return;
    const QList<int> checked =
        form_.gridController().lists()->checkList(QStringLiteral("cbChangeSeps"))->checkedRows();
    // No "all columns" choice exists here, so at least one checked row is always required.
    std::vector<int> columns(checked.begin(), checked.end());
    std::sort(columns.begin(), columns.end());
    if (columns.empty()) {
        form_.prompter().information(kSelectColumnMessage);
        return;
    }
    if (!columnOperationMayRun(form_))
        return;

    NumberLayout layout;
    // The cast relies on NumberChange listing its values in the order of the four " Change "
    // items; -1 becomes the first.
    layout.change = NumberChange(std::max(rgChangeSeps->itemIndex(), 0));
    layout.decimals = spCountDecimals->value();
    layout.thousands = cb1000seps->isChecked();
    layout.currency = cbAddCurrencySign->isChecked();
    // Item 1 ("Back") puts the minus sign at the back; item 0, or no item, puts it at the front.
    layout.minus = rgPositionSign->itemIndex() == 1 ? MinusPosition::Back : MinusPosition::Front;
    // Only the currency symbol comes from the user's locale; the marks are the item's.
    layout.pattern = currencyPatternOf(collationLocaleFromEnvironment());
    Document &document = form_.document();
    const ValueTarget target =
        documentTarget(form_, RowChoice::from(form_.gridController().CBUseFirstRow()->isChecked() ? 1 : 0));
    // The outcome is ignored: unlike the date change, no control depends on the result.
    form_.runOperation(
        OperationRequest(QStringLiteral("changing thousand and decimal separators ..."),
                         QStringLiteral("Stopped by User"))
            .undoName(QStringLiteral("Change 1000 and Decimal Seps")),
        [&](WindowOperation &operation) {
            changeNumberFormat(document.lines(), target, columns, layout, operation);
        });
}
