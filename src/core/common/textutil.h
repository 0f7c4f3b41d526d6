#pragma once

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>

// Small text and file helpers shared across the engine.

// Characters of code 32 and below count as blanks when values are trimmed.
inline bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The system's message for an errno value.
inline QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// A folder name ending in a separator, as folders are stored and shown.
inline QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}
