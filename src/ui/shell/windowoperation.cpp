/*
 * Carries one long engine operation through the window. The constructor does the start steps,
 * finish or fail does the end steps, and the destructor calls finish when neither has run. The
 * flags snapshotTaken_, cursorSet_, stopped_ and ended_ let each end step run once, and let it
 * undo only what the start actually did.
 */
#include "windowoperation.h"

#include "mainform.h"
#include "uiprompter.h"

#include <QApplication>
#include <QProgressBar>

WindowOperation::WindowOperation(TMainForm &form, const OperationRequest &request)
    : form_(form), request_(request)
{
    // Started first, so the elapsed time shown at the end includes taking the snapshot.
    clock_.start();
    form_.SetdbMode(dbmBusy);
    // Cleared so that a Stop left over from an earlier operation is not seen by this one.
    form_.setStopFlag(false);
    if (request_.snapshot == Snapshot::Take) {
        // Stored before any line changes, so that Stop in finish or KomUitDeFout in fail can put
        // the document back. snapshotTaken_ tells them whether there is one.
        form_.document().StoreListview(request_.undoLabel);
        snapshotTaken_ = true;
    }
    form_.SetStatusbar(1, request_.statusText);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cursorSet_ = true;
    emit form_.gridUpdateStarted();
    if (request_.errorList == ErrorListUse::Report)
        form_.errorList().operationStarted();
}

WindowOperation::~WindowOperation()
{
    // An operation that leaves scope without finish or fail still gets the end steps, reported as
    // Finished or Stopped.
    if (!ended_)
        finish();
}

void WindowOperation::progress(qint64 done, qint64 total)
{
    if (total > 0) {
        // Rounds to the nearest percent: done 1 of total 3 gives (100 + 1) / 3 = 33, and 2 of 3
        // gives 201 / 3 = 67. Without a positive total, the bar is left as it is.
        const int percent = int((done * 100 + total / 2) / total);
        if (percent != lastPercent_) {
            lastPercent_ = percent;
            form_.ProgressBar1->setValue(std::clamp(percent, 0, 100));
        }
    }
    // Ticked on every call, even with no total; the pump decides on which ticks pending events are
    // handled.
    pump_.tick([] { QCoreApplication::processEvents(); });
}

bool WindowOperation::stopRequested()
{
    // stopped_ stays true once seen, even if the flag is cleared afterwards.
    if (form_.stopFlag())
        stopped_ = true;
    return stopped_;
}

void WindowOperation::addError(const QString &line)
{
    ++errorCount_;
    form_.errorList().recordFailed(line);
}

Prompter &WindowOperation::prompter()
{
    return form_.prompter();
}

void WindowOperation::restoreCursor()
{
    if (cursorSet_) {
        QApplication::restoreOverrideCursor();
        cursorSet_ = false;
    }
}

OperationOutcome WindowOperation::finish()
{
    // A repeated call returns the earlier outcome without repeating any end step.
    if (ended_)
        return stopped_ ? OperationOutcome::Stopped : OperationOutcome::Finished;
    ended_ = true;
    Document &document = form_.document();
    form_.SetCount(qint64(document.lineCount()));
    form_.SetStatusbar(2);
    emit form_.gridUpdateFinished();
    if (request_.columns == ColumnsChange::Maybe)
        emit form_.columnListsChanged();
    if (request_.marksChanged == MarksChanged::Yes)
        document.setChanged(true);
    form_.SetdbMode(dbmBrowse);
    restoreCursor();
    if (!request_.elapsedPrefix.isEmpty())
        form_.showElapsed(request_.elapsedPrefix, clock_.elapsed());

    if (stopped_) {
        if (!request_.stopMessage.isEmpty())
            form_.prompter().information(request_.stopMessage);
        // The snapshot also brings back the changed flag the document had before the
        // operation, so edits that were never saved keep their exit question.
        if (snapshotTaken_ && request_.onStop == OnStop::RestoreSnapshot) {
            // The document's line count and columns may differ after the restore, so the column
            // lists and the count are refreshed after it.
            form_.restoreOperationSnapshot();
            emit form_.columnListsChanged();
            form_.SetCount(qint64(document.lineCount()));
        }
    }
    if (request_.errorList == ErrorListUse::Report)
        form_.errorList().operationFinished(document.fileName());
    // What the change leaves behind in older Undo levels now counts against their limits.
    document.trimUndo();
    return stopped_ ? OperationOutcome::Stopped : OperationOutcome::Finished;
}

void WindowOperation::fail(const QString &message)
{
    if (ended_)
        return;
    ended_ = true;
    restoreCursor();
    emit form_.gridUpdateFinished();
    // The cursor is restored and the grid told the update ended before KomUitDeFout gets the
    // message, together with whether a snapshot exists.
    form_.errorList().KomUitDeFout(snapshotTaken_, form_.prompter(), message);
}
