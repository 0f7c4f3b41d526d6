// The main window's side of opening and saving; the work itself is FileOperations'.
#include "mainform.h"

// The document's side of building the grid: the chosen separator becomes the one the
// lines are split with, the document takes the file's name, unchanged, and the window
// browses it. The grid replaces this with its own build (columns, captions, widths, lists).
void TMainForm::PopulateListView(const QString &fileName, std::string_view firstLine)
{
    Q_UNUSED(firstLine);
    document_.setSeparator(GetSeparator());
    document_.SetCSVFile(fileName, false);
    SetCount(qint64(document_.lineCount()));
    SetdbMode(document_.lineCount() == 0 ? dbmInactive : dbmBrowse);
}
