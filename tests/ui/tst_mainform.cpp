// The main window's frame: commands, menus, pages, navigation tree, view toggles, help
// and the about window.
#include "mainformfixture.h"

#include "shell/aboutbox.h"
#include "shell/toolpages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The visible texts of a menu's items, separators left out.
QStringList itemTexts(const QMenu *menu)
{
    QStringList texts;
    // A submenu appears here as its menu action and is listed by that action's text, the same as a
    // plain item.
    for (const QAction *a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    return texts;
}

} // namespace

class TestMainForm : public QObject
{
    Q_OBJECT

private slots:
    void startsWithCaptionAndStatusBar();
    void actionTexts_data();
    void actionTexts();
    void menusListTheirItems();
    void unprovidedCommandsStayDisabled();
    void pagesAndGroups();
    void navigationTreeActivatesPages();
    void separatorGroupVisitsSavePage();
    void tabPosition_data();
    void tabPosition();
    void plusButtonTogglesPages();
    void missingHelpFileNamesFullPath();
    void existingHelpFileOpens();
    void aboutWindowIsModal();
    void hintsGoToStatusBarWhenAsked();
    void idleUpdatesEnableStates();
    void clipboardSubmenuFollowsSidePanel();
    void ctrlVIntoEmptyWindow();
};

void TestMainForm::startsWithCaptionAndStatusBar()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    // The title carries the version that the version label shows on its own.
    QCOMPARE(form.windowTitle(), QStringLiteral("TabvoU 3.0.0 rc4"));
    // The mode item starts with a leading blank before the mode's name.
    QCOMPARE(form.sbMode->text(), QStringLiteral(" inactive"));
    QCOMPARE(form.dbMode(), dbmInactive);
    QCOMPARE(form.VersionLabel->text(), QStringLiteral("3.0.0 rc4"));
    QCOMPARE(form.BtnShowCC->text(), QStringLiteral("+"));
    QCOMPARE(form.sbHint->text(), QStringLiteral("Hint"));
    QCOMPARE(form.BtnEncoding->text(), QStringLiteral("Encoding"));
    QCOMPARE(form.BtnSetSeparator->text(), QStringLiteral("Set Separator ..."));
    QCOMPARE(form.RowColCount->text(), QString());
    QCOMPARE(form.ElapsedLabel->text(), QStringLiteral("..."));
    QVERIFY(form.ProgressBar1->isHidden());
    QVERIFY(form.TBtnStop19->isHidden());
    QVERIFY(form.CellTextBar->isHidden());
    // No document is open yet, so the glyph's document state reads "none".
    QCOMPARE(form.sbGlyph->property("documentState").toString(), QStringLiteral("none"));
    QCOMPARE(form.PageControl2->tabText(0), QStringLiteral("Navigation"));
    QCOMPARE(form.PageControl2->tabText(1), QStringLiteral("Clipboard"));

    // The status bar items stand left to right as the user reads them.
    QList<QWidget *> items = {form.sbGlyph,     form.sbMode,       form.sbEncoding,
                              form.BtnEncoding, form.sbSeparator,  form.BtnSetSeparator,
                              form.sbPortable,  form.ProgressBar1, form.sbHint};
    // The window is made wide enough for every item. The progress bar, which is hidden while idle,
    // is shown so that it is laid out too.
    form.resize(1000, 600);
    form.show();
    form.ProgressBar1->show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Each item's right edge has to lie left of the next item's left edge; on failure the message
    // names the later item.
    for (int i = 1; i < items.size(); ++i)
        QVERIFY2(items.at(i - 1)->geometry().right() < items.at(i)->geometry().left(),
                 qPrintable(items.at(i)->objectName()));
}

