/*
 * Builds the main window and the framework its commands run in. The constructor creates the
 * actions from a table, then the menus, tool bars, central area and status bar, and registers
 * enable rules for the widgets. It then creates the operation objects, which look up those widgets
 * and actions, add their own controls and provide handlers, and finally runs FormCreate. Every
 * table command starts in rules_ as not provided; provide() connects a handler and marks it
 * provided. UpdateActions applies the rules and undo captions whenever the event loop is about to
 * wait.
 */
#include "mainform.h"

#include "aboutbox.h"
#include "keyreleaseguard.h"
#include "columns/columnstructure.h"
#include "columns/fillcolumnspage.h"
#include "columns/formatspage.h"
#include "columns/valueedits.h"
#include "mainformgridhost.h"
#include "optionform.h"
#include "qtprompter.h"
#include "toolpages.h"

#include "columns/joinsplitpage.h"
#include "document/checkoperations.h"
#include "document/newfileform.h"
#include "document/fileoperations.h"
#include "document/separatorchooser.h"
#include "files/xmlexportpage.h"
#include "files/fixedlengthpage.h"
#include "files/saveselectionpage.h"
#include "filter/duplicateoperations.h"
#include "filter/sortoperations.h"
#include "files/importoperations.h"
#include "files/filetransforms.h"
#include "filter/filteroperations.h"
#include "filter/searchoperations.h"
#include "grid/celledit.h"
#include "grid/gridcontroller.h"
#include "records/clipboardoperations.h"
#include "records/recordoperations.h"
#include "records/rowoperations.h"
#include "grid/undocaptions.h"
#include "windows/errorform.h"

#include "common/textutil.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One command of the window: its name, texts, shortcut and when it may be used.
struct ActionEntry
{
    // A pointer to the TMainForm member that receives the created action.
    QAction *TMainForm::*member;
    const char *name;
    const char *caption;
    const char *hint;
    // An empty string means no shortcut; several shortcuts are separated by "; ", as ActRedo's
    // are.
    const char *shortcut;
    EnableRule rule;
    int icon; // a QStyle::StandardPixmap, or -1 for a text button
};

// This is not a valid StandardPixmap value; createActions sets no icon for it.
constexpr int kNoIcon = -1;

