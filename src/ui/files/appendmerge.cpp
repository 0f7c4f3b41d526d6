/*
 * Fills the append and merge group on a tool page and ties its buttons, the two File menu actions
 * (found by object name) and their copies in the tool pages' menu to AppendFileClick, with a
 * command number. AppendFileClick checks browse mode and a non-empty document, offers to save
 * changes, asks for files with a remembered dialog, and records the first file in the dialog
 * memory and the recent list. AppendFiles and MergeFile then run appendFiles or mergeFile on the
 * document's lines inside runOperation, which names the undo step, and afterwards flag the
 * document as changed or report a failure. Merge adds columns, so it also rebuilds the grid.
 */
#include "appendmerge.h"

#include "document/fileoperations.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/toolpages.h"
#include "shell/uiprompter.h"

#include "settings/writersettings.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// The open dialog of both commands remembers its last use under this tag (LOPnewap, ...).
const QString kAppendDialogTag = QStringLiteral("newap");
// The two values AppendFileClick's iNummer takes; any value but kAppendCommand is treated as a
// merge.
constexpr int kAppendCommand = 0;
constexpr int kMergeCommand = 1;

} // namespace

AppendMerge::AppendMerge(TMainForm &form) : QObject(&form), form_(form)
{
    setObjectName(QStringLiteral("AppendMerge"));
    buildGroup();
    placeCommands();
}

void AppendMerge::buildGroup()
{
    // The group is fetched by its object name from the window's tool groups and filled here.
    QGroupBox *group = form_.toolGroup(QStringLiteral("gbAppendMergeFile"));
    group->setTitle(QStringLiteral(" Append - Merge  File "));
    QBoxLayout *layout = groupLayout(group);

    auto radio = [group, layout](const QString &name, const QString &caption) {
        auto *button = new QRadioButton(caption, group);
        button->setObjectName(name);
        layout->addWidget(button);
        return button;
    };
    CBAllLines = radio(QStringLiteral("CBAllLines"), QStringLiteral("All Lines"));
    CBOmitFirstLine = radio(QStringLiteral("CBOmitFirstLine"), QStringLiteral("Omit First Line"));
    CBSkipFirstLines = radio(QStringLiteral("CBSkipFirstLines"), QStringLiteral("Skip First Lines"));
    // All Lines is checked from the start; firstLines() also answers All when none of the three is
    // checked.
    CBAllLines->setChecked(true);
    const QString optionHint = QStringLiteral("what is taken from each appended file");
    for (QRadioButton *button : {CBAllLines, CBOmitFirstLine, CBSkipFirstLines})
        button->setToolTip(optionHint);

    auto *buttons = new QHBoxLayout;
    BtnAppendFile = new QPushButton(QStringLiteral("Append File(s) ..."), group);
    BtnAppendFile->setObjectName(QStringLiteral("BtnAppendFile"));
    BtnAppendFile->setToolTip(QStringLiteral("Append one or more files below the current file"));
    BtnMergeFile = new QPushButton(QStringLiteral("Merge File ..."), group);
    BtnMergeFile->setObjectName(QStringLiteral("BtnMergeFile"));
    BtnMergeFile->setToolTip(QStringLiteral("Merge a file beside the current file"));
    buttons->addWidget(BtnAppendFile);
    buttons->addWidget(BtnMergeFile);
    layout->addLayout(buttons);
    connect(BtnAppendFile, &QPushButton::clicked, this, [this] { AppendFileClick(kAppendCommand); });
    connect(BtnMergeFile, &QPushButton::clicked, this, [this] { AppendFileClick(kMergeCommand); });
    // Both buttons follow the Browse rule, in line with AppendFileClick, which ignores the command
    // in any other mode.
    form_.enableRules().add(BtnAppendFile, EnableRule::Browse);
    form_.enableRules().add(BtnMergeFile, EnableRule::Browse);
}

void AppendMerge::placeCommands()
{
    // The File menu has both items from the window's own layout; the tool pages' context
    // menu gets the same two.
    AppendFile1 = form_.findChild<QAction *>(QStringLiteral("miAppendFile"));
    MergeFile1 = form_.findChild<QAction *>(QStringLiteral("miMergeFile"));
    // The menu actions run the same code as the buttons, so every way in passes the same checks.
    form_.provide(AppendFile1, [this] { AppendFileClick(kAppendCommand); });
    form_.provide(MergeFile1, [this] { AppendFileClick(kMergeCommand); });
    // The same QAction objects are added again, so they share one enabled and visible state.
    QMenu *pagesMenu = toolPagesMenu(form_.PageControl1);
    pagesMenu->addAction(AppendFile1);
    pagesMenu->addAction(MergeFile1);
}

// Omit is tested before Skip, and All is the fallback, so the result is defined even with no
// button checked.
FirstLines AppendMerge::firstLines() const
{
    if (CBOmitFirstLine->isChecked())
        return FirstLines::Omit;
    if (CBSkipFirstLines->isChecked())
        return FirstLines::Skip;
    return FirstLines::All;
}

