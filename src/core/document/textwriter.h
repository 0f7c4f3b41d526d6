#pragma once

#include "encoding.h"
#include "linestore.h"

#include <QString>

#include <initializer_list>

// Writes lines to a file in an encoding: the byte order mark when asked for and the
// encoding has one, then every line followed by CR LF, the last one included.
//
// The file is written through a SafeFile: at every moment the target holds either its old
// or its complete new content. With a backup name, the target's old content is kept under
// that name just before the new content replaces it (SafeFile::keepBackup).
bool WriteLinesEncoded(const QString &path, std::initializer_list<const LineStore *> parts,
                       TextEncoding encoding, bool withMark, const CodePage &ansi, QString *error = nullptr,
                       const QString &backupName = QString());

inline bool WriteLinesEncoded(const QString &path, const LineStore &lines, TextEncoding encoding,
                              bool withMark, const CodePage &ansi, QString *error = nullptr)
{
    return WriteLinesEncoded(path, {&lines}, encoding, withMark, ansi, error);
}
