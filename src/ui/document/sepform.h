#pragma once

#include <QDialog>
#include <QPoint>

class SeparatorChooser;
class QPushButton;

// The separator dialog ("Separator"): the five choices, "OK" and "Cancel". The caller
// places it, preselects the main window's separator, and reads the choice after OK.
class TSepForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSepForm(QWidget *parent = nullptr);

    // Preselects the choice of a separator as the settings store it ("_TAB_" for tab).
    void preselect(const QString &separatorForIni);
    // The chosen separator, as the main window's GetSeparator would give it.
    QString separator() const;

    SeparatorChooser *chooser() const { return chooser_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *cancelButton() const { return cancel_; }

    // Where the dialog stood when it closed (its frame's top-left corner).
    QPoint closedAt() const { return closedAt_; }

protected:
    void done(int result) override;

private:
    SeparatorChooser *chooser_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QPoint closedAt_;
};
