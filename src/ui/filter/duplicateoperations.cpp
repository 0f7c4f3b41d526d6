/*
 * Adds duplicate removal to the "Filter and Dups" page, with a group for saving the removed
 * records, and runs blank-line removal on the document. BtnRemoveDupsClick checks the options,
 * picks the output file through duplicatesFileFor, and runs removeDuplicates inside runOperation.
 * It then leaves the result to reportRun, which fills the text window and writes the file. The
 * file label doubles as state: its placeholder text means no file has been chosen, and
 * saveSettings stores that placeholder as empty. Blank-line removal hangs on a menu action that is
 * found by object name.
 */
#include "duplicateoperations.h"

#include "document/fileoperations.h"
#include "grid/checklistbox.h"
#include "grid/columnlists.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/toolpages.h"
#include "shell/uiprompter.h"
#include "widgets/ellipsislabel.h"
#include "windows/errorform.h"

#include "document/textwriter.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace {

const QString kFileDialogTag = QStringLiteral("dup2");

} // namespace

DuplicateOperations::DuplicateOperations(TMainForm &form) : QObject(&form), form_(form)
{
    placeControls();
    connect(removeButton_, &QPushButton::clicked, this, [this] { BtnRemoveDupsClick(); });
    connect(chooseFile_, &QPushButton::clicked, this, [this] { BtnSaveDupsClick(); });
    connect(sameName_, &QCheckBox::toggled, this, [this] { cbSameNameClick(); });
    // Matches the file button's enabled state to the box before any settings are loaded.
    cbSameNameClick();

    // The action is looked up by the object name that captionObjectName builds from the prefix and
    // the caption; form_.provide then gives it this handler.
    removeBlankLines_ = form_.findChild<QAction *>(captionObjectName(QStringLiteral("mi"),
                                                                     QStringLiteral("Remove Blank Lines")));
    form_.provide(removeBlankLines_, [this] { removeblanklines1Click(); });
}

void DuplicateOperations::placeControls()
{
    ToolPage *page = form_.toolPage(tpFilterAndDups);
    // " Remove Duplicates " holds the column list already; the choice of key and the button
    // go under it.
    QGroupBox *remove = page->group(QStringLiteral("gbRemoveDuplicates"));
    QBoxLayout *layout = groupLayout(remove);
    allColumns_ = new QCheckBox(QStringLiteral("All Columns"), remove);
    allColumns_->setObjectName(QStringLiteral("CBAllColumns"));
    allColumns_->setToolTip(QStringLiteral("compare whole lines; when off, the checked columns"));
    // Whole-line comparison is the default; unchecking the box switches to the columns checked in
    // the column list.
    allColumns_->setChecked(true);
    layout->addWidget(allColumns_);
    removeButton_ = new QPushButton(QStringLiteral("Remove Duplicates"), remove);
    removeButton_->setObjectName(QStringLiteral("BtnRemoveDups"));
    layout->addWidget(removeButton_);

    saveGroup_ = page->ensureGroup(QStringLiteral("Save Duplicates"));
    QBoxLayout *save = groupLayout(saveGroup_);
    saveDups_ = new QCheckBox(QStringLiteral("Save"), saveGroup_);
    saveDups_->setObjectName(QStringLiteral("cbSaveDups"));
    save->addWidget(saveDups_);
    sameName_ = new QCheckBox(QStringLiteral("Always with same name"), saveGroup_);
    sameName_->setObjectName(QStringLiteral("cbSameName"));
    save->addWidget(sameName_);
    chooseFile_ = new QPushButton(QStringLiteral("Get Filename for Duplicates"), saveGroup_);
    chooseFile_->setObjectName(QStringLiteral("BtnSaveDups"));
    save->addWidget(chooseFile_);
    fileLabel_ = new EllipsisLabel(noFileText(), saveGroup_);
    fileLabel_->setObjectName(QStringLiteral("EllipsisLabel3"));
    save->addWidget(fileLabel_);
    saveGroup_->setMinimumWidth(200);
}

