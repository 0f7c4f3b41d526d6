#pragma once

#include "uiprompter.h"

#include <deque>

// The window's prompter for tests: message boxes, questions and file dialogs are answered
// by the engine's ScriptedPrompter (script()), fonts and colours from queues of their own.
// A font or colour chooser without a queued answer is cancelled.
class ScriptedUiPrompter : public UiPrompter
{
public:
    ScriptedPrompter &script() { return script_; }
    const ScriptedPrompter &script() const { return script_; }

    // Shortcuts to the most used parts of the script.
    void answer(DialogButton button) { script_.answer(button); }
    QStringList messages() const { return script_.messages(); }
    QString lastMessage() const { return script_.lastMessage(); }

    void answerFont(std::optional<QFont> font) { fonts_.push_back(std::move(font)); }
    void answerColor(std::optional<QColor> color) { colors_.push_back(std::move(color)); }
    // Titles of the font and colour choosers shown so far, in order.
    QStringList chooserTitles() const { return chooserTitles_; }

    DialogButton message(MessageKind kind, const QString &title, const QString &text,
                         DialogButtons buttons) override
    {
        return script_.message(kind, title, text, buttons);
    }
    std::optional<QString> askText(const QString &title, const QString &prompt,
                                   const QString &initial) override
    {
        return script_.askText(title, prompt, initial);
    }
    std::optional<FileDialogResult> openFile(const FileDialogRequest &request) override
    {
        return script_.openFile(request);
    }
    std::optional<QStringList> openFiles(const FileDialogRequest &request) override
    {
        return script_.openFiles(request);
    }
    std::optional<FileDialogResult> saveFile(const FileDialogRequest &request) override
    {
        return script_.saveFile(request);
    }
    std::optional<QString> chooseFolder(const QString &title, const QString &start) override
    {
        return script_.chooseFolder(title, start);
    }
    std::optional<QFont> chooseFont(const QString &title, const QFont &) override
    {
        chooserTitles_ << title;
        return takeFrom(fonts_);
    }
    std::optional<QColor> chooseColor(const QString &title, const QColor &) override
    {
        chooserTitles_ << title;
        return takeFrom(colors_);
    }

private:
    template <class T> static std::optional<T> takeFrom(std::deque<std::optional<T>> &queue)
    {
        if (queue.empty())
            return std::nullopt;
        std::optional<T> value = std::move(queue.front());
        queue.pop_front();
        return value;
    }

    ScriptedPrompter script_;
    std::deque<std::optional<QFont>> fonts_;
    std::deque<std::optional<QColor>> colors_;
    QStringList chooserTitles_;
};
