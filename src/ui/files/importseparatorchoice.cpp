/*
 * A group box of exclusive radio buttons, one per separator choice in the order given, with a
 * one-character line edit beside the "other" button when that choice is offered. Clicking a button
 * or typing in that field runs update() and then emits changed(). update() enables the field only
 * while "other" is checked and, when it also holds text, emits otherChosen with that text.
 * separator() passes the checked choice and the field's text to separatorValue.
 */
#include "importseparatorchoice.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Each caption begins with the separator it stands for, as in ", comma", so the button shows the
// character itself.
QString separatorCaption(SeparatorChoice choice)
{
    switch (choice) {
    case SeparatorChoice::Comma:
        return QStringLiteral(", comma");
    case SeparatorChoice::Semicolon:
        return QStringLiteral("; semi colon");
    case SeparatorChoice::Tab:
        return QStringLiteral(" tab");
    case SeparatorChoice::Pipe:
        return QStringLiteral("| pipe");
    case SeparatorChoice::Other:
        return QStringLiteral("other");
    }
    return QString();
}

// Suffix for a button's object name: with the prefix "rbManual", the comma button is named
// "rbManualComma".
QString separatorObjectSuffix(SeparatorChoice choice)
{
    switch (choice) {
    case SeparatorChoice::Comma:
        return QStringLiteral("Comma");
    case SeparatorChoice::Semicolon:
        return QStringLiteral("SemiColon");
    case SeparatorChoice::Tab:
        return QStringLiteral("Tab");
    case SeparatorChoice::Pipe:
        return QStringLiteral("Pipe");
    case SeparatorChoice::Other:
        return QStringLiteral("Other");
    }
    return QString();
}

} // namespace

// Each button's id in the group is its choice's enum value, which choice(), button() and
// setChoice() cast back and forth.
ImportSeparatorChoice::ImportSeparatorChoice(const QList<SeparatorChoice> &choices,
                                             const QString &objectPrefix, QWidget *parent)
    : QGroupBox(parent)
{
    setObjectName(objectPrefix + QStringLiteral("Separator"));
    group_ = new QButtonGroup(this);
    auto *grid = new QGridLayout(this);
    grid->setVerticalSpacing(2);
    int row = 0;
    for (SeparatorChoice choice : choices) {
        auto *radio = new QRadioButton(separatorCaption(choice), this);
        radio->setObjectName(objectPrefix + separatorObjectSuffix(choice));
        group_->addButton(radio, int(choice));
        grid->addWidget(radio, row, 0);
        // The other field sits in column 1 of its button's row; column 2 is given the stretch so
        // that both stay packed to the left.
        if (choice == SeparatorChoice::Other) {
            other_ = new QLineEdit(this);
            other_->setObjectName(objectPrefix + QStringLiteral("OtherText"));
            other_->setMaxLength(1);
            other_->setFixedWidth(32);
            other_->setAlignment(Qt::AlignCenter);
            grid->addWidget(other_, row, 1, Qt::AlignLeft);
        }
        ++row;
    }
    grid->setColumnStretch(2, 1);
    // The first button added starts checked, so a new box reports the first entry of choices. The
    // update() call here only sets the field's enabled state, since nothing outside is connected
    // to otherChosen yet.
    group_->buttons().constFirst()->setChecked(true);
    update();

    // idClicked comes only from user clicks, not from setChecked.
    connect(group_, &QButtonGroup::idClicked, this, [this] {
        update();
        emit changed();
    });
    if (other_)
        connect(other_, &QLineEdit::textChanged, this, [this] {
            update();
            emit changed();
        });
}

QRadioButton *ImportSeparatorChoice::button(SeparatorChoice choice) const
{
    return static_cast<QRadioButton *>(group_->button(int(choice)));
}

SeparatorChoice ImportSeparatorChoice::choice() const
{
    return SeparatorChoice(group_->checkedId());
}

void ImportSeparatorChoice::setChoice(SeparatorChoice choice)
{
    // A choice missing from this box's list has no button and is ignored. setChecked emits no
    // idClicked, so update() is called here directly, and changed() is not emitted.
    if (QRadioButton *radio = button(choice))
        radio->setChecked(true);
    update();
}

QString ImportSeparatorChoice::separator() const
{
    // A box without "other" passes an empty text for it.
    return separatorValue(choice(), other_ ? other_->text() : QString());
}

void ImportSeparatorChoice::update()
{
    // A box without "other" has no field to enable or report.
    if (!other_)
        return;
    const bool other = choice() == SeparatorChoice::Other;
    other_->setEnabled(other);
    if (other && !other_->text().isEmpty())
        emit otherChosen(other_->text());
}