// ActImportfromXLS has the Never rule and is hidden in createActions, so it stays in the File
// menu's structure but is never usable.
const ActionEntry kActions[] = {
    {&TMainForm::ActNewFile, "ActNewFile", "&New ...", "Create a new CSV File", "Ctrl+N",
     EnableRule::NotSorting, QStyle::SP_FileIcon},
    {&TMainForm::ActNewFromClipboard, "ActNewFromClipboard", "New from Clipboard",
     "New File from Clipboard", "", EnableRule::NotSorting, kNoIcon},
    {&TMainForm::ActOpenFile, "ActOpenFile", "&Open ...", "Open a CSV File", "Ctrl+O",
     EnableRule::NotSorting, QStyle::SP_DialogOpenButton},
    {&TMainForm::ActOpenCurrentFile, "ActOpenCurrentFile", "Open current File in Text Editor ...",
     "Open current File in Text Editor", "Ctrl+Alt+O", EnableRule::Browse, kNoIcon},
    {&TMainForm::ActSaveFile, "ActSaveFile", "Save", "Save current CSV File", "Ctrl+S",
     EnableRule::Browse, QStyle::SP_DialogSaveButton},
    {&TMainForm::ActSaveAsFile, "ActSaveAsFile", "Save as ...",
     "Save current CSV file with an other name", "Ctrl+Alt+S", EnableRule::Browse, kNoIcon},
    {&TMainForm::ActCloseFile, "ActCloseFile", "Close", "Close current File", "Ctrl+F4",
     EnableRule::Browse, QStyle::SP_DialogCloseButton},
    {&TMainForm::ActEditor, "ActEditor", "Editor", "Open Text Editor", "", EnableRule::Browse, kNoIcon},
    {&TMainForm::ActCheckFile, "ActCheckFile", "Check CSV File", "Check current CSV file", "",
     EnableRule::Browse, kNoIcon},
    {&TMainForm::ActRepairFile, "ActRepairFile", "Repair CSV File", "Repair current CSV file", "",
     EnableRule::Browse, kNoIcon},
    {&TMainForm::ActRefresh, "ActRefresh", "Refresh", "Reload current File", "Ctrl+R",
     EnableRule::Browse, QStyle::SP_BrowserReload},
    {&TMainForm::ActFont, "ActFont", "Font ...", "Select Font for List View", "", EnableRule::Browse,
     kNoIcon},
    {&TMainForm::ActColSearch, "ActColSearch", "Column Serach ...", "Column Search", "",
     EnableRule::Browse, QStyle::SP_FileDialogContentsView},
    {&TMainForm::ActGoRow, "ActGoRow", "Go Row", "Go to Row", "", EnableRule::Browse, kNoIcon},
    {&TMainForm::ActOptions, "ActOptions", "Options ...", "Settings and Options", "", EnableRule::Always,
     kNoIcon},
    {&TMainForm::ActHelp, "ActHelp", "Help ...", "Activate Help File", "", EnableRule::Always,
     QStyle::SP_DialogHelpButton},
    {&TMainForm::ActUndo, "ActUndo", "Undo", "Undo last Change", "Ctrl+Z", EnableRule::UndoSnapshot,
     QStyle::SP_ArrowBack},
    {&TMainForm::ActRedo, "ActRedo", "Redo", "Redo last undone Change", "Ctrl+Y; Ctrl+Shift+Z",
     EnableRule::RedoLevel, QStyle::SP_ArrowForward},
    {&TMainForm::ActAbout, "ActAbout", "About ...", "Info about Program", "", EnableRule::Always,
     QStyle::SP_MessageBoxInformation},
    {&TMainForm::ActAutoSizeCols, "ActAutoSizeCols", "AutoSize Columns", "Auto size Column Widths", "",
     EnableRule::Browse, kNoIcon},
    {&TMainForm::ActStop, "ActStop", "Stop", "", "", EnableRule::Always, QStyle::SP_BrowserStop},
    {&TMainForm::ActExit, "ActExit", "Exit", "Exit Tabvo", "Alt+Q", EnableRule::NotBusy, kNoIcon},
    {&TMainForm::ActExport, "ActExport", "Export ...", " Export to others Formats", "",
     EnableRule::Browse, kNoIcon},
    {&TMainForm::ActImportText, "ActImportText", "Import Text ...", "Import from Text", "",
     EnableRule::NotSorting, kNoIcon},
    {&TMainForm::ActImportfromXLS, "ActImportfromXLS", "Import from XLS File ...", "", "",
     EnableRule::Never, kNoIcon},
    {&TMainForm::ActGlobalSort, "ActGlobalSort", "Global Sort", "Global sort CSV File", "",
     EnableRule::Browse, kNoIcon},
    {&TMainForm::ActSetSeparotor, "ActSetSeparotor", "Set Separator ...", "Set Separator", "",
     EnableRule::Always, kNoIcon},
    {&TMainForm::ActClipbClear, "ActClipbClear", "Empty Clipboard", "", "", EnableRule::Always, kNoIcon},
    {&TMainForm::ActViewClpBrdContent, "ActViewClpBrdContent", "View Clipboard Content", "", "",
     EnableRule::Always, kNoIcon},
    {&TMainForm::ActCopyLV2Clpbrd, "ActCopyLV2Clpbrd", "Copy Listview to Clipboard", "", "",
     EnableRule::Browse, kNoIcon},
    {&TMainForm::ActCopy2LV, "ActCopy2LV", "Copy to Listview", "", "", EnableRule::Browse, kNoIcon},
    {&TMainForm::ActCopyasNewFile, "ActCopyasNewFile", "Copy as new File", "", "",
     EnableRule::NotSorting, kNoIcon},
};

// The hint becomes both status tip and tool tip; an empty hint leaves both unset.
QAction *newAction(QObject *parent, const QString &name, const QString &caption, const QString &hint)
{
    auto *action = new QAction(caption, parent);
    action->setObjectName(name);
    if (!hint.isEmpty()) {
        action->setStatusTip(hint);
        action->setToolTip(hint);
    }
    return action;
}

} // namespace

