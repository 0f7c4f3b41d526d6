#pragma once

#include <QString>

class TIniFile;

// What the open and save dialogs remember between uses, in section "Files" of the main
// settings file: the folder, the file name without folder and the filter index, under a
// prefix and a tag of the dialog's own ("LOP" + "new" is the open dialog's folder).
class FileDialogMemory
{
public:
    enum class Kind
    {
        Open, // keys LOP, LFN, FI + tag
        Save, // keys SLOP, SLFN, SFI + tag
    };

    struct Entry
    {
        QString folder;   // with a trailing "/"
        QString fileName; // without folder
        int filterIndex = 0;
    };

    static QString folderKey(Kind kind, const QString &tag);
    static QString fileNameKey(Kind kind, const QString &tag);
    static QString filterIndexKey(Kind kind, const QString &tag);

    // The remembered values; a folder stored as "[none]" or empty (nothing remembered yet)
    // is the program's folder.
    static Entry read(const TIniFile &ini, Kind kind, const QString &tag, const QString &programFolder);
    static Entry read(const QString &iniPath, Kind kind, const QString &tag,
                      const QString &programFolder);
    // Remembers the folder and name of the file the user chose, and the filter index.
    static void write(TIniFile &ini, Kind kind, const QString &tag, const QString &chosenPath,
                      int filterIndex);
    static void write(const QString &iniPath, Kind kind, const QString &tag, const QString &chosenPath,
                      int filterIndex);
};
