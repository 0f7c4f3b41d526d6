/*
 * Drives the error-list view and counts the lines added, so the operation protocol can tell at its
 * end whether anything failed; the count changes even when no view is set.
 */
#include "errorlist.h"

#include "prompter.h"

#include <QStringList>

void ErrorList::ClearErrorForm()
{
    added_ = 0;
    if (view_)
        view_->clearErrorLines();
}

void ErrorList::Add2ErrorForm(const QString &line)
{
    ++added_;
    if (view_)
        view_->appendErrorLine(line);
}

void ErrorList::Insert2ErrorForm(int position, const QString &line)
{
    ++added_;
    if (view_)
        view_->insertErrorLine(position, line);
}

void ErrorList::ShowErrorForm(const QString &fileName)
{
    if (!view_)
        return;
    // The heading goes in at position 0, above the failed lines, and it is not counted in added_.
    view_->insertErrorLine(0, QStringLiteral("Errors found in: ") + fileName);
    view_->showErrorList();
}

void ErrorList::operationStarted()
{
    if (showErrors_)
        ClearErrorForm();
}

void ErrorList::recordFailed(const QString &line)
{
    if (showErrors_)
        Add2ErrorForm(line);
}

bool ErrorList::operationFinished(const QString &fileName)
{
    // With the option on, true comes whenever lines were added, whether or not a view is set.
    if (!showErrors_ || added_ == 0)
        return false;
    ShowErrorForm(fileName);
    return true;
}

QString ErrorList::failureMessage()
{
    return QStringLiteral("An Error occurred.\r\n\r\n"
                          "Please run [File][Check CSV Files] to see if your file is corrupted,\r\n"
                          "if corrupted then run [Edit][Repair CSV File].");
}

void ErrorList::KomUitDeFout(bool restoreSnapshot, Prompter &prompter, const QString &message)
{
    // An empty message stands for the general failure report; the hook, when one is set, runs only
    // after the message call returns.
    prompter.error(message.isEmpty() ? failureMessage() : message);
    if (recovery_)
        recovery_(restoreSnapshot);
}

std::optional<int> ErrorList::reportedRow(const QString &line)
{
    const QStringList words = line.split(QLatin1Char(' '));
    if (words.size() < 2 || !words.at(1).endsWith(QLatin1Char(':')))
        return std::nullopt;
    // "Row 12: a,b" gives "12:", which is chopped to "12" and returns 11; "0:" fails the n < 1
    // test.
    const QString number = words.at(1).chopped(1);
    bool ok = false;
    const int n = number.toInt(&ok);
    // Only plain digits: "+5:" or " 5:" are not what the error lines hold.
    if (!ok || n < 1 || number.isEmpty() || !number.front().isDigit())
        return std::nullopt;
    return n - 1;
}
