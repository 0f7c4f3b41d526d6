#include "encodeform.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

const QList<TextEncoding> &TEncodeForm::order()
{
    static const QList<TextEncoding> encodings{TextEncoding::Ansi, TextEncoding::Utf8Bom,
                                               TextEncoding::Utf8, TextEncoding::Utf16LE,
                                               TextEncoding::Utf16BE};
    return encodings;
}

TEncodeForm::TEncodeForm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("EncodeForm"));
    setWindowTitle(QStringLiteral("Encode"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral(" Available "), this);
    box->setObjectName(QStringLiteral("rgAvailable"));
    auto *boxLayout = new QVBoxLayout(box);
    group_ = new QButtonGroup(this);
    for (TextEncoding encoding : order()) {
        auto *radio = new QRadioButton(encodingCaption(encoding), box);
        radio->setObjectName(QStringLiteral("rb") + QString::number(int(encoding)));
        group_->addButton(radio, int(encoding));
        boxLayout->addWidget(radio);
    }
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

void TEncodeForm::preselect(TextEncoding encoding)
{
    if (QRadioButton *radio = radioFor(encoding))
        radio->setChecked(true);
}

TextEncoding TEncodeForm::selected() const
{
    const int id = group_->checkedId();
    return id < 0 ? TextEncoding::Ansi : TextEncoding(id);
}

QRadioButton *TEncodeForm::radioFor(TextEncoding encoding) const
{
    return qobject_cast<QRadioButton *>(group_->button(int(encoding)));
}

void TEncodeForm::done(int result)
{
    // OK and Cancel both keep the place the user moved the dialog to.
    closedAt_ = pos();
    QDialog::done(result);
}
