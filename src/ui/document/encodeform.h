#pragma once

#include "document/encoding.h"

#include <QDialog>
#include <QPoint>

class QButtonGroup;
class QPushButton;
class QRadioButton;

// The encoding dialog ("Encode"): the write encodings as a radio group " Available ", "OK"
// and "Cancel". The caller places it and preselects the ticked Encode menu item; after OK
// it ticks the item of the chosen encoding.
class TEncodeForm : public QDialog
{
    Q_OBJECT

public:
    explicit TEncodeForm(QWidget *parent = nullptr);

    // The encodings in the order the radio group lists them.
    static const QList<TextEncoding> &order();

    void preselect(TextEncoding encoding);
    TextEncoding selected() const;

    QRadioButton *radioFor(TextEncoding encoding) const;
    QPushButton *okButton() const { return ok_; }
    QPushButton *cancelButton() const { return cancel_; }

    // Where the dialog stood when it closed.
    QPoint closedAt() const { return closedAt_; }

protected:
    void done(int result) override;

private:
    QButtonGroup *group_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QPoint closedAt_;
};