void TestMainForm::actionTexts_data()
{
    // Each row gives an action's object name, its text, its status tip and its shortcuts, where an
    // empty string means no shortcut.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("shortcut");
    // The object name serves as both the row's tag and its first value.
    auto row = [](const char *name, const char *caption, const char *hint, const char *shortcut) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                            << QString::fromLatin1(hint) << QString::fromLatin1(shortcut);
    };
    row("ActNewFile", "&New ...", "Create a new CSV File", "Ctrl+N");
    row("ActNewFromClipboard", "New from Clipboard", "New File from Clipboard", "");
    row("ActOpenFile", "&Open ...", "Open a CSV File", "Ctrl+O");
    row("ActOpenCurrentFile", "Open current File in Text Editor ...", "Open current File in Text Editor",
        "Ctrl+Alt+O");
    row("ActSaveFile", "Save", "Save current CSV File", "Ctrl+S");
    row("ActSaveAsFile", "Save as ...", "Save current CSV file with an other name", "Ctrl+Alt+S");
    row("ActCloseFile", "Close", "Close current File", "Ctrl+F4");
    row("ActEditor", "Editor", "Open Text Editor", "");
    row("ActCheckFile", "Check CSV File", "Check current CSV file", "");
    row("ActRepairFile", "Repair CSV File", "Repair current CSV file", "");
    row("ActRefresh", "Refresh", "Reload current File", "Ctrl+R");
    row("ActFont", "Font ...", "Select Font for List View", "");
    row("ActColSearch", "Column Serach ...", "Column Search", "");
    row("ActGoRow", "Go Row", "Go to Row", "");
    row("ActOptions", "Options ...", "Settings and Options", "");
    row("ActHelp", "Help ...", "Activate Help File", "");
    row("ActUndo", "Undo", "Undo last Change", "Ctrl+Z");
    // Two keys for one command, written apart by "; " as the test below expects.
    row("ActRedo", "Redo", "Redo last undone Change", "Ctrl+Y; Ctrl+Shift+Z");
    row("ActAbout", "About ...", "Info about Program", "");
    row("ActAutoSizeCols", "AutoSize Columns", "Auto size Column Widths", "");
    row("ActStop", "Stop", "", "");
    row("ActExit", "Exit", "Exit Tabvo", "Alt+Q");
    row("ActExport", "Export ...", " Export to others Formats", "");
    row("ActImportText", "Import Text ...", "Import from Text", "");
    row("ActImportfromXLS", "Import from XLS File ...", "", "");
    row("ActGlobalSort", "Global Sort", "Global sort CSV File", "");
    row("ActSetSeparotor", "Set Separator ...", "Set Separator", "");
    row("ActClipbClear", "Empty Clipboard", "", "");
    row("ActViewClpBrdContent", "View Clipboard Content", "", "");
    row("ActCopyLV2Clpbrd", "Copy Listview to Clipboard", "", "");
    row("ActCopy2LV", "Copy to Listview", "", "");
    row("ActCopyasNewFile", "Copy as new File", "", "");
    // The menu item, not the command, carries Ctrl+F.
    row("miColumnSearch", "Column Search", "Column Search", "Ctrl+F");
    row("tbGetSepAuto9", "Auto Separator", "Enable or Disable select Separator", "");
}

void TestMainForm::actionTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, shortcut);
    MainFormFixture f;
    TMainForm &form = f.start();
    // Exactly one match proves that no two actions share the name.
    const QList<QAction *> found = form.findChildren<QAction *>(name);
    QCOMPARE(found.size(), 1);
    QAction *action = found.first();
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->statusTip(), hint);
    // Several keys are given as "Ctrl+Y; Ctrl+Shift+Z".
    const QList<QKeySequence> keys =
        shortcut.isEmpty() ? QList<QKeySequence>() : QKeySequence::listFromString(shortcut);
    // The keys are compared as a list, so both the keys and their order have to match.
    QCOMPARE(action->shortcuts(), keys);
}

