#pragma once

#include <QString>
#include <QStringList>

// The grid's settings as read at start-up and written back at exit.
struct GridSettings
{
    // Colours in the stored 0x00BBGGRR layout.
    int bgColor = 0x00E1FFFF;                         // "BGColor": the grid's background
    int oddColor = 0x00C1FFFF;                        // "OColor": the 2nd, 4th, ... row
    int evenColor = 0x00E1FFFE;                       // "EColor": the other rows
    bool evenOdd = true;                              // "evenodd"
    bool gridLines = true;                            // "GL"
    QString fontName = QStringLiteral("Courier New"); // "fontLV"
    int fontHeight = -13;        // "fontLVH": negative is the character height in pixels
    int matchText = 255;         // "clTextColor"
    int matchBackground = 65535; // "clBGColor"

    int defaultColumnWidth = 150;  // "colwidth"
    bool saveColumnWidths = false; // "lcolwidth"
    bool useMinimumWidth = false;  // "lsetcolwidth"
    int minimumWidth = 100;        // "iCW"
    int unhideWidth = 150;         // "spColWidth"

    bool useStartRow = false;      // "firstrow"
    bool numberPrefix = false;     // "cbplusPrefixNumber"
    int colstart = 1;              // "Colstart"
    QString captionPrefix;         // "cColNameIndex"
    QStringList columnNameHistory; // the "New Column Name:" history, newest first

    QString lineNumber = QStringLiteral("1");    // "edLineNumber"
    QString columnNumber = QStringLiteral("1");  // "edColNumber"
    QString lastGotoLine = QStringLiteral("10"); // "nls"
};

class AppSettings;

// The grid's keys as the settings hold them, and back.
GridSettings gridSettingsFrom(const AppSettings &settings);
void storeGridSettings(const GridSettings &grid, AppSettings &settings);
