// Saving, backups, closing, the exit question and auto-save.
#include "fileoperations.h"

#include "shell/mainform.h"
#include "shell/uiprompter.h"
#include "windows/errorform.h"

#include "document/backup.h"
#include "document/document.h"
#include "document/fieldcounter.h"
#include "document/saverebuild.h"
#include "document/textwriter.h"
#include "settings/writersettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QTimer>

namespace {
const QString kNoBackup = QStringLiteral("Unable to create backup file");

// What the status bar says while a save runs: the file being written.
OperationRequest saveRequest(const QString &fileName)
{
    return OperationRequest(QStringLiteral(" saving ") + QFileInfo(fileName).fileName() + QStringLiteral(" ..."),
                            QStringLiteral("Stopped by User"))
        .withSnapshot(Snapshot::None)
        .withMarksChanged(MarksChanged::No)
        .withErrorList(ErrorListUse::None);
}
} // namespace

void FileOperations::BtnSaveFileClick()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    Document &doc = document();
    if (!doc.hasFileName()) {
        savefileasClick();
        return;
    }
    const QString fileName = doc.fileName();
    if (const std::optional<QString> backup = makeBackup(fileName))
        SaveCSV(fileName, *backup);
}

void FileOperations::savefileasClick()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    const std::optional<FileDialogResult> chosen =
        prompter().saveFile(saveDialogRequest(QStringLiteral("save CSV file as ..."), QStringLiteral("new")));
    if (!chosen || chosen->path.isEmpty())
        return;
    const QString fileName = chosen->path;
    form_.SetdbMode(dbmSave);
    const std::optional<QString> backup =
        QFileInfo::exists(fileName) ? makeBackup(fileName) : std::optional<QString>(QString());
    if (!backup) {
        form_.SetdbMode(dbmBrowse);
        return;
    }
    rememberDialog(FileDialogMemory::Kind::Save, *chosen);
    DoeMRU(fileName);
    SaveCSV(fileName, *backup);
    form_.SetdbMode(dbmBrowse);
}

std::optional<QString> FileOperations::makeBackup(const QString &fileName)
{
    QString backup;
    switch (MaakBackUp(fileName, form_.settings().intValue(Key::iNumberOfBackUps), &backup)) {
    case BackupResult::NotWanted:
        return QString();
    case BackupResult::Planned:
        return backup;
    case BackupResult::Failed:
        break;
    }
    prompter().error(kNoBackup);
    return std::nullopt;
}

int FileOperations::columnCount() const
{
    const int columns = form_.gridCountInfo().columns;
    if (columns > 0)
        return columns;
    // Without a grid the columns are those of the first line, as the grid would make them.
    const Document &doc = document();
    if (doc.lineCount() == 0)
        return 0;
    return int(FieldCounter(doc.separatorUtf8(), "\"").count(doc.lines().front()));
}

bool FileOperations::SaveCSV(const QString &fileName, const QString &backup)
{
    QElapsedTimer clock;
    clock.start();
    form_.ElapsedLabel->clear();
    Document &doc = document();
    const bool wasChanged = doc.ldbChanged();
    const QString chosenSeparator = form_.GetSeparator();
    // The backup is made by this save's write of the file, at the moment its new content
    // replaces the old; a save that writes nothing leaves the file and its backups alone.
    planBackup(fileName, backup);
    const auto noBackupLeft = qScopeGuard([this] {
        backupFor_.clear();
        plannedBackup_.clear();
    });

    if (chosenSeparator != doc.separator() || rebuildRequest_) {
        bool declined = false;
        const bool written = rebuildAndWrite(fileName, chosenSeparator, declined);
        if (declined) {
            // Nothing was written: the file is as it was, the separator choice goes back to
            // the lines' own, and the document keeps its unsaved changes (a reload from the
            // file would throw them away).
            form_.SetSeparator(doc.separator());
            return false;
        }
        if (!written)
            tellWriteFailed(fileName);
        // The lines were rewritten with the new separator or quoting: the older states hold
        // them the old way, and an Undo would show them split at the wrong places.
        doc.clearUndo();
        // The lines now differ from the file whenever the write failed.
        finishSave(fileName, written, true, clock.elapsed());
        return written;
    }

    // A large document takes seconds to write: the save runs as a long operation, with the
    // file's name in the status bar, the gauge, and Stop, which leaves the file as it was.
    bool written = false;
    bool stopped = false;
    form_.runOperation(saveRequest(fileName), [&](WindowOperation &op) {
        written = WriteCSV2Disk(fileName, doc.lines(), &op);
        stopped = !written && op.stopRequested();
    });
    if (stopped)
        return false;
    finishSave(fileName, written, wasChanged, clock.elapsed());
    if (!written)
        prompter().error(backupFailed_ ? kNoBackup : QStringLiteral("Unable to save file "));
    return written;
}