TMainForm::TMainForm(const MainFormStartup &startup, QWidget *parent)
    : QMainWindow(parent), programFolder_(startup.programFolder),
      commandLineFile_(startup.commandLineFile)
{
    setObjectName(QStringLiteral("MainForm"));
    // withSlash adds a trailing separator before SettingsLocation uses the folder; an empty folder
    // is left empty.
    if (!programFolder_.isEmpty())
        programFolder_ = withSlash(programFolder_);
    // A prompter given at startup is used as it is and not owned. Otherwise the window creates a
    // QtPrompter and ownPrompter_ keeps it alive for as long as the window lives.
    if (startup.prompter) {
        prompter_ = startup.prompter;
    } else {
        ownPrompter_ = std::make_unique<QtPrompter>(this);
        prompter_ = ownPrompter_.get();
    }
    location_ = std::make_unique<SettingsLocation>(programFolder_);
    // Fields are quoted with a double quote character.
    csv_.setDQ(QStringLiteral("\""));
    // When an operation fails, the error list calls back into the window with the restore flag.
    errorList_.setRecoveryHook([this](bool restoreSnapshot) { recoverAfterFailure(restoreSnapshot); });

    // The order matters. The menus and tool bars place the actions createActions made, and
    // registerEnableRules needs EditMenu, TreeView1, NavJumpPanel, TimeStrip and the tool pages,
    // which the create calls before it make.
    createActions();
    createMenus();
    createToolBars();
    createCentre();
    createStatusBar();
    registerEnableRules();
    fillToolPages();
    // Created after createCentre, which makes gridArea_, the parent setGrid puts a grid into.
    gridHost_ = std::make_unique<MainFormGridHost>(*this);
    fileOperations_ = new FileOperations(*this);
    // A closed document (or a file found empty) leaves no columns and no rows behind.
    connect(fileOperations_, &FileOperations::documentClosed, this,
            [this] { gridController().clearGrid(); });
    // Before the document makes room for another file: its column widths, when kept.
    connect(fileOperations_, &FileOperations::storeColumnWidths, this, [this] {
        // Column widths are saved only when the grid's settings say so.
        if (gridController().settings().saveColumnWidths)
            gridController().savecolumnpositions1Click();
    });

    // updateDocumentIdentity runs once from createStatusBar and again on each identity change.
    connect(&document_, &Document::identityChanged, this, [this] { updateDocumentIdentity(); });
    // Every application event passes through the window's own eventFilter; the destructor removes
    // it again.
    qApp->installEventFilter(this);
    // Installed after the window's own filter, so it sees every key first.
    new KeyReleaseGuard(this);
    // Enable states follow the program's state whenever it has nothing else to do.
    if (auto *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TMainForm::UpdateActions);
    // The text window exists before anything can report to the error list.
    createTextWindow();
    // The operation objects come after every widget. RecordOperations and RowOperations, for
    // example, find menu items by object name and add buttons to tool groups, so those must
    // already exist.
    checks_ = std::make_unique<CheckOperations>(*this);
    joinSplit_ = std::make_unique<JoinSplitPage>(*this);
    xmlExport_ = std::make_unique<XmlExportPage>(*this);
    duplicates_ = new DuplicateOperations(*this);
    sorts_ = std::make_unique<SortOperations>(*this);
    records_ = std::make_unique<RecordOperations>(*this);
    rowOperations_ = std::make_unique<RowOperations>(*this);
    clipboard_ = std::make_unique<ClipboardOperations>(*this);
    import_ = std::make_unique<ImportOperations>(*this);
    fileTransforms_ = std::make_unique<FileTransforms>(*this);
    columnStructure_ = new ColumnStructure(*this);
    valueEdits_ = new ValueEdits(*this);
    // Children of the window, found by their class.
    new FillColumns(*this);
    new DateNumberFormats(*this);
    filter_ = std::make_unique<FilterOperations>(*this);
    search_ = std::make_unique<SearchOperations>(*this);
    // Before the settings are read: the strip takes the switch from them.
    new CellEditing(*this);
    provide(ActNewFile, [this] { Tnew_file_form::NewFile1Click(*this); });
    // Children of the window, found by fixedLengthPage() and saveSelectionPage().
    new FixedLengthPage(*this);
    new SaveSelectionPage(*this);

    // FormCreate runs only once every part exists; the text window placement is restored after it.
    FormCreate();
    loadTextWindowPlacement();
}

TMainForm::~TMainForm()
{
    // The filter is removed first, so no event reaches this window's eventFilter while it is being
    // torn down.
    qApp->removeEventFilter(this);
    saveTextWindowPlacement();
    // The error list's view is cleared before the window and its text window go away.
    errorList_.setView(nullptr);
    writePortableMarker();
}

