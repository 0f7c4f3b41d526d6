/*
 * Registers the program with the desktop for the current user. It writes a launcher under the data
 * home's applications folder and one MIME type package per unknown extension under mime/packages.
 * It also edits the default-application and any-file Open With entries of the user's
 * mimeapps.list. Files the program writes end with writtenMarker, which isOurs looks for. Such
 * files are replaced or removed freely; foreign files are replaced only after confirmation and are
 * never removed. mimeapps.list is edited line by line through the keyfile helpers. The default
 * that associate replaces is remembered in the ini file, so removeAssociation can put it back.
 */
#include "shellintegration.h"

#include "common/prompter.h"
#include "document/safefile.h"
#include "settings/tinifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

const QString kShellSection = QStringLiteral("shell");
const QString kDefaults = QStringLiteral("Default Applications");
const QString kAdded = QStringLiteral("Added Associations");
// Every file type descends from it, so an entry for it offers the program for any file.
const QString kAnyFile = QStringLiteral("application/octet-stream");

// A missing or unreadable file gives an empty array, which callers treat like an absent one:
// isOurs is false and keyfile finds nothing.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The lines of a text, each with its line end, so that joining them gives the text again.
QList<QByteArray> linesOf(const QByteArray &text)
{
    QList<QByteArray> lines;
    qsizetype from = 0;
    // "a\nb" gives "a\n" and "b"; an empty text gives no lines.
    while (from < text.size()) {
        qsizetype end = text.indexOf('\n', from);
        end = end < 0 ? text.size() : end + 1;
        lines << text.mid(from, end - from);
        from = end;
    }
    return lines;
}

QByteArray trimmedLine(const QByteArray &line)
{
    return line.trimmed();
}

bool isSectionHeader(const QByteArray &line)
{
    const QByteArray t = trimmedLine(line);
    return t.startsWith('[') && t.endsWith(']');
}

// The key of an entry line ("key=value"); empty for other lines.
QByteArray keyOf(const QByteArray &line)
{
    const QByteArray t = trimmedLine(line);
    // Blank lines, '#' comments, section headers and lines without '=' have no key.
    if (t.isEmpty() || t.startsWith('#') || isSectionHeader(t))
        return {};
    const qsizetype eq = t.indexOf('=');
    // Both sides are trimmed, so " Exec = x" has the key "Exec".
    return eq < 0 ? QByteArray() : t.left(eq).trimmed();
}

QString valueOf(const QByteArray &line)
{
    const QByteArray t = trimmedLine(line);
    // Only called on lines that keyOf found a key in, so '=' is always present here.
    return QString::fromUtf8(t.mid(t.indexOf('=') + 1).trimmed());
}

// The first line of section and the line after its last one; (-1, -1) when it is missing.
std::pair<int, int> sectionSpan(const QList<QByteArray> &lines, const QString &section)
{
    // Only the first section with this exact header counts. Its span ends at the next header or at
    // the end of the text.
    const QByteArray header = '[' + section.toUtf8() + ']';
    for (int i = 0; i < lines.size(); ++i) {
        if (trimmedLine(lines.at(i)) != header)
            continue;
        int end = i + 1;
        while (end < lines.size() && !isSectionHeader(lines.at(end)))
            ++end;
        return {i, end};
    }
    return {-1, -1};
}

// A list value ("a;b;") as its items.
QStringList listItems(const QString &value)
{
    // "a; b;; ;" gives ["a", "b"]; removeAll drops items that were only blanks before trimming.
    QStringList items = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &item : items)
        item = item.trimmed();
    items.removeAll(QString());
    return items;
}

QString listValue(const QStringList &items)
{
    // Items are written with a trailing ';', and an empty list gives an empty value rather than
    // ";".
    return items.isEmpty() ? QString() : items.join(QLatin1Char(';')) + QLatin1Char(';');
}

bool isOurs(const QByteArray &bytes)
{
    // The marker counts either as a plain line (launchers) or inside an XML comment (type
    // packages).
    for (const QByteArray &line : linesOf(bytes))
        if (trimmedLine(line) == ShellIntegration::writtenMarker() ||
            trimmedLine(line) == "<!-- " + ShellIntegration::writtenMarker() + " -->")
            return true;
    return false;
}

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The own type made of the "File Type:" text: lower case, and anything but a-z 0-9 . + -
// as "-", so it is a valid type name whatever was typed.
QString ownType(const QString &fileType)
{
    QString name;
    for (const QChar c : fileType.toLower()) {
        // "My CSV!" gives "my-csv-", so the type is "application/x-my-csv-".
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                           c == QLatin1Char('+') || c == QLatin1Char('-');
        name += plain ? c : QLatin1Char('-');
    }
    return QStringLiteral("application/x-") + name;
}

} // namespace

