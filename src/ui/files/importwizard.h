#pragma once

#include "ops/textimport.h"

#include <QDialog>
#include <QPoint>

class ImportOperations;
class ImportPreview;
class ImportSeparatorChoice;
struct ImportChoice;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class TMainForm;

// The modal window "Import": a wizard of three pages that turns a text file into a CSV
// document. The first page chooses the source, the target and the kind of import; the
// second page previews the source and takes what kinds 0-2 need (start row, separator, the
// marked row or the typed positions); the third repairs one row of a crippled CSV file.
// Finish hands the choice to ImportOperations.
class TImportForm : public QDialog
{
    Q_OBJECT

public:
    enum Page
    {
        SelectPage = 0,
        ImportPage = 1,
        CrippledPage = 2
    };

    TImportForm(TMainForm &form, ImportOperations &operations);
    ~TImportForm() override;

    int currentPage() const;
    ImportKind kind() const;
    void setKind(ImportKind kind);

    QPushButton *backButton() const { return back_; }
    QPushButton *nextButton() const { return next_; }
    QPushButton *finishButton() const { return finish_; }
    QPushButton *cancelButton() const { return cancel_; }

    // The wizard's flow, as its buttons run it.
    void WizardNextClick();
    void WizardBackClick();
    void WizardFinishClick();

    // Choosing the source and the target through their dialogs.
    void BtnOpenFileClick();
    void BtnSaveFileClick();
    QString sourceFile() const;
    QString targetFile() const;

    // The second page.
    ImportPreview *preview() const { return preview_; }
    QString headerText() const;
    // "Start Row:" of the kind (and, for kind 2, the page) shown.
    QLineEdit *startRowEdit() const;
    QLabel *cursorPositionLabel() const { return cursorPosition_; }
    QLineEdit *positionsEdit() const { return positions_; }
    QTabWidget *fixedPages() const { return fixedPages_; }

    // The third page.
    ImportPreview *crippledPreview() const { return crippledPreview_; }
    void LbButton1Click();
    int selectedRow() const { return selectedRow_; }

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildSelectPage();
    QWidget *buildImportPage();
    QWidget *buildCrippledPage();
    void readSettings();
    void writeSettings();

    // BeforeNext on the first page: may the wizard go on, and to which page.
    bool WizardBeforeNext();
    void WizardAfterNext();
    void showPage(int page);
    bool fillPreview();
    void IntEdit1Change();
    void IntEdit2Change();
    // Caret tracking in the previews.
    void SyntaxClick();
    void SMKeyUp();
    void GBFixedFileChange();
    void updateCountField();
    void clearCrippledPreview();
    void Edit3DragDrop(const QString &position);

    // Reads the controls into a choice; shows the refusal and returns false when Finish
    // can't run with them.
    bool importChoice(ImportChoice &choice);
    bool crippledChoice(ImportChoice &choice);

    TMainForm &form_;
    ImportOperations &operations_;
    QString iniPath_;

    QLabel *header_ = nullptr;
    QStackedWidget *pages_ = nullptr;
    QPushButton *back_ = nullptr;
    QPushButton *next_ = nullptr;
    QPushButton *finish_ = nullptr;
    QPushButton *cancel_ = nullptr;

    // First page.
    QLabel *sourceLabel_ = nullptr;
    QLabel *targetLabel_ = nullptr;
    QButtonGroup *kinds_ = nullptr;

    // Second page.
    QSpinBox *rows_ = nullptr;
    ImportPreview *preview_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QGroupBox *delimitedGroup_ = nullptr;
    QLineEdit *delimitedStart_ = nullptr;
    ImportSeparatorChoice *delimitedSeparator_ = nullptr;
    QGroupBox *blanksGroup_ = nullptr;
    QLineEdit *blanksRow_ = nullptr;
    QLineEdit *blanksStart_ = nullptr;
    QTabWidget *fixedPages_ = nullptr;
    QLineEdit *manualRow_ = nullptr;
    QLineEdit *manualStart_ = nullptr;
    ImportSeparatorChoice *manualSeparator_ = nullptr;
    QLineEdit *templateStart_ = nullptr;
    QLabel *cursorPosition_ = nullptr;
    QPoint dragStart_; // where a drag of the cursor position may begin
    QLineEdit *positions_ = nullptr;
    ImportSeparatorChoice *templateSeparator_ = nullptr;

    // Third page.
    QSpinBox *crippledRows_ = nullptr;
    ImportPreview *crippledPreview_ = nullptr;
    ImportSeparatorChoice *crippledSeparator_ = nullptr;
    QLabel *crippledFile_ = nullptr;
    QLabel *selectedRowLabel_ = nullptr;
    QLabel *countField_ = nullptr;
    int selectedRow_ = 0;    // from 1; 0 while none is selected
    LineStore crippledRead_; // the rows read into the crippled preview, as the file held them
};
