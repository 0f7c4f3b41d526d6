#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;

// The cell editor window ("Cell Editor:  Row 3, Column 2"): a larger, word-wrapping editor
// for the text of the current cell. It is made for one use and shown modally; after OK the
// caller takes text(). Its place, size and the word-wrap choice are kept in the settings
// file (section "ceWindow", options/cbWordWrap) whenever it loses activation.
class TCellEditorForm : public QDialog
{
    Q_OBJECT

public:
    // row and column from 0; iniPath is the main settings file.
    TCellEditorForm(const QString &text, int row, int column, const QFont &font, const QString &iniPath,
                    QWidget *parent = nullptr);

    // The memo's text, its lines joined by CR LF (no break after the last).
    QString text() const;
    QPlainTextEdit *memo() const { return memo_; }
    QCheckBox *wordWrap() const { return wordWrap_; }
    QLabel *statusLine() const { return status_; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void updateStatus();
    void applyWordWrap();
    void storePlacement();

    QString iniPath_;
    QPlainTextEdit *memo_ = nullptr;
    QCheckBox *wordWrap_ = nullptr;
    QLabel *status_ = nullptr;
};
