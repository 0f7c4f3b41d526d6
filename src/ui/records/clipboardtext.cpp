/*
 * Treats the system clipboard as plain text. It puts UTF-8 text on it and reads its text from the
 * MIME data. It also splits a text into lines the way a loaded file is split, and reports whether
 * the clipboard holds any text.
 */
#include "clipboardtext.h"

#include "common/prompter.h"
#include "document/linetext.h"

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

QString clipboardText()
{
    // The text as the clipboard holds it; QClipboard::text() would take it through bytes
    // and back.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data ? data->text() : QString();
}

LineStore linesOf(const QString &text)
{
    // QString stores UTF-16 code units, so its buffer is viewed as char16_t with size() units and
    // no conversion.
    return linesFromUtf16(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()),
                                              std::size_t(text.size())));
}

bool clipboardHoldsText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}
