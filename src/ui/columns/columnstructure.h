#pragma once

#include "document/recordwriter.h"

#include <QObject>
#include <QString>

#include <span>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class TMainForm;

// The column structure commands of the main window: "Add Column", "Delete Columns",
// "Delete hidden Columns", "Copy Column", "Move Column", and the "Add" and "Insert" buttons
// of the "New Column Name:" box. The controls go into their page groups and the grid menu;
// every command runs its engine function under the window's long-operation protocol.
class ColumnStructure : public QObject
{
    Q_OBJECT

public:
    explicit ColumnStructure(TMainForm &form);

    // " Add - Insert Column "
    QLineEdit *EditColValue = nullptr;
    QLineEdit *EditColCaption = nullptr;
    QCheckBox *cbIncrement = nullptr;
    QSpinBox *EditIncrement = nullptr;
    QPushButton *BtnAddColumn = nullptr;
    // " Delete Columns ", " Copy - Move Column ", " Hide - Unhide Columns "
    QPushButton *BtnDeleteColumn = nullptr;
    QPushButton *BtnCopyColumn = nullptr;
    QPushButton *BtnMoveColumn = nullptr;
    QPushButton *BtnDelHiddenCols = nullptr;
    // Beside "New Column Name:", and the name box's menu.
    QPushButton *BtnAddColName = nullptr;
    QPushButton *BtnInsertColName = nullptr;
    QMenu *ColumnNameMenu = nullptr;
    // The grid menu's items.
    QAction *AddColumn1 = nullptr;
    QAction *DeleteSelectedColumns1 = nullptr;

    void BtnAddColumnClick();
    void BtnDeleteColumnClick();
    void BtnDelHiddenColsClick();
    void BtnCopyColumnClick();
    void BtnMoveColumnClick();
    void BtnAddColNameClick();
    void BtnInsertColNameClick();
    void delcolname1Click();

    // False (after saying why) when the document's lines have no columns to work on; every
    // column operation of the window asks this first.
    static bool separatorUsable(TMainForm &form);
    // The grid caption of a column appended as column number columnNumber (from 1): the
    // trimmed caption given (after the number and "_" with "with Number Prefix"), or
    // "Column " and the number when none is.
    static QString newColumnCaption(TMainForm &form, const QString &caption, int columnNumber);

private:
    void createControls();
    void placeControls();
    void registerRules();
    int gridColumns() const;
    WriteOptions writeOptions() const;
    // Deletes every column but the kept ones and rebuilds the grid.
    void keepColumns(std::span<const int> keep, const QString &status, const QString &undoName);
    // The column-name history with text on top, in the box and in the history file.
    void storeColumnNames(const QStringList &names);

    TMainForm &form_;
};
