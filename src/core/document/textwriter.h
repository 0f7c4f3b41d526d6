#pragma once

#include "encoding.h"
#include "linestore.h"
#include "safefile.h"

#include <QString>

#include <initializer_list>

class OperationContext;

// Writes lines to a file in an encoding: the byte order mark when asked for and the
// encoding has one, then every line followed by CR LF, the last one included.
//
// The file is written through a SafeFile: at every moment the target holds either its old
// or its complete new content. With a backup name, the target's old content is kept under
// that name just before the new content replaces it (SafeFile::keepBackup); backupFailed
// then tells whether a failed write failed because the backup could not be made.
//
// With a context, the write reports its progress over the lines and asks for Stop as it
// goes; a Stop ends it before the target is replaced, so the file stays as it was, and false
// is returned (the context tells a Stop from a failure).
bool WriteLinesEncoded(const QString &path, std::initializer_list<const LineStore *> parts,
                       TextEncoding encoding, bool withMark, const CodePage &ansi, QString *error = nullptr,
                       const QString &backupName = QString(), bool *backupFailed = nullptr,
                       OperationContext *context = nullptr);

inline bool WriteLinesEncoded(const QString &path, const LineStore &lines, TextEncoding encoding,
                              bool withMark, const CodePage &ansi, QString *error = nullptr)
{
    return WriteLinesEncoded(path, {&lines}, encoding, withMark, ansi, error);
}

// The same file format written a line at a time, for writers that make their lines one by
// one and need not hold them all: the mark at open, each line followed by CR LF, the text
// going out in large pieces, and the target replaced only at commit(). Dropped without
// commit() (a Stop, a failure elsewhere), it leaves the target as it was.
class LineFileWriter
{
public:
    LineFileWriter(TextEncoding encoding, const CodePage &ansi) : encoding_(encoding), ansi_(ansi) {}

    bool open(const QString &path, bool withMark);
    // Keeps the target's old content under backupName when commit() replaces it
    // (SafeFile::keepBackup); empty: no backup.
    void keepBackup(const QString &backupName) { file_.keepBackup(backupName); }
    bool add(std::string_view line);
    bool add(const LineStore &lines);
    bool commit();
    // The system's reason of the first failure.
    QString error() const { return file_.error(); }
    // True when commit() failed because the backup asked for could not be made.
    bool backupFailed() const { return file_.backupFailed(); }

private:
    bool flushWhenFull();

    TextEncoding encoding_;
    const CodePage &ansi_;
    SafeFile file_;
    std::string buffer_;
};