// ---- key files ----

namespace keyfile {

std::optional<QString> value(const QByteArray &text, const QString &section, const QString &key)
{
    const QList<QByteArray> lines = linesOf(text);
    const auto [from, to] = sectionSpan(lines, section);
    // The from >= 0 test makes a missing section find nothing; the first matching key wins.
    for (int i = from + 1; from >= 0 && i < to; ++i)
        if (keyOf(lines.at(i)) == key.toUtf8())
            return valueOf(lines.at(i));
    return std::nullopt;
}

QByteArray setValue(const QByteArray &text, const QString &section, const QString &key,
                    const std::optional<QString> &value)
{
    QList<QByteArray> lines = linesOf(text);
    // A full line with its line end; empty when the key is to be deleted.
    const QByteArray entry = value ? key.toUtf8() + '=' + value->toUtf8() + '\n' : QByteArray();
    auto [from, to] = sectionSpan(lines, section);
    if (from < 0) {
        // Deleting from a missing section leaves the text unchanged.
        if (!value)
            return text;
        if (!lines.isEmpty() && !lines.last().endsWith('\n'))
            lines.last().append('\n');
        // A new section is set off by a blank line: "x=1" becomes "x=1\n\n[S]\nk=v\n".
        if (!lines.isEmpty() && !trimmedLine(lines.last()).isEmpty())
            lines << QByteArray("\n");
        lines << '[' + section.toUtf8() + "]\n" << entry;
        return lines.join();
    }
    for (int i = from + 1; i < to; ++i) {
        if (keyOf(lines.at(i)) != key.toUtf8())
            continue;
        if (value) {
            // The line keeps its own line end (or its lack of one at the end of the text).
            lines[i] = lines.at(i).endsWith('\n') ? entry : entry.chopped(1);
        } else {
            // Only the first line with the key is removed or replaced; later duplicates stay.
            lines.removeAt(i);
        }
        return lines.join();
    }
    if (!value)
        return text;
    // After the section's last entry, before the blank lines that end it.
    int at = to;
    // Walks back over the blank lines at the end of the section, never past the header.
    while (at > from + 1 && trimmedLine(lines.at(at - 1)).isEmpty())
        --at;
    if (at > 0 && !lines.at(at - 1).endsWith('\n'))
        lines[at - 1].append('\n');
    lines.insert(at, entry);
    return lines.join();
}

QString escaped(const QString &value)
{
    QString out;
    for (const QChar c : value) {
        // Each control character becomes a backslash escape, so a value always stays on one line.
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString execArgument(const QString &argument)
{
    // Inside the quotes a backslash, a double quote, a backquote and a dollar sign are
    // escaped with a backslash; a percent sign is doubled, so no field code hides in a path.
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    // Two layers: the Exec quoting first, then the general escaping. A path "a\b" becomes "a\\b"
    // inside quotes, then every backslash is doubled again, giving four.
    return escaped(QLatin1Char('"') + quoted + QLatin1Char('"'));
}

} // namespace keyfile

// ---- paths ----

ShellPaths ShellPaths::forUser(const QString &program, const QString &iniFile)
{
    ShellPaths paths;
    // Made absolute, so the launcher works whatever the working folder.
    paths.program = QFileInfo(program).absoluteFilePath();
    paths.dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    paths.configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    paths.desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    paths.iniFile = iniFile;
    return paths;
}

ShellIntegration::ShellIntegration(const ShellPaths &paths, Prompter &prompter)
    : paths_(paths), prompter_(prompter)
{
}

QString ShellIntegration::launcherPath() const
{
    return paths_.dataHome + QStringLiteral("/applications/") + launcherName();
}

QString ShellIntegration::mimeAppsPath() const
{
    return paths_.configHome + QStringLiteral("/mimeapps.list");
}

QString ShellIntegration::packagePath(const QString &extension) const
{
    // mid(1) drops the leading dot, so ".abc" gives a package file ending in "-abc.xml".
    return paths_.dataHome + QStringLiteral("/mime/packages/tabvou-") + extension.mid(1) + QStringLiteral(".xml");
}

QString ShellIntegration::typeForExtension(const QString &extension, const QString &fileType) const
{
    // A type this program defined earlier for the extension stays its type.
    const QByteArray package = readAll(packagePath(extension));
    if (isOurs(package)) {
        // The type is the first mime-type attribute in the program's own package.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("<mime-type type=\"([^\"]+)\"")).match(QString::fromUtf8(package));
        if (m.hasMatch())
            return m.captured(1);
    }
    const QString known =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("x") + extension, QMimeDatabase::MatchExtension).name();
    return known == kAnyFile ? ownType(fileType) : known;
}

// ---- the launcher ----

QStringList ShellIntegration::launcherTypes() const
{
    const QByteArray bytes = readAll(launcherPath());
    // A launcher that is not the program's own contributes no types, so they are never merged into
    // a new one.
    if (!isOurs(bytes))
        return {};
    return listItems(keyfile::value(bytes, QStringLiteral("Desktop Entry"), QStringLiteral("MimeType")).value_or(QString()));
}

QByteArray ShellIntegration::launcherText(const QStringList &types) const
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=TabvoU\n"
                                  "GenericName=CSV Editor\n"
                                  "Comment=Edit delimited text files (CSV)\n");
    // The quoted program is followed by %f, through which the desktop passes one file path.
    text += QStringLiteral("Exec=") + keyfile::execArgument(paths_.program) + QStringLiteral(" %f\n");
    text += QStringLiteral("TryExec=") + keyfile::escaped(paths_.program) + QLatin1Char('\n');
    text += QStringLiteral("Icon=tabvou\nTerminal=false\nCategories=Office;Spreadsheet;\n");
    if (!types.isEmpty())
        text += QStringLiteral("MimeType=") + listValue(types) + QLatin1Char('\n');
    return text.toUtf8() + writtenMarker() + '\n';
}

