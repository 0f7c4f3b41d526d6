#include "mainformgridhost.h"

#include "mainform.h"
#include "toolpages.h"
#include "uiprompter.h"

#include "grid/checklistbox.h"
#include "grid/columnlists.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "grid/gridsettings.h"
#include "grid/sortlistbox.h"
#include "settings/appsettings.h"
#include "settings/texthistory.h"
#include "settings/tinifile.h"
#include "settings/writersettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The text-history section of the "New Column Name:" box, and how many names it keeps.
const QString kColumnNameHistory = QStringLiteral("Column_name");
constexpr int kColumnNameCapacity = 20;
// A saved width the settings file lacks.
constexpr int kSavedWidthDefault = 150;

// Where a column list sits: its page and the group of the navigation tree it goes into.
// Lists whose group the tree does not name get a group of their own, captioned as the
// list's table says.
struct ListPlace
{
    const char *list;
    int page;
    const char *treeGroup; // nullptr: a group of its own
};

const ListPlace kListPlaces[] = {
    {"CBColEdit", tpColumnEdit1, "Edit Column"},
    {"cbColDelCols", tpColumnEdit1, "Delete Columns"},
    {"cbSourceCol", tpColumnEdit1, "Copy - Move Column"},
    {"cbTargetCol", tpColumnEdit1, "Copy - Move Column"},
    {"cbSumColumn", tpColumnEdit1, nullptr},
    {"cbAddDataColumn", tpColumnEdit2, "Add Data to Listview Column"},
    {"cbData2Clip", tpColumnEdit2, nullptr},
    {"CBMoveSignCol", tpDateThousandsDecimal, "Move Signs"},
    {"cbChangeSeps", tpDateThousandsDecimal, "Change 1000 and Decimal Seps"},
    {"cbColDateFormat", tpDateThousandsDecimal, "Change Date Format"},
    {"CBCol1Join", tpJoinAndSplit, "Join 2 Columns"},
    {"CBCol2Join", tpJoinAndSplit, "Join 2 Columns"},
    {"CBColToStart", tpJoinAndSplit, "Split CSV File"},
    {"CBSplitCol", tpJoinAndSplit, "Split @ Position"},
    {"CBSplitColText", tpJoinAndSplit, "Split @ Text Position"},
    {"CBSplitColNumeric", tpJoinAndSplit, "Split @ Number"},
    {"cbColAddZeros", tpLeadingZeros, "Add leading Zeros"},
    {"cbColDeleteZeros", tpLeadingZeros, "Delete leading Zeros"},
    {"CBPrefixCol", tpModify, "Add Pre- or Suffix"},
    {"CBInCharCol", tpModify, "Insert Chars"},
    {"cbColDelChars", tpModify, "Delete Chars"},
    {"CBPreSuffixCol", tpModify, "Add Pre- and Suffix"},
    {"CBColProp", tpProperStrings, nullptr},
    {"lbColFilter", tpFilterAndDups, "Filter File"},
    {"LBKolommen", tpFilterAndDups, "Remove Duplicates"},
    {"LBColumns", tpSave, "Save Selection as"},
    {"cbColAddZeros2", tpFixedLength, nullptr},
    {"SortListBox", tpSort, "How to Sort"},
};

const ColumnListInfo *listInfo(const QString &name)
{
    for (const ColumnListInfo &info : ColumnLists::table())
        if (info.name == name)
            return &info;
    return nullptr;
}

// A label for a control, in the same group.
QLabel *labelFor(QWidget *control, const QString &text)
{
    auto *label = new QLabel(text, control->parentWidget());
    label->setBuddy(control);
    return label;
}

// The widgets the grid made hidden until they were placed.
void showPlaced(std::initializer_list<QWidget *> widgets)
{
    for (QWidget *w : widgets)
        w->setVisible(true);
}

} // namespace

MainFormGridHost::MainFormGridHost(TMainForm &form) : form_(form)
{
    grid_ = new GridController(form_.document(), *this, &form_);
    placeStartPage();
    placeColumnLists();
    placeNavigation();
    connectWindow();
    provideCommands();
}

MainFormGridHost::~MainFormGridHost()
{
    // The controller calls back into this host; it must not outlive it.
    delete grid_;
}

QString MainFormGridHost::columnNameHistorySection()
{
    return kColumnNameHistory;
}

