#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace fuzz {

// A folder for the files a target writes on every run: a memory-backed one keeps that
// cheap (flushing a file to a real disk costs milliseconds).
inline const QString &scratchFolder()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/tabvou-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/tabvou-fuzz-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

} // namespace fuzz
