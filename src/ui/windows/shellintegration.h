#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class Prompter;

// Where the desktop integration of one user lives. Nothing is ever written outside these
// folders, and nothing needs root rights.
struct ShellPaths
{
    QString program;    // the running program's absolute path
    QString dataHome;   // $XDG_DATA_HOME: applications/ and mime/packages/
    QString configHome; // $XDG_CONFIG_HOME: mimeapps.list
    QString desktop;    // the desktop folder, made when a shortcut needs it
    QString iniFile;    // the main settings file: section "shell" remembers replaced defaults

    // The folders of the user running the program.
    static ShellPaths forUser(const QString &program, const QString &iniFile);
};

// The program's place on the desktop, for the user's own account: the association of a file
// extension with the program (its launcher names the type, mimeapps.list makes it the
// default, and a type of its own is defined when the system knows none for the extension),
// an "Open With" entry for every file, and a launcher on the desktop. Every change can be
// undone, and the user's other settings in mimeapps.list stay byte for byte.
//
// Files are written through a temporary file and a rename; a file the program did not write
// (it lacks "X-TabvoU-Written=true") is replaced only when the user agrees.
class ShellIntegration
{
public:
    ShellIntegration(const ShellPaths &paths, Prompter &prompter);

    // The launcher the commands write and mimeapps.list names.
    static QString launcherName() { return QStringLiteral("tabvou.desktop"); }
    QString launcherPath() const;
    QString mimeAppsPath() const;
    // The type definition written for an extension the system knows no type for.
    QString packagePath(const QString &extension) const;
    // The type the association of extension (".csv") uses: the system's type for "x" +
    // extension, else (the system knows none) the program's own one made of fileType.
    QString typeForExtension(const QString &extension, const QString &fileType) const;

    // "Associate Tabvo with Extension". True when the association was made; the caller then
    // makes extension the default extension of the save dialog.
    bool associate(const QString &extension, const QString &fileType, const QString &description);
    // "Remove Association": the default for the extension's type back to what it was, the
    // type out of the launcher, the own type definition gone, the launcher too once unused.
    // Nothing to undo: nothing happens.
    void removeAssociation(const QString &extension);
    // "Add Tabvo to the Open With Menu" / "Remove Tabvo from the Open With Menu".
    void addOpenWith();
    void removeOpenWith();
    // "Create Shortcut": a launcher named text on the desktop. True when it was written.
    bool createShortcut(const QString &text);

    // Texts shown to the user.
    static QString emptyFieldsText() { return QStringLiteral("Some fields are empty,\r\nplease enter the desired values"); }
    static QString badExtensionText() { return QStringLiteral("Extension with Dot: a dot and letters or digits"); }
    static QString noRightsText() { return QStringLiteral("no Rights to Change"); }
    static QString badShortcutText() { return QStringLiteral("Enter a name without /"); }
    static QString replaceText(const QString &path) { return path + QStringLiteral(" already exists. Replace it?"); }
    // The marker in every file the program writes.
    static QByteArray writtenMarker() { return QByteArrayLiteral("X-TabvoU-Written=true"); }

private:
    // The launcher's MimeType list; empty when there is no launcher of ours.
    QStringList launcherTypes() const;
    // Writes the launcher with types, or removes it when nothing needs it any more (no type,
    // and no "Open With" entry).
    bool updateLauncher(const QStringList &types, bool openWith);
    // mimeapps.list offers the program for every file.
    bool openWithActive() const;
    QByteArray launcherText(const QStringList &types) const;
    // Writes bytes to path through a temporary file (mode: the file's permissions; -1 keeps
    // those of the file replaced, or gives a new one the usual ones); asks first when path
    // holds a file the program did not write. False when nothing was written (declined, or
    // the write failed: the user was told).
    bool writeFile(const QString &path, const QByteArray &bytes, int mode = -1);
    bool removeOwnFile(const QString &path);
    bool writeMimeApps(const QByteArray &before, const QByteArray &after);
    // The replaced default of a type, as remembered; nullopt when none is remembered.
    std::optional<QString> rememberedDefault(const QString &type) const;
    void rememberDefault(const QString &type, const QString &value);
    void forgetDefault(const QString &type);
    void refreshDatabases(bool mime, bool applications);

    ShellPaths paths_;
    Prompter &prompter_;
};

// Lines of a freedesktop key file (mimeapps.list) edited in place: the lines not touched
// keep their bytes.
namespace keyfile {
std::optional<QString> value(const QByteArray &text, const QString &section, const QString &key);
// Replaces the key's line, or adds it at the end of the section (the section at the end of
// the text when it is missing). A nullopt value removes the key's line.
QByteArray setValue(const QByteArray &text, const QString &section, const QString &key,
                    const std::optional<QString> &value);
// A value as a desktop file's string ("\\", "\n", "\t", "\r" escaped).
QString escaped(const QString &value);
// An argument of an Exec line: quoted, with the characters the quoting reserves escaped,
// then escaped as a string.
QString execArgument(const QString &argument);
} // namespace keyfile
