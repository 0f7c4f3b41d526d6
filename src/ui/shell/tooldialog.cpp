/*
 * Builds a fixed-size modal tool window with its content layout above an OK/Cancel button box, and
 * records the window's position whenever it closes.
 */
#include "tooldialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

ToolDialog::ToolDialog(const QString &objectName, const QString &title, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    body_ = new QVBoxLayout;
    layout->addLayout(body_);
    auto *buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("BtnOK"));
    cancel_ = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel_->setObjectName(QStringLiteral("BtnCancel"));
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The window takes its layout's size hint and cannot be resized, so its size follows whatever
    // is put into body().
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ToolDialog::done(int result)
{
    // Both OK and Cancel keep the place the user moved the dialog to.
    closedAt_ = pos();
    // The position is taken before QDialog::done hides the window.
    QDialog::done(result);
}
