// Opening files, the start row, the write encoding and the recent files.
#include "fileoperations.h"

#include "encodeform.h"

#include "shell/mainform.h"
#include "shell/statusgauge.h"
#include "shell/recentfiles.h"
#include "shell/toolpages.h"
#include "shell/uiprompter.h"

#include "document/document.h"
#include "document/newcsv.h"
#include "document/separator.h"
#include "document/shortcut.h"
#include "ops/spanningrecords.h"
#include "settings/filedialogmemory.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

// The open and save dialogs of the document remember their last use under this tag.
constexpr int kMaxStartRow = 1000;

// The extensions a dropped file may have: CSV and text files and the program's backups.
bool acceptedExtension(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString extension = name.mid(dot).toLower();
    return extension == QStringLiteral(".csv") || extension == QStringLiteral(".txt") ||
           extension == QStringLiteral(".~csv") || extension == QStringLiteral(".~txt");
}

// The status bar's short text for an encoding picked from the Encode submenu.
QString encodeClickText(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Ansi:
        return QStringLiteral("ANSI");
    case TextEncoding::Utf8Bom:
        return QStringLiteral("UTF8 BOM");
    case TextEncoding::Utf8:
        return QStringLiteral("UTF8 no BOM");
    case TextEncoding::Utf16LE:
        return QStringLiteral("Unicode LE");
    case TextEncoding::Utf16BE:
        return QStringLiteral("Unicode BE");
    }
    return QString();
}

} // namespace

FileOperations::FileOperations(TMainForm &form) : QObject(&form), form_(form)
{
    setObjectName(QStringLiteral("FileOperations"));
    autoSave_ = new QTimer(this);
    autoSave_->setObjectName(QStringLiteral("AutoSaveTimer"));
    connect(autoSave_, &QTimer::timeout, this, &FileOperations::SaveAutomatic);

    buildStartRowGroup();
    buildEncodeMenu();
    buildRecentLists();

    form.provide(form.ActOpenFile, [this] { BtnOpenFileClick(); });
    form.provide(form.ActRefresh, [this] { BtnRefreshClick(); });
    form.provide(form.ActSaveFile, [this] { BtnSaveFileClick(); });
    form.provide(form.ActSaveAsFile, [this] { savefileasClick(); });
    form.provide(form.ActCloseFile, [this] { BtnCloseFileClick(); });
    form.BtnEncoding->setToolTip(QStringLiteral("Set text encoding"));
    connect(form.BtnEncoding, &QPushButton::clicked, this, &FileOperations::BtnSetEncodingClick);
    form.enableRules().provide(form.BtnEncoding);

    // Files dropped anywhere on the window arrive at the window itself.
    form.setAcceptDrops(true);
    form.installEventFilter(this);
}

FileOperations::~FileOperations() = default;

Document &FileOperations::document() const
{
    return form_.document();
}

UiPrompter &FileOperations::prompter() const
{
    return form_.prompter();
}

bool FileOperations::operationRunning() const
{
    return ::operationRunning(form_.dbMode());
}

// ---- building the controls ----

void FileOperations::buildStartRowGroup()
{
    QGroupBox *group = form_.toolGroup(QStringLiteral("gbSetStartRow"));
    group->setTitle(QStringLiteral(" Start Row "));
    // The grid's caption options share this group: the start row comes first in it.
    QBoxLayout *layout = groupLayout(group);

    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Set Start Row:"), group);
    startRowSpin_ = new QSpinBox(group);
    startRowSpin_->setObjectName(QStringLiteral("SPStartRow1"));
    startRowSpin_->setRange(1, kMaxStartRow);
    startRowSpin_->setValue(1);
    // Typing "12" reloads once, at Enter or when the field is left, not at "1" first.
    startRowSpin_->setKeyboardTracking(false);
    label->setBuddy(startRowSpin_);
    row->addWidget(label);
    row->addWidget(startRowSpin_);
    row->addStretch(1);
    layout->insertLayout(0, row);

    useValueEveryFile_ = new QCheckBox(QStringLiteral("Use Value at every File"), group);
    useValueEveryFile_->setObjectName(QStringLiteral("cbUseValueateveryFile"));
    useValueEveryFile_->setToolTip(QStringLiteral("save start row number"));
    useValueEveryFile_->setStatusTip(QStringLiteral("save start row number"));
    layout->insertWidget(1, useValueEveryFile_);

    connect(startRowSpin_, &QSpinBox::valueChanged, this, [this] { SPStartRow1Change(); });
    // A reload must not start in the middle of another operation.
    form_.enableRules().add(startRowSpin_, EnableRule::Always, Provided::Yes,
                            [this] { return !operationRunning(); });
}

