#pragma once

#include "shell/tooldialog.h"

class SeparatorChooser;

// The separator dialog ("Separator"): the five choices, "OK" and "Cancel". The caller
// places it, preselects the main window's separator, and reads the choice after OK.
class TSepForm : public ToolDialog
{
    Q_OBJECT

public:
    explicit TSepForm(QWidget *parent = nullptr);

    // Preselects the choice of a separator as the settings store it ("_TAB_" for tab).
    void preselect(const QString &separatorForIni);
    // The chosen separator, as the main window's GetSeparator would give it.
    QString separator() const;

    SeparatorChooser *chooser() const { return chooser_; }

private:
    SeparatorChooser *chooser_ = nullptr;
};