void TMainForm::createActions()
{
    for (const ActionEntry &entry : kActions) {
        QAction *action = newAction(this, QString::fromLatin1(entry.name),
                                    QString::fromUtf8(entry.caption), QString::fromUtf8(entry.hint));
        // An empty shortcut string leaves the action without shortcuts. listFromString splits
        // "Ctrl+Y; Ctrl+Shift+Z" into two shortcuts.
        if (*entry.shortcut)
            action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(entry.shortcut)));
        if (entry.icon != kNoIcon)
            action->setIcon(style()->standardIcon(QStyle::StandardPixmap(entry.icon)));
        // Stores the action in the member the table entry names.
        this->*entry.member = action;
        // Registered as not provided: each command is switched on by the part that handles it.
        rules_.add(action, entry.rule, Provided::No);
        // Added to the window itself, so its shortcut works while the window is active even when
        // no menu is open.
        addAction(action);
    }
    // The Never rule keeps it disabled, and hiding it also keeps it out of the File menu.
    ActImportfromXLS->setVisible(false);

    tbGetSepAuto9 = newAction(this, QStringLiteral("tbGetSepAuto9"), QStringLiteral("Auto Separator"),
                              QStringLiteral("Enable or Disable select Separator"));
    miGetSepAutomatically =
        newAction(this, QStringLiteral("miGetSepAutomatically"), QStringLiteral("Get Sep Automatically"),
                  QStringLiteral("Enable or Disable select Separator"));
    // Both toggles run the same handler and are registered as provided at once, through add's
    // default of Provided::Yes.
    for (QAction *toggle : {tbGetSepAuto9, miGetSepAutomatically}) {
        toggle->setCheckable(true);
        connect(toggle, &QAction::triggered, this, [this] { tbGetSepAuto9Click(); });
        rules_.add(toggle, EnableRule::Always);
    }

    viewTABs = newAction(this, QStringLiteral("viewTABs"), QStringLiteral("TABs"), QString());
    viewTABs->setCheckable(true);
    viewTABs->setChecked(true);
    connect(viewTABs, &QAction::triggered, this, [this] { BtnShowCCClick(); });
    rules_.add(viewTABs, EnableRule::Always);

    Portable1 = newAction(this, QStringLiteral("Portable1"), QStringLiteral("Portable"),
                          QStringLiteral("Set in Portable Mode"));
    Portable1->setCheckable(true);
    // Portable1 is not in the action table, so provide registers it with Always before marking it
    // provided.
    provide(Portable1, [this] { Portable1Click(); });
    ViewPathforIniFiles1 = newAction(this, QStringLiteral("ViewPathforIniFiles1"),
                                     QStringLiteral("Browse Path for Tabvo-Ini Files"), QString());
    provide(ViewPathforIniFiles1, [this] { ViewPathforIniFiles1Click(); });
    ShowSpecialPaths1 = newAction(this, QStringLiteral("ShowSpecialPaths1"),
                                  QStringLiteral("Show Special Paths"), QString());
    ShowSpecialPaths1->setVisible(false);
    // It is hidden and registered as not provided, so it stays disabled unless some part provides
    // it.
    rules_.add(ShowSpecialPaths1, EnableRule::Always, Provided::No);

    // These handlers belong to the window itself, so these commands are provided before any part
    // exists.
    provide(ActStop, [this] { TBtnStop19Click(); });
    provide(ActExit, [this] { close(); });
    provide(ActHelp, [this] { OpenHelpClick(); });
    provide(ActAbout, [this] { about1Click(); });
    provide(ActSetSeparotor, [this] { DoeSetSep(); });
    provide(ActOptions, [this] { showOptionsDialog(*this); });
}

