/*
 * Makes the scripted prompter answer from its queue. Each prompt method first records what it was
 * asked in shown_, then takes the front answer only when its type fits, and otherwise falls back
 * to a default button or a cancel. answerFile queues OpenFile answers, which openFile, saveFile
 * and chooseFolder all take.
 */
#include "prompter.h"

const ScriptedPrompter::Answer *ScriptedPrompter::take(std::initializer_list<PromptType> types)
{
    // An answer meant for another kind of prompt stays queued, so the test sees it unused.
    if (answers_.empty())
        return nullptr;
    for (PromptType t : types) {
        if (answers_.front().type == t) {
            // The answer is moved into taken_, so the returned pointer stays valid only until the
            // next take.
            taken_ = std::move(answers_.front());
            answers_.pop_front();
            return &taken_;
        }
    }
    return nullptr;
}

QStringList ScriptedPrompter::messages() const
{
    // Only message boxes count here; text, file and folder prompts are left out.
    QStringList texts;
    for (const Shown &s : shown_)
        if (s.type == PromptType::Message)
            texts << s.text;
    return texts;
}

QString ScriptedPrompter::lastMessage() const
{
    const QStringList texts = messages();
    return texts.isEmpty() ? QString() : texts.last();
}

DialogButton ScriptedPrompter::message(MessageKind kind, const QString &title, const QString &text,
                                       DialogButtons buttons)
{
    shown_.push_back(Shown{PromptType::Message, kind, title, text, buttons, {}, {}});
    // Without a scripted answer, the first of Ok, Cancel, No and Yes that the box offers is
    // returned, and None when it offers none of them.
    DialogButton fallback = DialogButton::None;
    for (DialogButton b : {DialogButton::Ok, DialogButton::Cancel, DialogButton::No, DialogButton::Yes}) {
        if (buttons.testFlag(b)) {
            fallback = b;
            break;
        }
    }
    const Answer *a = take({PromptType::Message});
    return a ? a->button : fallback;
}

std::optional<QString> ScriptedPrompter::askText(const QString &title, const QString &prompt,
                                                 const QString &initial)
{
    shown_.push_back(Shown{PromptType::Text, MessageKind::Information, title, prompt, {}, {}, initial});
    const Answer *a = take({PromptType::Text});
    // A cancelled answer and an empty queue both give nullopt, as the user's Cancel would.
    if (!a || a->cancelled)
        return std::nullopt;
    return a->text;
}

std::optional<FileDialogResult> ScriptedPrompter::openFile(const FileDialogRequest &request)
{
    // File dialogs record the request title as both the title and the shown text.
    shown_.push_back(Shown{PromptType::OpenFile, MessageKind::Information, request.title,
                           request.title, {}, request, {}});
    const Answer *a = take({PromptType::OpenFile});
    if (!a || a->cancelled)
        return std::nullopt;
    return a->file;
}

std::optional<QStringList> ScriptedPrompter::openFiles(const FileDialogRequest &request)
{
    shown_.push_back(Shown{PromptType::OpenFiles, MessageKind::Information, request.title,
                           request.title, {}, request, {}});
    const Answer *a = take({PromptType::OpenFiles});
    if (!a || a->cancelled)
        return std::nullopt;
    return a->files;
}

std::optional<FileDialogResult> ScriptedPrompter::saveFile(const FileDialogRequest &request)
{
    shown_.push_back(Shown{PromptType::SaveFile, MessageKind::Information, request.title,
                           request.title, {}, request, {}});
    // Save dialogs take the OpenFile answers that answerFile queues.
    const Answer *a = take({PromptType::OpenFile});
    if (!a || a->cancelled)
        return std::nullopt;
    return a->file;
}

std::optional<QString> ScriptedPrompter::chooseFolder(const QString &title, const QString &start)
{
    shown_.push_back(Shown{PromptType::Folder, MessageKind::Information, title, title, {}, {}, start});
    // Folder choosers also take answerFile's answers and return their text, which holds the path.
    const Answer *a = take({PromptType::OpenFile});
    if (!a || a->cancelled)
        return std::nullopt;
    return a->text;
}
