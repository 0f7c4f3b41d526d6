#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringEncoder>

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

// A settings file as the settings store writes it: the UTF-16 LE byte order mark, then
// the text in UTF-16 LE.
inline QByteArray utf16File(const QString &text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(encoder(text));
}

} // namespace testsupport
