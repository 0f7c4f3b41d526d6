#pragma once

#include "document/separator.h"

#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QLineEdit;
class QRadioButton;

// One of the import wizard's separator choices: some of comma, semicolon, tab, pipe and
// "other" with its one-character field, which is enabled only while "other" is chosen. Each
// page of the wizard offers its own set in its own order.
class ImportSeparatorChoice : public QGroupBox
{
    Q_OBJECT

public:
    // choices in the order shown; objectPrefix names the buttons (prefix + "Comma", ...).
    ImportSeparatorChoice(const QList<SeparatorChoice> &choices, const QString &objectPrefix,
                          QWidget *parent = nullptr);

    SeparatorChoice choice() const;
    void setChoice(SeparatorChoice choice);
    // The separator chosen: ",", ";", a tab, "|" or the other field's text (maybe empty).
    QString separator() const;

    QRadioButton *button(SeparatorChoice choice) const;
    QLineEdit *otherField() const { return other_; }

signals:
    // Another choice was clicked, or the other field's text changed.
    void changed();
    // "other" is chosen and its field holds text: the text, for the main window's own field.
    void otherChosen(const QString &text);

private:
    void update();

    QButtonGroup *group_ = nullptr;
    QLineEdit *other_ = nullptr;
};