void TMainForm::createMenus()
{
    // A menu item of a command whose part owns it; named by the rule of captionObjectName.
    auto item = [this](QMenu *menu, const QString &caption, EnableRule rule) {
        // The parts look these items up by this object name, as RecordOperations does with
        // miEditRecord, so a changed caption must still give the name the part expects.
        QAction *action =
            newAction(this, captionObjectName(QStringLiteral("mi"), caption), caption, QString());
        // Like the table's actions, each item stays disabled until its part calls provide.
        rules_.add(action, rule, Provided::No);
        menu->addAction(action);
        return action;
    };
    auto submenu = [this](QMenu *menu, const QString &caption, const QString &name) {
        QMenu *sub = menu->addMenu(caption);
        sub->setObjectName(name);
        // The submenu's action gets the name plus "Item", so the QMenu and its action can be told
        // apart by name.
        sub->menuAction()->setObjectName(name + QStringLiteral("Item"));
        return sub;
    };
    QMenuBar *bar = menuBar();

    FileMenu = bar->addMenu(QStringLiteral("&File"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    FileMenu->addAction(ActNewFile);
    FileMenu->addAction(ActNewFromClipboard);
    FileMenu->addAction(ActOpenFile);
    RecentFilesMenu =
        submenu(FileMenu, QStringLiteral("Recent Used Files"), QStringLiteral("miRecentUsedFiles"));
    RecentFilesMenu->menuAction()->setStatusTip(QStringLiteral("Show recent used Files"));
    // The QMenu itself is registered; EnableRules::apply switches it through its menuAction.
    rules_.add(RecentFilesMenu, EnableRule::NotSorting, Provided::No);
    FileMenu->addAction(ActRefresh);
    FileMenu->addAction(ActOpenCurrentFile);
    FileMenu->addSeparator();
    FileMenu->addAction(ActSaveFile);
    FileMenu->addAction(ActSaveAsFile);
    item(FileMenu, QStringLiteral("Save with Fixed Length ..."), EnableRule::Browse);
    // This item is hidden but still registered and can still be found by its name.
    item(FileMenu, QStringLiteral("Save with Fixed Length  (current File values) ..."),
         EnableRule::Browse)
        ->setVisible(false);
    EncodeMenu = submenu(FileMenu, QStringLiteral("Encode"), QStringLiteral("miEncode"));
    rules_.add(EncodeMenu, EnableRule::Always, Provided::No);
    FileMenu->addSeparator();
    item(FileMenu, QStringLiteral("Append File ..."), EnableRule::Browse);
    item(FileMenu, QStringLiteral("Merge File ..."), EnableRule::Browse);
    FileMenu->addAction(ActCloseFile);
    FileMenu->addSeparator();
    FileMenu->addAction(ActImportText);
    FileMenu->addAction(ActImportfromXLS);
    FileMenu->addAction(ActExport);
    FileMenu->addAction(ShowSpecialPaths1);
    FileMenu->addSeparator();
    FileMenu->addAction(ActExit);

    EditMenu = bar->addMenu(QStringLiteral("&Edit"));
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    EditMenu->addAction(ActUndo);
    EditMenu->addAction(ActRedo);
    EditMenu->addSeparator();
    for (const char *caption : {"Edit Record ...", "Add Record ...", "Insert Record ...",
                                "Delete Record(s)", "Copy Selected Record(s) ",
                                "Paste Record(s) at Cursor Pos", "Paste Record(s) Below Cursor Pos"})
        item(EditMenu, QString::fromLatin1(caption), EnableRule::Browse);
    EditMenu->addAction(ActCopyLV2Clpbrd);
    EditMenu->addSeparator();
    EditMenu->addAction(ActGlobalSort);
    item(EditMenu, QStringLiteral("OEM -> ANSI"), EnableRule::Browse);
    item(EditMenu, QStringLiteral("ANSI -> OEM"), EnableRule::Browse);
    // The Edit menu's own item for the column search, with the shortcut, runs ActColSearch.
    QAction *columnSearch = newAction(this, QStringLiteral("miColumnSearch"),
                                      QStringLiteral("Column Search"), QStringLiteral("Column Search"));
    // Ctrl+F belongs to this item, not to ActColSearch, whose table entry has no shortcut.
    columnSearch->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    // Triggering ActColSearch means this item runs whatever handler a part provides for it.
    connect(columnSearch, &QAction::triggered, ActColSearch, &QAction::trigger);
    // The item is provided at once, but its extra condition follows ActColSearch's provided flag,
    // so it is enabled only while browsing and only after ActColSearch has a handler.
    rules_.add(columnSearch, EnableRule::Browse, Provided::Yes,
               [this] { return rules_.isProvided(ActColSearch); });
    // Added to the window as well, so Ctrl+F works without the Edit menu open.
    addAction(columnSearch);
    EditMenu->addAction(columnSearch);
    EditMenu->addSeparator();
    for (const char *caption : {"Remove Blank Lines", "Remove Leading Spaces", "Remove Trailing Spaces",
                                "Remove Leading and Trailing Spaces"})
        item(EditMenu, QString::fromLatin1(caption), EnableRule::Browse);

    ViewMenu = bar->addMenu(QStringLiteral("&View"));
    ViewMenu->setObjectName(QStringLiteral("ViewMenu"));
    ViewMenu->addAction(viewTABs);
    ViewMenu->addAction(ActFont);
    item(ViewMenu, QStringLiteral("Clipboard Viewer"), EnableRule::Always)->setCheckable(true);

    ToolsMenu = bar->addMenu(QStringLiteral("&Tools"));
    ToolsMenu->setObjectName(QStringLiteral("ToolsMenu"));
    ToolsMenu->addAction(ActOptions);
    ToolsMenu->addAction(Portable1);
    ToolsMenu->addAction(ViewPathforIniFiles1);
    ClipboardMenu = submenu(ToolsMenu, QStringLiteral("Clipboard"), QStringLiteral("miClipboard"));
    ClipboardMenu->addAction(ActClipbClear);
    ClipboardMenu->addAction(ActViewClpBrdContent);
    ClipboardMenu->addAction(ActCopy2LV);
    ClipboardMenu->addAction(ActCopyasNewFile);
    ClipboardMenu->addAction(ActCopyLV2Clpbrd);
    item(ToolsMenu, QStringLiteral("Cell Edit"), EnableRule::Always)->setCheckable(true);
    ToolsMenu->addAction(miGetSepAutomatically);
    ToolsMenu->addSeparator();
    ToolsMenu->addAction(ActEditor);
    ToolsMenu->addAction(ActCheckFile);
    ToolsMenu->addAction(ActRepairFile);
    ToolsMenu->addAction(ActAutoSizeCols);

    HelpMenu = bar->addMenu(QStringLiteral("&Help"));
    HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
    HelpMenu->addAction(ActHelp);
    HelpMenu->addAction(ActAbout);

    // The menu bar's right end: the Stop button (only while busy) and the row/column counter.
    MenuCorner = new QWidget(bar);
    MenuCorner->setObjectName(QStringLiteral("MenuCorner"));
    auto *corner = new QHBoxLayout(MenuCorner);
    corner->setContentsMargins(0, 0, 6, 0);
    TBtnStop19 = new QToolButton(MenuCorner);
    TBtnStop19->setObjectName(QStringLiteral("TBtnStop19"));
    // The button shows ActStop's text and icon and follows its enabled state.
    TBtnStop19->setDefaultAction(ActStop);
    TBtnStop19->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TBtnStop19->setAutoRaise(true);
    TBtnStop19->setVisible(false);
    corner->addWidget(TBtnStop19);
    RowColCount = new QLabel(QStringLiteral("[none]"), MenuCorner);
    RowColCount->setObjectName(QStringLiteral("RowColCount"));
    corner->addWidget(RowColCount);
    // The corner widget sits at the right end of the menu bar, beside the menus.
    bar->setCornerWidget(MenuCorner, Qt::TopRightCorner);
}

void TMainForm::createToolBars()
{
    auto toolbar = [this](const QString &name, const QString &title,
                          std::initializer_list<QAction *> actions) {
        QToolBar *bar = addToolBar(title);
        bar->setObjectName(name);
        bar->setIconSize(QSize(18, 18));
        // A picture where the command has one (its name shows as the tip), else its name.
        for (QAction *a : actions) {
            bar->addAction(a);
            // widgetForAction gives the button the tool bar made for the action. For any other
            // widget the cast fails and its style is left alone.
            if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
                button->setToolButtonStyle(a->icon().isNull() ? Qt::ToolButtonTextOnly
                                                              : Qt::ToolButtonIconOnly);
        }
        return bar;
    };
    FileToolBar = toolbar(QStringLiteral("tbFile"), QStringLiteral("File"),
                          {ActNewFile, ActOpenFile, ActRefresh, ActSaveFile, ActCloseFile});
    EditToolBar =
        toolbar(QStringLiteral("tbEdit"), QStringLiteral("Edit"),
                {ActUndo, ActRedo, ActColSearch, ActGoRow});
    ToolsToolBar = toolbar(QStringLiteral("tbTools"), QStringLiteral("Tools"),
                           {tbGetSepAuto9, ActCheckFile, ActEditor, ActExport});
    HelpToolBar = toolbar(QStringLiteral("tbHelp"), QStringLiteral("Help"), {ActHelp, ActAbout});
}

void TMainForm::createSidePanel()
{
    PageControl2 = new QTabWidget(splitter001);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));

    tsNavigation = new QWidget(PageControl2);
    tsNavigation->setObjectName(QStringLiteral("tsNavigation"));
    auto *navLayout = new QVBoxLayout(tsNavigation);
    navLayout->setContentsMargins(2, 2, 2, 2);
    splitter002 = new QSplitter(Qt::Vertical, tsNavigation);
    splitter002->setObjectName(QStringLiteral("splitter002"));
    // Dragging the splitter can't shrink either pane to nothing.
    splitter002->setChildrenCollapsible(false);
    NavJumpPanel = new QWidget(splitter002);
    NavJumpPanel->setObjectName(QStringLiteral("NavJumpPanel"));
    new QVBoxLayout(NavJumpPanel);
    TreeView1 = new QTreeWidget(splitter002);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    splitter002->addWidget(NavJumpPanel);
    splitter002->addWidget(TreeView1);
    // The jump panel keeps its size, and the tree takes the extra height.
    splitter002->setStretchFactor(0, 0);
    splitter002->setStretchFactor(1, 1);
    navLayout->addWidget(splitter002);
    PageControl2->addTab(tsNavigation, QStringLiteral("Navigation"));

    tsClipboard = new QWidget(PageControl2);
    tsClipboard->setObjectName(QStringLiteral("tsClipboard"));
    new QVBoxLayout(tsClipboard);
    PageControl2->addTab(tsClipboard, QStringLiteral("Clipboard"));

    connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { TreeView1Click(); });
    // The old and new items may each be null. Each one that exists gets bold only if it is the
    // current item, so exactly the selected node is bold.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [](QTreeWidgetItem *current, QTreeWidgetItem *previous) {
                // The selected node is shown in bold.
                for (QTreeWidgetItem *item : {previous, current}) {
                    if (!item)
                        continue;
                    QFont f = item->font(0);
                    f.setBold(item == current);
                    item->setFont(0, f);
                }
            });
}