bool ShellIntegration::openWithActive() const
{
    const QString added = keyfile::value(readAll(mimeAppsPath()), kAdded, kAnyFile).value_or(QString());
    // Open With is active while the launcher's name is in the Added Associations list for
    // application/octet-stream.
    return listItems(added).contains(launcherName());
}

bool ShellIntegration::updateLauncher(const QStringList &types, bool openWith)
{
    // With no types and no Open With, the launcher has nothing to offer and is removed, but only
    // if it is the program's own.
    if (types.isEmpty() && !openWith)
        return removeOwnFile(launcherPath());
    const QByteArray text = launcherText(types);
    // Identical content is not written again.
    if (readAll(launcherPath()) == text)
        return true;
    return writeFile(launcherPath(), text);
}

// ---- writing ----

bool ShellIntegration::writeFile(const QString &path, const QByteArray &bytes, int mode)
{
    const QFileInfo info(path);
    // Replacing an existing file without the marker needs a Yes; any other answer cancels with a
    // false result and no further message.
    if (info.exists() && !isOurs(readAll(path)) &&
        prompter_.message(MessageKind::Confirmation, Prompter::programTitle(), replaceText(path),
                          DialogButton::Yes | DialogButton::No) != DialogButton::Yes)
        return false;
    SafeFile file;
    // The chain stops at the first failing step: folder, open, optional mode, write, commit. A
    // negative mode skips fchmod. Any failure aborts the file and shows the no-rights message.
    const bool written = QDir().mkpath(info.absolutePath()) && file.open(path) &&
                         (mode < 0 || fchmod(file.handle(), mode_t(mode)) == 0) &&
                         file.write(std::string_view(bytes.constData(), std::size_t(bytes.size()))) &&
                         file.commit();
    if (!written) {
        file.abort();
        prompter_.information(noRightsText());
    }
    return written;
}

bool ShellIntegration::removeOwnFile(const QString &path)
{
    // A missing file, or one without the marker, counts as success and is left in place.
    if (!QFileInfo::exists(path) || !isOurs(readAll(path)))
        return true;
    if (QFile::remove(path))
        return true;
    prompter_.information(noRightsText());
    return false;
}

