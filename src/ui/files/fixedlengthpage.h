#pragma once

#include "ops/fixedlength.h"

#include <QObject>

#include <optional>

class FixedLengthManager;
class QAction;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class TMainForm;

// The page "Fixed Length" and "Save with Fixed Length ...": the document written as
// fixed-length text, with measured widths (the file menu) or with the widths of the "Fixed
// Field Length Manager" (the page's "Save File with Fixed Length Fields"). Neither changes
// the document.
//
// The manager is rebuilt (every width back to the default) when a document was loaded or
// the grid's columns changed, once the page is shown; "Update Fixed Panel" rebuilds it at
// once.
class FixedLengthPage : public QObject
{
    Q_OBJECT

public:
    explicit FixedLengthPage(TMainForm &form);

    FixedLengthManager *FLManager() const { return manager_; }
    // "min Value between Columns:": what the field-width buttons add to a measured length.
    int columnSpace() const;

    // "Save with Fixed Length ..." (and its "(current File values)" form).
    void savefileasfixed();
    // Measured widths, or the fixed-width import's own while the document still has its
    // columns; backup is the target's planned backup (empty: none).
    void SaveFixedLength(const QString &fileName, const QString &backup);
    // "..." beside the output file.
    void BtnSaveFixedFileClick();
    // "Save File with Fixed Length Fields".
    void BtnSaveFileFixedkengthClick();
    void SaveAsFixedFile(const QString &fileName, const QString &backup);
    // "Update Fixed Panel": the manager's rows anew from the grid's columns.
    void UpdateFixPanel();
    void BtnAdd2AllFieldsClick();
    void BtnAdd2AllCheckedFieldsClick();
    void BtnReverseFFManagerClick();
    // The file menu opens: it shows one of its two fixed-length entries.
    void Files1Click();

    bool panelOutOfDate() const { return outOfDate_; }

    QSpinBox *udFieldWidth = nullptr;
    QSpinBox *UDFieldWidth2 = nullptr;
    QSpinBox *PEditSpaceColumns = nullptr;
    QPushButton *BtnAdd2AllFields = nullptr;
    QPushButton *BtnAdd2AllCheckedFields = nullptr;
    QPushButton *BtnReverseFFManager = nullptr;
    QPushButton *BtnUpdateFixPanel = nullptr;
    QLineEdit *EditFixedFilename = nullptr;
    QToolButton *BtnSaveFixedFile = nullptr;
    QPushButton *BtnSaveFileFixedkength = nullptr;
    QAction *SaveFixed1 = nullptr;        // "Save with Fixed Length ..."
    QAction *SaveFixedCurrent1 = nullptr; // "Save with Fixed Length  (current File values) ..."

private:
    void buildManagerGroup();
    void buildValuesGroup();
    void buildOutputGroup();
    void stackSmallGroups();
    void placeCommands();
    void loadSettings();
    void saveSettings();
    // The grid was built: the manager is out of date when the columns are not those it was
    // made for (or another file was loaded), and rebuilt at once while its page is shown.
    void gridBuilt();
    void pageShown(int index);
    QStringList gridCaptions() const;
    // The import's widths while the document holds a fixed-width import of columns columns.
    std::optional<FixedLayout> importedLayout(int columns) const;
    // Writes fileName with the layout made in the operation; status is its first status text.
    void writeFixedFile(const QString &fileName, const QString &backup, const QString &status,
                        const std::function<std::optional<FixedLayout>(OperationContext &)> &layout);

    TMainForm &form_;
    FixedLengthManager *manager_ = nullptr;
    bool outOfDate_ = false;
    bool loadAnnounced_ = false;
    bool checkPending_ = false;
};

// The window's page, made with the window.
FixedLengthPage &fixedLengthPage(TMainForm &form);