int MainFormGridHost::columnNameCapacity()
{
    return kColumnNameCapacity;
}

// ---- places ----

void MainFormGridHost::placeStartPage()
{
    // " Start Row ": where the captions come from, and the generic caption prefix.
    QGroupBox *startRow = form_.toolGroup(QStringLiteral("gbSetStartRow"));
    QBoxLayout *layout = groupLayout(startRow);
    layout->addWidget(grid_->CBUseFirstRow());
    auto *prefixRow = new QHBoxLayout;
    prefixRow->addSpacing(18);
    prefixRow->addWidget(grid_->cbplusPrefixNumber());
    layout->addLayout(prefixRow);
    QLabel *nameLabel = labelFor(grid_->cbColName(), QStringLiteral("New Column Name:"));
    nameLabel->setObjectName(QStringLiteral("lblColName"));
    layout->addWidget(nameLabel);
    // The "Add" and "Insert" buttons of the name box join it in this row.
    auto *nameRow = new QHBoxLayout;
    nameRow->setObjectName(QStringLiteral("ColumnNameRow"));
    nameRow->addWidget(grid_->cbColName(), 1);
    layout->addLayout(nameRow);
    // The name controls follow "Use Start Row as Column Captions" (off: they are usable).
    for (QWidget *w : {static_cast<QWidget *>(nameLabel), static_cast<QWidget *>(grid_->cbColName())})
        form_.enableRules().add(w, EnableRule::Always, Provided::Yes,
                                [this] { return !grid_->CBUseFirstRow()->isChecked(); });
    showPlaced({grid_->CBUseFirstRow(), grid_->cbplusPrefixNumber(), grid_->cbColName()});

    // " Hide - Unhide Columns ": the list of columns to hide, the two buttons, the width
    // hidden columns come back with.
    QGroupBox *hide = form_.toolGroup(QStringLiteral("gbHideUnhideColumns"));
    hide->setTitle(listInfo(QStringLiteral("cbHideCols"))->group);
    QBoxLayout *hideLayout = groupLayout(hide);
    CheckListBox *hideList = grid_->cbHideCols();
    hideLayout->addWidget(labelFor(hideList, listInfo(QStringLiteral("cbHideCols"))->label));
    auto *hideRow = new QHBoxLayout;
    hideRow->addWidget(hideList, 1);
    auto *buttons = new QVBoxLayout;
    buttons->setObjectName(QStringLiteral("HideButtons"));
    buttons->addWidget(grid_->hideButton());
    buttons->addWidget(grid_->unhideButton());
    buttons->addWidget(labelFor(grid_->spColWidth(), QStringLiteral("Column Width for unhide: ")));
    buttons->addWidget(grid_->spColWidth());
    buttons->addStretch(1);
    hideRow->addLayout(buttons);
    hideLayout->addLayout(hideRow, 1);
    hideList->setMinimumWidth(150);
    showPlaced({hideList, grid_->hideButton(), grid_->unhideButton(), grid_->spColWidth()});

    // "Set New Column Order" stands after the page's groups; it visits the "Sort" page.
    QHBoxLayout *row = form_.toolPage(tpStartAndItemEdit)->groupRow();
    row->insertWidget(row->count() - 1, grid_->BtnSaveNCO(), 0, Qt::AlignTop);
    showPlaced({grid_->BtnSaveNCO()});
}

void MainFormGridHost::placeColumnLists()
{
    ColumnLists *lists = grid_->lists();
    for (const ListPlace &place : kListPlaces) {
        const QString name = QLatin1String(place.list);
        const ColumnListInfo *info = listInfo(name);
        QWidget *list = lists->list(name);
        QGroupBox *group = place.treeGroup ? form_.toolGroup(captionObjectName(
                                                 QStringLiteral("gb"), QLatin1String(place.treeGroup)))
                                           : form_.toolPage(place.page)->ensureGroup(info->group);
        QBoxLayout *layout = groupLayout(group);
        if (!info->label.isEmpty())
            layout->addWidget(labelFor(list, info->label));
        const bool combo = info->kind == ColumnListKind::Combo;
        layout->addWidget(list, combo ? 0 : 1);
        if (!combo)
            list->setMinimumWidth(150);
        list->setVisible(true);
        // The columns to save can all be flipped at once; the sort page's column order can
        // go back to the grid's order.
        QWidget *button = nullptr;
        if (name == QLatin1String("LBColumns"))
            button = lists->checkAllButton();
        else if (list == lists->sortListBox())
            button = grid_->BtnResetColOrder();
        if (button) {
            layout->addWidget(button);
            button->setVisible(true);
        }
    }
}

