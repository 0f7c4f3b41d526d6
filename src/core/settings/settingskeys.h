/*
 * Defines the settings-key table as an X-macro, TABVOU_SETTINGS_KEYS, which calls its argument X
 * once per row with the enumerator, section, key name, KeyType, default and KeyOwner. This header
 * expands it into the Key enumerators. settingskeys.cpp expands it again into KeyInfo rows pushed
 * in the same order, so a Key's integer value is its row's index in settingsKeys(). Adding,
 * removing or moving a row renumbers every later Key at once and keeps the enum and the table in
 * step. findSettingsKey goes the other way, from a section and name found in a file to the Key.
 */
#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// The one table of the program's settings keys: section, key name, type and default.
//
// The main window's keys come first, in the order the window reads them at start-up and
// writes them at exit (AppSettings). The keys a dialog or window reads when it opens and
// writes when it closes follow; they go through the same table (AppSettings::readKey and
// writeKey), so a key's default is written down once.
//
// Keys that are not listed here because their names are made at run time: the file-dialog
// memory in section "Files" (FileDialogMemory), the saved column widths "count" and
// "width" + index in section "colwidth" (AppSettings::readColumnWidth), the recent-files
// lists in section "MRU", and the text histories of the ".dat" file (TextHistory).

enum class KeyType
{
    // Bool rows give true or false as their default, and defaultOf turns it into a bool QVariant.
    Bool,   // stored as "1" or "0"
    // Int defaults are plain int literals and may be negative (fontLVH is -13); they are held as
    // an int QVariant.
    Int,    // decimal text
    // String defaults are C string literals converted from UTF-8. A long one such as cDialFilter
    // is split over adjacent literals that the compiler joins into one before the macro passes it
    // on.
    String, // text, read with one enclosing pair of double quotes removed
    // A Colour row's default is colour text, so it is held as a QString and becomes a number only
    // through colourFromText: "$00C1FFFF" parses as hexadecimal to 0x00C1FFFF. Rows such as
    // clTextColor (255) and clBGColor (65535) are typed Int instead, so they are stored and read
    // as decimal text.
    Colour, // colour text, "$00BBGGRR" or a colour-constant name (colourtext.h)
};

// Every MainWindow row comes before every Dialog row in the table. The owner is copied into each
// KeyInfo, but building the table and finding keys do not depend on it.
enum class KeyOwner
{
    MainWindow, // read at start-up, written at exit by AppSettings
    // Dialog rows are grouped by window under a comment naming it. Some windows keep their own
    // section (ceWindow, AEWindow, seWindow, EWindow), while others share "options" with the main
    // window.
    Dialog,     // read and written by its own window or dialog
};

