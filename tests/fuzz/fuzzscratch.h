#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace fuzz {

// A folder for the files a target writes on every run: a memory-backed one keeps that
// cheap (flushing a file to a real disk costs milliseconds). scripts/fuzz hands each target
// a folder of its own in TABVOU_FUZZ_SCRATCH and removes it afterwards: a target that fails
// or is stopped ends without running destructors, so a folder of its own would be left.
inline const QString &scratchFolder()
{
    static const QString given = qEnvironmentVariable("TABVOU_FUZZ_SCRATCH");
    if (!given.isEmpty())
        return given;
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/tabvou-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/tabvou-fuzz-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

} // namespace fuzz
