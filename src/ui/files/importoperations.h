#pragma once

#include "document/loader.h"
#include "ops/textimport.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QProgressBar;
class TMainForm;

// What the user chose in the import wizard when Finish was pressed, checked as far as the
// wizard can check it without reading the whole source.
struct ImportChoice
{
    ImportKind kind = ImportKind::Delimited;
    QString source;
    QString target;         // kinds 0-2: the file the document is written to
    QString separator;      // the main window's separator from now on
    ImportRequest request;  // kinds 0-2: start row, positions, separator, writer options
    std::string columnsRow; // kind 1: the marked row, trimmed; the grid's columns come from it
    int crippledRow = 0;    // kind 3: the row (from 1) the user repaired; 0 when none was selected
    std::string crippledText; // kind 3: that row as the user left it
    std::string crippledRead; // kind 3: that row as it was read from the file
};

// "Import Text ..." in the main window: the wizard (TImportForm) is shown for it, and Finish
// comes here to read the source, close the open document, build the new one and write it.
// The source and target chosen stay known for the rest of the run.
class ImportOperations
{
public:
    explicit ImportOperations(TMainForm &form);
    ImportOperations(const ImportOperations &) = delete;
    ImportOperations &operator=(const ImportOperations &) = delete;

    // Shows the wizard modally.
    void importfrom1Click();

    QString runSource() const { return source_; }
    QString runTarget() const { return target_; }
    void setRunSource(const QString &path) { source_ = path; }
    void setRunTarget(const QString &path) { target_ = path; }

    // Runs the import the user finished the wizard with; progress shows the cut's progress.
    // False when it was refused or could not be done: the wizard stays open then. Every check
    // runs before the open document is closed, so a refusal leaves it as it was.
    bool finish(const ImportChoice &choice, QProgressBar *progress);
    // Tells the user why Finish can't run for kind (ImportText::refusal).
    void refuse(ImportKind kind);
    // Reads the first rows of source (all of it without rows) as a load reads a file, and
    // tells the user when it is empty or can't be read.
    LoadStatus readSource(const QString &source, std::optional<std::size_t> rows, LoadedText &text);
    // Where the last fixed-width import cut every line (fieldEnds); the document's file
    // menu offers a fixed-length save with these widths while it still holds that import
    // (Document::fixedImport).
    const std::vector<int> &fixedFieldEnds() const { return fixedFieldEnds_; }

private:
    // The whole source, read as a load reads it.
    struct WorkList
    {
        LoadedText text;
        qint64 size = -1;
        QDateTime modified;
    };
    bool readWorkList(const QString &source, WorkList &work);
    bool fitsWorkList(const ImportChoice &choice, const WorkList &work);
    // Closes the open document, offering to save it; false when it stays open.
    bool closeDocument();
    bool importIntoDocument(const ImportChoice &choice, LoadedText &&text, QProgressBar *progress);
    bool openCrippledFile(const ImportChoice &choice, LoadedText &&text);

    TMainForm &form_;
    QString source_;
    QString target_;
    std::vector<int> fixedFieldEnds_;
};