bool ShellIntegration::writeMimeApps(const QByteArray &before, const QByteArray &after)
{
    // Unchanged content is not written, so a missing mimeapps.list is not created when nothing
    // changes.
    if (before == after)
        return true;
    // The user's own file: never asked about, changed only in the lines the program owns.
    SafeFile file;
    const bool written = QDir().mkpath(paths_.configHome) && file.open(mimeAppsPath()) &&
                         file.write(std::string_view(after.constData(), std::size_t(after.size()))) &&
                         file.commit();
    if (!written) {
        file.abort();
        prompter_.information(noRightsText());
    }
    return written;
}

// ---- remembered defaults ----

std::optional<QString> ShellIntegration::rememberedDefault(const QString &type) const
{
    const TIniFile ini(paths_.iniFile);
    // The key test tells a remembered empty value (there was no default) from no remembered value
    // at all.
    if (!ini.ReadSection(kShellSection).contains(type, Qt::CaseInsensitive))
        return std::nullopt;
    return ini.ReadString(kShellSection, type, QString());
}

void ShellIntegration::rememberDefault(const QString &type, const QString &value)
{
    TIniFile ini(paths_.iniFile);
    ini.WriteString(kShellSection, type, value);
}

void ShellIntegration::forgetDefault(const QString &type)
{
    TIniFile ini(paths_.iniFile);
    ini.DeleteKey(kShellSection, type);
}

void ShellIntegration::refreshDatabases(bool mime, bool applications)
{
    // The desktop reads types and launchers through caches. Not every system has the tools:
    // the caches are then rebuilt by the desktop itself, so a failure here changes nothing.
    auto run = [](const QString &tool, const QString &folder) {
        const QString program = QStandardPaths::findExecutable(tool);
        if (program.isEmpty() || !QFileInfo::exists(folder))
            return;
        QProcess process;
        // Error output goes to the program's own stderr; standard output is discarded.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, {folder});
        // Waits up to ten seconds; a tool still running then is killed and waited for.
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
        }
    };
    if (mime)
        run(QStringLiteral("update-mime-database"), paths_.dataHome + QStringLiteral("/mime"));
    if (applications)
        run(QStringLiteral("update-desktop-database"), paths_.dataHome + QStringLiteral("/applications"));
}

// ---- the commands ----

bool ShellIntegration::associate(const QString &extension, const QString &fileType, const QString &description)
{
    if (extension.isEmpty() || fileType.isEmpty() || description.isEmpty()) {
        prompter_.information(emptyFieldsText());
        return false;
    }
    // "*" or "/" would claim every file, or write the type definition elsewhere.
    if (!QRegularExpression(QStringLiteral("^\\.[A-Za-z0-9_-]+$")).match(extension).hasMatch()) {
        prompter_.information(badExtensionText());
        return false;
    }
    const QString type = typeForExtension(extension, fileType);
    bool packageWritten = false;
    // The system's types need no definition; a type of the program's own keeps its one.
    const QString known =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("x") + extension, QMimeDatabase::MatchExtension).name();
    // A package is written only for an extension the system does not know, or one whose package is
    // already the program's.
    if (known == kAnyFile || isOurs(readAll(packagePath(extension)))) {
        const QString package =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                           "  <!-- ") + QString::fromLatin1(writtenMarker()) + QStringLiteral(" -->\n"
                           "  <mime-type type=\"") + xmlEscaped(type) + QStringLiteral("\">\n"
                           "    <comment>") + xmlEscaped(description) + QStringLiteral("</comment>\n"
                           "    <sub-class-of type=\"text/plain\"/>\n"
                           "    <glob pattern=\"*") + xmlEscaped(extension) + QStringLiteral("\"/>\n"
                           "  </mime-type>\n"
                           "</mime-info>\n");
        const QByteArray bytes = package.toUtf8();
        // packageWritten decides below whether the MIME cache is rebuilt.
        if (readAll(packagePath(extension)) != bytes) {
            if (!writeFile(packagePath(extension), bytes))
                return false;
            packageWritten = true;
        }
    }
    QStringList types = launcherTypes();
    if (!types.contains(type))
        types << type;
    // The Open With state is kept as mimeapps.list has it.
    if (!updateLauncher(types, openWithActive()))
        return false;
    const QByteArray before = readAll(mimeAppsPath());
    // Remembered only the first time, so a later associate does not record the program itself as
    // the old default. An empty string records that there was none.
    if (!rememberedDefault(type))
        rememberDefault(type, keyfile::value(before, kDefaults, type).value_or(QString()));
    if (!writeMimeApps(before, keyfile::setValue(before, kDefaults, type, launcherName())))
        return false;
    refreshDatabases(packageWritten, true);
    return true;
}

