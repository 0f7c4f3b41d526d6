#pragma once

#include "dbmode.h"
#include "enablerules.h"
#include "windowoperation.h"

#include "common/errorlist.h"
#include "common/version.h"
#include "document/document.h"
#include "document/newcsv.h"
#include "settings/appsettings.h"
#include "settings/settingslocation.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <string_view>

class FileOperations;
class FileTransforms;
class CheckOperations;
class JoinSplitPage;
class XmlExportPage;
class DuplicateOperations;
class SortOperations;
class ClipboardOperations;
class ColumnStructure;
class FilterOperations;
class ImportOperations;
class SearchOperations;
class GridController;
class MainFormGridHost;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class RecordOperations;
class RowOperations;
class SeparatorChooser;
class TError_Form;
class ToolPage;
class UiPrompter;
class ValueEdits;

// What the program hands the main window when it starts.
struct MainFormStartup
{
    QString programFolder;          // the executable's folder: _pini.dat and the help file live there
    QString commandLineFile;        // the file named on the command line; empty when none
    UiPrompter *prompter = nullptr; // null: real dialogs
};

// What the row/column counter shows besides the row count; the grid provides it.
struct GridCountInfo
{
    int columns = 0;
    qint64 selectedRows = 0;
    qint64 currentRow = 0; // 1-based when exactly one row is selected, else 0
};

