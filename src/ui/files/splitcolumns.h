#pragma once

#include <QObject>

class EllipsisLabel;
class QComboBox;
class QLineEdit;
class QPushButton;
class TMainForm;

// "Split File" in the group " Split CSV File " on the page "Join and Split": every line is
// cut at the column chosen in "Column to Start at:" and the two halves go to two files
// beside the document, named from the prefix ("_?_" gives _1_name and _2_name). "Preview
// Filenames" only shows the two names. The document stays as it is.
class SplitColumns : public QObject
{
    Q_OBJECT

public:
    explicit SplitColumns(TMainForm &form);

    void BtnSplitFileClick();
    void btnPreviewFileNamesClick();

    // The prefix is kept in the settings (options, EditPrefix).
    void LoadProperties();
    void SaveProperties();

    // "Column to Start at:", one of the column lists.
    QComboBox *CBColToStart() const;

    QLineEdit *EditPrefix = nullptr;
    EllipsisLabel *EllipsisLabel1 = nullptr; // "First File:"
    EllipsisLabel *EllipsisLabel2 = nullptr; // "Second File:"
    QPushButton *BtnSplitFile = nullptr;
    QPushButton *btnPreviewFileNames = nullptr;

private:
    void buildGroup();
    void showNames(const QString &first, const QString &second);

    TMainForm &form_;
};