void TMainForm::createCentre()
{
    splitter001 = new QSplitter(Qt::Horizontal, this);
    splitter001->setObjectName(QStringLiteral("splitter001"));
    splitter001->setChildrenCollapsible(false);
    createSidePanel();

    auto *centre = new QWidget(splitter001);
    centre->setObjectName(QStringLiteral("PanelCentre"));
    auto *column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    // The cell text bar stays hidden until cell editing puts its controls in.
    CellTextBar = new QWidget(centre);
    CellTextBar->setObjectName(QStringLiteral("CellTextBar"));
    new QHBoxLayout(CellTextBar);
    CellTextBar->setVisible(false);
    column->addWidget(CellTextBar);

    gridArea_ = new QWidget(centre);
    gridArea_->setObjectName(QStringLiteral("GridArea"));
    gridArea_->setAutoFillBackground(true);
    QPalette gridPalette = gridArea_->palette();
    // The grid area fills its background with the palette's Mid colour, which shows wherever the
    // grid does not cover it.
    gridPalette.setColor(QPalette::Window, gridPalette.color(QPalette::Mid));
    gridArea_->setPalette(gridPalette);
    auto *gridLayout = new QVBoxLayout(gridArea_);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the grid area the column's spare height.
    column->addWidget(gridArea_, 1);

    TimeStrip = new QWidget(centre);
    TimeStrip->setObjectName(QStringLiteral("TimeStrip"));
    auto *strip = new QHBoxLayout(TimeStrip);
    strip->setContentsMargins(4, 0, 4, 0);
    ElapsedLabel = new QLabel(QStringLiteral("..."), TimeStrip);
    ElapsedLabel->setObjectName(QStringLiteral("ElapsedLabel"));
    ElapsedLabel->setVisible(false);
    strip->addWidget(ElapsedLabel);
    strip->addStretch(1);
    BtnShowCC = new QPushButton(QStringLiteral("+"), TimeStrip);
    BtnShowCC->setObjectName(QStringLiteral("BtnShowCC"));
    BtnShowCC->setFixedSize(24, 20);
    BtnShowCC->setToolTip(QStringLiteral("TABs"));
    connect(BtnShowCC, &QPushButton::clicked, this, [this] { BtnShowCCClick(); });
    strip->addWidget(BtnShowCC);
    VersionLabel = new QLabel(QString(), TimeStrip);
    VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
    strip->addWidget(VersionLabel);
    column->addWidget(TimeStrip);

    PanelPages = new QWidget(centre);
    PanelPages->setObjectName(QStringLiteral("PanelPages"));
    auto *pagesLayout = new QVBoxLayout(PanelPages);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(PanelPages);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setUsesScrollButtons(true);
    PageControl1->setElideMode(Qt::ElideNone);
    // buildToolPages fills the tab widget and returns the pages that toolGroup searches.
    toolPages_ = buildToolPages(PageControl1);
    // 230 is only a starting height; fitToScreen in firstsize.cpp sets a new fixed height from the
    // pages' contents when it runs.
    PageControl1->setFixedHeight(230);
    pagesLayout->addWidget(PageControl1);
    column->addWidget(PanelPages);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TMainForm::PageControl1Change);

    splitter001->addWidget(PageControl2);
    splitter001->addWidget(centre);
    // Only the centre grows with the window; the side panel keeps its width.
    splitter001->setStretchFactor(1, 1);
    setCentralWidget(splitter001);
}

