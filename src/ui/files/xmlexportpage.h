#pragma once

#include "ops/filecheck.h"
#include "ops/xmlexport.h"

#include <QObject>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QsciScintilla;
class QToolButton;
class TMainForm;

// The "Create XML File" page: the XML file's path and options, the export under the
// window's long-operation protocol, and the XML source window, which is filled while the
// file is written only when "XML Source Active/Visible" is checked.
class XmlExportPage : public QObject
{
    Q_OBJECT

public:
    explicit XmlExportPage(TMainForm &form);

    // "Export CSV to XML".
    void BtnToXMLClick();
    // "..." beside the file name: the save dialog.
    void LabelXMLFilenameButtonClick();
    // "run": the XML file opened with the program the desktop associates with it.
    void BtnExecuteXMLFileClick();
    void cbXMLActiveClick();
    void BtnCleanWindowClick();
    void BtnOpenXMLinEditorClick();

    // The options and columns as the page and the grid set them now.
    XmlExportRequest request() const;
    // Where the "Created with" time comes from (tests fix it).
    void setClock(CheckClock clock) { clock_ = std::move(clock); }

    QLineEdit *LabelXMLFilename = nullptr;
    QToolButton *LabelXMLFilenameButton = nullptr;
    QLineEdit *EditRoot = nullptr;
    QLineEdit *EditRecord = nullptr;
    QComboBox *CBxmlCharset = nullptr;
    QCheckBox *cbUseSelCharset = nullptr;
    QCheckBox *cbTranslateChars = nullptr;
    QCheckBox *CBWithDTD = nullptr;
    QCheckBox *CBUseColNames = nullptr;
    QCheckBox *cbLongRow = nullptr;
    QCheckBox *cbValuesAttribute = nullptr;
    QCheckBox *cbWithSource = nullptr;
    QCheckBox *cbOnlyVisibleCols = nullptr;
    QCheckBox *cbXMLActive = nullptr;
    QPushButton *BtnToXML = nullptr;
    QPushButton *BtnExecuteXMLFile = nullptr;
    QPushButton *BtnCleanWindow = nullptr;
    QPushButton *BtnOpenXMLinEditor = nullptr;
    QsciScintilla *SEdit = nullptr; // the XML source window
    QLabel *lbCarret = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFileGroup();
    void buildCharsetGroup();
    void buildOptionsGroup();
    void buildSourceGroup();
    void loadSettings();
    void saveSettings();
    void showCaret();
    void appendSource(std::string_view text);

    TMainForm &form_;
    QGroupBox *sourceGroup_ = nullptr;
    CheckClock clock_ = &QDateTime::currentDateTime;
};
