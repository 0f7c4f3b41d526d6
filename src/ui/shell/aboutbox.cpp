/*
 * Builds the modal about dialog: a standard style icon beside the program name in a larger bold
 * font, the version text passed in, and a wrapped purpose line. A single OK button accepts the
 * dialog.
 */
#include "aboutbox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TAboutBox::TAboutBox(const QString &version, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Tabvo"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(24, 20, 24, 16);

    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(this);
    // The icon comes from the current style, so it matches the platform's look, drawn at 48 by 48.
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);
    top->addSpacing(12);

    auto *texts = new QVBoxLayout;
    auto *name = new QLabel(QStringLiteral("TabvoU"), this);
    name->setObjectName(QStringLiteral("AboutName"));
    QFont big = name->font();
    // The size is 1.8 times the label's own point size, so the name scales with the system font;
    // for example, 10 pt becomes 18 pt.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    name->setFont(big);
    texts->addWidget(name);
    auto *versionLabel = new QLabel(QStringLiteral("Version ") + version, this);
    versionLabel->setObjectName(QStringLiteral("AboutVersion"));
    texts->addWidget(versionLabel);
    auto *purpose =
        new QLabel(QStringLiteral("An editor for delimited text files: comma, semicolon, tab, "
                                  "pipe or any other separator, in five text encodings."),
                   this);
    purpose->setWordWrap(true);
    // With word wrap on, the minimum width keeps the purpose text from being squeezed into a
    // narrow, tall column.
    purpose->setMinimumWidth(300);
    texts->addWidget(purpose);
    // Stretch 1 gives the text column all the width beside the icon.
    top->addLayout(texts, 1);
    layout->addLayout(top);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // A fixed size constraint makes the dialog take its layout's size hint and keeps the user from
    // resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