// The main window. It owns the document, the shared field splitter, the work mode and the
// Stop flag, and wires the tool pages, menus and tool bars to the operations; the
// operations themselves live with their subsystems.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainForm(const MainFormStartup &startup, QWidget *parent = nullptr);
    ~TMainForm() override;

    static QString versionText() { return programVersion(); }
    static QString startCaption() { return programNameAndVersion(); }

    Document &document() { return document_; }
    // The splitter shared by the grid's row fetches and most operations (quote: double quote).
    TNewCSV &csv() { return csv_; }
    UiPrompter &prompter() { return *prompter_; }
    QString programFolder() const { return programFolder_; }
    QString commandLineFile() const { return commandLineFile_; }
    // The main window's settings, read at start-up and written back at exit.
    AppSettings &settings() { return settings_; }
    // Where the settings files live (portable or per user) and the work folder.
    SettingsLocation &settingsLocation() { return *location_; }
    // True while the window is being set up: handlers that react to page, tree and option
    // changes do nothing then.
    bool starting() const { return starting_; }

    // ---- Work modes, Stop, status bar ----
    TDBmode dbMode() const { return mode_; }
    void SetdbMode(TDBmode mode);
    bool stopFlag() const { return stop_; }
    void setStopFlag(bool stop) { stop_ = stop; }
    // The Stop button and the Stop action.
    void TBtnStop19Click() { stop_ = true; }
    // 1: show text in the hint item and a fresh progress bar; 2: clear both.
    void SetStatusbar(int value, const QString &text = QString());
    void SetCount(qint64 count);
    void setGridCountProvider(std::function<GridCountInfo()> provider);
    GridCountInfo gridCountInfo() const { return gridCount_ ? gridCount_() : GridCountInfo{}; }
    void HintsOnBar(const QString &hint);
    void showElapsed(const QString &prefix, qint64 milliseconds);
    bool showErrors() const { return errorList_.showErrors(); }
    void setShowErrors(bool on) { errorList_.setShowErrors(on); }
    bool hintNormal() const { return hintNormal_; }
    bool showHint() const { return showHint_; }
    void setHintOptions(bool hintNormal, bool showHint);
    void setElapsedLabelVisible(bool visible);

    // ---- Long operations ----
    // Runs body under the long-operation protocol; a failure escaping body is reported by
    // KomUitDeFout and the window returns to Browse.
    OperationOutcome runOperation(const OperationRequest &request,
                                  const std::function<void(WindowOperation &)> &body);
    // The error list every operation reports its faulty records to; the text window is its view.
    ErrorList &errorList() { return errorList_; }
    // The window's part of recovering from a failed operation (KomUitDeFout's recovery): status
    // cleared, the snapshot put back when asked, Browse mode, the counter updated.
    void recoverAfterFailure(bool restoreSnapshot);
    // Puts the undo snapshot taken before an operation back (after Stop or a failure); the
    // grid holds its repaints meanwhile and is rebuilt when the snapshot was there.
    void restoreOperationSnapshot();

    // ---- Separators ----
    QString GetSeparator() const;
    QString GetSeparatorForIni() const;
    void SetSeparator(const QString &value);
    void RBCommaClick();
    void DoeSetSep();
    bool detectSeparator() const { return detectSeparator_; }
    void setDetectSeparator(bool on);
    void tbGetSepAuto9Click() { setDetectSeparator(!detectSeparator_); }
    SeparatorChooser *separatorChooser() const { return separatorChooser_; }

    // ---- Pages, navigation, view ----
    ToolPage *toolPage(int index) const { return toolPages_.value(index); }
    // A group box of any page by its object name (see captionObjectName).
    QGroupBox *toolGroup(const QString &objectName) const;
    void FillNavigation(QTreeWidget *tree);
    void PageControl1Change(int index);
    void TreeView1Click();
    void SetTheTabPos(int pos);
    int GetTheTabPos() const;
    void BtnShowCCClick();
    bool toolPagesShown() const;
    void setToolPagesShown(bool shown);
    void OpenHelpClick();
    void about1Click();
    QString helpFileName() const;

    // ---- Commands ----
    // Sets the enabled state of every registered command and control (also run whenever the
    // window is idle).
    void UpdateActions();
    EnableRules &enableRules() { return rules_; }
    // Gives an action its handler and lets its enable rule apply from now on.
    void provide(QAction *action, std::function<void()> handler);

    // ---- Grid ----
    QWidget *gridArea() const { return gridArea_; }
    // Puts the grid into the grid area (it should be named "ListView").
    void setGrid(QWidget *grid);
    QWidget *grid() const { return grid_; }
    // The grid's columns, captions, widths, lists and navigation.
    GridController &gridController() const;
    // (Re)builds the grid for the document's lines; firstLine is the store's first line.
    // Marks the document unchanged under fileName.
    void PopulateListView(const QString &fileName, std::string_view firstLine);

    // ---- Files: open, save, close, recent files, write encoding ----
    FileOperations &fileOperations() { return *fileOperations_; }

    // ---- Text window, file check ----
    // The text window: made at start-up, kept for the run, the error list's view.
    TError_Form &textForm() { return *textForm_; }
    // Selects grid row row (from 0) alone, scrolls it into view and refreshes the counter.
    void selectRow(int row);
    // "Check CSV File" and "Repair CSV File" with the report of the last check.
    CheckOperations &checks() { return *checks_; }
    // "Remove Duplicates" with its file of duplicates, and "Remove Blank Lines".
    DuplicateOperations &duplicates() { return *duplicates_; }
    // The column sort, "Global Sort" and "Sort CSV file".
    SortOperations &sorts() { return *sorts_; }
    // "Import Text ..." and its wizard.
    ImportOperations &importOperations() { return *import_; }
    // Append, merge and the two splits.
    FileTransforms &fileTransforms() { return *fileTransforms_; }
    // Closing the document forgets the last check report.
    void forgetLastCheckReport();
    // The "Join and Split" page's join and split groups.
    JoinSplitPage &joinSplit() { return *joinSplit_; }
    // The "Create XML File" page.
    XmlExportPage &xmlExport() { return *xmlExport_; }

    // ---- Column operations ----
    // Add, delete, copy and move columns; the column-name buttons.
    ColumnStructure &columnStructure() { return *columnStructure_; }
    // Prefixes, suffixes, characters, signs, leading zeros and spaces of field values.
    ValueEdits &valueEdits() { return *valueEdits_; }
    // Asks to save unsaved changes ("Save changes?", FileOperations::SaveChanges) before an
    // operation that needs the file saved (the repair). Call it in Browse mode. False when
    // the user chose to save and the save did not happen.
    bool askToSaveChanges();

    // ---- Filter ----
    // The filter on the page "Filter and Dups": the marked rows, saving and deleting them.
    FilterOperations &filter() { return *filter_; }

    // ---- Records, rows and the clipboard ----
    // The record edit window in its three modes.
    RecordOperations &records() { return *records_; }
    // Deleting, moving and adding rows.
    RowOperations &rowOperations() { return *rowOperations_; }
    // Copying and pasting records through the clipboard, and the clipboard page.
    ClipboardOperations &clipboardOperations() { return *clipboard_; }

    // ---- Search and replace ----
    // The global search and replace on the page "Search Replace" and the column search window.
    SearchOperations &search() { return *search_; }

    // ---- Start and end ----
    // The exit question; true when the window may close. Busy operations refuse.
    bool FormCloseQuery();
    void SaveProperties();
    void Portable1Click();
    void ViewPathforIniFiles1Click();
    // Where a dialog of the window was last closed, under its own two keys of the settings
    // file (the separator dialog: SepLeft and SepTop).
    QPoint storedDialogPosition(Key left, Key top) const;
    void storeDialogPosition(Key left, Key top, QPoint pos);

    // The commands, named as the program names them.
    QAction *ActNewFile = nullptr;
    QAction *ActNewFromClipboard = nullptr;
    QAction *ActOpenFile = nullptr;
    QAction *ActOpenCurrentFile = nullptr;
    QAction *ActSaveFile = nullptr;
    QAction *ActSaveAsFile = nullptr;
    QAction *ActCloseFile = nullptr;
    QAction *ActEditor = nullptr;
    QAction *ActCheckFile = nullptr;
    QAction *ActRepairFile = nullptr;
    QAction *ActRefresh = nullptr;
    QAction *ActFont = nullptr;
    QAction *ActColSearch = nullptr;
    QAction *ActGoRow = nullptr;
    QAction *ActOptions = nullptr;
    QAction *ActHelp = nullptr;
    QAction *ActUndo = nullptr;
    QAction *ActRedo = nullptr;
    QAction *ActAbout = nullptr;
    QAction *ActAutoSizeCols = nullptr;
    QAction *ActStop = nullptr;
    QAction *ActExit = nullptr;
    QAction *ActExport = nullptr;
    QAction *ActImportText = nullptr;
    QAction *ActImportfromXLS = nullptr;
    QAction *ActGlobalSort = nullptr;
    QAction *ActSetSeparotor = nullptr;
    QAction *ActClipbClear = nullptr;
    QAction *ActViewClpBrdContent = nullptr;
    QAction *ActCopyLV2Clpbrd = nullptr;
    QAction *ActCopy2LV = nullptr;
    QAction *ActCopyasNewFile = nullptr;

    // Toggles and menu items of the shell that are not actions of the table.
    QAction *tbGetSepAuto9 = nullptr;         // tool bar "Auto Separator"
    QAction *miGetSepAutomatically = nullptr; // Tools "Get Sep Automatically"
    QAction *viewTABs = nullptr;              // View "TABs"
    QAction *Portable1 = nullptr;             // Tools "Portable"
    QAction *ViewPathforIniFiles1 = nullptr;  // Tools "Browse Path for Tabvo-Ini Files"
    QAction *ShowSpecialPaths1 = nullptr;     // File "Show Special Paths" (hidden)

    QMenu *FileMenu = nullptr;
    QMenu *EditMenu = nullptr;
    QMenu *ViewMenu = nullptr;
    QMenu *ToolsMenu = nullptr;
    QMenu *HelpMenu = nullptr;
    QMenu *RecentFilesMenu = nullptr; // File "Recent Used Files"
    QMenu *EncodeMenu = nullptr;      // File "Encode"
    QMenu *ClipboardMenu = nullptr;   // Tools "Clipboard"

    QToolBar *FileToolBar = nullptr;
    QToolBar *EditToolBar = nullptr;
    QToolBar *ToolsToolBar = nullptr;
    QToolBar *HelpToolBar = nullptr;

    QTabWidget *PageControl1 = nullptr; // the tool pages
    QTabWidget *PageControl2 = nullptr; // the side panel: Navigation and Clipboard
    QWidget *tsNavigation = nullptr;
    QWidget *tsClipboard = nullptr;
    QWidget *NavJumpPanel = nullptr; // the upper part of the Navigation page
    QTreeWidget *TreeView1 = nullptr;
    QSplitter *splitter001 = nullptr; // side panel | centre
    QSplitter *splitter002 = nullptr; // jump part | tree
    QWidget *CellTextBar = nullptr;
    QWidget *TimeStrip = nullptr;
    QLabel *ElapsedLabel = nullptr;
    QPushButton *BtnShowCC = nullptr;
    QLabel *VersionLabel = nullptr;
    QWidget *PanelPages = nullptr;
    QToolButton *TBtnStop19 = nullptr;
    QLabel *RowColCount = nullptr;
    QWidget *MenuCorner = nullptr; // Stop button, counter; the character-set list goes here too

    // Status bar items, left to right.
    QLabel *sbGlyph = nullptr;
    QLabel *sbMode = nullptr;
    QLabel *sbEncoding = nullptr;
    QPushButton *BtnEncoding = nullptr;
    QLabel *sbSeparator = nullptr;
    QPushButton *BtnSetSeparator = nullptr;
    QLabel *sbPortable = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *sbHint = nullptr;

