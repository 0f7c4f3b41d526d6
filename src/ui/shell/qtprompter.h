#pragma once

#include "uiprompter.h"

#include <QStringList>

class QWidget;

// Shows real dialogs. The only class of the program that includes QMessageBox and
// QFileDialog: everything else asks through a Prompter.
class QtPrompter : public UiPrompter
{
public:
    // Dialogs are centred on parent (may be null, then on the active window).
    explicit QtPrompter(QWidget *parent = nullptr) : parent_(parent) {}

    DialogButton message(MessageKind kind, const QString &title, const QString &text,
                         DialogButtons buttons) override;
    std::optional<QString> askText(const QString &title, const QString &prompt,
                                   const QString &initial) override;
    std::optional<FileDialogResult> openFile(const FileDialogRequest &request) override;
    std::optional<QStringList> openFiles(const FileDialogRequest &request) override;
    std::optional<FileDialogResult> saveFile(const FileDialogRequest &request) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &start) override;
    std::optional<QFont> chooseFont(const QString &title, const QFont &initial) override;
    std::optional<QColor> chooseColor(const QString &title, const QColor &initial) override;

    // The program keeps its file filters as "name|pattern|name|pattern"; Qt wants one
    // "name (pattern pattern)" entry per pair. A name that already ends in its own
    // "(pattern)" is not given the pattern twice.
    static QStringList qtNameFilters(const QString &programFilter);

private:
    QWidget *dialogParent() const;

    QWidget *parent_ = nullptr;
};