// X(enumerator, section, name, type, default, owner)
#define TABVOU_SETTINGS_KEYS(X)                                                                         \
    /* The main window, in start-up order. */                                                           \
    X(splitter001, "Window", "splitter001", Int, 200, MainWindow)                                       \
    X(State, "Window", "State", Int, 1, MainWindow)                                                     \
    /* 850, or 1000 when splitter001 is greater than 6 (AppSettings::minimumClientWidth). */            \
    X(Width, "Window", "Width", Int, 850, MainWindow)                                                   \
    X(Height, "Window", "Height", Int, 600, MainWindow)                                                 \
    X(Top, "Window", "Top", Int, 10, MainWindow)                                                        \
    X(Left, "Window", "Left", Int, 10, MainWindow)                                                      \
    X(splitter002, "Window", "splitter002", Int, 270, MainWindow)                                       \
    X(cRunExtension, "options", "cRunExtension", String, ".csv", MainWindow)                            \
    X(sep, "options", "sep", String, ",", MainWindow)                                                   \
    X(hintnormal, "options", "hintnormal", Bool, true, MainWindow)                                      \
    X(showhint, "options", "showhint", Bool, true, MainWindow)                                          \
    X(tabpos, "options", "tabpos", Int, 1, MainWindow)                                                  \
    X(TspTBXLabel, "options", "TspTBXLabel", Bool, false, MainWindow)                                   \
    X(GL, "options", "GL", Bool, true, MainWindow)                                                      \
    X(TStyle, "options", "TStyle", Int, 0, MainWindow)                                                  \
    X(lRegShowErrors, "options", "lRegShowErrors", Bool, false, MainWindow)                             \
    X(DQ, "options", "DQ", Bool, false, MainWindow)                                                     \
    X(DQAN, "options", "DQAN", Bool, true, MainWindow)                                                  \
    X(DQA, "options", "DQA", Bool, false, MainWindow)                                                   \
    X(ULUSF, "options", "ULUSF", Bool, false, MainWindow)                                               \
    X(LastUsedFile, "options", "LastUsedFile", String, "", MainWindow)                                  \
    X(colwidth, "options", "colwidth", Int, 150, MainWindow)                                            \
    X(OColor, "options", "OColor", Colour, "$00C1FFFF", MainWindow)                                     \
    X(EColor, "options", "EColor", Colour, "$00E1FFFE", MainWindow)                                     \
    X(BGColor, "options", "BGColor", Colour, "$00E1FFFF", MainWindow)                                   \
    X(evenodd, "options", "evenodd", Bool, true, MainWindow)                                            \
    X(fontLV, "options", "fontLV", String, "Courier New", MainWindow)                                   \
    X(fontLVH, "options", "fontLVH", Int, -13, MainWindow)                                              \
    X(fontCE, "options", "fontCE", String, "Courier New", MainWindow)                                   \
    X(firstrow, "options", "firstrow", Bool, false, MainWindow)                                         \
    X(firstrowKV, "options", "firstrowKV", Bool, false, MainWindow)                                     \
    X(firstrowValue, "options", "firstrowValue", Int, 1, MainWindow)                                    \
    X(cbplusPrefixNumber, "options", "cbplusPrefixNumber", Bool, false, MainWindow)                     \
    X(lcolwidth, "colwidth", "lcolwidth", Bool, false, MainWindow)                                      \
    X(lsetcolwidth, "colwidth", "lsetcolwidth", Bool, false, MainWindow)                                \
    X(iCW, "colwidth", "iCW", Int, 100, MainWindow)                                                     \
    /* here the column widths of the last document: "count", "width0", "width1", ... */                 \
    X(trim, "options", "trim", Bool, true, MainWindow)                                                  \
    X(lDQEmptyCells, "options", "lDQEmptyCells", Bool, false, MainWindow)                               \
    X(erows, "options", "erows", Int, 1, MainWindow)                                                    \
    /* written twice at exit: the word-delimiter index, then the font character-set index */            \
    X(charset, "options", "charset", Int, 0, MainWindow)                                                \
    X(sKol, "options", "sKol", Bool, false, MainWindow)                                                 \
    X(sLC, "options", "sLC", Bool, true, MainWindow)                                                    \
    X(maxfiles, "options", "maxfiles", Int, 20, MainWindow)                                             \
    X(AAuto, "options", "AAuto", Bool, false, MainWindow)                                               \
    X(lEmptyEdits, "options", "lEmptyEdits", Bool, true, MainWindow)                                    \
    X(filerop, "options", "filerop", Int, 0, MainWindow)                                                \
    X(cbSaveDups, "options", "cbSaveDups", Bool, false, MainWindow)                                     \
    X(cbSameName, "options", "cbSameName", Bool, false, MainWindow)                                     \
    X(EllipsisLabel3, "options", "EllipsisLabel3", String, "", MainWindow)                              \
    X(lCaseSens, "options", "lCaseSens", Bool, true, MainWindow)                                        \
    X(lCharSet, "options", "lCharSet", Bool, true, MainWindow)                                          \
    X(spCountFieldWidth, "options", "spCountFieldWidth", Int, 1, MainWindow)                            \
    X(cbSelColAddZeros, "options", "cbSelColAddZeros", Int, 1, MainWindow)                              \
    X(cbSelColDelChars, "options", "cbSelColDelChars", Int, 1, MainWindow)                              \
    X(spDelCharCount, "options", "spDelCharCount", Int, 1, MainWindow)                                  \
    X(xml_file, "xml", "file", String, "", MainWindow)                                                  \
    X(xml_root, "xml", "root", String, "Document", MainWindow)                                          \
    X(xml_record, "xml", "record", String, "Row", MainWindow)                                           \
    X(xml_colnames, "xml", "colnames", Bool, false, MainWindow)                                         \
    X(xml_cbLongRow, "xml", "cbLongRow", Bool, false, MainWindow)                                       \
    X(xml_ucharset, "xml", "ucharset", Bool, true, MainWindow)                                          \
    X(xml_charset, "xml", "charset", Int, 0, MainWindow)                                                \
    X(xml_doctype, "xml", "doctype", Bool, false, MainWindow)                                           \
    X(xml_cbValuesAttribute, "xml", "cbValuesAttribute", Bool, false, MainWindow)                       \
    X(xml_cbWithSource, "xml", "cbWithSource", Bool, true, MainWindow)                                  \
    X(xml_cbOnlyVisibleCols, "xml", "cbOnlyVisibleCols", Bool, false, MainWindow)                       \
    X(xml_cbTranslateChars, "xml", "cbTranslateChars", Bool, true, MainWindow)                          \
    X(fixedf_file, "fixedf", "file", String, "", MainWindow)                                            \
    X(fixedf_FieldWidth, "fixedf", "FieldWidth", Int, 1, MainWindow)                                    \
    X(fixedf_FieldWidth2, "fixedf", "FieldWidth2", Int, 1, MainWindow)                                  \
    X(zGroot, "Options", "zGroot", Bool, true, MainWindow)                                              \
    X(EditPrefix, "options", "EditPrefix", String, "_?_", MainWindow)                                   \
    X(cDialFilter, "options", "cDialFilter", String,                                                    \
      "CSV Text Files (*.csv;*.txt)|*.csv;*.txt|CSV Files (*.csv)|*.csv|Text Files (*.txt)|*.txt|"      \
      "All Files (*.*)|*.*",                                                                            \
      MainWindow)                                                                                       \
    X(lCellEdit, "options", "lCellEdit", Bool, false, MainWindow)                                       \
    X(cbDirectEditing, "options", "cbDirectEditing", Bool, false, MainWindow)                           \
    X(nls, "options", "nls", String, "10", MainWindow)                                                  \
    X(lDetectSep, "options", "lDetectSep", Bool, false, MainWindow)                                     \
    X(iNumberOfBackUps, "options", "iNumberOfBackUps", Int, 1, MainWindow)                              \
    X(seNumberSpaces, "options", "seNumberSpaces", Int, 0, MainWindow)                                  \
    X(RBFront2Back, "options", "RBFront2Back", Bool, true, MainWindow)                                  \
    X(RBBack2Front, "options", "RBBack2Front", Bool, false, MainWindow)                                 \
    X(lFilenameVisTaskbar, "options", "lFilenameVisTaskbar", Bool, false, MainWindow)                   \
    X(lFilenameVisTaskbarFP, "options", "lFilenameVisTaskbarFP", Bool, false, MainWindow)               \
    X(Colstart, "options", "Colstart", Int, 1, MainWindow)                                              \
    X(edLineNumber, "options", "edLineNumber", String, "1", MainWindow)                                 \
    X(edColNumber, "options", "edColNumber", String, "1", MainWindow)                                   \
    X(iPosJumpWindow, "options", "iPosJumpWindow", Int, 0, MainWindow)                                  \
    X(cColNameIndex, "options", "cColNameIndex", String, "Column", MainWindow)                          \
    X(lKolFilter, "options", "lKolFilter", Bool, false, MainWindow)                                     \
    X(PegtopIntEdit3, "options", "PegtopIntEdit3", Int, 0, MainWindow)                                  \
    X(lRowNumbers, "options", "lRowNumbers", Bool, false, MainWindow)                                   \
    X(EditColumnName, "options", "EditColumnName", String, "nr", MainWindow)                            \
    X(cbSetColWidth, "options", "cbSetColWidth", Bool, true, MainWindow)                                \
    X(rgSplitNumeric, "options", "rgSplitNumeric", Int, 0, MainWindow)                                  \
    X(cbIncludeSigns, "options", "cbIncludeSigns", Bool, false, MainWindow)                             \
    X(cbwithLeadingZeros, "options", "cbwithLeadingZeros", Bool, false, MainWindow)                     \
    X(rgCaseSensitive, "options", "rgCaseSensitive", Int, 1, MainWindow)                                \
    X(rgSortOrder, "options", "rgSortOrder", Int, 0, MainWindow)                                        \
    X(lSetFocus, "options", "lSetFocus", Bool, false, MainWindow)                                       \
    X(clTextColor, "options", "clTextColor", Int, 255, MainWindow)                                      \
    X(clBGColor, "options", "clBGColor", Int, 65535, MainWindow)                                        \
    X(cbAdd2NewRow, "options", "cbAdd2NewRow", Bool, false, MainWindow)                                 \
    X(rgSelColSumCol, "options", "rgSelColSumCol", Int, 0, MainWindow)                                  \
    X(pcact, "options", "pcact", Int, 0, MainWindow)                                                    \
    X(tsClipboard_TabVisible, "options", "tsClipboard.TabVisible", Bool, true, MainWindow)              \
    X(pcact2, "options", "pcact2", Int, 0, MainWindow)                                                  \
    X(skinnummer, "options", "skinnummer", String, "Office 2007 Blue", MainWindow)                      \
    X(cbUniqueNumbers, "options", "cbUniqueNumbers", Bool, false, MainWindow)                           \
    X(cbRandomLeadZeroos, "options", "cbRandomLeadZeroos", Bool, true, MainWindow)                      \
    X(EditColumnName2, "options", "EditColumnName2", String, "", MainWindow)                            \
    X(lCheckInstalled, "options", "lCheckInstalled", Bool, true, MainWindow)                            \
    X(remobsolatefiles, "options", "remobsolatefiles", Bool, false, MainWindow)                         \
    X(spColWidth, "options", "spColWidth", Int, 150, MainWindow)                                        \
    X(lAutoSave, "options", "lAutoSave", Bool, false, MainWindow)                                       \
    X(iAutoSaveTime, "options", "iAutoSaveTime", Int, 5, MainWindow)                                    \
    X(DialogType, "options", "DialogType", Int, 1, MainWindow)                                          \
    /* Our own: on Linux the system's ANSI and OEM code pages are settings. */                          \
    X(AnsiCodePage, "options", "AnsiCodePage", Int, 1252, MainWindow)                                   \
    X(OemCodePage, "options", "OemCodePage", Int, 850, MainWindow)                                      \
    /* Our own: the Undo history's depth, and the memory in MB only its levels may hold */              \
    /* (0: as much as the document itself, at least 64 MB). */                                          \
    X(UndoLevels, "options", "UndoLevels", Int, 20, MainWindow)                                         \
    X(UndoMemoryMB, "options", "UndoMemoryMB", Int, 0, MainWindow)                                      \
    /* Separator dialog: its screen position. */                                                        \
    X(SepTop, "options", "SepTop", Int, 5, Dialog)                                                      \
    X(SepLeft, "options", "SepLeft", Int, 5, Dialog)                                                    \
    /* Encoding dialog: its screen position. */                                                         \
    X(EncTop, "options", "EncTop", Int, 5, Dialog)                                                      \
    X(EncLeft, "options", "EncLeft", Int, 5, Dialog)                                                    \
    /* Options dialog: position and last page. */                                                       \
    X(detop, "options", "detop", Int, 5, Dialog)                                                        \
    X(deleft, "options", "deleft", Int, 5, Dialog)                                                      \
    X(iPage, "options", "iPage", Int, 0, Dialog)                                                        \
    /* New file dialog (NewName is always stored empty). */                                             \
    X(NewSep, "newfile", "NewSep", String, ",", Dialog)                                                 \
    X(NewCountField, "newfile", "NewCountField", Int, 5, Dialog)                                        \
    X(NewCountRow, "newfile", "NewCountRow", Int, 1, Dialog)                                            \
    X(NewName, "newfile", "NewName", String, "", Dialog)                                                \
    X(RGEncoding, "newfile", "RGEncoding", Int, 0, Dialog)                                              \
    /* Cell editor window. */                                                                           \
    X(ceWindow_Left, "ceWindow", "Left", Int, 10, Dialog)                                               \
    X(ceWindow_Top, "ceWindow", "Top", Int, 10, Dialog)                                                 \
    X(ceWindow_Width, "ceWindow", "Width", Int, 380, Dialog)                                            \
    X(ceWindow_Height, "ceWindow", "Height", Int, 200, Dialog)                                          \
    X(cbWordWrap, "options", "cbWordWrap", Bool, true, Dialog)                                          \
    /* Record edit window. */                                                                           \
    X(AEWindow_Left, "AEWindow", "Left", Int, 10, Dialog)                                               \
    X(AEWindow_Top, "AEWindow", "Top", Int, 10, Dialog)                                                 \
    X(AEWindow_Width, "AEWindow", "Width", Int, 550, Dialog)                                            \
    X(AEWindow_Height, "AEWindow", "Height", Int, 420, Dialog)                                          \
    /* Column search window. */                                                                         \
    X(seWindow_Top, "seWindow", "Top", Int, 10, Dialog)                                                 \
    X(seWindow_Left, "seWindow", "Left", Int, 10, Dialog)                                               \
    X(seWindow_Width, "seWindow", "Width", Int, 380, Dialog)                                            \
    /* Text import wizard. */                                                                           \
    X(rgWichFileType, "import", "rgWichFileType", Int, 0, Dialog)                                       \
    X(aantal_regels, "import", "aantal_regels", Int, 25, Dialog)                                        \
    X(aantal_regels2, "import", "aantal_regels2", Int, 25, Dialog)                                      \
    X(startregel, "template", "startregel", String, "1", Dialog)                                        \
    X(pos, "template", "pos", String, "", Dialog)                                                       \
    /* Export window (the output file names per type are left to it: their defaults are */              \
    /* paths in the per-user data folder). */                                                           \
    X(Extop, "Exoptions", "Extop", Int, 5, Dialog)                                                      \
    X(Exleft, "Exoptions", "Exleft", Int, 5, Dialog)                                                    \
    X(PageControlIndex, "Exoptions", "PageControlIndex", Int, 0, Dialog)                                \
    X(edTableName, "export", "edTableName", String, "table001", Dialog)                                 \
    X(cbAccessVersion, "export", "cbAccessVersion", Int, 0, Dialog)                                     \
    X(cbExcelVersion, "export", "cbExcelVersion", Int, 0, Dialog)                                       \
    X(cbDBFVersion, "export", "cbDBFVersion", Int, 0, Dialog)                                           \
    X(rgLayoutOutput, "export", "rgLayoutOutput", Int, 0, Dialog)                                       \
    X(cbSelectedRecord, "export", "cbSelectedRecord", Bool, false, Dialog)                              \
    X(cbShowAfterExport, "export", "cbShowAfterExport", Bool, false, Dialog)                            \
    X(rgExportOutputType, "export", "rgExportOutputType", Int, 0, Dialog)                               \
    X(RGHTMLTemplate, "export", "RGHTMLTemplate", Int, 0, Dialog)                                       \
    X(RGOutPut, "export", "RGOutPut", Int, 0, Dialog)                                                   \
    X(cbGridLines, "export", "cbGridLines", Bool, true, Dialog)                                         \
    X(cbOddColoring, "export", "cbOddColoring", Bool, true, Dialog)                                     \
    X(cbRowNumbers, "export", "cbRowNumbers", Bool, false, Dialog)                                      \
    X(cbHeaderLine, "export", "cbHeaderLine", Bool, false, Dialog)                                      \
    X(cbFooterLine, "export", "cbFooterLine", Bool, false, Dialog)                                      \
    X(cbDisplayTitle, "export", "cbDisplayTitle", Bool, false, Dialog)                                  \
    X(EditDisplayTitle, "export", "EditDisplayTitle", String, "Here your Title for this Table", Dialog) \
    X(EditHTMLFilename, "export", "EditHTMLFilename", String, "", Dialog)                               \
    X(RGDFExport, "export", "RGDFExport", Int, 0, Dialog)                                               \
    X(EditDFExport, "export", "EditDFExport", String, "dd-mm-yyyy", Dialog)                             \
    /* Text window: size, position, font ("Courier" reads as no font: the designed one stays) */        \
    X(EWindow_Width, "EWindow", "Width", Int, 760, Dialog)                                              \
    X(EWindow_Height, "EWindow", "Height", Int, 530, Dialog)                                            \
    X(EWindow_Top, "EWindow", "Top", Int, 10, Dialog)                                                   \
    X(EWindow_Left, "EWindow", "Left", Int, 10, Dialog)                                                 \
    X(EFont, "EWindow", "EFont", String, "Courier", Dialog)                                             \
    X(BtnShowSpecChars, "options", "BtnShowSpecChars", Bool, false, Dialog)