void TMainForm::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    auto label = [bar](const QString &name, const QString &text, int minWidth) {
        auto *l = new QLabel(text, bar);
        l->setObjectName(name);
        l->setMinimumWidth(minWidth);
        bar->addWidget(l);
        return l;
    };
    auto button = [bar](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, bar);
        b->setObjectName(name);
        b->setFlat(true);
        bar->addWidget(b);
        return b;
    };
    sbGlyph = label(QStringLiteral("sbGlyph"), QString(), 20);
    sbMode = label(QStringLiteral("sbMode"), QStringLiteral("Mode"), 70);
    sbEncoding = label(QStringLiteral("sbEncoding"), QString(), 60);
    BtnEncoding = button(QStringLiteral("BtnEncoding"), QStringLiteral("Encoding"));
    // The button stays disabled until a part provides it, and after that it is always enabled.
    rules_.add(BtnEncoding, EnableRule::Always, Provided::No);
    sbSeparator = label(QStringLiteral("sbSeparator"), QStringLiteral("Comma"), 80);
    BtnSetSeparator = button(QStringLiteral("BtnSetSeparator"), QStringLiteral("Set Separator ..."));
    BtnSetSeparator->setToolTip(ActSetSeparotor->toolTip());
    // The button triggers the action, so it runs the DoeSetSep handler provided in createActions
    // and is enabled whenever the action is.
    connect(BtnSetSeparator, &QPushButton::clicked, ActSetSeparotor, &QAction::trigger);
    sbPortable = label(QStringLiteral("sbPortable"), QStringLiteral("not portable"), 70);
    ProgressBar1 = new QProgressBar(bar);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setVisible(false);
    bar->addWidget(ProgressBar1);
    sbHint = new QLabel(QStringLiteral("Hint"), bar);
    sbHint->setObjectName(QStringLiteral("sbHint"));
    // Stretch 1 gives the hint label the status bar's remaining width.
    bar->addWidget(sbHint, 1);
    // Fills the identity labels once at start; later changes come through the identityChanged
    // connection.
    updateDocumentIdentity();
}

