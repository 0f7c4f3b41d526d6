#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A framed set of radio buttons read and set by the index of the chosen item, the way the
// pages keep such choices in the settings file (" Operate on ": 0 "All Columns", 1
// "Selected Columns").
class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    RadioGroup(const QString &title, const QStringList &items, QWidget *parent = nullptr);

    // The chosen item, -1 when none is.
    int itemIndex() const;
    // An index outside the items chooses none.
    void setItemIndex(int index);
    QRadioButton *button(int index) const;

private:
    QButtonGroup *buttons_ = nullptr;
};
