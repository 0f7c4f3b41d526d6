/*
 * Writes files made from the document without changing it. planDerivedFile refuses the document's
 * own file and otherwise gives an empty backup name for a file that does not exist yet, or the
 * name makeBackup returns. writeDerivedFile fills an OutputFile with the write encoding, the
 * skipped front lines and that backup, then passes it to writeOutputFile with produce.
 * tellDerivedFileFailed hands the failure flags on to FileOperations.
 */
#include "derivedfile.h"

#include "document/fileoperations.h"
#include "shell/mainform.h"
#include "shell/uiprompter.h"

#include "ops/splitfile.h"

#include <QFileInfo>

std::optional<QString> planDerivedFile(TMainForm &form, const QString &fileName)
{
    const Document &document = form.document();
    // The name is compared with sameFile only when the document has a file name, so an unsaved
    // document never blocks a target.
    if (document.hasFileName() && sameFile(fileName, document.fileName())) {
        form.prompter().warning(QStringLiteral("File: ") + fileName + QStringLiteral(" is open"));
        return std::nullopt;
    }
    // An empty string means the file is new and needs no backup, which differs from nullopt,
    // meaning it must not be written.
    if (!QFileInfo::exists(fileName))
        return QString();
    return form.fileOperations().makeBackup(fileName);
}

OutputWrite writeDerivedFile(TMainForm &form, const QString &fileName, const QString &backup,
                             const std::function<bool(const LineSink &)> &produce)
{
    const Document &document = form.document();
    FileOperations &files = form.fileOperations();
    const auto ansi = files.ansiCodePage();
    OutputFile file;
    file.path = fileName;
    // The skipped lines above the start row are written first only when the document skipped any.
    file.front = document.linesSkipped() ? &document.skippedLines() : nullptr;
    file.encoding = files.writeEncoding();
    file.ansi = ansi.get();
    file.backup = backup;
    return writeOutputFile(file, produce);
}

void tellDerivedFileFailed(TMainForm &form, const QString &fileName, const OutputWrite &write)
{
    form.fileOperations().tellWriteFailed(fileName, write.backupFailed);
}
