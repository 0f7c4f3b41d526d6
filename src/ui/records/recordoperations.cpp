/*
 * Connects the record edit window's three modes to the main window's commands. The constructor
 * gives the grid an edit command and an Insert-key command, and placeCommands hooks up the Edit
 * menu items it finds by name, a grid menu item and three buttons. Edit goes through the grid
 * controller's requestEditRecord, while Insert and Add call showEditWindow directly.
 * showEditWindow runs the modal window only from browse mode and pauses auto-save around it.
 * Afterwards it returns to browse, refreshes the grid rows and the record count, and restarts
 * auto-save if it had been running.
 */
#include "recordoperations.h"

#include "editaddform.h"

#include "document/fileoperations.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/toolpages.h"

#include <QAction>
#include <QBoxLayout>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

RecordOperations::RecordOperations(TMainForm &form) : form_(form)
{
    GridController &grid = form_.gridController();
    // This is the command the grid runs for an edit; it opens the window in dbmEdit.
    grid.setEditRecordCommand([this] { showEditWindow(dbmEdit); });
    grid.setKeyCommand(GridKey::InsertRecord, [this] { BtnInsertClick(); });
    placeCommands();
}

void RecordOperations::placeCommands()
{
    auto provideItem = [this](const QString &name, std::function<void()> handler) {
        // An action not found by its object name is skipped, so a menu that lacks the item leaves
        // nothing connected and nothing marked provided.
        if (auto *item = form_.findChild<QAction *>(name))
            form_.provide(item, std::move(handler));
    };
    provideItem(QStringLiteral("miEditRecord"), [this] { BtnEditClick(); });
    provideItem(QStringLiteral("miAddRecord"), [this] { BtnAddClick(); });
    provideItem(QStringLiteral("miInsertRecord"), [this] { BtnInsertClick(); });

    // The grid menu opens the window on the current record too.
    QMenu *menu = form_.gridController().gridMenu();
    menu->addSeparator();
    QAction *edit = menu->addAction(QStringLiteral("Edit Record ..."), this, &RecordOperations::BtnEditClick);
    edit->setObjectName(QStringLiteral("EditRecord1"));
    // The Browse rule enables the item only in dbmBrowse, the same mode showEditWindow insists on.
    form_.enableRules().add(edit, EnableRule::Browse);

    // " Edit Record " on the first page: the three buttons of the window's modes.
    QGroupBox *group = form_.toolGroup(QStringLiteral("gbEditRecord"));
    QBoxLayout *layout = groupLayout(group);
    struct ButtonEntry
    {
        const char *name;
        const char *caption;
        const char *hint;
        void (RecordOperations::*handler)();
    };
    const ButtonEntry entries[] = {
        {"BtnEdit", "Edit ...", "edit current record", &RecordOperations::BtnEditClick},
        {"BtnInsert", "Insert ...", "insert record at current cursor position", &RecordOperations::BtnInsertClick},
        {"BtnAdd", "Add ...", "add  record at end of list", &RecordOperations::BtnAddClick},
    };
    for (const ButtonEntry &entry : entries) {
        auto *button = new QPushButton(QString::fromLatin1(entry.caption), group);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setToolTip(QString::fromLatin1(entry.hint));
        // The member function pointer from the table connects directly as the slot, so each button
        // calls its own handler.
        connect(button, &QPushButton::clicked, this, entry.handler);
        layout->addWidget(button);
        form_.enableRules().add(button, EnableRule::Browse);
    }
}

void RecordOperations::BtnEditClick()
{
    form_.gridController().requestEditRecord();
}

void RecordOperations::BtnInsertClick()
{
    showEditWindow(dbmInsert);
}

void RecordOperations::BtnAddClick()
{
    showEditWindow(dbmAdd);
}

void RecordOperations::showEditWindow(TDBmode mode)
{
    // While the window is open the mode is dbmEdit, dbmInsert or dbmAdd, so a second request
    // returns here and no second window opens.
    if (form_.dbMode() != dbmBrowse)
        return;
    GridController &grid = form_.gridController();
    const int current = grid.currentRecordRow();
    // When no record is current (a negative row), the top visible row is used, and 0 if that is
    // negative too. For example, current -1 and topRow 12 give index 12.
    const std::size_t index = current >= 0 ? std::size_t(current) : std::size_t(std::max(0, grid.ListView()->topRow()));

    // No auto-save under the window: it may write records the user is still typing.
    QTimer *autoSave = form_.fileOperations().autoSaveTimer();
    // The timer's state is read before it is stopped, so only a timer that was running is
    // restarted at the end.
    const bool autoSaving = autoSave->isActive();
    autoSave->stop();

    form_.SetdbMode(mode);
    {
        // The window lives in its own scope, so it is destroyed before the mode returns to browse
        // and the grid is refreshed.
        TEditAddForm window(form_, mode, index);
        window.exec();
    }
    form_.SetdbMode(dbmBrowse);
    grid.refreshRows();
    // Insert and Add may have changed the number of lines, so the count is read again from the
    // document.
    form_.SetCount(qint64(form_.document().lineCount()));
    if (autoSaving)
        form_.fileOperations().applyAutoSaveSettings();
}
