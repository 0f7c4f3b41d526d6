#pragma once

#include "document/linestore.h"
#include "ops/values.h"

#include <QObject>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TMainForm;

// Where a column operation of the window works: the document's separator, the writer
// options of the settings, the grid's column count, and rows.
ValueTarget documentTarget(TMainForm &form, const RowChoice &rows);

// Filling columns in the main window: " Edit Column " on the page "Column Edit 1", and
// " Add Data to Column ", " Add Random Numbers " and "Add Row Number " on "Column Edit 2".
// The column lists are the grid's; this part adds the other controls, keeps their settings
// and runs each fill under the window's long-operation protocol.
class FillColumns : public QObject
{
    Q_OBJECT

public:
    explicit FillColumns(TMainForm &form);

    // " Edit Column "
    QLineEdit *EditCol = nullptr;
    QCheckBox *CBSelRows = nullptr;
    QPushButton *BtnEditColumn = nullptr;
    // " Add Data to Column "
    QPushButton *BtnAddData2Column = nullptr;
    QPushButton *BtnAddClpBoardData2Column = nullptr;
    // " Add Random Numbers "
    QLineEdit *EditColumnName2 = nullptr;
    QCheckBox *cbRandomLeadZeroos = nullptr;
    QCheckBox *cbUniqueNumbers = nullptr;
    QPushButton *btnAddRandomColNumbers = nullptr;
    // "Add Row Number "
    QLineEdit *EditColumnName = nullptr;
    QCheckBox *cbSetColWidth = nullptr;
    QCheckBox *cbwithLeadingZeros = nullptr;
    QPushButton *BtnAddRowNumbers = nullptr;
    QPushButton *BtnDeleteRowNumbers = nullptr;

    void BtnEditColumnClick();
    void BtnAddData2ColumnClick();
    void BtnAddClpBoardData2ColumnClick();
    // Fills the column of " Add Data to Column " with entries, one per line.
    void PutData2Col(const LineStore &entries);
    void btnAddRandomColNumbersClick();
    void AddRowNumbers();
    void BtnDeleteRowNumbersClick();

private:
    void createControls();
    void placeControls();
    void registerRules();
    void loadSettings();
    void saveSettings();
    // The first line the all-rows fills start at: 1 leaves the caption line alone.
    std::size_t firstDataRow() const;

    TMainForm &form_;
};