void TestMainForm::menusListTheirItems()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    const QStringList fileItems{"&New ...",
                                "New from Clipboard",
                                "&Open ...",
                                "Recent Used Files",
                                "Refresh",
                                "Open current File in Text Editor ...",
                                "Check CSV File",
                                "Repair CSV File",
                                "Save",
                                "Save as ...",
                                "Save with Fixed Length ...",
                                "Save with Fixed Length  (current File values) ...",
                                "Encode",
                                "Append File ...",
                                "Merge File ...",
                                "Close",
                                "Import Text ...",
                                "Import from XLS File ...",
                                "Export ...",
                                "Show Special Paths",
                                "Exit"};
    QCOMPARE(itemTexts(form.FileMenu), fileItems);
    QCOMPARE(itemTexts(form.EditMenu),
             QStringList({"Undo", "Redo", "Edit Record ...", "Add Record ...", "Insert Record ...",
                          "Delete Record(s)", "Copy Selected Record(s) ",
                          "Paste Record(s) at Cursor Pos", "Paste Record(s) Below Cursor Pos",
                          "Copy Listview to Clipboard", "Global Sort", "OEM -> ANSI", "ANSI -> OEM",
                          "Column Search", "Remove Blank Lines", "Remove Leading Spaces",
                          "Remove Trailing Spaces", "Remove Leading and Trailing Spaces"}));
    QCOMPARE(itemTexts(form.ViewMenu), QStringList({"TABs", "Font ...", "Clipboard Viewer"}));
    QCOMPARE(itemTexts(form.ToolsMenu),
             QStringList({"Options ...", "Portable", "Browse Path for Tabvo-Ini Files", "Clipboard",
                          "Cell Edit", "Get Sep Automatically", "Editor", "Check CSV File",
                          "Repair CSV File", "AutoSize Columns"}));
    QCOMPARE(itemTexts(form.HelpMenu), QStringList({"Help ...", "About ..."}));

    // The bar holds the five menus; the hidden items stay hidden.
    QStringList bar;
    for (const QAction *a : form.menuBar()->actions())
        bar << a->text();
    QCOMPARE(bar, QStringList({"&File", "&Edit", "&View", "&Tools", "&Help"}));
    // These items are counted in the lists above because itemTexts does not look at visibility.
    QVERIFY(!form.ActImportfromXLS->isVisible());
    QVERIFY(!form.ShowSpecialPaths1->isVisible());
    // This item is found by the name captionObjectName builds from the "mi" prefix and its
    // caption.
    QVERIFY(!form.findChild<QAction *>(
                     captionObjectName("mi", "Save with Fixed Length  (current File values) ..."))
                 ->isVisible());

    // Every item has a name a later part can find it by, and no two share one.
    QSet<QString> names;
    for (QMenu *menu : {form.FileMenu, form.EditMenu, form.ViewMenu, form.ToolsMenu, form.HelpMenu}) {
        for (const QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            QVERIFY2(!a->objectName().isEmpty(), qPrintable(a->text()));
            // A command in two menus is one action.
            const bool shared =
                a == form.ActCopyLV2Clpbrd || a == form.ActCheckFile || a == form.ActRepairFile;
            // A name may repeat only for the three actions that stand in two menus, because one
            // action object keeps one name wherever it is added.
            QVERIFY2(!names.contains(a->objectName()) || shared, qPrintable(a->objectName()));
            names << a->objectName();
        }
    }
}

