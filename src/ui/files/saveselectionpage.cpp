/*
 * Builds the " Save Selection as ... " controls into one of the main window's tool groups and
 * writes the checked columns and the selected rows of the document to a new file. A click gathers
 * a SelectionRequest from the two check boxes, the column list and the grid, lets selectionRefusal
 * turn it down, asks for a target and a backup plan, then SaveSelection runs the write as a window
 * operation. After a finished write the output separator is kept together with the document
 * separator it was taken under. A model reset, a save action or an unchanged identity drops it
 * again.
 */
#include "saveselectionpage.h"

#include "derivedfile.h"

#include "document/fileoperations.h"
#include "grid/checklistbox.h"
#include "grid/columnlists.h"
#include "grid/csvlistmodel.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/toolpages.h"
#include "shell/uiprompter.h"

#include "settings/writersettings.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>

SaveSelectionPage &saveSelectionPage(TMainForm &form)
{
    // The result of findChild is dereferenced unchecked, so the page must already exist as a
    // direct child of the form, as the constructor below makes it; the empty name matches any
    // object name.
    return *form.findChild<SaveSelectionPage *>(QString(), Qt::FindDirectChildrenOnly);
}

SaveSelectionPage::SaveSelectionPage(TMainForm &form) : QObject(&form), form_(form)
{
    setObjectName(QStringLiteral("SaveSelectionPage"));
    // The group holds "Columns to Save:" already (the column lists are placed first): the
    // two options go above it, the button below.
    QGroupBox *group = form_.toolGroup(QStringLiteral("gbSaveSelectionas"));
    group->setTitle(QStringLiteral(" Save Selection as ... "));
    QBoxLayout *layout = groupLayout(group);
    cbUseSelCols = named(new QCheckBox(QStringLiteral("Use Selected Columns"), group), "cbUseSelCols");
    cbUseSelCols->setToolTip(QStringLiteral("save only the columns checked below"));
    cbUseSelRows = named(new QCheckBox(QStringLiteral("Use Selected Rows"), group), "cbUseSelRows");
    cbUseSelRows->setToolTip(QStringLiteral("save only the rows selected in the grid"));
    // Inserting at 0 and 1 puts the options above what the group already holds; addWidget below
    // puts the button after it.
    layout->insertWidget(0, cbUseSelCols);
    layout->insertWidget(1, cbUseSelRows);
    saveselectionas = named(new QPushButton(QStringLiteral("Save Selection ..."), group), "saveselectionas");
    saveselectionas->setToolTip(QStringLiteral("save the selection as a new CSV file"));
    layout->addWidget(saveselectionas);
    connect(saveselectionas, &QPushButton::clicked, this, &SaveSelectionPage::saveselectionasClick);
    // The button follows the form's Browse enable rule; saveselectionasClick still checks the mode
    // itself.
    form_.enableRules().add(saveselectionas, EnableRule::Browse);

    // The grid built again, another file, a save: the chosen separator is captured anew, and
    // it is the document's own from then on.
    connect(form_.gridController().model(), &QAbstractItemModel::modelReset, this,
            &SaveSelectionPage::forgetCapturedSeparator);
    // Only an identity change that reports the document as unchanged drops the captured separator.
    connect(&form_.document(), &Document::identityChanged, this, [this](const QString &, bool changed) {
        // A save leaves the document unchanged; an edit does not capture a separator.
        if (!changed)
            forgetCapturedSeparator();
    });
    for (QAction *save : {form_.ActSaveFile, form_.ActSaveAsFile})
        connect(save, &QAction::triggered, this, &SaveSelectionPage::forgetCapturedSeparator);
}

CheckListBox *SaveSelectionPage::LBColumns() const
{
    return form_.gridController().lists()->checkList(QStringLiteral("LBColumns"));
}

