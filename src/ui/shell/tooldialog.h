#pragma once

#include <QDialog>
#include <QPoint>

class QPushButton;
class QVBoxLayout;

// A small modal tool window without system buttons, for one choice: the content goes into
// body(), "OK" and "Cancel" end it. The caller places it before showing it, and it remembers
// where it stood when it closed (after OK and Cancel alike) so the caller can store the place.
class ToolDialog : public QDialog
{
    Q_OBJECT

public:
    ToolDialog(const QString &objectName, const QString &title, QWidget *parent = nullptr);

    QPushButton *okButton() const { return ok_; }
    QPushButton *cancelButton() const { return cancel_; }

    // Where the dialog stood when it closed (its frame's top-left corner).
    QPoint closedAt() const { return closedAt_; }

protected:
    // The layout the content goes into, above the buttons.
    QVBoxLayout *body() const { return body_; }
    void done(int result) override;

private:
    QVBoxLayout *body_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QPoint closedAt_;
};