void AppendMerge::AppendFileClick(int iNummer)
{
    // Outside browse mode the command does nothing and says nothing.
    if (form_.dbMode() != dbmBrowse)
        return;
    const bool append = iNummer == kAppendCommand;
    // The files are fitted to the document's first line: without one there is nothing to
    // fit them to.
    if (form_.document().lineCount() == 0) {
        form_.prompter().information(append ? appendToEmptyMessage() : mergeWithEmptyMessage());
        return;
    }
    FileOperations &files = form_.fileOperations();
    // A false answer means the user cancelled the save prompt; the command stops before any dialog
    // is shown.
    if (!files.SaveChanges())
        return;
    const FileDialogRequest request = files.dialogRequest(
        FileDialogMemory::Kind::Open,
        append ? QStringLiteral("Select CSV file(s) to append ...") : QStringLiteral("Select CSV file to merge ..."),
        kAppendDialogTag);
    // The first-line options are in view while the files are chosen.
    form_.PageControl1->setCurrentIndex(tpSave);

    QStringList chosen;
    int filterIndex = request.filterIndex;
    // Append takes several files, and the request's filter index is remembered as it was. Merge
    // takes one file and remembers the filter the user picked.
    if (append) {
        chosen = form_.prompter().openFiles(request).value_or(QStringList());
    } else if (const auto file = form_.prompter().openFile(request)) {
        chosen << file->path;
        filterIndex = file->filterIndex;
    }
    // Empty names are dropped; if nothing is left, as after a cancel, the dialog memory and the
    // recent list stay as they were.
    chosen.removeAll(QString());
    if (chosen.isEmpty())
        return;
    // Only the first chosen file goes into the dialog memory and the recent list, even when
    // several are appended.
    files.rememberDialog(FileDialogMemory::Kind::Open, FileDialogResult{chosen.constFirst(), filterIndex},
                         kAppendDialogTag);
    files.DoeMRU(chosen.constFirst());
    if (append)
        AppendFiles(chosen);
    else
        MergeFile(chosen.constFirst());
}

void AppendMerge::AppendFiles(const QStringList &fileNames)
{
    Document &document = form_.document();
    // The empty-document check is repeated because AppendFiles is public and may be reached
    // without AppendFileClick.
    if (document.lineCount() == 0)
        return;
    AppendOptions options;
    options.firstLines = firstLines();
    options.startRow = form_.fileOperations().startRow();
    options.separator = std::string(document.separatorUtf8());
    options.options = writeOptionsFrom(form_.settings());
    // ansi is dereferenced without a check inside the operation, in the same way as in MergeFile.
    const auto ansi = form_.fileOperations().ansiCodePage();

    AppendOutcome outcome;
    const OperationRequest request =
        OperationRequest(QStringLiteral(" appending file ..."), QStringLiteral("Stopped by User"))
            .withMarksChanged(MarksChanged::No)
            .undoName(QStringLiteral("Append File(s)"));
    // outcome is filled inside the operation's callback, so it is read only when runOperation
    // reports Finished.
    const OperationOutcome ran = form_.runOperation(request, [&](WindowOperation &operation) {
        outcome = appendFiles(document.lines(), fileNames, options, *ansi, operation);
    });
    // A stopped or failed operation leaves the changed flag alone and shows no message from here.
    if (ran != OperationOutcome::Finished)
        return;
    // Files that gave no line leave the document as it was.
    if (outcome.linesAdded > 0)
        document.setChanged(true);
    // The files appended before one that can't be read stay; Undo takes them all back.
    if (!outcome.failedFile.isEmpty())
        form_.prompter().error(QStringLiteral("Error with loading ") + outcome.failedFile);
}

void AppendMerge::MergeFile(const QString &fileName)
{
    Document &document = form_.document();
    if (document.lineCount() == 0)
        return;
    const auto ansi = form_.fileOperations().ansiCodePage();
    MergeOutcome outcome;
    const OperationRequest request =
        OperationRequest(QStringLiteral(" merging file ..."), QStringLiteral("Stopped by User"))
            .withMarksChanged(MarksChanged::No)
            .undoName(QStringLiteral("Merge File"));
    const OperationOutcome ran = form_.runOperation(request, [&](WindowOperation &operation) {
        outcome = mergeFile(document.lines(), fileName, document.separatorUtf8(), *ansi, operation);
    });
    if (ran != OperationOutcome::Finished)
        return;
    // An unreadable file and an empty file are told apart: the first is an error, the second a
    // warning, and neither marks the document as changed.
    if (!outcome.read) {
        form_.prompter().error(QStringLiteral("Error with loading ") + fileName);
        return;
    }
    if (outcome.empty) {
        form_.prompter().warning(QStringLiteral("File is empty"));
        return;
    }
    // The merged file's fields are new columns: the grid is built again from the first line.
    document.setChanged(true);
    // The grid is rebuilt and the count is set again from the document's line count, because the
    // columns changed and the rows may have too.
    form_.gridController().rebuildFromDocument();
    form_.SetCount(qint64(document.lineCount()));
}
