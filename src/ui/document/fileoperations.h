#pragma once

#include "common/prompter.h"
#include "document/encoding.h"
#include "document/loader.h"
#include "settings/filedialogmemory.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string_view>

class Document;
class LineStore;
class OperationContext;
class QAction;
class QActionGroup;
class QCheckBox;
class QSpinBox;
class QTimer;
class RecentFiles;
class TMainForm;
class UiPrompter;

// Opening, saving, closing and auto-saving the document, the write encoding and the recent
// files, as the main window runs them. The window owns one; the commands of the File menu,
// the tool bar, dropped files, the command line and the exit question lead here.
class FileOperations : public QObject
{
    Q_OBJECT

public:
    explicit FileOperations(TMainForm &form);
    ~FileOperations() override;

    // ---- start and end ----
    // After the main settings were read: start-row options, recent files.
    void LoadProperties();
    // The end of start-up: the file named on the command line, else the last used file
    // when "Open with Last Used File" is on.
    void openAtStart();
    // Before the settings are written at exit: the last used file and the start row.
    void SaveProperties();

    // ---- loading ----
    // Loads fileName into the document; detect allows separator detection. The caller sets
    // the work mode before and after (finishLoadMode). A file that can't be read leaves the
    // previous document exactly as it was.
    LoadStatus LoadCSV(const QString &fileName, bool detect);
    // After a load: Browse when a document is shown, else Inactive.
    void finishLoadMode();
    // Shows lines made elsewhere (the text import) as the document under fileName, the way a
    // load shows a file's lines: the next write takes their encoding, the grid its columns
    // from columnsLine (the first line when there is none). text must hold lines.
    void showDocument(const QString &fileName, LoadedText &&text,
                      std::optional<std::string_view> columnsLine = std::nullopt);
    void BtnOpenFileClick();
    void BtnRefreshClick();
    void RefreshFile(bool askToSave);
    // Files dropped on the window (their local paths).
    void dropFiles(const QStringList &paths);
    // Opens a file named from outside the program (the command line): a shortcut is
    // followed to its target.
    void openNamedFile(const QString &fileName);

    // The start row (from 1) and "Use Value at every File".
    int startRow() const;
    void setStartRow(int row);
    void SPStartRow1Change();
    QSpinBox *SPStartRow1() const { return startRowSpin_; }
    QCheckBox *cbUseValueateveryFile() const { return useValueEveryFile_; }
    // Before another file is opened: back to row 1 unless "Use Value at every File" is on.
    void resetStartRow();

    // ---- write encoding ----
    // The ticked item of the Encode submenu: the encoding of every write.
    TextEncoding writeEncoding() const;
    // Ticks the item of encoding (as loading and the new-file dialog do); the status bar
    // label is left alone.
    void setWriteEncoding(TextEncoding encoding);
    QAction *encodeAction(TextEncoding encoding) const;
    // A click on an Encode item: the label shows the item's short text.
    void EncodeClick(TextEncoding encoding);
    // The "Encoding" button of the status bar: the encoding dialog.
    void BtnSetEncodingClick();
    // The code page that stands for the system's ANSI code page.
    std::shared_ptr<const CodePage> ansiCodePage() const;

    // ---- saving ----
    void BtnSaveFileClick();
    void savefileasClick();
    // Writes the document to fileName (rebuilding every line when the separator changed or
    // the quoting options ask for it). backup is the backup planned for this save (empty:
    // none); it is made only when the file is written. True when the file was written.
    bool SaveCSV(const QString &fileName, const QString &backup);
    // The document writer: lines (with the lines above the start row in front) in the write
    // encoding. Other parts write their own lists through it too. With a context the write
    // shows its progress and may be stopped (false then, the file as it was).
    bool WriteCSV2Disk(const QString &fileName, const LineStore &lines, OperationContext *context = nullptr);
    // The backup name for a save of fileName when backups are on (empty when they are off);
    // nullopt (after telling the user) when there is no file to back up, so the save must
    // not happen. Nothing is moved: the write that replaces the file makes the backup, just
    // before the new content takes its place, so the file never leaves its name.
    std::optional<QString> makeBackup(const QString &fileName);
    // WriteCSV2Disk for a file of its own (not the document's save): backup is the name
    // makeBackup planned (empty: none); it is made only when the file is written.
    bool writeWithBackup(const QString &fileName, const LineStore &lines, const QString &backup);
    // Writes lines as a file of their own in encoding, with nothing in front of them (a new
    // file); backup is the backup makeBackup planned (empty: none), made only when the file
    // is written. A failed write is told as a save's is. True when the file was written.
    bool writeNewFile(const QString &fileName, const LineStore &lines, TextEncoding encoding,
                      const QString &backup);
    // Tells the user that the last write of fileName failed: that its backup could not be
    // made, or else that the file could not be written.
    void tellWriteFailed(const QString &fileName);
    // The same for a write made elsewhere, which says itself whether its backup failed.
    void tellWriteFailed(const QString &fileName, bool backupFailed);
    // "Save changes?" (Yes, No, Cancel) when the document holds unsaved changes; Yes saves.
    // False when the user cancelled, or chose to save and the save did not happen (it
    // failed or its dialog was cancelled): whatever would replace the document must not
    // go on then.
    bool SaveChanges();
    void BtnCloseFileClick();
    // The exit question; true when the program may close.
    bool FormCloseQuery();
    // The auto-save timer's tick.
    void SaveAutomatic();
    // Starts or stops the auto-save timer by lAutoSave and iAutoSaveTime (the options
    // dialog calls this after changing them).
    void applyAutoSaveSettings();
    QTimer *autoSaveTimer() const { return autoSave_; }