SelectionRequest SaveSelectionPage::request() const
{
    const TCSVListView *view = form_.gridController().ListView();
    const Document &document = form_.document();
    SelectionRequest r;
    r.useColumns = cbUseSelCols->isChecked();
    r.useRows = cbUseSelRows->isChecked();
    // Entry p of the list is the column shown at position p; its tag is the field it shows.
    for (const int p : LBColumns()->checkedRows())
        if (p < view->columnCount())
            r.columns.push_back(view->columnTag(p));
    // Without "Use Selected Rows" the request's rows stay as default-constructed.
    if (r.useRows)
        r.rows = view->selectedSpans();
    r.columnCount = view->columnCount();
    // separatorUtf8 gives a view (see lastCapturedSeparator), so it is copied into the request.
    r.documentSeparator = std::string(document.separatorUtf8());
    r.outputSeparator = form_.GetSeparator().toStdString();
    r.options = writeOptionsFrom(form_.settings());
    return r;
}

std::string SaveSelectionPage::lastCapturedSeparator() const
{
    const std::string_view documentSeparator = form_.document().separatorUtf8();
    // Example: a selection saved with ";" in the document and "," chosen gives ","; once the
    // document's separator becomes a tab, the tab is returned instead.
    if (captured_ && capturedWith_ == documentSeparator)
        return *captured_;
    return std::string(documentSeparator);
}

void SaveSelectionPage::saveselectionasClick()
{
    const SelectionRequest r = request();
    // The refusal is shown before the mode check, so it appears in any mode.
    if (const std::optional<QString> refusal = selectionRefusal(r)) {
        form_.prompter().information(*refusal);
        return;
    }
    if (form_.dbMode() != dbmBrowse)
        return;
    FileOperations &files = form_.fileOperations();
    const std::optional<FileDialogResult> chosen =
        form_.prompter().saveFile(files.saveDialogRequest(QStringLiteral("save CSV file"), QStringLiteral("new")));
    if (!chosen || chosen->path.isEmpty())
        return;
    // Without a backup plan nothing is remembered: the dialog memory and the recent-file list are
    // left as they were.
    const std::optional<QString> backup = planDerivedFile(form_, chosen->path);
    if (!backup)
        return;
    files.rememberDialog(FileDialogMemory::Kind::Save, *chosen);
    files.DoeMRU(chosen->path);
    SaveSelection(chosen->path, *backup, r);
    // The grid is repainted whether or not the write finished.
    form_.gridController().ListView()->viewport()->update();
}

void SaveSelectionPage::SaveSelection(const QString &fileName, const QString &backup, const SelectionRequest &r)
{
    QElapsedTimer clock;
    clock.start();
    form_.ElapsedLabel->clear();
    const Document &document = form_.document();
    // Filled inside the operation; it stays default if the operation never runs its body.
    OutputWrite write;
    const OperationOutcome outcome = form_.runOperation(
        OperationRequest(QStringLiteral(" saving selecting ..."), QStringLiteral("Stopped by user"))
            .withSnapshot(Snapshot::None)
            .withMarksChanged(MarksChanged::No),
        [&](WindowOperation &operation) {
            write = writeDerivedFile(form_, fileName, backup, [&](const LineSink &sink) {
                const SelectionOutcome saved = saveSelection(document.lines(), r, operation, sink);
                // The writer is told the content succeeded only when the selection was neither
                // stopped nor refused by the sink.
                return !saved.stopped && !saved.sinkFailed;
            });
        });
    // Stopped or failed: told already, the target and the selection are as they were.
    if (outcome != OperationOutcome::Finished)
        return;
    if (!write.written) {
        tellDerivedFileFailed(form_, fileName, write);
        return;
    }
    // Only when rows were used is the grid selection cleared, and only after a finished write.
    if (r.useRows) {
        TCSVListView *view = form_.gridController().ListView();
        if (view->selectionModel())
            view->selectionModel()->clearSelection();
    }
    // The pair is taken from the request, so the captured separator belongs to the document
    // separator at the time of the click.
    captured_ = r.outputSeparator;
    capturedWith_ = r.documentSeparator;
    form_.showElapsed(QStringLiteral("selection saved in: "), clock.elapsed());
}