void DuplicateOperations::loadSettings()
{
    const AppSettings &settings = form_.settings();
    saveDups_->setChecked(settings.boolValue(Key::cbSaveDups));
    sameName_->setChecked(settings.boolValue(Key::cbSameName));
    const QString fileName = settings.stringValue(Key::EllipsisLabel3);
    // An empty stored name leaves the placeholder in the label.
    if (!fileName.isEmpty())
        fileLabel_->setFullText(fileName);
    // Called directly because setChecked emits toggled only when the state changes, so an
    // unchanged value would not update the button.
    cbSameNameClick();
}

void DuplicateOperations::saveSettings()
{
    AppSettings &settings = form_.settings();
    settings.setValue(Key::cbSaveDups, saveDups_->isChecked());
    settings.setValue(Key::cbSameName, sameName_->isChecked());
    const QString fileName = fileLabel_->fullText();
    // The placeholder is saved as empty, so it is never read back as a file name.
    settings.setValue(Key::EllipsisLabel3, fileName == noFileText() ? QString() : fileName);
}

void DuplicateOperations::cbSameNameClick()
{
    // The chosen file matters only when the same name is used every run; otherwise
    // duplicatesFileFor writes the default file.
    chooseFile_->setEnabled(sameName_->isChecked());
}

void DuplicateOperations::BtnSaveDupsClick()
{
    FileOperations &files = form_.fileOperations();
    const std::optional<FileDialogResult> chosen = form_.prompter().saveFile(
        files.saveDialogRequest(QStringLiteral("save duplicate CSV file as ..."), kFileDialogTag));
    if (!chosen || chosen->path.isEmpty())
        return;
    // Remembers the choice under the dup2 tag, so this dialog reopens where it was last used.
    files.rememberDialog(FileDialogMemory::Kind::Save, *chosen, kFileDialogTag);
    fileLabel_->setFullText(chosen->path);
}

QString DuplicateOperations::duplicatesFileFor(bool save, bool sameName)
{
    // With saving off the name is empty, and reportRun writes no file.
    if (!save)
        return QString();
    if (sameName)
        return fileLabel_->fullText();
    // The program's own folder is often not writable: the default file goes where the
    // program keeps its settings.
    const QString fileName = defaultDuplicatesFileName(form_.settingsLocation().settingsFolder());
    // The label shows the default file, so the next saveSettings stores that name.
    fileLabel_->setFullText(fileName);
    return fileName;
}

void DuplicateOperations::BtnRemoveDupsClick()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    const bool save = saveDups_->isChecked();
    const bool sameName = sameName_->isChecked();
    const QString chosenName = fileLabel_->fullText();
    // With the same name on, a missing choice (empty or still the placeholder) stops the click
    // before anything changes.
    if (save && sameName && (chosenName.isEmpty() || chosenName == noFileText())) {
        form_.prompter().warning(QStringLiteral("Please get a filename for your duplicates"));
        return;
    }

    Document &document = form_.document();
    DuplicateOptions options;
    options.separator = std::string(document.separatorUtf8());
    options.fold = foldLocaleFromEnvironment();
    // The refusal and the question come before anything changes, so a refused run leaves
    // the Undo of the previous change in place.
    if (!allColumns_->isChecked()) {
        const QList<int> checked =
            form_.gridController().lists()->checkList(QStringLiteral("LBKolommen"))->checkedRows();
        if (checked.isEmpty()) {
            form_.prompter().information(QStringLiteral("There are no columns selected"));
            return;
        }
        // Only the column-key path calls askToSaveChanges; if it returns false, the run is
        // dropped.
        if (!form_.askToSaveChanges())
            return;
        options.key = DuplicateKey::Columns;
        // The checked rows of the column list are passed as the key's column numbers.
        options.columns.assign(checked.begin(), checked.end());
    }

    // The file is decided before the run, so the default name appears in the label even when the
    // run finds nothing.
    const QString fileName = duplicatesFileFor(save, sameName);
    DuplicateOutcome outcome;
    const OperationOutcome result = form_.runOperation(
        OperationRequest(QStringLiteral(" removing duplicates ..."), QStringLiteral("Stopped by User"))
            .undoName(QStringLiteral("Remove Duplicates"))
            .withMarksChanged(MarksChanged::No),
        [&](WindowOperation &operation) {
            outcome = removeDuplicates(document.lines(), options, operation);
            // The document is marked changed only when a run that was not stopped removed
            // something.
            if (!outcome.stopped && outcome.found > 0)
                document.setChanged(true);
            // Nothing removed: no level to undo, so Undo still takes back the change before.
            if (!outcome.stopped && outcome.found == 0)
                document.discardSnapshot();
        });
    // Finished and stopped runs are reported; a failed run shows nothing here.
    if (result != OperationOutcome::Failed)
        reportRun(outcome, fileName);
}