// The enumerators have no explicit values, so they count from 0 in row order: splitter001 is 0,
// State is 1 and Width is 2. Each enumerator must be a unique identifier, but key names repeat
// across sections, so such rows carry a section prefix in their id (xml_file, fixedf_file,
// ceWindow_Left). A dotted key name such as tsClipboard.TabVisible gets the id
// tsClipboard_TabVisible.
enum class Key : int
{
// Only the id of each row is used. The trailing comma this leaves after the last enumerator is
// allowed in an enum.
#define TABVOU_KEY_ENUMERATOR(id, section, name, type, def, owner) id,
    TABVOU_SETTINGS_KEYS(TABVOU_KEY_ENUMERATOR)
#undef TABVOU_KEY_ENUMERATOR
};

// One row of the table as buildTable makes it from the macro's arguments, with the section and
// name literals turned into QString.
struct KeyInfo
{
    // Equals this row's index in settingsKeys(), because the enum and the vector are filled from
    // the same expansion in the same order.
    Key key;
    // Letter case is not uniform: zGroot is in "Options" while its neighbours are in "options".
    // findSettingsKey compares without case, so both spellings name the same section.
    QString section;
    // Not unique on its own: "Left", "Top", "file" and "charset" each appear in more than one
    // section. Only the section and name together pick a row.
    QString name;
    // Says how the stored text converts. The defaultValue's variant type comes from the C++ type
    // of the row's default literal, not from this field, and building the table does not check
    // that the two agree.
    KeyType type;
    // defaultOf chooses by the literal's C++ type: true and false give bool, numbers give int and
    // quoted text gives QString. OColor's default is therefore the string "$00C1FFFF", not its
    // number.
    QVariant defaultValue; // bool, int or QString by type (colour texts are strings)
    // Copied unchanged from the row's last argument.
    KeyOwner owner;
};

// Every key, in table order.
const std::vector<KeyInfo> &settingsKeys();
// Indexes the table directly with the Key's integer value, with no search and no bounds check. key
// must be one of the enumerators; each enumerator is in range because the table has exactly one
// row per enumerator.
const KeyInfo &keyInfo(Key key);
// The row count, which equals the number of Key enumerators: the last one, BtnShowSpecChars, has
// the value settingsKeyCount() - 1.
int settingsKeyCount();
// The key stored under section and name (compared without case, as the file does).
std::optional<Key> findSettingsKey(const QString &section, const QString &name);
