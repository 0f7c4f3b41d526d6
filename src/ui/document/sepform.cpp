#include "sepform.h"

#include "separatorchooser.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

TSepForm::TSepForm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("SepForm"));
    setWindowTitle(QStringLiteral("Separator"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *box = new QGroupBox(this);
    auto *boxLayout = new QVBoxLayout(box);
    chooser_ = new SeparatorChooser(box);
    boxLayout->addWidget(chooser_);
    layout->addWidget(box);

    auto *buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("BtnOK"));
    cancel_ = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel_->setObjectName(QStringLiteral("BtnCancel"));
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TSepForm::preselect(const QString &separatorForIni)
{
    chooser_->select(separatorForIni);
}

QString TSepForm::separator() const
{
    return chooser_->separator();
}

void TSepForm::done(int result)
{
    // Both OK and Cancel keep the place the user moved the dialog to.
    closedAt_ = pos();
    QDialog::done(result);
}