void DuplicateOperations::reportRun(const DuplicateOutcome &outcome, const QString &fileName)
{
    Prompter &prompter = form_.prompter();
    // When nothing was found, a message appears only for a completed run; a stopped run with
    // nothing found ends silently.
    if (outcome.found == 0) {
        if (!outcome.stopped)
            prompter.information(duplicatesRemovedMessage(0));
        return;
    }

    // The removed records go to the text window, and to the file when they are saved (also
    // those found before a Stop), in the encoding the document is written in.
    TError_Form &text = form_.textForm();
    text.setLines(outcome.duplicates);
    text.setMode(TError_Form::Mode::Editor);
    text.setWindowTitle(TError_Form::textFormCaption());
    bool written = true;
    if (!fileName.isEmpty()) {
        FileOperations &files = form_.fileOperations();
        // The duplicates are written in the document's write encoding, with the form's ANSI code
        // page.
        written = WriteLinesEncoded(fileName, outcome.duplicates, files.writeEncoding(), true,
                                    *files.ansiCodePage());
    }

    // The warning names the file and points to the text window. For a stopped run it leaves out
    // the removed count, and an Undo hint is given only for a completed one.
    if (!written) {
        QString warning = QStringLiteral("Cannot save/create file: ") + QLatin1Char('\r') + fileName +
                          QStringLiteral("\r\n");
        if (outcome.stopped)
            warning += QStringLiteral("The duplicates found are in the text window.");
        else
            warning += duplicatesRemovedMessage(outcome.found) +
                       QStringLiteral(": they are in the text window, and Undo brings them back.");
        prompter.warning(warning);
    } else if (!outcome.stopped) {
        prompter.information(duplicatesRemovedMessage(outcome.found));
    }
    // The text window is shown only when a file was asked for; otherwise it is filled but not
    // raised. Its title becomes the file name only after a successful write.
    if (!fileName.isEmpty()) {
        if (written)
            text.setWindowTitle(fileName);
        text.show();
        text.raise();
    }
}

void DuplicateOperations::removeblanklines1Click()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    Document &document = form_.document();
    BlankLinesOutcome outcome;
    // The snapshot is taken only when there are lines to remove, so "No blank lines found"
    // leaves the Undo of the previous change in place.
    const OperationOutcome result = form_.runOperation(
        OperationRequest(QStringLiteral("removing blank lines ..."), QStringLiteral("Stopped by User"))
            .withSnapshot(Snapshot::None)
            .withMarksChanged(MarksChanged::No),
        [&](WindowOperation &operation) {
            outcome = removeBlankLines(document.lines(), operation, [&] {
                document.StoreListview(QStringLiteral("Remove Blank Lines"));
            });
            if (outcome.removed > 0)
                document.setChanged(true);
        });
    // Stopped and failed runs end without the count message.
    if (result == OperationOutcome::Finished)
        form_.prompter().information(blankLinesRemovedMessage(outcome.removed));
}