void FileOperations::buildEncodeMenu()
{
    encodeGroup_ = new QActionGroup(this);
    encodeGroup_->setExclusive(true);
    for (TextEncoding encoding : TEncodeForm::order()) {
        const QString caption = encodingCaption(encoding);
        auto *action = new QAction(caption, &form_);
        action->setObjectName(captionObjectName(QStringLiteral("mi"), caption));
        action->setCheckable(true);
        action->setData(int(encoding));
        encodeGroup_->addAction(action);
        form_.EncodeMenu->addAction(action);
        connect(action, &QAction::triggered, this, [this, encoding] { EncodeClick(encoding); });
    }
    // Until a file is loaded, writes are big-endian UTF-16.
    setWriteEncoding(TextEncoding::Utf16BE);
    form_.enableRules().provide(form_.EncodeMenu);
}

void FileOperations::buildRecentLists()
{
    // The drop-down beside the Open tool bar button.
    auto *dropDown = new QMenu(&form_);
    dropDown->setObjectName(QStringLiteral("MRUList2"));
    if (auto *openButton =
            qobject_cast<QToolButton *>(form_.FileToolBar->widgetForAction(form_.ActOpenFile))) {
        openButton->setMenu(dropDown);
        openButton->setPopupMode(QToolButton::MenuButtonPopup);
    }
    recent_ = new RecentFiles(form_.RecentFilesMenu, dropDown, this);
    connect(recent_, &RecentFiles::clicked, this, &FileOperations::MRUListItemClick);
    form_.enableRules().provide(form_.RecentFilesMenu);
}

// ---- start and end ----

void FileOperations::LoadProperties()
{
    const AppSettings &settings = form_.settings();
    useValueEveryFile_->setChecked(settings.boolValue(Key::firstrowKV));
    if (useValueEveryFile_->isChecked())
        setStartRow(settings.intValue(Key::firstrowValue));
    recent_->start(form_.settingsLocation().iniFileName(), settings.intValue(Key::maxfiles),
                   settings.boolValue(Key::remobsolatefiles));
}

void FileOperations::openAtStart()
{
    const QString named = form_.commandLineFile();
    if (!named.isEmpty()) {
        openNamedFile(named);
        return;
    }
    if (!form_.settings().boolValue(Key::ULUSF))
        return;
    const QString last = form_.settings().stringValue(Key::LastUsedFile);
    if (last.isEmpty() || last == Document::noFileName() || !QFileInfo::exists(last))
        return;
    form_.SetdbMode(dbmLoad);
    LoadCSV(last, true);
    finishLoadMode();
}

void FileOperations::SaveProperties()
{
    AppSettings &settings = form_.settings();
    settings.setValue(Key::LastUsedFile, document().fileName());
    settings.setValue(Key::firstrowKV, useValueEveryFile_->isChecked());
    settings.setValue(Key::firstrowValue, startRow());
}

// ---- loading ----

