#pragma once

#include <QString>

// Where long operations send the records they could not process and their unexpected
// failures. The window that shows the error list installs one (TMainForm::setErrorReporting);
// without it the lines are only counted and a failure is shown with its own text.
class ErrorReporting
{
public:
    virtual ~ErrorReporting() = default;

    virtual void ClearErrorForm() = 0;
    virtual void Add2ErrorForm(const QString &line) = 0;
    virtual void ShowErrorForm() = 0;
    // An operation broke off unexpectedly: tell the user, and when restoreSnapshot is set put
    // the operation's undo snapshot back (TMainForm::recoverAfterFailure does the window's part).
    virtual void KomUitDeFout(bool restoreSnapshot) = 0;
};
