/*
 * Converts between the grid's settings struct and the application settings store. Reading fills
 * nearly every field from its key. Storing writes back only the grid lines, font, unhide width,
 * start-row and numbering choices, caption prefix and the line, column and go-to fields.
 */
#include "gridsettings.h"

#include "settings/appsettings.h"

GridSettings gridSettingsFrom(const AppSettings &s)
{
    // The struct starts from its defaults. columnNameHistory is not read here, so it stays empty.
    GridSettings g;
    g.bgColor = s.colourValue(Key::BGColor);
    g.oddColor = s.colourValue(Key::OColor);
    g.evenColor = s.colourValue(Key::EColor);
    g.evenOdd = s.boolValue(Key::evenodd);
    g.gridLines = s.boolValue(Key::GL);
    g.fontName = s.stringValue(Key::fontLV);
    g.fontHeight = s.intValue(Key::fontLVH);
    g.matchText = s.intValue(Key::clTextColor);
    g.matchBackground = s.intValue(Key::clBGColor);
    g.defaultColumnWidth = s.intValue(Key::colwidth);
    g.saveColumnWidths = s.boolValue(Key::lcolwidth);
    g.useMinimumWidth = s.boolValue(Key::lsetcolwidth);
    g.minimumWidth = s.intValue(Key::iCW);
    g.unhideWidth = s.intValue(Key::spColWidth);
    g.useStartRow = s.boolValue(Key::firstrow);
    g.numberPrefix = s.boolValue(Key::cbplusPrefixNumber);
    g.colstart = s.intValue(Key::Colstart);
    g.captionPrefix = s.stringValue(Key::cColNameIndex);
    g.lineNumber = s.stringValue(Key::edLineNumber);
    g.columnNumber = s.stringValue(Key::edColNumber);
    g.lastGotoLine = s.stringValue(Key::nls);
    return g;
}

// Writes ten keys. The colours, match colours, evenodd, colstart and the column-width choices are
// read in gridSettingsFrom but left here as the settings already hold them.
void storeGridSettings(const GridSettings &g, AppSettings &s)
{
    s.setValue(Key::GL, g.gridLines);
    s.setValue(Key::fontLV, g.fontName);
    s.setValue(Key::fontLVH, g.fontHeight);
    s.setValue(Key::spColWidth, g.unhideWidth);
    s.setValue(Key::firstrow, g.useStartRow);
    s.setValue(Key::cbplusPrefixNumber, g.numberPrefix);
    s.setValue(Key::cColNameIndex, g.captionPrefix);
    s.setValue(Key::edLineNumber, g.lineNumber);
    s.setValue(Key::edColNumber, g.columnNumber);
    s.setValue(Key::nls, g.lastGotoLine);
}
