// The main window's grid: the builder every loading, Undo and column operation calls.
#include "mainform.h"
#include "mainformgridhost.h"

#include "grid/gridcontroller.h"

GridController &TMainForm::gridController() const
{
    return gridHost_->grid();
}

void TMainForm::PopulateListView(const QString &fileName, std::string_view firstLine)
{
    // The shared splitter splits with the separator the grid is built with.
    csv_.setSeparator(GetSeparator());
    gridHost_->grid().PopulateListView(fileName, firstLine);
}
