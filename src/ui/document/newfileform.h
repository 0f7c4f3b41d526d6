#pragma once

#include "document/encoding.h"

#include <QDialog>

class EllipsisLabel;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TMainForm;

// The new file dialog ("New ...", Ctrl+N): a separator, a number of fields and of empty
// rows, an optional line of captions, a file name and an encoding. OK writes the file and,
// once it is written, opens it as the document in place of the current one. The dialog
// keeps its choices in section "newfile" of the settings file.
class Tnew_file_form : public QDialog
{
    Q_OBJECT

public:
    explicit Tnew_file_form(TMainForm &form);

    // The "New ..." command: offers to save changes, then shows the dialog.
    static void NewFile1Click(TMainForm &form);

    // The encoding of radio group index (ANSI, UTF-8 BOM, UTF-8 no BOM, Unicode LE, BE).
    static TextEncoding encodingOfIndex(int index);

    // "...": chooses the file name.
    void BtnNewNameClick();
    // "OK": creates the file.
    void BtnOKClick();

    QLineEdit *NewSep() const { return separator_; }
    QSpinBox *NewCountField() const { return fields_; }
    QSpinBox *NewCountRow() const { return rows_; }
    QLineEdit *NewCaptions() const { return captions_; }
    EllipsisLabel *NewName() const { return name_; }
    QPushButton *BtnNewName() const { return nameButton_; }
    QButtonGroup *RGEncoding() const { return encodings_; }
    QPushButton *BtnOK() const { return ok_; }

private:
    void FormCreate();
    void storeSettings();
    // Makes the written file the document; false when the current one had to stay.
    bool openNewFile(const QString &fileName, bool withCaptions);

    TMainForm &form_;
    QLineEdit *separator_ = nullptr;
    QSpinBox *fields_ = nullptr;
    QSpinBox *rows_ = nullptr;
    QLineEdit *captions_ = nullptr;
    EllipsisLabel *name_ = nullptr;
    QPushButton *nameButton_ = nullptr;
    QButtonGroup *encodings_ = nullptr;
    QPushButton *ok_ = nullptr;
};
