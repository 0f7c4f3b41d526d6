#pragma once

#include <QString>

#include <functional>
#include <optional>

class Prompter;

// The error list: the lines a long operation could not process, shown in the text window
// in its error-list mode. The main window owns one and every operation reports through it.
//
// The lines live in the text window itself (the user may edit them there); this class
// drives it through ErrorListView and remembers whether anything was added since the list
// was last emptied. The show-errors option decides whether operations use the list at all.
class ErrorListView
{
public:
    virtual ~ErrorListView() = default;
    virtual void clearErrorLines() = 0;
    virtual void appendErrorLine(const QString &line) = 0;
    // position counts lines from 0; past the end the line is appended.
    virtual void insertErrorLine(int position, const QString &line) = 0;
    // Error-list mode, then shown without blocking the main window.
    virtual void showErrorList() = 0;
};

class ErrorList
{
public:
    explicit ErrorList(ErrorListView *view = nullptr) : view_(view) {}

    void setView(ErrorListView *view) { view_ = view; }

    // The show-errors option (lRegShowErrors).
    bool showErrors() const { return showErrors_; }
    void setShowErrors(bool on) { showErrors_ = on; }

    // The list itself, whatever the option says.
    void ClearErrorForm();
    void Add2ErrorForm(const QString &line);
    void Insert2ErrorForm(int position, const QString &line);
    // Puts "Errors found in: " + fileName in front and shows the list.
    void ShowErrorForm(const QString &fileName);
    // Lines added since the list was last emptied.
    int addedLines() const { return added_; }

    // The protocol of a long operation, honouring the show-errors option: empty the list at
    // the start, one line per record that failed, and show the list at the end when
    // anything was recorded. operationFinished returns true when it showed the list.
    void operationStarted();
    void recordFailed(const QString &line);
    bool operationFinished(const QString &fileName);

    // The report for an operation that broke off: the error message, then the main
    // window's recovery (status bar, undo snapshot when restoreSnapshot, Browse mode,
    // counter), which it hands in as the recovery hook.
    using RecoveryHook = std::function<void(bool restoreSnapshot)>;
    void setRecoveryHook(RecoveryHook hook) { recovery_ = std::move(hook); }
    // A message names the failure instead of the general report.
    void KomUitDeFout(bool restoreSnapshot, Prompter &prompter, const QString &message = QString());
    static QString failureMessage();

    // The row an error-list line points at: its second blank-separated word is "N:" with N
    // a whole number from 1, as in "Row 12: a,b" or "line 5: a,b,c,d [with: 4 columns]".
    // Gives the 0-based row N - 1; nullopt for any other line.
    static std::optional<int> reportedRow(const QString &line);

private:
    ErrorListView *view_ = nullptr;
    bool showErrors_ = false;
    int added_ = 0;
    RecoveryHook recovery_;
};