void TMainForm::registerEnableRules()
{
    // The refresh button works only for a document that came from a file.
    rules_.add(ActRefresh, EnableRule::Browse, Provided::No, [this] { return document_.hasFileName(); });
    // Registering the whole Edit menu disables it outside browse mode, whatever its items' own
    // rules allow.
    rules_.add(EditMenu, EnableRule::Browse);
    rules_.add(TreeView1, EnableRule::Browse);
    rules_.add(NavJumpPanel, EnableRule::Browse);
    rules_.add(TimeStrip, EnableRule::Browse);
    // Whole pages are registered, and a disabled widget disables its children, so every control on
    // these pages is unusable outside browse mode. Pages not listed leave the choice to their
    // controls' own rules.
    for (int page : {tpColumnEdit1, tpJoinAndSplit, tpLeadingZeros, tpModify, tpProperStrings,
                     tpFilterAndDups, tpSave, tpSearchReplace, tpFixedLength, tpSort})
        rules_.add(toolPage(page), EnableRule::Browse);
    rules_.add(toolGroup(QStringLiteral("gbChangeDateFormat")), EnableRule::Browse);
}

QGroupBox *TMainForm::toolGroup(const QString &objectName) const
{
    // The first group with that object name, searching the pages in order, is returned, or nullptr
    // if no page has it.
    for (ToolPage *page : toolPages_)
        if (QGroupBox *box = page->group(objectName))
            return box;
    return nullptr;
}

void TMainForm::provide(QAction *action, std::function<void()> handler)
{
    // The handler moves into the lambda. Each call connects another slot, so providing the same
    // action twice runs both handlers.
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    // An action not yet in the table gets the Always rule; one already registered keeps its rule
    // and is only marked provided.
    if (!rules_.isRegistered(action))
        rules_.add(action, EnableRule::Always);
    rules_.provide(action);
}

EnableState TMainForm::enableState() const
{
    // The mode and the document's snapshot and redo flags are everything the rules examine.
    return EnableState{mode_, document_.hasSnapshot(), document_.canRedo()};
}

void TMainForm::UpdateActions()
{
    rules_.apply(enableState());
    // Undo and Redo say what they would do ("Undo Sort").
    ActUndo->setText(undoCaption(document_));
    ActRedo->setText(redoCaption(document_));
    // The Tools "Clipboard" submenu belongs to the side panel's Clipboard page.
    const bool clipboardShown = PageControl2->currentWidget() == tsClipboard &&
                                PageControl2->isTabVisible(PageControl2->indexOf(tsClipboard));
    ClipboardMenu->menuAction()->setVisible(clipboardShown);
}

void TMainForm::setGrid(QWidget *grid)
{
    // deleteLater defers deleting the old grid to the event loop, so code still running on it
    // finishes first.
    if (grid_)
        grid_->deleteLater();
    grid_ = grid;
    // A null grid only removes the old one and leaves the area empty.
    if (grid) {
        grid->setParent(gridArea_);
        gridArea_->layout()->addWidget(grid);
    }
}
