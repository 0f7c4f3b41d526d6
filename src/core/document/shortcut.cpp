#include "shortcut.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// The values of the [Desktop Entry] group that matter here.
struct LinkEntry
{
    QString type;
    QString url;
};

// Desktop entry values escape a few characters with a backslash.
QString unescaped(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        default:
            out += next;
            break;
        }
    }
    return out;
}

std::optional<LinkEntry> readLinkEntry(const QString &path)
{
    if (!path.endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive))
        return std::nullopt;
    QFile file(path);
    // A link file is a few lines; anything large is not one, and neither is anything but a
    // regular file (opening a FIFO would wait for a writer).
    if (!QFileInfo(path).isFile() || file.size() > 64 * 1024 || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    LinkEntry entry;
    bool inEntry = false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = unescaped(line.mid(eq + 1).trimmed());
        if (key == QStringLiteral("Type"))
            entry.type = value;
        else if (key == QStringLiteral("URL"))
            entry.url = value;
    }
    if (entry.type != QStringLiteral("Link"))
        return std::nullopt;
    return entry;
}

// The local file a link's URL names: a file: URL or a plain absolute path.
std::optional<QString> localTarget(const QString &url)
{
    if (url.startsWith(QLatin1Char('/')))
        return url;
    const QUrl parsed(url);
    if (parsed.isLocalFile())
        return parsed.toLocalFile();
    return std::nullopt;
}

QString followLinks(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    // A dangling link names its target, so the user reads which file is missing.
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

} // namespace

std::optional<QString> resolveShortcut(const QString &path)
{
    const QString target = followLinks(path);
    const std::optional<LinkEntry> link = readLinkEntry(target);
    if (!link)
        return target;
    const std::optional<QString> local = localTarget(link->url);
    if (!local)
        return std::nullopt;
    return followLinks(*local);
}