LoadStatus FileOperations::LoadCSV(const QString &fileName, bool detect)
{
    form_.ElapsedLabel->clear();
    QElapsedTimer clock;
    clock.start();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::shared_ptr<const CodePage> ansi = ansiCodePage();
    // A large file takes seconds to read: the status bar names it and the gauge follows the
    // read, while the window goes on painting.
    form_.SetStatusbar(1, QStringLiteral(" loading ") + QFileInfo(fileName).fileName() + QStringLiteral(" ..."));
    StatusGauge gauge(form_.ProgressBar1, prompter());
    // The file is read aside: the document is replaced only by a file that loaded, so a
    // failed load (unreadable file, start row beyond its end) leaves the previous document,
    // its name and its grid exactly as they were.
    LoadedText text;
    const LoadOutcome outcome = readCsvFile(fileName, startRow(), *ansi, text, &gauge);
    form_.SetStatusbar(2);
    QApplication::restoreOverrideCursor();

    Document &doc = document();
    // A file that was read, even one found empty, gives the next write its encoding.
    if (outcome.status != LoadStatus::Failed)
        showEncoding(text, *ansi);
    switch (outcome.status) {
    case LoadStatus::Failed:
        prompter().error(QStringLiteral("Error with loading ") + fileName);
        break;
    case LoadStatus::Empty:
        prompter().warning(QStringLiteral("File is empty"));
        dropDocument();
        break;
    case LoadStatus::Ok: {
        adoptDocument(std::move(text));
        if (detect && form_.detectSeparator()) {
            if (const std::optional<QString> found = DetectSeparator(doc.lines().front()))
                form_.SetSeparator(*found);
        }
        form_.PopulateListView(fileName, doc.lines().front());
        updateProgramTitle(fileName);
        break;
    }
    }
    form_.showElapsed(QStringLiteral("loaded in: "), clock.elapsed());
    return outcome.status;
}

void FileOperations::showDocument(const QString &fileName, LoadedText &&text,
                                  std::optional<std::string_view> columnsLine)
{
    showEncoding(text, *ansiCodePage());
    adoptDocument(std::move(text));
    form_.PopulateListView(fileName, columnsLine.value_or(document().lines().front()));
    updateProgramTitle(fileName);
}

void FileOperations::showEncoding(const LoadedText &text, const CodePage &ansi)
{
    setWriteEncoding(text.encoding);
    showEncodingLabel(encodingStatusText(text.encoding, text.decoder, ansi.number()));
}

void FileOperations::adoptDocument(LoadedText &&text)
{
    Document &doc = document();
    doc.adopt(std::move(text));
    doc.setLoaded(true);
    applyAutoSaveSettings();
    // What the status bar said was about the document before; what it says now is how
    // many records of this one lie on more than one line, when any do.
    form_.SetStatusbar(2);
    form_.sbHint->setText(spanningRecordsStatus(findSpanningRecords(doc.lines()).size()));
}

void FileOperations::finishLoadMode()
{
    const Document &doc = document();
    form_.SetdbMode(doc.loaded() && doc.lineCount() > 0 ? dbmBrowse : dbmInactive);
}

void FileOperations::updateProgramTitle(const QString &fileName)
{
    const AppSettings &settings = form_.settings();
    QString title = QStringLiteral("TabvoU");
    if (!fileName.isEmpty() && settings.boolValue(Key::lFilenameVisTaskbar)) {
        title +=
            QStringLiteral(": ") +
            (settings.boolValue(Key::lFilenameVisTaskbarFP) ? fileName : QFileInfo(fileName).fileName());
    }
    // Task bars here list windows by their caption, which names the file already; the
    // program's own title goes where a window list looks for an iconified window's name.
    form_.setWindowIconText(title);
}

void FileOperations::refreshProgramTitle()
{
    updateProgramTitle(document().hasFileName() ? document().fileName() : QString());
}

QString FileOperations::programTitle() const
{
    return form_.windowIconText();
}

FileDialogRequest FileOperations::dialogRequest(FileDialogMemory::Kind kind, const QString &title,
                                                const QString &tag) const
{
    const FileDialogMemory::Entry memory = FileDialogMemory::read(
        form_.settingsLocation().iniFileName(), kind, tag, form_.programFolder());
    FileDialogRequest request;
    request.title = title;
    request.filter = form_.settings().stringValue(Key::cDialFilter);
    request.filterIndex = memory.filterIndex;
    request.folder = memory.folder;
    request.fileName = memory.fileName;
    request.viewMode = form_.settings().intValue(Key::DialogType);
    return request;
}

