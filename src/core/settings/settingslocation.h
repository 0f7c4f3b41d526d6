#pragma once

#include <QString>

class Prompter;

// Where the settings live, and the work folder for temporary files.
//
// The marker file _pini.dat beside the program (section "Options", key "Portable") decides:
// - portable: the settings files are in the program's folder;
// - per user: in $XDG_DATA_HOME (default ~/.local/share) + "Velmor/TabvoU/", created when
//   missing. A tabvou.ini left in the old folder $XDG_CONFIG_HOME/Velmor/TabvoU/ (default
//   ~/.config) moves there on the first start that finds it.
// The main settings file is tabvou.ini, the text-history file tabvou.dat, both in the
// settings folder.
class SettingsLocation
{
public:
    // programFolder: the folder of the executable (QCoreApplication::applicationDirPath());
    // tests pass a folder of their own.
    explicit SettingsLocation(const QString &programFolder);

    // Start-up: reads the portable flag from _pini.dat and sets the location up with it.
    void start(Prompter &prompter);

    // Sets the settings folder and file names for the flag. Portable first tries to write
    // "options"/"test" = "het wil!" into the main settings file; when that fails the user
    // is told "You don't have rights to set Tabvo in Portable Mode" and the per-user folder
    // is used instead (the flag goes off).
    void SetPortable(bool portable, Prompter &prompter);

    bool isPortable() const { return portable_; }
    // The status bar's portable label: "portable" or "not portable".
    QString portableLabel() const;

    QString programFolder() const { return programFolder_; }   // with a trailing "/"
    QString settingsFolder() const { return settingsFolder_; } // with a trailing "/"
    QString iniFileName() const { return iniFileName_; }
    QString historyFileName() const { return historyFileName_; }
    QString portableMarkerPath() const;

    // The flag stored in _pini.dat (false when the file or key is missing).
    bool readPortableMarker() const;
    // Stores the current flag in _pini.dat when the program ends (failures are ignored).
    void writePortableMarker() const;

    // The folder the program keeps its temporary files in: a folder of its own in the
    // per-user configuration folder when that exists, else in the system's temporary
    // folder; created when missing. When neither can be had the user is told "Cannot create
    // or find Windows temporary folder", start-up goes on and workFolder() stays empty.
    bool setUpWorkFolder(Prompter &prompter);
    QString workFolder() const { return workFolder_; } // with a trailing "/", or empty
    // At exit: deletes the files (not folders) in the work folder whose names begin with
    // "tmp" (the program's "tmp*.*" in any letter case).
    void deleteTemporaryFiles() const;

    // The per-user folder ($XDG_DATA_HOME/Velmor/TabvoU/) and the old one
    // ($XDG_CONFIG_HOME/Velmor/TabvoU/); empty when the base folder can't be determined.
    static QString userSettingsFolder();
    static QString oldSettingsFolder();

    static QString iniName();     // "tabvou.ini"
    static QString historyName(); // "tabvou.dat"

private:
    // Moves tabvou.ini from the old folder into the settings folder.
    void moveFromOldFolder(const QString &oldFolder) const;

    QString programFolder_;
    QString settingsFolder_;
    QString iniFileName_;
    QString historyFileName_;
    QString workFolder_;
    bool portable_ = false;
};
