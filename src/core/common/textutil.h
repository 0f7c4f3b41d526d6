#pragma once

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>
#include <string_view>

// Small text and file helpers shared across the engine.

// Characters of code 32 and below count as blanks when values are trimmed.
inline bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// s without its blanks at both ends.
inline std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The system's message for an errno value.
inline QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// A folder name ending in a separator, as folders are stored and shown.
inline QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Renames a file, replacing the target in one step when it exists (QFile::rename refuses to
// replace one).
inline bool renameFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}