void MainFormGridHost::placeNavigation()
{
    // The side panel's jump part: the column list, then the row and column boxes.
    auto *panel = qobject_cast<QBoxLayout *>(form_.NavJumpPanel->layout());
    panel->setContentsMargins(0, 0, 0, 0);
    QListWidget *jumpList = grid_->lists()->columnJumpList();
    jumpList->setToolTip(QStringLiteral("go to column"));
    panel->addWidget(jumpList, 1);
    auto *boxes = new QGridLayout;
    boxes->setObjectName(QStringLiteral("NavJumpBoxes"));
    boxes->setHorizontalSpacing(4);
    boxes->addWidget(labelFor(grid_->edLineNumber(), QStringLiteral("Go to Row:")), 0, 0);
    boxes->addWidget(grid_->edLineNumber(), 0, 1);
    boxes->addWidget(grid_->gotoRowButton(), 0, 2);
    boxes->addWidget(labelFor(grid_->edColNumber(), QStringLiteral("Go to Column:")), 1, 0);
    boxes->addWidget(grid_->edColNumber(), 1, 1);
    boxes->addWidget(grid_->jumpColumnButton(), 1, 2);
    boxes->setColumnStretch(1, 1);
    panel->addLayout(boxes);
    showPlaced({jumpList, grid_->edLineNumber(), grid_->gotoRowButton(), grid_->edColNumber(),
                grid_->jumpColumnButton()});
}

// ---- the window's signals and commands ----

void MainFormGridHost::connectWindow()
{
    TCSVListView *view = grid_->ListView();
    form_.setGrid(view);
    form_.setGridCountProvider([view] {
        GridCountInfo info;
        info.columns = view->columnCount();
        info.selectedRows = view->selectedRowCount();
        info.currentRow = info.selectedRows == 1 ? view->firstSelectedRow() + 1 : 0;
        return info;
    });
    connect(&form_, &TMainForm::modeChanged, grid_, &GridController::modeChanged);
    // A long operation holds the grid's repaints until it ends; then the rows follow the lines.
    connect(&form_, &TMainForm::gridUpdateStarted, this, [this, view] {
        if (updateDepth_++ == 0)
            view->setUpdatesEnabled(false);
    });
    connect(&form_, &TMainForm::gridUpdateFinished, this, [this, view] {
        if (updateDepth_ == 0 || --updateDepth_ > 0)
            return;
        view->setUpdatesEnabled(true);
        grid_->refreshRows();
    });
    connect(&form_, &TMainForm::documentRestored, grid_, &GridController::rebuildFromDocument);
    connect(&form_, &TMainForm::columnListsChanged, grid_, &GridController::UpdateCBs);
    connect(grid_, &GridController::autoSizeRunning, this, [this](bool running) {
        autoSizing_ = running;
        form_.UpdateActions();
    });
    grid_->setKeyCommand(GridKey::About, [this] { form_.about1Click(); });
}

void MainFormGridHost::provideCommands()
{
    form_.provide(form_.ActUndo, [this] { grid_->BtnUndoClick(); });
    form_.provide(form_.ActRedo, [this] { grid_->BtnRedoClick(); });
    form_.provide(form_.ActFont, [this] { grid_->BtnFontClick(); });
    form_.provide(form_.ActGoRow, [this] { grid_->BtnGotoRow(); });
    form_.provide(form_.ActAutoSizeCols, [this] { grid_->AutoSizeCols(); });
    // While the columns are being sized the command rests, although the mode stays Browse.
    form_.enableRules().add(form_.ActAutoSizeCols, EnableRule::Browse, Provided::Yes,
                            [this] { return !autoSizing_; });
    form_.ToolsToolBar->addAction(form_.ActAutoSizeCols);
    if (QWidget *button = form_.ToolsToolBar->widgetForAction(form_.ActAutoSizeCols))
        button->setObjectName(QStringLiteral("tbSizeCols"));

    QMenu *menu = grid_->gridMenu();
    form_.enableRules().add(menu->findChild<QAction *>(QStringLiteral("Undo1")),
                            EnableRule::UndoSnapshot);
    form_.enableRules().add(menu->findChild<QAction *>(QStringLiteral("Redo1")), EnableRule::RedoLevel);
    form_.enableRules().add(menu->findChild<QAction *>(QStringLiteral("GotoLine1")), EnableRule::Browse);
    // The file check and repair from the grid, as from the Tools menu.
    menu->addSeparator();
    menu->addAction(form_.ActCheckFile);
    menu->addAction(form_.ActRepairFile);
}

