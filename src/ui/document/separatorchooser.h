#pragma once

#include "document/separator.h"

#include <QWidget>

class QButtonGroup;
class QLineEdit;
class QRadioButton;

// The five separator choices with the one-character field for Other, as the tool page's
// separator group and the separator dialog both show them.
class SeparatorChooser : public QWidget
{
    Q_OBJECT

public:
    explicit SeparatorChooser(QWidget *parent = nullptr);

    SeparatorChoice choice() const;
    // The separator the selected choice stands for (a tab for Tab; Other's text, maybe empty).
    QString separator() const;
    // Selects the choice of value; for any value but ",", ";", "|" and tab ("_TAB_") that is
    // Other, with value in its field.
    void select(const QString &value);
    // The status bar text of the current choice, e.g. " comma , ".
    QString statusText() const;

    QRadioButton *button(SeparatorChoice choice) const;
    QLineEdit *otherField() const { return other_; }

signals:
    // The user clicked one of the five buttons.
    void choiceClicked();

private:
    void updateOtherField();

    QButtonGroup *group_ = nullptr;
    QLineEdit *other_ = nullptr;
};
