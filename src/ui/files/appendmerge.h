#pragma once

#include "ops/appendmerge.h"

#include <QObject>
#include <QStringList>

class QAction;
class QPushButton;
class QRadioButton;
class TMainForm;

// "Append File(s) ..." and "Merge File ..." in the main window: the group " Append - Merge
// File " on the page "Save" with its first-line options, the two File menu items and the
// same two in the tool pages' context menu. Both bring lines of other files into the
// document in memory, with an undo snapshot taken just before the change.
class AppendMerge : public QObject
{
    Q_OBJECT

public:
    explicit AppendMerge(TMainForm &form);

    // Every control of the two commands leads here: 0 appends (one or more files), 1 merges
    // (one file).
    void AppendFileClick(int iNummer);
    void AppendFiles(const QStringList &fileNames);
    void MergeFile(const QString &fileName);

    // The first-line option of the group.
    FirstLines firstLines() const;

    QRadioButton *CBAllLines = nullptr;
    QRadioButton *CBOmitFirstLine = nullptr;
    QRadioButton *CBSkipFirstLines = nullptr;
    QPushButton *BtnAppendFile = nullptr;
    QPushButton *BtnMergeFile = nullptr;
    QAction *AppendFile1 = nullptr; // File menu "Append File ..."
    QAction *MergeFile1 = nullptr;  // File menu "Merge File ..."

private:
    void buildGroup();
    void placeCommands();

    TMainForm &form_;
};
