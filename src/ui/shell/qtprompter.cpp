/*
 * Implements the prompter with Qt's own dialogs. Each call opens its dialog on dialogParent() and
 * runs it modally. The outcome is turned into the program's types, with std::nullopt for a cancel.
 * The file dialogs share prepare(), which applies a FileDialogRequest, and chosenFilterIndex(),
 * which reports the filter the user left selected; qtNameFilters converts the program's filter
 * string for them. Message boxes map the program's button flags to Qt's standard buttons through
 * one table that is read both ways.
 */
#include "qtprompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

struct ButtonPair
{
    DialogButton ours;
    QMessageBox::StandardButton qt;
};
// Read forward to build the box's buttons and again to translate the clicked button back; a flag
// with no row here never shows a button.
constexpr ButtonPair kButtons[] = {
    {DialogButton::Ok, QMessageBox::Ok},
    {DialogButton::Cancel, QMessageBox::Cancel},
    {DialogButton::Yes, QMessageBox::Yes},
    {DialogButton::No, QMessageBox::No},
};

// One dialog setup for opening and saving: title, folder, name, filters, view.
void prepare(QFileDialog &dialog, const FileDialogRequest &request)
{
    // Qt's own dialog is forced so that the label text and view mode set below apply to the dialog
    // that is shown.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(request.title);
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    const QStringList filters = QtPrompter::qtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // An index outside the converted filters leaves Qt's choice, the first filter, selected.
        if (request.filterIndex >= 0 && request.filterIndex < filters.size())
            dialog.selectNameFilter(filters.at(request.filterIndex));
    }
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("my filter NOW"));
    // viewMode 0 is the list view and 1 the detail view; any other value keeps Qt's default.
    if (request.viewMode == 0)
        dialog.setViewMode(QFileDialog::List);
    else if (request.viewMode == 1)
        dialog.setViewMode(QFileDialog::Detail);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
}

int chosenFilterIndex(const QFileDialog &dialog)
{
    // indexOf gives -1 when the selected filter is not in the list, for example when no filters
    // were set, and max turns that into 0.
    return std::max<qsizetype>(0, dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
}

} // namespace

QWidget *QtPrompter::dialogParent() const
{
    // A null parent_ falls back to the window that is active when the dialog opens, which can
    // itself be null.
    return parent_ ? parent_ : QApplication::activeWindow();
}

DialogButton QtPrompter::message(MessageKind kind, const QString &title, const QString &text,
                                 DialogButtons buttons)
{
    QMessageBox box(iconFor(kind), title, text, QMessageBox::NoButton, dialogParent());
    QMessageBox::StandardButtons qtButtons;
    for (const ButtonPair &b : kButtons)
        if (buttons.testFlag(b.ours))
            qtButtons |= b.qt;
    // No requested flag matched the table, so the box still gets an Ok button rather than none.
    if (!qtButtons)
        qtButtons = QMessageBox::Ok;
    box.setStandardButtons(qtButtons);
    const auto chosen = QMessageBox::StandardButton(box.exec());
    for (const ButtonPair &b : kButtons)
        if (b.qt == chosen)
            return b.ours;
    // Closed with Escape or the title bar: the gentlest answer the box offers.
    for (DialogButton b : {DialogButton::Cancel, DialogButton::No, DialogButton::Ok})
        if (buttons.testFlag(b))
            return b;
    return DialogButton::None;
}

std::optional<QString> QtPrompter::askText(const QString &title, const QString &prompt,
                                           const QString &initial)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(dialogParent(), title, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<FileDialogResult> QtPrompter::openFile(const FileDialogRequest &request)
{
    QFileDialog dialog(dialogParent());
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileDialogResult{dialog.selectedFiles().constFirst(), chosenFilterIndex(dialog)};
}

std::optional<QStringList> QtPrompter::openFiles(const FileDialogRequest &request)
{
    QFileDialog dialog(dialogParent());
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles();
}

std::optional<FileDialogResult> QtPrompter::saveFile(const FileDialogRequest &request)
{
    QFileDialog dialog(dialogParent());
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // DontConfirmOverwrite is the inverse of overwritePrompt, so Qt asks before replacing an
    // existing file only when the request wants that.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileDialogResult{dialog.selectedFiles().constFirst(), chosenFilterIndex(dialog)};
}

std::optional<QString> QtPrompter::chooseFolder(const QString &title, const QString &start)
{
    const QString folder = QFileDialog::getExistingDirectory(dialogParent(), title, start,
                                                             QFileDialog::DontUseNativeDialog);
    // getExistingDirectory returns an empty string on cancel, so an empty result is the only
    // cancel signal here.
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

std::optional<QFont> QtPrompter::chooseFont(const QString &title, const QFont &initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, dialogParent(), title);
    if (!ok)
        return std::nullopt;
    return font;
}

std::optional<QColor> QtPrompter::chooseColor(const QString &title, const QColor &initial)
{
    const QColor color = QColorDialog::getColor(initial, dialogParent(), title);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

QStringList QtPrompter::qtNameFilters(const QString &programFilter)
{
    QStringList result;
    const QStringList parts = programFilter.split(QLatin1Char('|'));
    // Parts are read in pairs, and a trailing name without a pattern is dropped. An empty filter
    // string gives an empty list, and then prepare sets no filters. Example: "CSV files
    // (*.csv)|*.csv|All|*.*" gives "CSV files (*.csv)" and "All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts.at(i).trimmed();
        const QString pattern = parts.at(i + 1).trimmed();
        const QString ownPattern = QLatin1Char('(') + pattern + QLatin1Char(')');
        // The name is compared with the raw pattern, semicolons included. So "Text (*.txt;*.csv)"
        // with the pattern "*.txt;*.csv" loses that suffix and becomes "Text (*.txt *.csv)".
        if (name.endsWith(ownPattern))
            name = name.left(name.size() - ownPattern.size()).trimmed();
        QStringList patterns = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        // Qt reads "*.*" as "names with a dot"; the program means every file.
        for (QString &p : patterns)
            if (p == QStringLiteral("*.*"))
                p = QStringLiteral("*");
        result << name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}