// ---- settings ----

QString MainFormGridHost::iniFileName() const
{
    return form_.settingsLocation().iniFileName();
}

void MainFormGridHost::loadSettings()
{
    GridSettings settings = gridSettingsFrom(form_.settings());
    const TextHistory::List names = TextHistory::read(form_.settingsLocation().historyFileName(),
                                                      kColumnNameHistory, kColumnNameCapacity);
    settings.columnNameHistory = names.items;
    grid_->applySettings(settings);
}

void MainFormGridHost::saveSettings()
{
    const GridSettings settings = grid_->settings();
    // The name in the box always goes to the top of its history.
    QStringList names = settings.columnNameHistory;
    TextHistory::add(names, settings.captionPrefix, kColumnNameCapacity);
    TextHistory::write(form_.settingsLocation().historyFileName(), kColumnNameHistory, names);
    storeGridSettings(settings, form_.settings());
    form_.settings().setColumnWidthsToSave(grid_->columnWidths(), form_.dbMode() == dbmBrowse);
}

// ---- GridHost ----

Prompter &MainFormGridHost::prompter()
{
    return form_.prompter();
}

bool MainFormGridHost::isBrowsing() const
{
    return form_.dbMode() == dbmBrowse;
}

bool MainFormGridHost::isBrowsingOrEditing() const
{
    return form_.dbMode() == dbmBrowse || form_.dbMode() == dbmEdit;
}

void MainFormGridHost::enterBrowse()
{
    form_.SetdbMode(dbmBrowse);
}

void MainFormGridHost::enterInactive()
{
    form_.SetdbMode(dbmInactive);
}

void MainFormGridHost::enterSave()
{
    form_.SetdbMode(dbmSave);
}

void MainFormGridHost::clearStop()
{
    form_.setStopFlag(false);
}

bool MainFormGridHost::stopRequested()
{
    return form_.stopFlag();
}

void MainFormGridHost::showStopButton(bool visible)
{
    form_.TBtnStop19->setVisible(visible);
}

void MainFormGridHost::processEvents()
{
    QCoreApplication::processEvents();
}

void MainFormGridHost::setStatusHint(const QString &text)
{
    form_.sbHint->setText(text);
}

void MainFormGridHost::refreshCounter()
{
    form_.SetCount(qint64(form_.document().lineCount()));
}

void MainFormGridHost::clearCounter()
{
    form_.SetCount(0);
}

WriteOptions MainFormGridHost::writeOptions() const
{
    return writeOptionsFrom(form_.settings());
}

QString MainFormGridHost::chosenSeparator() const
{
    return form_.GetSeparator();
}

ErrorList &MainFormGridHost::errorList()
{
    return form_.errorList();
}

QList<int> MainFormGridHost::savedColumnWidths(int count, int fallback)
{
    // A settings file that cannot be read gives the default width; a missing key 150.
    const QString ini = iniFileName();
    if (!QFileInfo(ini).isReadable())
        return QList<int>(count, fallback);
    const TIniFile file(ini);
    QList<int> widths;
    widths.reserve(count);
    for (int k = 0; k < count; ++k)
        widths << AppSettings::readColumnWidth(file, k, kSavedWidthDefault);
    return widths;
}

void MainFormGridHost::writeSavedColumnWidths(const QList<int> &widths)
{
    TIniFile file(iniFileName());
    const TIniFile::Batch batch(file);
    for (int k = 0; k < widths.size(); ++k)
        AppSettings::writeColumnWidth(file, k, widths.at(k));
}

void MainFormGridHost::rewriteColumnWidths(const QList<int> &widths, bool saveWidths)
{
    TIniFile file(iniFileName());
    AppSettings::writeColumnWidths(file, saveWidths, widths);
}

std::optional<QFont> MainFormGridHost::chooseFont(const QFont &initial)
{
    return form_.prompter().chooseFont(QStringLiteral("Font"), initial);
}
