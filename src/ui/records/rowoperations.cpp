/*
 * Runs the main window's row commands on the selected rows: deleting them, moving them to the top
 * or bottom, and appending empty rows. The constructor gives the grid a Delete-rows key command.
 * placeCommands hooks up the Edit menu item, three grid menu items, a Delete button in the record
 * group, and the Add empty Rows spin box and button, all enabled only while browsing. Delete and
 * move read the selection once as spans, clear the selection, and do their work inside
 * runOperation, which the user can stop. In each case the document stores undo state first and
 * discards the snapshot when the work reports it was stopped or moved nothing. Adding empty rows
 * switches to add mode around the change and brackets it with the grid update signals.
 */
#include "rowoperations.h"

#include "clipboardtext.h"

#include "document/fileoperations.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/toolpages.h"
#include "shell/uiprompter.h"
#include "shell/waitcursor.h"

#include "document/linetext.h"

#include <QAction>
#include <QBoxLayout>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include <climits>

RowOperations::RowOperations(TMainForm &form) : form_(form)
{
    // The key runs the same handler as the button and the menu items, so it also asks for
    // confirmation.
    form_.gridController().setKeyCommand(GridKey::DeleteRows, [this] { BtnDelItemLVClick(); });
    placeCommands();
}

void RowOperations::placeCommands()
{
    if (auto *item = form_.findChild<QAction *>(QStringLiteral("miDeleteRecords")))
        form_.provide(item, [this] { BtnDelItemLVClick(); });

    QMenu *menu = form_.gridController().gridMenu();
    QAction *remove = menu->addAction(QStringLiteral("Delete Record(s)"), this, &RowOperations::BtnDelItemLVClick);
    remove->setObjectName(QStringLiteral("DeleteRecords1"));
    QAction *top = menu->addAction(QStringLiteral("Move selected Item(s) to Top"), this,
                                   [this] { MoveselectedItemstoTop1Click(MoveTarget::Top); });
    top->setObjectName(QStringLiteral("MoveselectedItemstoTop1"));
    QAction *bottom = menu->addAction(QStringLiteral("Move selected Item(s) to Bottom"), this,
                                      [this] { MoveselectedItemstoTop1Click(MoveTarget::Bottom); });
    bottom->setObjectName(QStringLiteral("MoveselectedItemstoBottom1"));
    for (QAction *a : {remove, top, bottom})
        form_.enableRules().add(a, EnableRule::Browse);

    // "Delete" beside the record window's buttons.
    QGroupBox *records = form_.toolGroup(QStringLiteral("gbEditRecord"));
    auto *deleteButton = new QPushButton(QStringLiteral("Delete"), records);
    deleteButton->setObjectName(QStringLiteral("BtnDelItemLV"));
    deleteButton->setToolTip(QStringLiteral("delete selected record(s)"));
    connect(deleteButton, &QPushButton::clicked, this, &RowOperations::BtnDelItemLVClick);
    groupLayout(records)->addWidget(deleteButton);
    form_.enableRules().add(deleteButton, EnableRule::Browse);

    // " Add empty Rows ": how many, and the button.
    QGroupBox *group = form_.toolGroup(QStringLiteral("gbAddemptyRows"));
    QBoxLayout *layout = groupLayout(group);
    // It is kept as a member because BtnAddEmptyRowsClick reads its value and spERows hands it
    // out.
    rowsToAdd_ = new QSpinBox(group);
    rowsToAdd_->setObjectName(QStringLiteral("spERows"));
    // Any count can be typed; AddEmptyRows says which ones it takes.
    rowsToAdd_->setRange(0, INT_MAX);
    rowsToAdd_->setValue(0);
    auto *label = new QLabel(QStringLiteral("Number of Rows:"), group);
    label->setBuddy(rowsToAdd_);
    layout->addWidget(label);
    layout->addWidget(rowsToAdd_);
    auto *addButton = new QPushButton(QStringLiteral("Add Rows"), group);
    addButton->setObjectName(QStringLiteral("BtnAddEmptyRows"));
    connect(addButton, &QPushButton::clicked, this, &RowOperations::BtnAddEmptyRowsClick);
    layout->addWidget(addButton);
    for (QWidget *w : {static_cast<QWidget *>(label), static_cast<QWidget *>(rowsToAdd_),
                       static_cast<QWidget *>(addButton)})
        form_.enableRules().add(w, EnableRule::Browse);
}

void RowOperations::deselectRows()
{
    // The rows were collected: they leave the selection.
    if (QItemSelectionModel *selection = form_.gridController().ListView()->selectionModel())
        selection->clearSelection();
}

