#pragma once

#include "ops/duplicates.h"

#include <QObject>
#include <QString>

class EllipsisLabel;
class QAction;
class QCheckBox;
class QGroupBox;
class QPushButton;
class TMainForm;

// "Remove Duplicates" on the "Filter and Dups" page, with the file the removed records go
// to, and "Remove Blank Lines" in the Edit menu. Both run under the window's long-operation
// protocol and the engine's one-pass removal.
class DuplicateOperations : public QObject
{
    Q_OBJECT

public:
    // Puts the controls into the page's " Remove Duplicates " group and a "Save Duplicates"
    // group beside it, and gives "Remove Blank Lines" its handler.
    explicit DuplicateOperations(TMainForm &form);

    // The stored options (section "options": cbSaveDups, cbSameName, EllipsisLabel3), read at
    // start-up and written back at exit.
    void loadSettings();
    void saveSettings();

    void BtnRemoveDupsClick();
    void BtnSaveDupsClick();
    void cbSameNameClick();
    void removeblanklines1Click();

    // The label's text before any file was chosen.
    static QString noFileText() { return QStringLiteral("Filename"); }

    QCheckBox *CBAllColumns() const { return allColumns_; }
    QPushButton *BtnRemoveDups() const { return removeButton_; }
    QCheckBox *cbSaveDups() const { return saveDups_; }
    QCheckBox *cbSameName() const { return sameName_; }
    QPushButton *BtnSaveDups() const { return chooseFile_; }
    EllipsisLabel *EllipsisLabel3() const { return fileLabel_; }
    QAction *removeBlankLinesAction() const { return removeBlankLines_; }

private:
    void placeControls();
    // The file the duplicates of this run go to; empty when they are not saved.
    QString duplicatesFileFor(bool save, bool sameName);
    // Writes the duplicates (when asked) and shows them in the text window, with the closing
    // message of the run.
    void reportRun(const DuplicateOutcome &outcome, const QString &fileName);

    TMainForm &form_;
    QCheckBox *allColumns_ = nullptr;
    QPushButton *removeButton_ = nullptr;
    QGroupBox *saveGroup_ = nullptr;
    QCheckBox *saveDups_ = nullptr;
    QCheckBox *sameName_ = nullptr;
    QPushButton *chooseFile_ = nullptr;
    EllipsisLabel *fileLabel_ = nullptr;
    QAction *removeBlankLines_ = nullptr;
};
