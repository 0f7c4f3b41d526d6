/*
 * Builds a column of radio buttons from kButtons, giving each button its SeparatorChoice value as
 * its button-group id, and puts a one-character text field beside the last button. choice() reads
 * the checked id back as a SeparatorChoice. separator() and statusText() pass that choice, with
 * the field's text, to separatorValue and separatorStatusText. select() turns a stored value back
 * into a choice and fills the field only for Other. After each click or select, updateOtherField
 * sets the field's enabled state and colour to match the choice.
 */
#include "separatorchooser.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace {

struct ChoiceButton
{
    SeparatorChoice choice;
    const char *caption;
    const char *name;
};
// The table's order is the row order, and Other must stay last: the text field goes on the row of
// the last button, row - 1 after the loop.
constexpr ChoiceButton kButtons[] = {
    {SeparatorChoice::Comma, ", Comma", "RBComma"},
    {SeparatorChoice::Semicolon, "; Semi Colon", "RBSemiColon"},
    {SeparatorChoice::Tab, "Tab", "RBTab"},
    {SeparatorChoice::Pipe, "| Pipe", "RBPipe"},
    {SeparatorChoice::Other, "Other", "RBOther"},
};

} // namespace

SeparatorChooser::SeparatorChooser(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SeparatorChooser"));
    group_ = new QButtonGroup(this);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    int row = 0;
    for (const ChoiceButton &b : kButtons) {
        auto *radio = new QRadioButton(QString::fromUtf8(b.caption), this);
        radio->setObjectName(QString::fromLatin1(b.name));
        // Because the id is the enum value, button() and choice() convert between choice and
        // button with a plain cast, so the enum values must stay distinct and not negative.
        group_->addButton(radio, int(b.choice));
        grid->addWidget(radio, row++, 0);
    }
    other_ = new QLineEdit(this);
    other_->setObjectName(QStringLiteral("EditOtherSep"));
    // Other stands for a single character, so only one can be typed; an empty field is still
    // possible and separator() then gives an empty string.
    other_->setMaxLength(1);
    other_->setFixedWidth(32);
    other_->setAlignment(Qt::AlignCenter);
    grid->addWidget(other_, row - 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    // Comma is checked from the start, so checkedId is not -1 once the widget exists.
    button(SeparatorChoice::Comma)->setChecked(true);
    updateOtherField();

    // idClicked comes from clicks only; select's setChecked does not emit it, so choiceClicked
    // tells only of choices the user made.
    connect(group_, &QButtonGroup::idClicked, this, [this] {
        updateOtherField();
        emit choiceClicked();
    });
}

QRadioButton *SeparatorChooser::button(SeparatorChoice choice) const
{
    return static_cast<QRadioButton *>(group_->button(int(choice)));
}

SeparatorChoice SeparatorChooser::choice() const
{
    const int id = group_->checkedId();
    // A negative id means no button is checked; it is read as Comma, the same default the
    // constructor sets.
    return id < 0 ? SeparatorChoice::Comma : SeparatorChoice(id);
}

QString SeparatorChooser::separator() const
{
    return separatorValue(choice(), other_->text());
}

void SeparatorChooser::select(const QString &value)
{
    const SeparatorChoice c = separatorChoice(value);
    // Only Other writes the field; for the other choices the field keeps whatever text it had and
    // is greyed.
    if (c == SeparatorChoice::Other)
        other_->setText(value);
    button(c)->setChecked(true);
    // setChecked sends no idClicked, so the field's state is brought up to date here by hand.
    updateOtherField();
}

QString SeparatorChooser::statusText() const
{
    return separatorStatusText(choice(), other_->text());
}

void SeparatorChooser::updateOtherField()
{
    // The field is only for Other: greyed like a button face otherwise, and on the
    // info-background colour while it can be typed in.
    const bool enabled = choice() == SeparatorChoice::Other;
    other_->setEnabled(enabled);
    QPalette p = other_->palette();
    // Both colours come from the chooser's own palette, so they follow the style the widget is
    // shown in.
    p.setColor(QPalette::Base, palette().color(enabled ? QPalette::ToolTipBase : QPalette::Button));
    other_->setPalette(p);
}