FileDialogRequest FileOperations::saveDialogRequest(const QString &title, const QString &tag) const
{
    FileDialogRequest request = dialogRequest(FileDialogMemory::Kind::Save, title, tag);
    QString extension = form_.settings().stringValue(Key::cRunExtension);
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    request.defaultSuffix = extension;
    request.overwritePrompt = true;
    return request;
}

void FileOperations::rememberDialog(FileDialogMemory::Kind kind, const FileDialogResult &chosen,
                                    const QString &tag) const
{
    FileDialogMemory::write(form_.settingsLocation().iniFileName(), kind, tag, chosen.path,
                            chosen.filterIndex);
}

void FileOperations::openFileAsDocument(const QString &fileName)
{
    if (operationRunning() || !SaveChanges())
        return;
    emit storeColumnWidths();
    emit forgetCopiedRecords();
    openChosenFile(fileName);
}

void FileOperations::BtnOpenFileClick()
{
    if (operationRunning() || !SaveChanges())
        return;
    const std::optional<FileDialogResult> chosen = prompter().openFile(
        dialogRequest(FileDialogMemory::Kind::Open, QStringLiteral("open CSV file")));
    if (!chosen || chosen->path.isEmpty())
        return;
    emit storeColumnWidths();
    emit forgetCopiedRecords();
    rememberDialog(FileDialogMemory::Kind::Open, *chosen);
    openChosenFile(chosen->path);
}

void FileOperations::openChosenFile(const QString &fileName)
{
    resetStartRow();
    DoeMRU(fileName);
    form_.SetdbMode(dbmLoad);
    LoadCSV(fileName, true);
    finishLoadMode();
}

void FileOperations::BtnRefreshClick()
{
    emit storeColumnWidths();
    RefreshFile(true);
}

void FileOperations::RefreshFile(bool askToSave)
{
    if (!document().hasFileName() || operationRunning())
        return;
    // Asked while still browsing: a save only runs in Browse mode, and the reload below
    // would otherwise drop the changes the user just chose to keep.
    if (askToSave && !SaveChanges())
        return;
    form_.SetdbMode(dbmBusy);
    LoadCSV(document().fileName(), false);
    finishLoadMode();
}

bool FileOperations::acceptsDrops() const
{
    const TDBmode mode = form_.dbMode();
    return mode == dbmBrowse || mode == dbmInactive || mode == dbmClipbrd;
}

bool FileOperations::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &form_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        if (drag->mimeData()->hasUrls() && acceptsDrops()) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!drop->mimeData()->hasUrls())
            break;
        QStringList paths;
        const QList<QUrl> urls = drop->mimeData()->urls();
        for (const QUrl &url : urls)
            paths << (url.isLocalFile() ? url.toLocalFile() : url.toString());
        drop->acceptProposedAction();
        dropFiles(paths);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FileOperations::dropFiles(const QStringList &paths)
{
    if (paths.isEmpty() || !acceptsDrops())
        return;
    if (paths.size() > 1) {
        prompter().information(QStringLiteral("Drop only one file at a time"));
        return;
    }
    const QString dropped = paths.constFirst();
    const std::optional<QString> target = resolveShortcut(dropped);
    const QString file = target.value_or(dropped);
    if (!target || !acceptedExtension(file)) {
        prompter().information(
            file + QStringLiteral("\r\n") +
            QStringLiteral("Is not a CSV file, only .csv of .txt extensions are accepted"));
        return;
    }
    if (!SaveChanges())
        return;
    QCoreApplication::processEvents();
    BtnCloseFileClick();
    // A document still open here kept its unsaved changes: it stays.
    if (document().loaded() && document().ldbChanged())
        return;
    openChosenFile(file);
}

