#pragma once

#include "ops/values.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppSettings;
class CheckListBox;
class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class RadioGroup;
class TMainForm;
class WindowOperation;

// The value edits of the main window: prefixes and suffixes, inserted characters, moved
// signs, deleted characters, leading zeros added and deleted, "Get Field Width", and the
// Edit menu's three "Remove ... Spaces" items. The controls go into their page groups; each
// command reads them and runs its engine member under the window's long-operation protocol.
class ValueEdits : public QObject
{
    Q_OBJECT

public:
    explicit ValueEdits(TMainForm &form);

    // Start-up and exit: the members' keys in the window's settings.
    void loadSettings(const AppSettings &settings);
    void saveSettings(AppSettings &settings) const;

    // " Add Prefix or Suffix "
    QLineEdit *TextEdit = nullptr;
    QRadioButton *RBPrefix = nullptr;
    QRadioButton *RBSuffix = nullptr;
    QCheckBox *CBUseSelRowsPrefix = nullptr;
    QPushButton *BtnPrefix = nullptr;
    // " Add Prefix and Suffix "
    QLineEdit *cPrefix = nullptr;
    QLineEdit *cSuffix = nullptr;
    QCheckBox *CBUseSelRowsPreSuffix = nullptr;
    QPushButton *BtnAddPreSuffix = nullptr;
    // " Insert Chars "
    QLineEdit *TextEdit2 = nullptr;
    QSpinBox *seInCharPos = nullptr;
    QCheckBox *CBUseSelRowsInChar = nullptr;
    QPushButton *BtnInChar = nullptr;
    // " Move Signs [+ -] "
    QSpinBox *seNumberSpaces = nullptr;
    QRadioButton *RBFront2Back = nullptr;
    QRadioButton *RBBack2Front = nullptr;
    QPushButton *BtnMoveSign = nullptr;
    // " Delete  first - last number of Characters "
    QSpinBox *spDelCharCount = nullptr;
    RadioGroup *rbFirstLast = nullptr;
    RadioGroup *cbSelColDelChars = nullptr;
    QPushButton *BtnDeleteChars = nullptr;
    // " Add leading Zeros ", " Delete leading Zeros "
    QSpinBox *spCountFieldWidth = nullptr;
    RadioGroup *cbSelColAddZeros = nullptr;
    QPushButton *BtnAddZeros = nullptr;
    QPushButton *BtnGetFieldWidth = nullptr;
    RadioGroup *cbSelColDeleteZeros = nullptr;
    QPushButton *BtnDeleteZeros = nullptr;
    // The Edit menu.
    QAction *removespaces1 = nullptr;
    QAction *RemoveLeadingSpaces1 = nullptr;
    QAction *RemoveTrailingSpaces1 = nullptr;

    void BtnPrefixClick();
    void BtnAddPreSuffixClick();
    void BtnInCharClick();
    void BtnMoveSignClick();
    void BtnDeleteCharsClick();
    void BtnAddZerosClick();
    void BtnDeleteZerosClick();
    void BtnGetFieldWidthClick();
    void removespaces1Click();
    void RemoveLeadingSpaces1Click();
    void RemoveTrailingSpaces1Click();

private:
    // The member's part of the frame: what it runs over the chosen lines.
    using Member = std::function<ValuePassOutcome(LineStore &, const ValueTarget &, WindowOperation &)>;

    void createControls();
    void placeControls();
    void registerRules();
    // A one-column member on column (the selected rows, or every line from firstRow).
    void runOnColumn(int column, bool selectedRows, std::size_t firstRow, const QString &status,
                     const QString &undoName, const Member &member);
    // A check-list member: the columns of list or all, every line from firstRow. Nothing
    // checked does nothing.
    void
    runOnColumns(CheckListBox *list, RadioGroup *operateOn, std::size_t firstRow, const QString &status,
                 const QString &undoName,
                 const std::function<ValuePassOutcome(LineStore &, const ValueTarget &,
                                                      const ColumnSet &, WindowOperation &)> &member);
    void removeSpaces(TrimSide side, const QString &status, const QString &undoName);
    ValueTarget targetFor(const RowChoice &rows) const;
    // The first line of the all-records variants: 1 leaves the caption line alone.
    std::size_t firstDataRow() const;
    CheckListBox *checkList(const char *name) const;

    TMainForm &form_;
};
