#pragma once

// Files made to hurt a reader: odd bytes, odd sizes, odd names, things that are not files.
// The command line's and the window's tests open each of them; each must give a clear
// message or a sound result, never a crash or a hang, and never a changed input file.

#include "testsupport.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hostile {

struct Case
{
    const char *title;
    QByteArray name; // as the file system holds it; not always UTF-8
    enum Kind
    {
        File,
        Folder,
        Fifo
    } kind = File;
    QByteArray content;
    int lines = -1;             // the lines it loads as; -1: it can't be loaded
    QByteArray convertedNoTrim; // what `convert IN OUT --no-trim` writes when it loads
};

inline QByteArray utf16le(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

inline const QList<Case> &cases()
{
    static const QList<Case> all = [] {
        QList<Case> list;
        const QByteArray nul("a,b\0c\r\n\0,2\r\n", 12);
        list.append({"NUL bytes", "nul.csv", Case::File, nul, 2, nul});
        QByteArray longLine = "start," + QByteArray(100 * 1024 * 1024, 'x') + ",end\r\nnext,line\r\n";
        list.append({"a 100 MB line", "long.csv", Case::File, longLine, 2, longLine});
        list.append(
            {"lone CR line ends", "cr.csv", Case::File, "a,b\rc,d\re,f", 3, "a,b\r\nc,d\r\ne,f\r\n"});
        list.append(
            {"UTF-8 byte order mark alone", "bom8.csv", Case::File, "\xEF\xBB\xBF", 0, "\xEF\xBB\xBF"});
        list.append(
            {"UTF-16 byte order mark alone", "bom16.csv", Case::File, "\xFF\xFE", 0, "\xFF\xFE"});
        list.append({"odd-length UTF-16", "odd16.csv", Case::File,
                     "\xFF\xFE" + utf16le("a,b\r\nc") + "d", 2,
                     "\xFF\xFE" + utf16le(QStringLiteral("a,b\r\nc\uFFFD\r\n"))});
        const QByteArray invalid = "caf\xC3\xA9,\xC3\x28,\xFF\xFE\r\n\x80,z\r\n";
        list.append({"invalid UTF-8", "invalid8.csv", Case::File, invalid, 2, invalid});
        list.append({"a folder", "folder.csv", Case::Folder, {}, -1, {}});
        list.append({"a FIFO", "fifo.csv", Case::Fifo, {}, -1, {}});
        list.append({"a name with line breaks", "new\nline\r.csv", Case::File, "a,b\r\n", 1, "a,b\r\n"});
        // Such a name can't even be named to the program: it must say so rather than open,
        // or write, another file.
        list.append({"a name with bytes that are not UTF-8",
                     "bad\xFF\xFEname.csv",
                     Case::File,
                     "a,b\r\n",
                     -1,
                     {}});
        return list;
    }();
    return all;
}

inline QByteArray pathOf(const QString &folder, const Case &c)
{
    return QFile::encodeName(folder) + '/' + c.name;
}

inline bool make(const QString &folder, const Case &c)
{
    const QByteArray path = pathOf(folder, c);
    switch (c.kind) {
    case Case::Folder:
        return ::mkdir(path.constData(), 0755) == 0;
    case Case::Fifo:
        return ::mkfifo(path.constData(), 0644) == 0;
    case Case::File:
        break;
    }
    FILE *f = std::fopen(path.constData(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(c.content.constData(), 1, std::size_t(c.content.size()), f) ==
                    std::size_t(c.content.size());
    return std::fclose(f) == 0 && ok;
}

// What the input is, to compare before and after: its kind, size, times and bytes.
inline QByteArray state(const QString &folder, const Case &c)
{
    const QByteArray path = pathOf(folder, c);
    struct stat st
    {
    };
    if (::lstat(path.constData(), &st) != 0)
        return "missing";
    QByteArray out = QByteArray::number(st.st_mode) + ' ' + QByteArray::number(qlonglong(st.st_ino)) +
                     ' ' + QByteArray::number(qlonglong(st.st_size)) + ' ' +
                     QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.' +
                     QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
    if (S_ISREG(st.st_mode)) {
        FILE *f = std::fopen(path.constData(), "rb");
        QByteArray bytes(qsizetype(st.st_size), '\0');
        const bool read = f && std::fread(bytes.data(), 1, bytes.size(), f) == std::size_t(bytes.size());
        if (f)
            std::fclose(f);
        out += read && bytes == c.content ? " same bytes" : " other bytes";
    }
    return out;
}

// The names in a folder as the file system holds them (QDir leaves out names that are not
// UTF-8).
inline QList<QByteArray> entries(const QString &folder)
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    return names;
}

// Removes the case's input, which QTemporaryDir can't when its name is not UTF-8.
inline void remove(const QString &folder, const Case &c)
{
    const QByteArray path = pathOf(folder, c);
    if (c.kind == Case::Folder)
        ::rmdir(path.constData());
    else
        ::unlink(path.constData());
}

} // namespace hostile