bool FileOperations::rebuildAndWrite(const QString &fileName, const QString &chosenSeparator,
                                     bool &declined)
{
    Document &doc = document();
    const std::string newSeparator = chosenSeparator.toStdString();
    const int columns = columnCount();
    const WriteOptions options = writeOptionsFrom(form_.settings());
    bool written = false;
    bool replaced = false;
    bool stoppedWriting = false;
    // No stop message: a Stop while the lines are rebuilt is the same "nothing saved" as a No.
    OperationRequest request = saveRequest(fileName);
    request.stopMessage.clear();
    form_.runOperation(
        request.withErrorList(ErrorListUse::Report),
        [&](WindowOperation &op) {
            // The rebuilt lines go into a list of their own: until the user agrees, the
            // document keeps its lines.
            SaveRebuild rebuilt =
                rebuildForSave(doc.lines(), doc.separatorUtf8(), newSeparator, columns, options, op);
            if (rebuilt.stopped)
                return;
            if (rebuilt.errors > 0 &&
                op.prompter().message(MessageKind::Information, Prompter::programTitle(),
                                      QStringLiteral("Errors found, save file?"),
                                      DialogButton::Yes | DialogButton::No) != DialogButton::Yes)
                return;
            doc.lines() = std::move(rebuilt.lines);
            doc.setSeparator(chosenSeparator);
            // The window's shared splitter reads the lines with their own separator.
            form_.csv().setSeparator(chosenSeparator);
            replaced = true;
            written = WriteCSV2Disk(fileName, doc.lines(), &op);
            if (!written && op.stopRequested()) {
                // The lines hold the new separator now, and the file does not: the changes
                // are unsaved, and older states would split the lines at the wrong places.
                stoppedWriting = true;
                doc.setChanged(true);
                doc.clearUndo();
            }
        });
    // Stop, No, or a failure before the lines were taken: nothing was written.
    declined = !replaced || stoppedWriting;
    return written;
}

void FileOperations::finishSave(const QString &fileName, bool written, bool changedAfterFailure,
                                qint64 elapsedMs)
{
    Document &doc = document();
    form_.SetdbMode(dbmBrowse);
    rebuildRequest_ = false;
    // A write that failed leaves the document under its own name and marked changed, so
    // the exit question still protects the work.
    if (written)
        doc.SetCSVFile(fileName, false);
    else
        doc.setChanged(changedAfterFailure);
    form_.SetStatusbar(2);
    // Undo reaches back past a save; every earlier state now differs from the file.
    doc.undoAfterSave(written);
    form_.UpdateActions();
    form_.showElapsed(QStringLiteral("saved in: "), elapsedMs);
}

bool FileOperations::WriteCSV2Disk(const QString &fileName, const LineStore &lines, OperationContext *context)
{
    Document &doc = document();
    const TextEncoding encoding = writeEncoding();
    // The lines above the start row go back in front of whatever is written here.
    const LineStore *front = doc.linesSkipped() ? &doc.skippedLines() : nullptr;
    // Every encoding gets its byte order mark; the ones without a mark have an empty one.
    // The planned backup goes with the write of its own file only, and with one write at most.
    const QString backup = backupFor_ == fileName ? plannedBackup_ : QString();
    backupFor_.clear();
    plannedBackup_.clear();
    const bool written =
        WriteLinesEncoded(fileName, {front, &lines}, encoding, true, *ansiCodePage(), nullptr, backup,
                          &backupFailed_, context);
    if (written)
        doc.setEncoding(encoding);
    if (&lines == &doc.lines())
        form_.SetCount(qint64(doc.lineCount()));
    return written;
}