    // Set by the options dialog when the quoting options changed: the next save rebuilds
    // every line.
    bool rebuildRequest() const { return rebuildRequest_; }
    void setRebuildRequest(bool on) { rebuildRequest_ = on; }

    // ---- recent files ----
    RecentFiles &recentFiles() { return *recent_; }
    void DoeMRU(const QString &fileName);
    // A click on an entry of either recent-files list.
    void MRUListItemClick(const QString &fileName);
    // "maxfiles" changed (options dialog).
    void applyMaxFiles();

    // ---- file dialogs ----
    // An open or save dialog as it was left last time: folder, name and filter index
    // (section "Files", under tag: "new" for the document's own dialogs), the filter and the
    // view of the options.
    FileDialogRequest dialogRequest(FileDialogMemory::Kind kind, const QString &title,
                                    const QString &tag = QStringLiteral("new")) const;
    // A save dialog for a CSV file: as dialogRequest, with the default extension of the
    // options, asking before it replaces a file.
    FileDialogRequest saveDialogRequest(const QString &title, const QString &tag) const;
    void rememberDialog(FileDialogMemory::Kind kind, const FileDialogResult &chosen,
                        const QString &tag = QStringLiteral("new")) const;
    // Opens fileName as the document the way a file chosen in the open dialog is opened:
    // changes offered for saving first, on top of the recent files, loaded. Nothing happens
    // while an operation runs or when the user chose to save and the save did not happen.
    void openFileAsDocument(const QString &fileName);

    // The title the task bar shows for the program ("TabvoU", or with the file's name).
    // It is kept as the window's icon text.
    QString programTitle() const;
    // The task bar options changed (options dialog): the title follows them.
    void refreshProgramTitle();

signals:
    // The current document is about to make room for another file or be closed: the grid
    // stores its column widths when "Save Column Widths" is on.
    void storeColumnWidths();
    // A file is opened from the open dialog or a recent-files list: the list of copied
    // records is emptied.
    void forgetCopiedRecords();
    // The document was closed: the grid loses its columns and rows, the check report and
    // the cell text are forgotten.
    void documentClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildStartRowGroup();
    void buildEncodeMenu();
    void buildRecentLists();
    Document &document() const;
    UiPrompter &prompter() const;
    bool operationRunning() const;
    bool acceptsDrops() const;
    // Opens a chosen file the way the open dialog, a dropped file and the command line do
    // once it is chosen: start row reset, on top of the recent files, loaded.
    void openChosenFile(const QString &fileName);
    void updateProgramTitle(const QString &fileName);
    // The window without a document, as closing it or loading an empty file leaves it: no
    // grid, no lines, no counter, no auto-save, the program title without a file name.
    void dropDocument();
    void showEncodingLabel(const QString &text);
    // A file read gives the next write its encoding, and the status bar says which it is.
    void showEncoding(const LoadedText &text, const CodePage &ansi);
    // Makes text the document's lines, loaded.
    void adoptDocument(LoadedText &&text);
    int columnCount() const;
    // Gives the next write of fileName the backup makeBackup planned (empty: none).
    void planBackup(const QString &fileName, const QString &backup);
    // Rebuilds the lines for the chosen separator and writes them; the declined flag says
    // nothing was written because the user answered No or pressed Stop.
    bool rebuildAndWrite(const QString &fileName, const QString &chosenSeparator, bool &declined);
    // The end of every save.
    void finishSave(const QString &fileName, bool written, bool wasChanged, qint64 started);

    TMainForm &form_;
    QSpinBox *startRowSpin_ = nullptr;
    QCheckBox *useValueEveryFile_ = nullptr;
    QActionGroup *encodeGroup_ = nullptr;
    QTimer *autoSave_ = nullptr;
    RecentFiles *recent_ = nullptr;
    bool rebuildRequest_ = false;
    // From planBackup to the write it plans: the file whose write makes the backup, and the
    // backup's name; then whether that write failed for want of it.
    QString backupFor_;
    QString plannedBackup_;
    bool backupFailed_ = false;
};
