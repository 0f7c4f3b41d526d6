#pragma once

#include "ops/filecheck.h"

#include <QStringList>

class TMainForm;

// "Check CSV File" and "Repair CSV File" in the main window: both run the file check under
// the window's long-operation protocol and put its report into the text window; the repair
// also rebuilds the lines whose field count is off. The report of the last check is kept
// until the next check or until the document is closed, so the text window can show it
// again.
class CheckOperations
{
public:
    // Gives the window's check and repair commands their handlers and puts them into the
    // File menu and the tool bar next to the other places the window already has them.
    explicit CheckOperations(TMainForm &form);
    CheckOperations(const CheckOperations &) = delete;
    CheckOperations &operator=(const CheckOperations &) = delete;

    void CheckCSVFile();
    void repaircsvfile1Click();

    const QStringList &lastCheckReport() const { return lastReport_; }
    void forgetLastCheckReport() { lastReport_.clear(); }

    // Where the time under the report comes from (tests fix it).
    void setClock(CheckClock clock) { clock_ = std::move(clock); }

private:
    void placeCommands();
    void runCheck(CheckMode mode);
    void showReport(const FileCheckResult &result);

    TMainForm &form_;
    QStringList lastReport_;
    CheckClock clock_ = &QDateTime::currentDateTime;
};
