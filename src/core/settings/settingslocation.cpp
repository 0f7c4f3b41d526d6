#include "settingslocation.h"

#include "common/textutil.h"

#include "common/prompter.h"
#include "document/safefile.h"
#include "tinifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <unistd.h>

namespace {

const QString kVendorProgram = QStringLiteral("Velmor/TabvoU/");

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be
// ignored), else the given folder in the home folder; empty when there is no home folder.
QString xdgFolder(const char *variable, const char *inHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        return QString();
    return QDir::cleanPath(home + u'/' + QLatin1String(inHome));
}

bool sameFolder(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// A folder the program may keep its temporary files in: created when missing, only ours.
bool usableWorkFolder(const QString &folder, bool privateToUser)
{
    if (!QDir().mkpath(folder))
        return false;
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    if (privateToUser) {
        // A shared temporary folder: another user could have made this folder (or a link
        // to one of theirs) first.
        if (info.isSymLink() || info.ownerId() != ::getuid())
            return false;
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return true;
}

} // namespace

SettingsLocation::SettingsLocation(const QString &programFolder)
    : programFolder_(withSlash(QDir::cleanPath(programFolder)))
{
}

QString SettingsLocation::iniName()
{
    return QStringLiteral("tabvou.ini");
}
QString SettingsLocation::historyName()
{
    return QStringLiteral("tabvou.dat");
}

QString SettingsLocation::portableMarkerPath() const
{
    return programFolder_ + QStringLiteral("_pini.dat");
}

QString SettingsLocation::portableLabel() const
{
    return portable_ ? QStringLiteral("portable") : QStringLiteral("not portable");
}

QString SettingsLocation::userSettingsFolder()
{
    const QString base = xdgFolder("XDG_DATA_HOME", ".local/share");
    return base.isEmpty() ? QString() : base + u'/' + kVendorProgram;
}

QString SettingsLocation::oldSettingsFolder()
{
    const QString base = xdgFolder("XDG_CONFIG_HOME", ".config");
    return base.isEmpty() ? QString() : base + u'/' + kVendorProgram;
}

bool SettingsLocation::readPortableMarker() const
{
    const TIniFile marker(portableMarkerPath());
    return marker.ReadBool(QStringLiteral("Options"), QStringLiteral("Portable"), false);
}

void SettingsLocation::writePortableMarker() const
{
    TIniFile marker(portableMarkerPath());
    marker.WriteBool(QStringLiteral("Options"), QStringLiteral("Portable"), portable_);
}

void SettingsLocation::start(Prompter &prompter)
{
    SetPortable(readPortableMarker(), prompter);
}

void SettingsLocation::SetPortable(bool portable, Prompter &prompter)
{
    portable_ = portable;
    if (portable) {
        settingsFolder_ = programFolder_;
        iniFileName_ = settingsFolder_ + iniName();
        historyFileName_ = settingsFolder_ + historyName();
        TIniFile test(iniFileName_);
        test.WriteString(QStringLiteral("options"), QStringLiteral("test"), QStringLiteral("het wil!"));
        if (!test.LastSaveSucceeded()) {
            prompter.warning(QStringLiteral("You don't have rights to set Tabvo in Portable Mode"));
            SetPortable(false, prompter);
        }
        return;
    }
    settingsFolder_ = userSettingsFolder();
    if (!settingsFolder_.isEmpty())
        QDir().mkpath(settingsFolder_);
    iniFileName_ = settingsFolder_ + iniName();
    historyFileName_ = settingsFolder_ + historyName();
    const QString oldFolder = oldSettingsFolder();
    if (!oldFolder.isEmpty() && !settingsFolder_.isEmpty())
        moveFromOldFolder(oldFolder);
}

void SettingsLocation::moveFromOldFolder(const QString &oldFolder) const
{
    const QString oldIni = oldFolder + iniName();
    if (!QFileInfo(oldIni).isFile())
        return;
    // With both XDG folders set to one folder the old file is the new one: nothing to move,
    // and deleting it would lose every setting.
    if (sameFolder(oldFolder, settingsFolder_))
        return;
    // The copy replaces the target in one rename; the old file goes only once its copy is in
    // place, so a failed copy loses nothing.
    if (!copyFileSafely(oldIni, iniFileName_))
        return;
    QFile::remove(oldIni);
    QDir().rmdir(oldFolder);
}

bool SettingsLocation::setUpWorkFolder(Prompter &prompter)
{
    // The program's temporary files go into a folder of their own: the clean-up at exit
    // deletes every "tmp*" file in it, which must never hit another program's files.
    workFolder_.clear();
    const QString roaming = xdgFolder("XDG_CONFIG_HOME", ".config");
    if (!roaming.isEmpty() && QFileInfo(roaming).isDir()) {
        const QString folder = roaming + QStringLiteral("/tabvou-temp");
        if (usableWorkFolder(folder, false))
            workFolder_ = folder + u'/';
    }
    // The system's temporary folder is empty here when TMPDIR names no folder.
    const QString temp = QDir::tempPath();
    if (workFolder_.isEmpty() && !temp.isEmpty() && QFileInfo(temp).isDir()) {
        const QString folder =
            QDir::cleanPath(temp) + QStringLiteral("/tabvou-temp-") + QString::number(::getuid());
        if (usableWorkFolder(folder, true))
            workFolder_ = folder + u'/';
    }
    if (workFolder_.isEmpty()) {
        prompter.information(QStringLiteral("Cannot create or find Windows temporary folder"));
        return false;
    }
    return true;
}

void SettingsLocation::deleteTemporaryFiles() const
{
    if (workFolder_.isEmpty())
        return;
    // "tmp*.*" matches names without a dot too, so every name that begins with "tmp".
    const QDir dir(workFolder_);
    const auto entries = dir.entryInfoList(
        {QStringLiteral("tmp*")}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries)
        if (!entry.isDir())
            QFile::remove(entry.absoluteFilePath());
}
