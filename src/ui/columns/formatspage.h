#pragma once

#include <QObject>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class RadioGroup;
class TMainForm;

// " Date Format " and " Thousands Separators and Decimal Marks " on the page "Date Thousands
// Decimal". The column check lists are the grid's; this part adds the other controls and
// runs the two reformattings under the window's long-operation protocol. None of the
// controls is kept in the settings.
class DateNumberFormats : public QObject
{
    Q_OBJECT

public:
    explicit DateNumberFormats(TMainForm &form);

    // " Date Format "
    RadioGroup *cbSelColDF = nullptr;
    RadioGroup *rgOldDF = nullptr;
    QLineEdit *edOldSep = nullptr;
    QComboBox *cbNewDateFormat = nullptr;
    QLineEdit *edNewSep = nullptr;
    RadioGroup *gbDayMonth = nullptr;
    QPushButton *BtnChangeDateFormat2 = nullptr;
    // " Thousands Separators and Decimal Marks "
    RadioGroup *rgChangeSeps = nullptr;
    QSpinBox *spCountDecimals = nullptr;
    QCheckBox *cb1000seps = nullptr;
    QCheckBox *cbAddCurrencySign = nullptr;
    RadioGroup *rgPositionSign = nullptr;
    QPushButton *BtnChangesSeparators = nullptr;

    void BtnChangeDateFormat2Click();
    void BtnChangesSeparatorsClick();

private:
    void createControls();
    void placeControls();
    void registerRules();

    TMainForm &form_;
};
