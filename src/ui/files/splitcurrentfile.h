#pragma once

#include <QObject>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class TMainForm;

// "Split File ..." in the group " Split current File " on the page "Save": the document's
// lines are cut into a number of consecutive runs, each written to its own numbered file
// (name_1.csv, name_2.csv, ...), optionally with the caption line and the lines above the
// start row at the top of each. The list beside names every file written; a double click
// (or Enter) on an entry opens that file as the document.
class SplitCurrentFile : public QObject
{
    Q_OBJECT

public:
    explicit SplitCurrentFile(TMainForm &form);

    // Asks for the base name, then splits.
    void BtnSplitBestandClick();
    void SplitFile(const QString &fileName);
    // Opens the file of the selected entry.
    void lbSplitFilesDblClick();

    QSpinBox *spENumberofFiles = nullptr;
    QLineEdit *edFileExt = nullptr;
    QCheckBox *cbWithColHeaders = nullptr;
    QCheckBox *cbSkippedLines = nullptr;
    QPushButton *BtnSplitBestand = nullptr;
    QListWidget *lbSplitFiles = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildGroup();

    TMainForm &form_;
};
