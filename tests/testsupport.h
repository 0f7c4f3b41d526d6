#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Small helpers shared by the test executables.
namespace testsupport {

// The path of a fixture below tests/data.
inline QString dataPath(const QString &relative)
{
    return QStringLiteral(TABVOU_TEST_DATA) + u'/' + relative;
}

// The bytes of a file; empty when it can't be read.
inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace testsupport
