#pragma once

#include "ops/joinsplit.h"

#include <QObject>

#include <functional>

class ColumnComboBox;
class OperationContext;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TMainForm;

// The join and split groups of the "Join and Split" page: join two columns, split a column
// at a position, at a text, or where its figures begin. The column lists of the groups are
// the grid's; this part adds the other controls and runs the operations under the window's
// long-operation protocol, then rebuilds the grid for the new columns.
class JoinSplitPage : public QObject
{
    Q_OBJECT

public:
    explicit JoinSplitPage(TMainForm &form);

    void BtnJoinColumnsClick();
    void BtnSplitClick();
    void BtnSplitTextClick();
    void BtnSplitNumericClick();
    // "Include Signs (+ -)" and "Split Addresses" exclude each other.
    void cbIncludeSignsClick();
    void cbSplitAddressClick();

    // Join
    QCheckBox *CBAddTextJoin = nullptr;
    QLineEdit *EditJoin = nullptr;
    QPushButton *BtnJoinColumns = nullptr;
    // Split at a position
    QSpinBox *seSplitPos = nullptr;
    QPushButton *BtnSplit = nullptr;
    // Split at a text
    QLineEdit *EditSplitText = nullptr;
    QRadioButton *RBAfterText = nullptr;
    QRadioButton *RBBeforeText = nullptr;
    QCheckBox *cbSplitFromEnd = nullptr;
    QPushButton *BtnSplitText = nullptr;
    // Split where the figures are
    QGroupBox *rgSplitNumeric = nullptr;
    QButtonGroup *rgSplitNumericItems = nullptr; // ids 0 and 1, the stored item index
    QCheckBox *cbIncludeSigns = nullptr;
    QCheckBox *cbSplitAddress = nullptr;
    QPushButton *BtnSplitNumeric = nullptr;

private:
    void buildJoin();
    void buildSplitAtPosition();
    void buildSplitAtText();
    void buildSplitAtNumber();
    void loadSettings();
    void saveSettings();
    ColumnComboBox *columnList(const char *name) const;
    void runSplit(const SplitRule &rule);
    // Runs pass over the document's lines as the operation named undoName, then rebuilds
    // the grid for the columns the lines now have.
    void run(const QString &status, const QString &undoName,
             const std::function<ColumnPassOutcome(OperationContext &)> &pass);

    TMainForm &form_;
};
