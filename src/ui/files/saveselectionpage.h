#pragma once

#include "ops/saveselection.h"

#include <QObject>

#include <optional>
#include <string>

class CheckListBox;
class QCheckBox;
class QPushButton;
class TMainForm;

// The group " Save Selection as ... " on the page "Save": the columns checked in "Columns to
// Save:", the rows selected in the grid, or both, written to a new file with the separator
// chosen in the main window. The saved rows are no longer selected afterwards.
//
// A saved selection makes its separator the last captured one, which the column copy to
// the clipboard writes with until the grid is built again or the document is saved.
class SaveSelectionPage : public QObject
{
    Q_OBJECT

public:
    explicit SaveSelectionPage(TMainForm &form);

    // "Save Selection ...".
    void saveselectionasClick();
    void SaveSelection(const QString &fileName, const QString &backup, const SelectionRequest &request);
    // The selection as the controls and the grid make it now.
    SelectionRequest request() const;
    // The separator chosen at the last grid build, save or saved selection.
    std::string lastCapturedSeparator() const;

    CheckListBox *LBColumns() const;

    QCheckBox *cbUseSelCols = nullptr;
    QCheckBox *cbUseSelRows = nullptr;
    QPushButton *saveselectionas = nullptr;

private:
    void forgetCapturedSeparator() { captured_.reset(); }

    TMainForm &form_;
    // The separator of the last saved selection, and the document's at that time: it stands
    // until the grid is built again or the document is saved.
    std::optional<std::string> captured_;
    std::string capturedWith_;
};

// The window's group, made with the window.
SaveSelectionPage &saveSelectionPage(TMainForm &form);
