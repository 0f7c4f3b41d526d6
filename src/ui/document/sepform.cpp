/*
 * Puts a SeparatorChooser in a group box in the ToolDialog's body; preselect and separator hand
 * straight on to the chooser's select and separator.
 */
#include "sepform.h"

#include "separatorchooser.h"

#include <QGroupBox>
#include <QVBoxLayout>

TSepForm::TSepForm(QWidget *parent)
    : ToolDialog(QStringLiteral("SepForm"), QStringLiteral("Separator"), parent)
{
    auto *box = new QGroupBox(this);
    auto *boxLayout = new QVBoxLayout(box);
    chooser_ = new SeparatorChooser(box);
    boxLayout->addWidget(chooser_);
    body()->addWidget(box);
}

void TSepForm::preselect(const QString &separatorForIni)
{
    chooser_->select(separatorForIni);
}

QString TSepForm::separator() const
{
    return chooser_->separator();
}