void TestMainForm::unprovidedCommandsStayDisabled()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    // In browse mode the mode itself no longer disables these commands, so only the missing
    // handlers can.
    form.SetdbMode(dbmBrowse);
    // Commands whose handlers are not part of the window itself wait for their part.
    for (QAction *a :
         {form.ActExport, form.ActUndo, form.ActRedo})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(!form.findChild<QAction *>("miOEMANSI")->isEnabled());
    // Triggering a disabled command does nothing at all: no message, no mode change.
    form.ActExport->trigger();
    QVERIFY(f.prompter.messages().isEmpty());
    QCOMPARE(form.dbMode(), dbmBrowse);

    // Once a part provides its handler, the rule decides.
    int opened = 0;
    // Registering a handler is not enough on its own; the enabled state changes only once
    // UpdateActions runs.
    form.provide(form.ActExport, [&opened] { ++opened; });
    form.UpdateActions();
    QVERIFY(form.ActExport->isEnabled());
    form.ActExport->trigger();
    QCOMPARE(opened, 1);
    int searched = 0;
    // The menu item is enabled once the command behind it has a handler, and triggering the item
    // runs that handler.
    form.provide(form.ActColSearch, [&searched] { ++searched; });
    form.UpdateActions();
    QAction *menuItem = form.findChild<QAction *>("miColumnSearch");
    QVERIFY(menuItem->isEnabled());
    menuItem->trigger();
    QCOMPARE(searched, 1);
}

void TestMainForm::pagesAndGroups()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    const QStringList captions = {
        "Start and Item Edit", "Column Edit 1", "Column Edit 2",  "Date Thousands Decimal",
        "Join and Split",      "Leading Zeros", "Modify",         "Proper Strings",
        "Filter and Dups",     "Save",          "Search Replace", "Create XML File",
        "Fixed Length",        "Sort"};
    // One page for each caption, in the same order.
    QCOMPARE(form.PageControl1->count(), 14);
    for (int i = 0; i < 14; ++i)
        QCOMPARE(form.PageControl1->tabText(i), captions.at(i));
    QCOMPARE(form.toolPage(tpJoinAndSplit)->objectName(), QStringLiteral("tsJoinandSplit"));
    // The "Join and Split" page holds five groups, the same count as its tree node's children.
    QCOMPARE(form.toolPage(tpJoinAndSplit)->groupCount(), 5);
    // "Proper Strings" names no group (the column list's own group is not in the tree).
    QCOMPARE(form.TreeView1->topLevelItem(tpProperStrings)->childCount(), 0);
    // toolGroup searches all pages for a group by its object name.
    QGroupBox *box = form.toolGroup(QStringLiteral("gbSplitTextPosition"));
    QVERIFY(box);
    QCOMPARE(box->title(), QStringLiteral("Split @ Text Position"));
    QVERIFY(form.toolPage(tpJoinAndSplit)->isAncestorOf(box));
    QCOMPARE(form.toolGroup(QStringLiteral("gbSetSeparator"))->title(),
             QStringLiteral(" Set Separator  "));

    // Group names are unique across the pages, so one name finds one group.
    QSet<QString> names;
    int groups = 0;
    for (int p = 0; p < toolPageCount; ++p) {
        for (int g = 0; g < form.toolPage(p)->groupCount(); ++g) {
            names << form.toolPage(p)->group(g)->objectName();
            ++groups;
        }
    }
    // The set drops duplicates, so equal sizes mean no two groups share a name.
    QCOMPARE(names.size(), groups);
    // The 37 of the page texts, the four groups of column lists the texts do not name, and
    // the four of the "Create XML File" page (its text names none), " Sort Order " on the
    // "Sort" page, "Save Duplicates", and the manager's two on the "Fixed Length" page.
    QCOMPARE(groups, 37 + 4 + 4 + 2 + 2);
}