void FileOperations::planBackup(const QString &fileName, const QString &backup)
{
    backupFor_ = backup.isEmpty() ? QString() : fileName;
    plannedBackup_ = backup;
    backupFailed_ = false;
}

bool FileOperations::writeWithBackup(const QString &fileName, const LineStore &lines, const QString &backup)
{
    planBackup(fileName, backup);
    return WriteCSV2Disk(fileName, lines);
}

bool FileOperations::writeNewFile(const QString &fileName, const LineStore &lines, TextEncoding encoding,
                                  const QString &backup)
{
    planBackup(fileName, backup);
    const bool written = WriteLinesEncoded(fileName, {&lines}, encoding, true, *ansiCodePage(), nullptr,
                                           plannedBackup_, &backupFailed_);
    backupFor_.clear();
    plannedBackup_.clear();
    if (!written)
        tellWriteFailed(fileName);
    return written;
}

void FileOperations::tellWriteFailed(const QString &fileName)
{
    tellWriteFailed(fileName, backupFailed_);
}

void FileOperations::tellWriteFailed(const QString &fileName, bool backupFailed)
{
    if (backupFailed)
        prompter().error(kNoBackup);
    else
        prompter().warning(QStringLiteral("Cannot save/create file: ") + QLatin1Char('\r') + fileName);
}

bool FileOperations::SaveChanges()
{
    if (!document().ldbChanged())
        return true;
    // Cancel (and Escape) keep everything as it is: whatever was about to replace or
    // change the document does not happen.
    switch (prompter().message(MessageKind::Confirmation, Prompter::programTitle(),
                               QStringLiteral("Save changes?"),
                               DialogButton::Yes | DialogButton::No | DialogButton::Cancel)) {
    case DialogButton::Yes:
        BtnSaveFileClick();
        return !document().ldbChanged();
    case DialogButton::No:
        return true;
    default:
        return false;
    }
}

void FileOperations::BtnCloseFileClick()
{
    if (form_.dbMode() != dbmBrowse || !SaveChanges())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit storeColumnWidths();
    dropDocument();
    form_.forgetLastCheckReport();
    form_.textForm().clearErrorLines();
    form_.SetdbMode(dbmInactive);
    showEncodingLabel(QString());
    QApplication::restoreOverrideCursor();
}

void FileOperations::dropDocument()
{
    emit documentClosed();
    // The lines go too: nothing can reach them once the document is closed, and an empty
    // window is what pasting into an empty window looks for.
    document().clear();
    form_.SetCount(0);
    // Nothing the status bar said about the document holds any longer.
    form_.SetStatusbar(2);
    autoSave_->stop();
    updateProgramTitle(QString());
}

bool FileOperations::FormCloseQuery()
{
    if (!document().ldbChanged())
        return true;
    const DialogButton answer =
        prompter().message(MessageKind::Confirmation, Prompter::programTitle(),
                           QStringLiteral("Save your CSV file before exit program?"),
                           DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
    switch (answer) {
    case DialogButton::Yes:
        BtnSaveFileClick();
        // A save that failed or was cancelled keeps the program open with the work in it.
        return !document().ldbChanged();
    case DialogButton::No:
        return true;
    default:
        return false;
    }
}

void FileOperations::SaveAutomatic()
{
    const Document &doc = document();
    if (form_.dbMode() == dbmBrowse && doc.hasFileName() && doc.ldbChanged())
        BtnSaveFileClick();
}

void FileOperations::applyAutoSaveSettings()
{
    const AppSettings &settings = form_.settings();
    if (!settings.boolValue(Key::lAutoSave) || !document().loaded()) {
        autoSave_->stop();
        return;
    }
    const int minutes = std::clamp(settings.intValue(Key::iAutoSaveTime), 5, 60);
    autoSave_->start(minutes * 60000);
}
