/*
 * Builds the encoding dialog's radio group and maps between encodings and its radios. Each radio's
 * button id is its encoding's enum value, so preselect, selected and radioFor all look radios up
 * by id.
 */
#include "encodeform.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

const QList<TextEncoding> &TEncodeForm::order()
{
    // The Encode menu builds its items from this same list, so the dialog and the menu list the
    // encodings in one order.
    static const QList<TextEncoding> encodings{TextEncoding::Ansi, TextEncoding::Utf8Bom,
                                               TextEncoding::Utf8, TextEncoding::Utf16LE,
                                               TextEncoding::Utf16BE};
    return encodings;
}

TEncodeForm::TEncodeForm(QWidget *parent)
    : ToolDialog(QStringLiteral("EncodeForm"), QStringLiteral("Encode"), parent)
{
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
    body()->addWidget(box);
}

void TEncodeForm::preselect(TextEncoding encoding)
{
    if (QRadioButton *radio = radioFor(encoding))
        radio->setChecked(true);
}

TextEncoding TEncodeForm::selected() const
{
    const int id = group_->checkedId();
    // checkedId is -1 when no radio is ticked; the dialog then reports ANSI.
    return id < 0 ? TextEncoding::Ansi : TextEncoding(id);
}

QRadioButton *TEncodeForm::radioFor(TextEncoding encoding) const
{
    return qobject_cast<QRadioButton *>(group_->button(int(encoding)));
}