void TestMainForm::navigationTreeActivatesPages()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    QTreeWidget *tree = form.TreeView1;
    // One top-level node for each of the 14 pages.
    QCOMPARE(tree->topLevelItemCount(), 14);
    QCOMPARE(tree->topLevelItem(4)->text(0), QStringLiteral("Join and Split"));
    QCOMPARE(tree->topLevelItem(4)->childCount(), 5);
    QCOMPARE(tree->topLevelItem(4)->child(4)->text(0), QStringLiteral("Split CSV File"));
    // Node 7 is "Proper Strings", whose page names no group.
    QCOMPARE(tree->topLevelItem(7)->childCount(), 0);
    // Clicks on a node never start editing its text.
    QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);

    // The tree is enabled only while browsing.
    form.SetdbMode(dbmBrowse);
    form.resize(1000, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Clicking a group node opens its page; the node turns bold.
    QTreeWidgetItem *groupNode = tree->topLevelItem(12)->child(0);
    // The node is expanded and scrolled into view, because its rectangle is empty while it is
    // hidden.
    tree->expandItem(tree->topLevelItem(12));
    tree->scrollToItem(groupNode);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(groupNode).center());
    // Node 12 belongs to "Fixed Length", so clicking its first group opens that page.
    QCOMPARE(form.PageControl1->currentIndex(), int(tpFixedLength));
    QVERIFY(groupNode->font(0).bold());

    // Moving through the tree with the keyboard opens the page of the node reached.
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(2));
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(tree->currentItem(), tree->topLevelItem(3));
    QCOMPARE(form.PageControl1->currentIndex(), int(tpDateThousandsDecimal));
    // Only the node reached is bold; the one left behind loses it.
    QVERIFY(!tree->topLevelItem(2)->font(0).bold());

    // The tree is one of the controls that work only while browsing.
    form.SetdbMode(dbmInactive);
    QVERIFY(!tree->isEnabled());
}

void TestMainForm::separatorGroupVisitsSavePage()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    QGroupBox *group = form.toolGroup(QStringLiteral("gbSetSeparator"));
    // The separator group's home is the first page.
    QVERIFY(form.toolPage(tpStartAndItemEdit)->isAncestorOf(group));
    // Opening "Save" moves the group onto that page.
    form.PageControl1->setCurrentIndex(tpSave);
    QVERIFY(form.toolPage(tpSave)->isAncestorOf(group));
    // Opening "Sort" leaves the group on "Save"; only the first page takes it back.
    form.PageControl1->setCurrentIndex(tpSort);
    QVERIFY(form.toolPage(tpSave)->isAncestorOf(group));
    form.PageControl1->setCurrentIndex(tpStartAndItemEdit);
    QVERIFY(form.toolPage(tpStartAndItemEdit)->isAncestorOf(group));
    // Back in its own place, before "Set Start Row".
    QCOMPARE(form.toolPage(tpStartAndItemEdit)->groupRow()->indexOf(group), 0);

    // "Set New Column Order" travels between the first page and "Sort" the same way.
    auto *button = form.findChild<QPushButton *>(QStringLiteral("BtnSaveNCO"));
    QVERIFY(button);
    QWidget *home = button->parentWidget();
    const int homeIndex = form.toolPage(tpStartAndItemEdit)->groupRow()->indexOf(button);
    QVERIFY(form.toolPage(tpStartAndItemEdit)->isAncestorOf(button));
    // The lone button stands at the top of the row wherever it is; the group fills the height.
    auto alignmentIn = [](ToolPage *page, QWidget *w) {
        QHBoxLayout *row = page->groupRow();
        return row->itemAt(row->indexOf(w))->alignment();
    };
    QCOMPARE(alignmentIn(form.toolPage(tpStartAndItemEdit), button), Qt::Alignment(Qt::AlignTop));
    form.PageControl1->setCurrentIndex(tpSort);
    QVERIFY(form.toolPage(tpSort)->isAncestorOf(button));
    QCOMPARE(alignmentIn(form.toolPage(tpSort), button), Qt::Alignment(Qt::AlignTop));
    form.PageControl1->setCurrentIndex(tpSave);
    // The group has no alignment of its own, so it fills the row's height.
    QCOMPARE(alignmentIn(form.toolPage(tpSave), group), Qt::Alignment());
    form.PageControl1->setCurrentIndex(tpStartAndItemEdit);
    // Back on the first page, the button returns to its old parent and index and stays aligned to
    // the top.
    QCOMPARE(button->parentWidget(), home);
    QCOMPARE(form.toolPage(tpStartAndItemEdit)->groupRow()->indexOf(button), homeIndex);
    QCOMPARE(alignmentIn(form.toolPage(tpStartAndItemEdit), button), Qt::Alignment(Qt::AlignTop));
    QCOMPARE(alignmentIn(form.toolPage(tpStartAndItemEdit), group), Qt::Alignment());
}

