#pragma once

#include "dbmode.h"

#include "common/operationcontext.h"
#include "grid/eventpump.h"

#include <QElapsedTimer>
#include <QString>

class TMainForm;

// Whether an operation takes an undo snapshot before it starts: every operation that changes
// the document does; checks, saves and sorts into a file do not.
enum class Snapshot
{
    Take,
    None
};
// Whether the document counts as changed once the operation ran to its end.
enum class MarksChanged
{
    Yes,
    No
};
// Whether the grid's columns may differ afterwards, so the column lists are refilled.
enum class ColumnsChange
{
    Maybe,
    No
};
// Whether the operation reports faulty records through the error list. The file check
// writes a report of its own into the text window and leaves the list alone.
enum class ErrorListUse
{
    Report,
    None
};

// What Stop does to the lines an operation changed before it: most operations put the
// snapshot back; a few keep what they did ("Proccess stopped by user").
enum class OnStop
{
    RestoreSnapshot,
    KeepChanges
};

// What one long operation says about itself; everything else is the same for all of them.
// OperationRequest(" adding column ...", "Stopped by User").columnsMayChange().timed("changed in: ")
struct OperationRequest
{
    explicit OperationRequest(const QString &status, const QString &stop = QString())
        : statusText(status), stopMessage(stop)
    {
    }
    OperationRequest &withSnapshot(Snapshot s)
    {
        snapshot = s;
        return *this;
    }
    OperationRequest &withMarksChanged(MarksChanged m)
    {
        marksChanged = m;
        return *this;
    }
    OperationRequest &columnsMayChange()
    {
        columns = ColumnsChange::Maybe;
        return *this;
    }
    OperationRequest &timed(const QString &prefix)
    {
        elapsedPrefix = prefix;
        return *this;
    }
    OperationRequest &withErrorList(ErrorListUse use)
    {
        errorList = use;
        return *this;
    }
    OperationRequest &keepChangesOnStop()
    {
        onStop = OnStop::KeepChanges;
        return *this;
    }
    // What Undo will call the change ("Sort" gives "Undo Sort").
    OperationRequest &undoName(const QString &name)
    {
        undoLabel = name;
        return *this;
    }

    QString statusText;  // status bar text while it runs, e.g. " adding column ..."
    QString stopMessage; // information shown after Stop, e.g. "Stopped by User"; empty: none
    Snapshot snapshot = Snapshot::Take;
    MarksChanged marksChanged = MarksChanged::Yes;
    ColumnsChange columns = ColumnsChange::No;
    QString elapsedPrefix; // e.g. "changed in: "; empty: the elapsed time is not shown
    ErrorListUse errorList = ErrorListUse::Report;
    QString undoLabel; // e.g. "Add Column"; empty: Undo keeps its plain caption
    OnStop onStop = OnStop::RestoreSnapshot;
};

enum class OperationOutcome
{
    Finished,
    Stopped,
    Failed
};

// The long-operation protocol of the window, as the context the engine's operations run
// with. Construction does the start steps (mode, Stop flag, snapshot, status text and
// progress bar, hourglass, error list); finish() or fail() the end steps. Use it through
// TMainForm::runOperation, which also catches failures.
//
// Progress costs next to nothing per record: the bar is touched only when its percentage
// changes, and events are paced by an EventPump ticking per record; the window handles its
// pending events there, which is where Stop and Escape are seen.
class WindowOperation : public OperationContext
{
public:
    WindowOperation(TMainForm &form, const OperationRequest &request);
    ~WindowOperation() override;
    WindowOperation(const WindowOperation &) = delete;
    WindowOperation &operator=(const WindowOperation &) = delete;

    void progress(qint64 done, qint64 total) override;
    bool stopRequested() override;
    void addError(const QString &line) override;
    Prompter &prompter() override;

    // The end steps; after Stop also the stop message and the snapshot put back.
    OperationOutcome finish();
    // The end after a failure: KomUitDeFout, which restores the snapshot, with message (or,
    // when empty, the general failure report).
    void fail(const QString &message = QString());

    int errorCount() const { return errorCount_; }

private:
    void restoreCursor();

    TMainForm &form_;
    OperationRequest request_;
    QElapsedTimer clock_; // for the elapsed time shown at the end
    EventPump pump_{EventPump::kRecordStride};
    int lastPercent_ = -1;
    bool snapshotTaken_ = false;
    bool cursorSet_ = false;
    bool stopped_ = false;
    bool ended_ = false;
    int errorCount_ = 0;
};