signals:
    void modeChanged(TDBmode mode);
    // An operation starts or ends changing many lines: the grid holds its repaints between.
    void gridUpdateStarted();
    void gridUpdateFinished();
    // An operation's snapshot was put back (Stop or failure): the grid must be rebuilt.
    void documentRestored();
    // The columns may have changed: the column lists are refilled.
    void columnListsChanged();
    // The settings were read at start-up: the pages take their values from settings().
    void settingsLoaded();
    // The settings are about to be written at exit: the pages put their values back.
    void settingsSaving();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createToolBars();
    void createCentre();
    void createSidePanel();
    void createStatusBar();
    void registerEnableRules();
    void fillToolPages();
    void FormCreate();
    void LoadProperties();
    void showPortable();
    void FormKeyUp(QKeyEvent *event);
    void updateDocumentIdentity();
    void moveTraveller(QWidget *widget, ToolPage *to);
    void moveTravellerHome(QWidget *widget);
    void writePortableMarker();
    EnableState enableState() const;
    void createTextWindow();
    void loadTextWindowPlacement();
    void saveTextWindowPlacement();
    void textRowClicked(int row);

    Document document_;
    TNewCSV csv_;
    AppSettings settings_;
    std::unique_ptr<SettingsLocation> location_;
    std::unique_ptr<UiPrompter> ownPrompter_;
    UiPrompter *prompter_ = nullptr;
    QString programFolder_;
    QString commandLineFile_;
    bool starting_ = true;
    bool closing_ = false;

    TDBmode mode_ = dbmInactive;
    bool stop_ = false;
    bool hintNormal_ = true;
    bool showHint_ = true;
    bool detectSeparator_ = false;
    std::function<GridCountInfo()> gridCount_;
    ErrorList errorList_;
    EnableRules rules_;
    std::optional<int> pendingJumpHeight_;

    QList<ToolPage *> toolPages_;
    SeparatorChooser *separatorChooser_ = nullptr;
    FileOperations *fileOperations_ = nullptr;
    QWidget *gridArea_ = nullptr;
    QPointer<QWidget> grid_;
    // Widgets that move between pages remember where they came from.
    struct Traveller
    {
        QPointer<QWidget> widget;
        QPointer<QWidget> homeParent;
        int homeIndex = -1;
        Qt::Alignment homeAlignment; // as it stood in its home row
    };
    QList<Traveller> travellers_;

    std::unique_ptr<TError_Form> textForm_;
    std::unique_ptr<CheckOperations> checks_;
    std::unique_ptr<JoinSplitPage> joinSplit_;
    std::unique_ptr<XmlExportPage> xmlExport_;
    DuplicateOperations *duplicates_ = nullptr;
    std::unique_ptr<SortOperations> sorts_;
    std::unique_ptr<RecordOperations> records_;
    std::unique_ptr<RowOperations> rowOperations_;
    std::unique_ptr<ClipboardOperations> clipboard_;
    std::unique_ptr<ImportOperations> import_;
    std::unique_ptr<FileTransforms> fileTransforms_;
    ColumnStructure *columnStructure_ = nullptr; // children of the window
    ValueEdits *valueEdits_ = nullptr;
    std::unique_ptr<FilterOperations> filter_;
    std::unique_ptr<SearchOperations> search_;
    // Last, so it goes first: the grid calls back into the window and its document.
    std::unique_ptr<MainFormGridHost> gridHost_;
};