void TestMainForm::tabPosition_data()
{
    // The value set, the value GetTheTabPos returns, and the QTabWidget position expected.
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("readBack");
    QTest::addColumn<int>("qtPosition");
    QTest::newRow("top") << 1 << 1 << int(QTabWidget::North);
    QTest::newRow("bottom") << 2 << 2 << int(QTabWidget::South);
    // Any value other than 2 puts the tabs at the top, and the position then reads back as 1.
    QTest::newRow("3 is top") << 3 << 1 << int(QTabWidget::North);
    QTest::newRow("4 is top") << 4 << 1 << int(QTabWidget::North);
}

void TestMainForm::tabPosition()
{
    QFETCH(int, set);
    QFETCH(int, readBack);
    QFETCH(int, qtPosition);
    MainFormFixture f;
    TMainForm &form = f.start();
    // Every row starts from the bottom, so a row that sets the top must really move the tabs.
    form.SetTheTabPos(2);
    form.SetTheTabPos(set);
    QCOMPARE(int(form.PageControl1->tabPosition()), qtPosition);
    QCOMPARE(form.GetTheTabPos(), readBack);
    // A position the program never sets reads back as 0.
    form.PageControl1->setTabPosition(QTabWidget::West);
    QCOMPARE(form.GetTheTabPos(), 0);
}

void TestMainForm::plusButtonTogglesPages()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.SetdbMode(dbmBrowse);
    QVERIFY(form.viewTABs->isChecked());
    // Clicking "+" hides the pages, turns the button into "-" and unchecks the TABs action;
    // triggering the action brings all three back.
    QTest::mouseClick(form.BtnShowCC, Qt::LeftButton);
    QVERIFY(!form.toolPagesShown());
    QVERIFY(form.PanelPages->isHidden());
    QCOMPARE(form.BtnShowCC->text(), QStringLiteral("-"));
    QVERIFY(!form.viewTABs->isChecked());
    form.viewTABs->trigger();
    QVERIFY(form.toolPagesShown());
    QCOMPARE(form.BtnShowCC->text(), QStringLiteral("+"));
    QVERIFY(form.viewTABs->isChecked());
}

void TestMainForm::missingHelpFileNamesFullPath()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.ActHelp->trigger();
    // The help file is looked for in the program folder, and the message names its full path.
    const QString path = QDir(f.programFolder.path()).filePath(QStringLiteral("tabvoeditor.chm"));
    QCOMPARE(f.prompter.lastMessage(),
             QStringLiteral("Help File\r\n") + path + QStringLiteral("\r\ndoes not exist"));
    // The message is shown as information.
    QCOMPARE(f.prompter.script().shown().back().kind, MessageKind::Information);
}

// Receives the URLs the program asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // The slot's name has to match the "open" passed to setUrlHandler.
    void open(const QUrl &url) { urls << url; }
};

void TestMainForm::existingHelpFileOpens()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    const QString path = QDir(f.programFolder.path()).filePath(QStringLiteral("tabvoeditor.chm"));
    // An empty file is created so that the help file exists.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    UrlCatcher catcher;
    // File URLs go to the catcher only while Help runs; the handler is removed right after, so
    // other tests are not affected.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    form.ActHelp->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QVERIFY(f.prompter.messages().isEmpty());
    // Help asks the desktop to open exactly one URL, the help file's local path, and shows no
    // message.
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
}

