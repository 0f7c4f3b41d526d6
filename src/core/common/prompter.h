#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <initializer_list>
#include <vector>

// Every message box, question, input box and file dialog of the program goes through a
// Prompter. The window uses one that shows real dialogs; tests and the command line use
// ScriptedPrompter, which records what it was shown and answers from a queue.

enum class MessageKind { Information, Warning, Error, Confirmation };

enum class DialogButton : int {
    None = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
};
Q_DECLARE_FLAGS(DialogButtons, DialogButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(DialogButtons)

// What an open or save dialog starts with. The filter is in the program's own
// "name|pattern|name|pattern" form; filterIndex counts its pairs from 0.
struct FileDialogRequest
{
    QString title;
    QString folder;
    QString fileName;
    QString filter;
    int filterIndex = 0;
    QString defaultSuffix;        // without the dot, e.g. "csv"
    bool overwritePrompt = false; // save dialogs: ask before replacing an existing file
    int viewMode = 1;             // 0 small icons (list), 1 details, 2 the dialog's own default
};

struct FileDialogResult
{
    QString path;
    int filterIndex = 0;
};

class Prompter
{
public:
    virtual ~Prompter() = default;

    // Shows a modal message box and returns the button the user chose.
    virtual DialogButton message(MessageKind kind, const QString &title, const QString &text,
                                 DialogButtons buttons) = 0;
    // Asks for one line of text; nullopt when the user cancels.
    virtual std::optional<QString> askText(const QString &title, const QString &prompt,
                                           const QString &initial) = 0;
    virtual std::optional<FileDialogResult> openFile(const FileDialogRequest &request) = 0;
    virtual std::optional<QStringList> openFiles(const FileDialogRequest &request) = 0;
    virtual std::optional<FileDialogResult> saveFile(const FileDialogRequest &request) = 0;
    virtual std::optional<QString> chooseFolder(const QString &title, const QString &start) = 0;

    // The program's title, used as the caption of message boxes that name none.
    static QString programTitle() { return QStringLiteral("Tabvo"); }

    void information(const QString &text, const QString &title = programTitle())
    {
        message(MessageKind::Information, title, text, DialogButton::Ok);
    }
    void warning(const QString &text, const QString &title = programTitle())
    {
        message(MessageKind::Warning, title, text, DialogButton::Ok);
    }
    void error(const QString &text, const QString &title = programTitle())
    {
        message(MessageKind::Error, title, text, DialogButton::Ok);
    }
    // A Yes/No confirmation; true for Yes.
    bool confirm(const QString &text, const QString &title = programTitle())
    {
        return message(MessageKind::Confirmation, title, text,
                       DialogButton::Yes | DialogButton::No) == DialogButton::Yes;
    }
};

// Answers prompts from a queue and keeps a record of everything it was shown.
// When the queue runs dry a message box is answered with Ok, else Cancel, else No,
// else its first button; every other prompt is cancelled.
class ScriptedPrompter : public Prompter
{
public:
    enum class PromptType { Message, Text, OpenFile, OpenFiles, SaveFile, Folder };

    struct Shown
    {
        PromptType type = PromptType::Message;
        MessageKind kind = MessageKind::Information;
        QString title;
        QString text; // message text, input prompt, or dialog title
        DialogButtons buttons;
        FileDialogRequest request; // file dialogs only
        QString initial;           // input boxes and folder choosers
    };

    // One scripted answer. For the dialogs, cancelled stands for the user's Cancel.
    struct Answer
    {
        PromptType type = PromptType::Message;
        DialogButton button = DialogButton::None;
        bool cancelled = false;
        QString text;
        FileDialogResult file;
        QStringList files;
    };

    void answer(DialogButton button) { answers_.push_back(Answer{PromptType::Message, button, false, {}, {}, {}}); }
    void answerText(std::optional<QString> text)
    {
        answers_.push_back(Answer{PromptType::Text, DialogButton::None, !text, text.value_or(QString()), {}, {}});
    }
    // Answers the next open or save dialog (or folder chooser) with path; nullopt cancels it.
    void answerFile(std::optional<QString> path, int filterIndex = 0)
    {
        answers_.push_back(Answer{PromptType::OpenFile, DialogButton::None, !path, path.value_or(QString()),
                                  FileDialogResult{path.value_or(QString()), filterIndex}, {}});
    }
    void answerFiles(std::optional<QStringList> files)
    {
        answers_.push_back(
            Answer{PromptType::OpenFiles, DialogButton::None, !files, {}, {}, files.value_or(QStringList())});
    }

    const std::vector<Shown> &shown() const { return shown_; }
    // The texts of the message boxes shown so far, in order.
    QStringList messages() const;
    QString lastMessage() const;
    int pendingAnswers() const { return int(answers_.size()); }
    void clear()
    {
        shown_.clear();
        answers_.clear();
    }

    DialogButton message(MessageKind kind, const QString &title, const QString &text,
                         DialogButtons buttons) override;
    std::optional<QString> askText(const QString &title, const QString &prompt,
                                   const QString &initial) override;
    std::optional<FileDialogResult> openFile(const FileDialogRequest &request) override;
    std::optional<QStringList> openFiles(const FileDialogRequest &request) override;
    std::optional<FileDialogResult> saveFile(const FileDialogRequest &request) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &start) override;

private:
    // The next answer when it is of one of the given kinds; nullptr leaves the queue alone.
    const Answer *take(std::initializer_list<PromptType> types);
    Answer taken_;

    std::vector<Shown> shown_;
    std::deque<Answer> answers_;
};