void ShellIntegration::removeAssociation(const QString &extension)
{
    if (!QRegularExpression(QStringLiteral("^\\.[A-Za-z0-9_-]+$")).match(extension).hasMatch()) {
        prompter_.information(badExtensionText());
        return;
    }
    // The type can be found without the "File Type:" text: an own type is in its definition.
    const QString type = typeForExtension(extension, QString());
    const std::optional<QString> remembered = rememberedDefault(type);
    QStringList types = launcherTypes();
    const bool inLauncher = types.contains(type);
    const bool ownPackage = isOurs(readAll(packagePath(extension)));
    // Nothing of the program's is left for this type, so nothing changes.
    if (!remembered && !inLauncher && !ownPackage)
        return;

    const QByteArray before = readAll(mimeAppsPath());
    QByteArray after = before;
    // The default goes back only while it is still the program: a default the user chose
    // since then stays.
    if (keyfile::value(before, kDefaults, type) == launcherName())
        after = keyfile::setValue(before, kDefaults, type,
                                  remembered && !remembered->isEmpty() ? remembered : std::nullopt);
    // Each step runs only if the one before succeeded. A failed write here keeps the remembered
    // default for a later attempt.
    if (!writeMimeApps(before, after))
        return;
    if (remembered)
        forgetDefault(type);
    types.removeAll(type);
    if (!updateLauncher(types, openWithActive()))
        return;
    if (ownPackage && !removeOwnFile(packagePath(extension)))
        return;
    refreshDatabases(ownPackage, true);
}

void ShellIntegration::addOpenWith()
{
    const QByteArray before = readAll(mimeAppsPath());
    QStringList items = listItems(keyfile::value(before, kAdded, kAnyFile).value_or(QString()));
    // Added only once; the list keeps the user's other entries.
    if (!items.contains(launcherName()))
        items << launcherName();
    // The launcher first: the entry must not name a launcher that isn't there.
    if (!updateLauncher(launcherTypes(), true))
        return;
    if (!writeMimeApps(before, keyfile::setValue(before, kAdded, kAnyFile, listValue(items))))
        return;
    refreshDatabases(false, true);
}

void ShellIntegration::removeOpenWith()
{
    const QByteArray before = readAll(mimeAppsPath());
    QStringList items = listItems(keyfile::value(before, kAdded, kAnyFile).value_or(QString()));
    if (!items.contains(launcherName()))
        return;
    items.removeAll(launcherName());
    // When the program was the last item, the key is deleted rather than left empty.
    const std::optional<QString> value = items.isEmpty() ? std::nullopt : std::optional(listValue(items));
    if (!writeMimeApps(before, keyfile::setValue(before, kAdded, kAnyFile, value)))
        return;
    // mimeapps.list is changed before the launcher, the reverse of addOpenWith, so the entry never
    // names a launcher that is gone.
    updateLauncher(launcherTypes(), false);
    refreshDatabases(false, true);
}

bool ShellIntegration::createShortcut(const QString &text)
{
    // The text becomes the file name on the desktop, so empty, ".", ".." and any '/' are refused.
    if (text.isEmpty() || text == QLatin1String(".") || text == QLatin1String("..") || text.contains(QLatin1Char('/'))) {
        prompter_.information(badShortcutText());
        return false;
    }
    QString content = QStringLiteral("[Desktop Entry]\nType=Application\n");
    content += QStringLiteral("Name=") + keyfile::escaped(text) + QLatin1Char('\n');
    content += QStringLiteral("Exec=") + keyfile::execArgument(paths_.program) + QStringLiteral(" %f\n");
    content += QStringLiteral("Path=") + keyfile::escaped(QFileInfo(paths_.program).absolutePath()) + QLatin1Char('\n');
    content += QStringLiteral("Icon=tabvou\n");
    const QString path = paths_.desktop + QLatin1Char('/') + text + QStringLiteral(".desktop");
    // Mode 0755 makes the shortcut executable. A foreign file with the same name is replaced only
    // after confirmation in writeFile.
    return writeFile(path, content.toUtf8() + writtenMarker() + '\n', 0755);
}