void TestMainForm::aboutWindowIsModal()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    bool sawModal = false;
    QString version;
    // ActAbout's trigger blocks inside the dialog's own event loop. A zero timer runs in that
    // loop, finds the dialog as the active modal widget, reads the version and accepts it so that
    // the trigger returns.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<TAboutBox *>(QApplication::activeModalWidget());
        sawModal = box != nullptr;
        if (box) {
            version = box->findChild<QLabel *>("AboutVersion")->text();
            box->accept();
        }
    });
    form.ActAbout->trigger();
    QVERIFY(sawModal);
    // The about window puts "Version " before the same version the status bar shows.
    QCOMPARE(version, QStringLiteral("Version 3.0.0 rc4"));
}

void TestMainForm::hintsGoToStatusBarWhenAsked()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    // Pop-up hints (the default) leave the hint item alone.
    form.ActSaveFile->hover();
    // The status tip event is sent straight to the window, as a hover would send it.
    QStatusTipEvent tip(QStringLiteral("Save current CSV File"));
    QApplication::sendEvent(&form, &tip);
    QCOMPARE(form.sbHint->text(), QStringLiteral("Hint"));
    // With these options the tip reaches the hint item, preceded by a blank.
    form.setHintOptions(false, true);
    QApplication::sendEvent(&form, &tip);
    QCOMPARE(form.sbHint->text(), QStringLiteral(" Save current CSV File"));
    // Hints switched off entirely: nothing on the bar either.
    form.setHintOptions(false, false);
    QStatusTipEvent other(QStringLiteral("Open a CSV File"));
    QApplication::sendEvent(&form, &other);
    // The earlier hint stays on the bar because the new tip is ignored.
    QCOMPARE(form.sbHint->text(), QStringLiteral(" Save current CSV File"));
}

void TestMainForm::idleUpdatesEnableStates()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.SetdbMode(dbmBrowse);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A snapshot taken by some operation: the next idle moment enables Undo.
    form.provide(form.ActUndo, [] {});
    // Appending a line and storing the list view takes a snapshot, but nothing has re-evaluated
    // the actions yet, so Undo is still disabled.
    form.document().lines().append("a");
    form.document().StoreListview();
    QVERIFY(!form.ActUndo->isEnabled());
    // Let the event loop run until it has nothing to do and waits.
    QEventLoop loop;
    // The 50 ms timer ends the loop, giving the idle update time to run before the check.
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    QVERIFY(form.ActUndo->isEnabled());
}

void TestMainForm::clipboardSubmenuFollowsSidePanel()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.UpdateActions();
    // The clipboard submenu is visible only while the side panel shows its Clipboard page, and
    // each switch takes effect at the next UpdateActions.
    QVERIFY(!form.ClipboardMenu->menuAction()->isVisible());
    form.PageControl2->setCurrentWidget(form.tsClipboard);
    form.UpdateActions();
    QVERIFY(form.ClipboardMenu->menuAction()->isVisible());
    form.PageControl2->setCurrentWidget(form.tsNavigation);
    form.UpdateActions();
    QVERIFY(!form.ClipboardMenu->menuAction()->isVisible());
}

void TestMainForm::ctrlVIntoEmptyWindow()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    // The clipboard holds one CSV line.
    QApplication::clipboard()->setText(QStringLiteral("a,b\n"));
    QSignalSpy made(form.ActNewFromClipboard, &QAction::triggered);
    // The actions are updated first so that "New from Clipboard" is enabled for the key press.
    form.UpdateActions();
    // With no document open, Ctrl+V triggers "New from Clipboard" once, and the new document holds
    // the clipboard's single line.
    QTest::keyClick(&form, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(made.count(), 1);
    QCOMPARE(form.document().lineCount(), std::size_t(1));
    // With a document shown, Ctrl+V belongs to the grid.
    QCOMPARE(form.dbMode(), dbmBrowse);
    // The second Ctrl+V does not trigger the command again, so the count stays 1.
    QTest::keyClick(&form, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(made.count(), 1);
}

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