void RowOperations::BtnDelItemLVClick()
{
    // Outside browse mode the command does nothing, not even the empty-document check at the end.
    if (form_.dbMode() != dbmBrowse)
        return;
    // The selection is read once: a selection of many separate rows is costly to go over.
    const RowSpans rows = form_.gridController().ListView()->selectedSpans();
    if (rows.empty()) {
        form_.prompter().information(QStringLiteral("Nothing selected to delete"));
        return;
    }
    // Declining the question skips the delete but still falls through to the empty-document check
    // below.
    if (form_.prompter().confirm(QStringLiteral("Sure to delete %1 item(s)?").arg(qulonglong(countRows(rows))))) {
        Document &document = form_.document();
        // It is set inside the operation callback and read after runOperation returns, which is
        // why the lambda captures by reference.
        bool stopped = false;
        // The operation takes its own snapshot: a delete stopped before it changed anything
        // leaves nothing to undo.
        const OperationRequest request = OperationRequest(QStringLiteral(" create backup "),
                                                          QStringLiteral("Deleting stopped by user"))
                                             .withSnapshot(Snapshot::None)
                                             .undoName(QStringLiteral("Delete Row(s)"));
        form_.runOperation(request, [&](WindowOperation &operation) {
            // The undo state is stored under the request's undo label before any line changes.
            document.StoreListview(request.undoLabel);
            form_.SetStatusbar(1, QStringLiteral(" gathering information ..."));
            // The spans were already read, so clearing the selection here does not change which
            // rows are deleted.
            deselectRows();
            form_.SetStatusbar(1, QStringLiteral(" deleting items ..."));
            // deleteRows works on the spans read before the selection was cleared. It returns the
            // deleted lines and whether the user stopped it.
            const DeletedRows result = deleteRows(document.lines(), rows, operation);
            stopped = result.stopped;
            // The clipboard gets the deleted lines in the order they were deleted, the last
            // first; a delete that deleted nothing leaves the clipboard alone.
            if (!result.deleted.empty())
                putTextOnClipboard(form_.prompter(), joinLines(result.deleted, LineOrder::Reversed));
        });
        if (stopped)
            document.discardSnapshot();
    }
    // This check runs after the confirmed path and the declined one alike. A document left with no
    // lines while browsing is closed, after a warning.
    if (form_.document().lineCount() == 0 && form_.dbMode() == dbmBrowse) {
        form_.prompter().warning(QStringLiteral("All items are deleted and the file will be closed now"));
        form_.fileOperations().BtnCloseFileClick();
    }
}

void RowOperations::MoveselectedItemstoTop1Click(MoveTarget to)
{
    if (form_.dbMode() != dbmBrowse)
        return;
    const RowSpans rows = form_.gridController().ListView()->selectedSpans();
    if (rows.empty()) {
        form_.prompter().information(QStringLiteral("Nothing selected to move"));
        return;
    }
    Document &document = form_.document();
    // It stays true unless moveRows returns false, and only a false result discards the snapshot
    // stored in the callback.
    bool moved = true;
    const OperationRequest request =
        OperationRequest(QStringLiteral(" gathering information ..."), QStringLiteral("Moving items stopped by user"))
            .withSnapshot(Snapshot::None)
            .undoName(to == MoveTarget::Top ? QStringLiteral("Move to Top") : QStringLiteral("Move to Bottom"));
    form_.runOperation(request, [&](WindowOperation &operation) {
        // The undo state is stored before the first pass, under "Move to Top" or "Move to Bottom".
        document.StoreListview(request.undoLabel);
        deselectRows();
        form_.SetStatusbar(1, QStringLiteral(" moving items, first pass..."));
        // moveRows gets the spans read before the selection was cleared. Its result decides below
        // whether the stored snapshot is kept.
        moved = moveRows(document.lines(), rows, to, operation);
    });
    if (!moved)
        document.discardSnapshot();
}

void RowOperations::BtnAddEmptyRowsClick()
{
    // The spin box's int widens to the qint64 that AddEmptyRows checks.
    AddEmptyRows(rowsToAdd_->value());
}

void RowOperations::AddEmptyRows(qint64 count)
{
    // Outside browse mode the request is ignored, with no message.
    if (form_.dbMode() != dbmBrowse)
        return;
    Document &document = form_.document();
    // Negative counts, and counts above maxRowsToAdd for the current line count, are refused with
    // rowsToAddMessage. A count of 0 always passes, since it is never above an unsigned maximum,
    // and still runs every step below.
    if (count < 0 || quint64(count) > maxRowsToAdd(document.lineCount())) {
        form_.prompter().warning(rowsToAddMessage(document.lineCount()));
        return;
    }
    WaitCursor wait;
    // Leaving browse mode for the append also stops the grid from producing row texts while lines
    // are added, since it does that only while browsing.
    form_.SetdbMode(dbmAdd);
    // The started and finished signals bracket the whole change to the lines, so listeners see one
    // update.
    emit form_.gridUpdateStarted();
    // The empty record is built from the grid's column count and the document's separator.
    const int columns = form_.gridController().ListView()->columnCount();
    addEmptyRows(document.lines(), std::size_t(count), emptyRecord(columns, document.separatorUtf8()),
                 document.lineCount());
    emit form_.gridUpdateFinished();
    // The count is taken again after the append, so the menu bar counter shows the new total.
    form_.SetCount(qint64(document.lineCount()));
    form_.SetdbMode(dbmBrowse);
    // The document is marked changed even when count was 0.
    document.setChanged(true);
}
