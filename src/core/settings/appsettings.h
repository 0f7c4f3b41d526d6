#pragma once

#include "settingskeys.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

class TIniFile;

// The main window's settings in memory: read from the main settings file at start-up
// (load), handed to and taken from the window's controls, and written back at exit (save).
// Every key of the table has a value here, the dialogs' keys included (they keep their
// defaults unless set: their own windows read and write them through readKey/writeKey).
class AppSettings
{
public:
    enum class WindowState
    {
        Normal = 1,
        Minimised = 2,
        Maximised = 3
    };

    AppSettings();

    // Reads every main-window key, in table order. A missing or unreadable file leaves
    // every key at its default. Width, Height, Top and Left are read only when State is 1;
    // Width defaults to the minimum client width for the stored side-panel width and is
    // raised to it when smaller.
    void load(const QString &iniPath);
    // Writes every main-window key, in table order (booleans as "1" and "0"):
    // - the Window keys by window state: normal writes Width, Height, Top, Left and then
    //   State = 1; minimised only State = 2; maximised only State = 3;
    // - the section "colwidth" is erased and rewritten with the column widths only when
    //   "Save Column Widths" (lcolwidth) is on and the grid was in Browse mode
    //   (setColumnWidthsToSave);
    // - "charset" is written twice: the word-delimiter index, then the font character-set
    //   index, which is the value that stays (setCharsetIndexes).
    void save(const QString &iniPath) const;

    QVariant value(Key key) const { return values_[std::size_t(key)]; }
    bool boolValue(Key key) const;
    int intValue(Key key) const;
    // Strings and colour texts.
    QString stringValue(Key key) const;
    // A colour key's value as 0x00BBGGRR; the default colour when the text is no colour.
    int colourValue(Key key) const;

    // The value is stored as the key's type: a bool given to an int key is 1 or 0, a
    // number given to a string key its decimal text.
    void setValue(Key key, bool value);
    void setValue(Key key, int value);
    void setValue(Key key, const QString &value);
    void setValue(Key key, const char *value) { setValue(key, QString::fromUtf8(value)); }
    // Stores a colour as its colour text.
    void setColour(Key key, int colour);

    static QVariant defaultValue(Key key);

    WindowState windowState() const;
    void setWindowState(WindowState state) { setValue(Key::State, int(state)); }
    // The smallest (and default) client width: 1000 when the side panel is wider than 6
    // pixels, else 850.
    static int minimumClientWidth(int splitter001) { return splitter001 > 6 ? 1000 : 850; }

    // The two lists that share the key "charset" at exit. load sets both to the stored value;
    // intValue(Key::charset) is the font character-set index.
    void setCharsetIndexes(int wordDelimiterIndex, int fontCharsetIndex);
    int wordDelimiterIndex() const { return wordDelimiterIndex_; }

    // The grid's column widths for the exit save, and whether the grid was in Browse mode.
    void setColumnWidthsToSave(const QList<int> &widths, bool browseMode);

    // The dialogs' keys, read when a dialog opens and written when it closes, by the same
    // table. Each call with a path opens the file once; pass a TIniFile to read or write
    // several keys at once.
    static QVariant readKey(const QString &iniPath, Key key);
    static QVariant readKey(const TIniFile &ini, Key key);
    static bool readBool(const TIniFile &ini, Key key);
    static int readInt(const TIniFile &ini, Key key);
    static QString readString(const TIniFile &ini, Key key);
    static void writeKey(const QString &iniPath, Key key, const QVariant &value);
    static void writeKey(TIniFile &ini, Key key, const QVariant &value);

    // Saved column widths (section "colwidth"): the width of column k ("width" + k), or
    // defaultWidth when it is missing or the file can't be read.
    static int readColumnWidth(const TIniFile &ini, int column, int defaultWidth);
    // "Save Column Widths": erases section "colwidth" and writes "lcolwidth", "count" and
    // "width" + k for every column.
    static void writeColumnWidths(TIniFile &ini, bool lcolwidth, const QList<int> &widths);
    // The width of one column after a column move ("width" + k).
    static void writeColumnWidth(TIniFile &ini, int column, int width);

private:
    static QVariant converted(Key key, const QVariant &value);

    std::vector<QVariant> values_;
    int wordDelimiterIndex_ = 0;
    QList<int> columnWidths_;
    bool browseMode_ = false;
};
