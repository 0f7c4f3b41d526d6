#include "importoperations.h"

#include "importwizard.h"

#include "document/fileoperations.h"
#include "grid/eventpump.h"
#include "shell/mainform.h"
#include "shell/uiprompter.h"

#include "common/operationcontext.h"
#include "settings/writersettings.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressBar>

#include <cmath>

namespace {

// The cut's progress on the wizard's own bar. The wizard is modal and nothing may be clicked
// in the middle of an import, so only the painting is let through.
class ImportProgress : public OperationContext
{
public:
    ImportProgress(Prompter &prompter, QProgressBar *bar) : prompter_(prompter), bar_(bar) {}

    void progress(qint64 done, qint64 total) override
    {
        pump_.tick([&] {
            if (bar_ && total > 0)
                bar_->setValue(int(std::lround(double(done) / double(total) * 100.0)));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    }
    bool stopRequested() override { return false; }
    void addError(const QString &) override {}
    Prompter &prompter() override { return prompter_; }

private:
    Prompter &prompter_;
    QProgressBar *bar_;
    EventPump pump_{EventPump::kRecordStride};
};

} // namespace

ImportOperations::ImportOperations(TMainForm &form) : form_(form)
{
    form_.provide(form_.ActImportText, [this] { importfrom1Click(); });
}

void ImportOperations::importfrom1Click()
{
    // The wizard replaces the document: never in the middle of an operation.
    if (operationRunning(form_.dbMode()))
        return;
    TImportForm wizard(form_, *this);
    wizard.exec();
}

LoadStatus ImportOperations::readSource(const QString &source, std::optional<std::size_t> rows,
                                        LoadedText &text)
{
    const CodePage &ansi = *form_.fileOperations().ansiCodePage();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const LoadOutcome outcome = rows ? readCsvHead(source, *rows, ansi, text) : readCsvFile(source, 1, ansi, text);
    QApplication::restoreOverrideCursor();
    switch (outcome.status) {
    case LoadStatus::Ok:
        break;
    case LoadStatus::Empty:
        form_.prompter().warning(ImportText::fileEmpty());
        break;
    case LoadStatus::Failed:
        form_.prompter().error(QStringLiteral("Error with loading ") + source);
        break;
    }
    return outcome.status;
}

bool ImportOperations::readWorkList(const QString &source, WorkList &work)
{
    const QFileInfo info(source);
    work.size = info.size();
    work.modified = info.lastModified();
    work.text = LoadedText();
    return readSource(source, std::nullopt, work.text) == LoadStatus::Ok;
}

bool ImportOperations::fitsWorkList(const ImportChoice &choice, const WorkList &work)
{
    const LineStore &lines = work.text.lines;
    // The repaired row replaces the file's line only while that line is still what the
    // preview showed: another program may have changed the file since.
    const bool fits = choice.kind == ImportKind::Crippled
                          ? startRowInside(choice.crippledRow, lines.size()) &&
                                lines.line(std::size_t(choice.crippledRow - 1)) == choice.crippledRead
                          : startRowInside(choice.request.startRow, lines.size());
    if (!fits)
        refuse(choice.kind);
    return fits;
}

void ImportOperations::refuse(ImportKind kind)
{
    const QString text = ImportText::refusal(kind);
    // The fixed-width kind reports every refusal as the error it has always shown.
    if (kind == ImportKind::FixedWidth)
        form_.prompter().error(text);
    else
        form_.prompter().information(text);
}

bool ImportOperations::closeDocument()
{
    form_.fileOperations().BtnCloseFileClick();
    const Document &doc = form_.document();
    return !(doc.loaded() && doc.ldbChanged());
}

bool ImportOperations::finish(const ImportChoice &choice, QProgressBar *progress)
{
    // A crippled file without a repaired row is only opened: the load reads it.
    if (choice.kind == ImportKind::Crippled && choice.crippledRow == 0)
        return closeDocument() && openCrippledFile(choice, LoadedText());
    WorkList work;
    if (!readWorkList(choice.source, work) || !fitsWorkList(choice, work) || !closeDocument())
        return false;
    // Closing may have saved the document into the source itself: the import then reads
    // what was saved, not what the source held before.
    const QFileInfo now(choice.source);
    if (now.size() != work.size || now.lastModified() != work.modified) {
        if (!readWorkList(choice.source, work) || !fitsWorkList(choice, work))
            return false;
    }
    if (choice.kind == ImportKind::Crippled)
        return openCrippledFile(choice, std::move(work.text));
    return importIntoDocument(choice, std::move(work.text), progress);
}

bool ImportOperations::importIntoDocument(const ImportChoice &choice, LoadedText &&text,
                                          QProgressBar *progress)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    form_.SetSeparator(choice.separator);
    ImportRequest request = choice.request;
    request.options = writeOptionsFrom(form_.settings());
    if (progress) {
        progress->setValue(0);
        progress->setVisible(true);
    }
    ImportProgress context(form_.prompter(), progress);
    std::optional<LineStore> lines = importLines(std::move(text.lines), request, context);
    if (progress)
        progress->setVisible(false);
    text.lines = std::move(*lines);
    text.skipped.clear();
    text.linesSkipped = false;
    const TextEncoding encoding = text.encoding;

    FileOperations &files = form_.fileOperations();
    if (choice.kind == ImportKind::Blanks)
        files.showDocument(choice.target, std::move(text), choice.columnsRow);
    else
        files.showDocument(choice.target, std::move(text));
    Document &doc = form_.document();
    doc.setFixedImport(choice.kind == ImportKind::FixedWidth);
    fixedFieldEnds_ = doc.fixedImport() ? fieldEnds(choice.request.positions) : std::vector<int>();

    // A target that can't be moved to its backup is still written: the user chose to replace it.
    const ImportWrite written =
        writeImportFile(choice.target, doc.lines(), encoding, *files.ansiCodePage(),
                        form_.settings().intValue(Key::iNumberOfBackUps), BackupFailure::Ignore);
    QApplication::restoreOverrideCursor();
    if (!written.written) {
        // The lines are only in the window now: the exit question has to protect them.
        doc.setChanged(true);
        form_.prompter().warning(ImportText::cannotSave(choice.target));
    }
    return true;
}

bool ImportOperations::openCrippledFile(const ImportChoice &choice, LoadedText &&text)
{
    FileOperations &files = form_.fileOperations();
    if (choice.crippledRow > 0) {
        replaceRow(text.lines, choice.crippledRow, choice.crippledText);
        // The source itself is rewritten, so it keeps a backup as a save of it would.
        const ImportWrite written =
            writeImportFile(choice.source, text.lines, text.encoding, *files.ansiCodePage(),
                            form_.settings().intValue(Key::iNumberOfBackUps), BackupFailure::Refuse);
        if (written.backupFailed) {
            form_.prompter().error(QStringLiteral("Unable to create backup file"));
            return false;
        }
        if (!written.written) {
            form_.prompter().warning(ImportText::cannotSave(choice.source));
            return false;
        }
        files.setStartRow(choice.crippledRow);
    } else {
        files.resetStartRow();
    }
    form_.SetSeparator(choice.separator);
    form_.SetdbMode(dbmLoad);
    files.LoadCSV(choice.source, false);
    files.finishLoadMode();
    return true;
}
