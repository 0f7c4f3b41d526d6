#include "checkoperations.h"

#include "shell/mainform.h"
#include "shell/uiprompter.h"
#include "windows/errorform.h"

#include "ops/spanningrecords.h"
#include "settings/writersettings.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

CheckOperations::CheckOperations(TMainForm &form) : form_(form)
{
    form_.provide(form_.ActCheckFile, [this] { CheckCSVFile(); });
    form_.provide(form_.ActRepairFile, [this] { repaircsvfile1Click(); });
    placeCommands();
}

void CheckOperations::placeCommands()
{
    // The Tools menu and the tool bar have them from the window's own layout. The File menu
    // gets both next to the other commands on the whole file, where the failure message
    // ("[File][Check CSV Files]") sends the user.
    QMenu *file = form_.FileMenu;
    const QList<QAction *> items = file->actions();
    const qsizetype at = items.indexOf(form_.ActOpenCurrentFile);
    file->insertActions(items.value(at + 1), {form_.ActCheckFile, form_.ActRepairFile});

    QToolBar *tools = form_.ToolsToolBar;
    const QList<QAction *> buttons = tools->actions();
    tools->insertAction(buttons.value(buttons.indexOf(form_.ActCheckFile) + 1), form_.ActRepairFile);
    if (auto *button = qobject_cast<QToolButton *>(tools->widgetForAction(form_.ActRepairFile)))
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void CheckOperations::CheckCSVFile()
{
    runCheck(CheckMode::Check);
}

void CheckOperations::repaircsvfile1Click()
{
    runCheck(CheckMode::Repair);
}

void CheckOperations::runCheck(CheckMode mode)
{
    // The repair changes lines in place: what the user changed before goes to the file first.
    if (mode == CheckMode::Repair && !form_.askToSaveChanges())
        return;
    // Records that span lines are joined only when the user agrees; otherwise the repair
    // leaves their lines as they are.
    SpanningLines spanning = SpanningLines::Leave;
    if (mode == CheckMode::Repair) {
        const std::size_t records = findSpanningRecords(form_.document().lines()).size();
        if (records > 0) {
            switch (form_.prompter().message(MessageKind::Confirmation, Prompter::programTitle(),
                                             spanningRecordsJoinQuestion(records),
                                             DialogButton::Yes | DialogButton::No | DialogButton::Cancel)) {
            case DialogButton::Yes:
                spanning = SpanningLines::Join;
                break;
            case DialogButton::No:
                break;
            default:
                return;
            }
        }
    }
    form_.textForm().setMode(TError_Form::Mode::Error);

    FileCheckResult result;
    // The check changes nothing it could undo: no snapshot, lines repaired before a Stop
    // stay repaired, and the document is marked changed only when lines were repaired.
    const OperationRequest request =
        OperationRequest(QStringLiteral(" checking csv file ..."), QStringLiteral("Stopped by user"))
            .withSnapshot(Snapshot::None)
            .withMarksChanged(MarksChanged::No)
            .withErrorList(ErrorListUse::None);
    form_.runOperation(request, [&](WindowOperation &operation) {
        result = checkDocument(form_.document(), writeOptionsFrom(form_.settings()), mode, operation, clock_,
                               spanning);
        // After a Stop the partial report is kept but not shown.
        if (!result.stopped)
            showReport(result);
    });
    lastReport_ = result.report;
}

void CheckOperations::showReport(const FileCheckResult &result)
{
    TError_Form &text = form_.textForm();
    text.setLines(result.report);
    if (result.errors > 0)
        text.setWindowTitle(TError_Form::errorListCaption());
    text.show();
    text.raise();
}