void FileOperations::openNamedFile(const QString &fileName)
{
    const std::optional<QString> target = resolveShortcut(fileName);
    if (!target) {
        prompter().error(QStringLiteral("Error with loading ") + fileName);
        return;
    }
    openChosenFile(*target);
}

// ---- start row ----

int FileOperations::startRow() const
{
    return startRowSpin_->value();
}

void FileOperations::setStartRow(int row)
{
    const QSignalBlocker quiet(startRowSpin_);
    startRowSpin_->setValue(std::clamp(row, 1, kMaxStartRow));
}

void FileOperations::resetStartRow()
{
    if (!useValueEveryFile_->isChecked())
        setStartRow(1);
}

void FileOperations::SPStartRow1Change()
{
    Document &doc = document();
    if (form_.starting() || !doc.hasFileName() || operationRunning())
        return;
    // The reload replaces the document with the file: edits not yet saved would be gone
    // without a word, so they are offered for saving first.
    const int previousRow = doc.linesSkipped() ? int(doc.skippedLines().size()) + 1 : 1;
    if (!SaveChanges()) {
        setStartRow(previousRow);
        return;
    }
    emit form_.gridUpdateStarted();
    form_.SetdbMode(dbmLoad);
    const LoadStatus status = LoadCSV(doc.fileName(), true);
    emit form_.gridUpdateFinished();
    finishLoadMode();
    // The document kept is the one read with the previous start row; the field says so.
    if (status == LoadStatus::Failed)
        setStartRow(previousRow);
}

// ---- write encoding ----

TextEncoding FileOperations::writeEncoding() const
{
    const QAction *ticked = encodeGroup_->checkedAction();
    return ticked ? TextEncoding(ticked->data().toInt()) : TextEncoding::Utf16BE;
}

void FileOperations::setWriteEncoding(TextEncoding encoding)
{
    if (QAction *action = encodeAction(encoding))
        action->setChecked(true);
}

QAction *FileOperations::encodeAction(TextEncoding encoding) const
{
    const QList<QAction *> actions = encodeGroup_->actions();
    for (QAction *action : actions)
        if (action->data().toInt() == int(encoding))
            return action;
    return nullptr;
}

void FileOperations::EncodeClick(TextEncoding encoding)
{
    showEncodingLabel(encodeClickText(encoding));
}

void FileOperations::showEncodingLabel(const QString &text)
{
    form_.sbEncoding->setText(text);
}

void FileOperations::BtnSetEncodingClick()
{
    TEncodeForm dialog(&form_);
    dialog.move(form_.storedDialogPosition(Key::EncLeft, Key::EncTop));
    dialog.preselect(writeEncoding());
    // OK ticks the menu item only: the status bar label keeps its text.
    if (dialog.exec() == QDialog::Accepted)
        setWriteEncoding(dialog.selected());
    form_.storeDialogPosition(Key::EncLeft, Key::EncTop, dialog.closedAt());
}

std::shared_ptr<const CodePage> FileOperations::ansiCodePage() const
{
    if (auto page = CodePage::get(form_.settings().intValue(Key::AnsiCodePage)))
        return page;
    return CodePage::get(kDefaultAnsiCodePage);
}

// ---- recent files ----

void FileOperations::DoeMRU(const QString &fileName)
{
    recent_->DoeMRU(fileName);
}

void FileOperations::applyMaxFiles()
{
    recent_->setMaxFiles(form_.settings().intValue(Key::maxfiles));
}

void FileOperations::MRUListItemClick(const QString &fileName)
{
    if (operationRunning())
        return;
    if (!QFileInfo::exists(fileName)) {
        recent_->remove(fileName);
        return;
    }
    if (!SaveChanges())
        return;
    emit storeColumnWidths();
    emit forgetCopiedRecords();
    form_.SetdbMode(dbmLoad);
    resetStartRow();
    LoadCSV(fileName, true);
    finishLoadMode();
    recent_->moveToTop(fileName);
}
