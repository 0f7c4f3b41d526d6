#include "clipboardtext.h"

#include "common/prompter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <exception>

bool putTextOnClipboard(Prompter &prompter, const std::string &utf8)
{
    try {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
        return true;
    } catch (const std::exception &) {
        prompter.error(QStringLiteral("Cannot copy file to clipboard"));
        return false;
    }
}

QByteArray clipboardTextUtf8()
{
    return QGuiApplication::clipboard()->text().toUtf8();
}

bool clipboardHoldsText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}
