#pragma once

#include "document/encoding.h"
#include "shell/tooldialog.h"

class QButtonGroup;
class QRadioButton;

// The encoding dialog ("Encode"): the write encodings as a radio group " Available ", "OK"
// and "Cancel". The caller places it and preselects the ticked Encode menu item; after OK
// it ticks the item of the chosen encoding.
class TEncodeForm : public ToolDialog
{
    Q_OBJECT

public:
    explicit TEncodeForm(QWidget *parent = nullptr);

    // The encodings in the order the radio group lists them.
    static const QList<TextEncoding> &order();

    void preselect(TextEncoding encoding);
    TextEncoding selected() const;

    QRadioButton *radioFor(TextEncoding encoding) const;

private:
    QButtonGroup *group_ = nullptr;
};
