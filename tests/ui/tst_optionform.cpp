// The options dialog through its widgets, offscreen, with scripted message boxes and colour
// choosers: every page shows the stored settings, OK applies and stores them, Cancel puts
// back what the immediate controls changed, a quoting change rewrites the next save, the
// filter manager edits the file dialogs' filter, and the dialog returns to its last page.
#include "filesfixture.h"

#include "filter/sortoperations.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "shell/optionform.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>

#include <functional>

using testsupport::readFile;

namespace {

// A click as the keyboard gives it: the same signals as the mouse, wherever the control's
// text ends.
void press(QAbstractButton *button)
{
    // QVERIFY2 names the control by objectName, so a failed check shows which button was still
    // disabled; inside this helper a failed check only returns from press, and the calling test
    // goes on.
    QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    // Space clicks a check box or radio button the way a mouse release does: a check box flips
    // once per press, and a radio button becomes the checked one in its group.
    QTest::keyClick(button, Qt::Key_Space);
}

// Clicks the top-level tree item at index page, so the dialog changes page through the same tree
// signals that a user's click sends.
void choosePage(TOptionForm &dialog, int page)
{
    QTreeWidget *tree = dialog.TreeView1();
    QTreeWidgetItem *item = tree->topLevelItem(page);
    // visualItemRect is in viewport coordinates and lies outside the viewport for an item scrolled
    // out of sight; scrolling first keeps the centre click on the item.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// Replaces the edit's text with key events only: select all, Delete, then one key per character,
// so textEdited fires as it does for typing, which setText would not do.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Opens the user ini anew on each call, so it reads what is on disk at that moment; "<missing>"
// tells an absent key apart from one stored empty.
QString iniValue(const QString &section, const QString &key)
{
    return TIniFile(FilesFixture::userIni()).ReadString(section, key, QStringLiteral("<missing>"));
}

// What the immediate controls change in the main window, to compare before and after.
struct WindowState
{
    bool hintNormal = false;
    bool showHint = false;
    int tabPos = 0;
    int tabStyle = 0;
    bool elapsedVisible = false;
    bool gridLines = false;
    bool evenOdd = false;
    // Colours as the grid stores them, blue-green-red in one int: red 0x11, green 0x22, blue 0x33
    // is 0x00332211.
    int odd = 0, even = 0, background = 0, defaultWidth = 0;
    bool saveWidths = false, minWidth = false;
    // One width per column of the open file; an empty list when no file is loaded.
    QList<int> widths;
    bool cellEdit = false;
    bool setFocus = false;
    // Whether the file operations hold a rebuild request, which a quoting change sets on OK.
    bool rebuild = false;

    // Builds the struct by aggregate initialisation, so the values must stay in field order; a new
    // field needs its value at the same position here.
    static WindowState of(TMainForm &form)
    {
        const GridSettings g = form.gridController().settings();
        // isHidden reads only the label's own hidden flag, whereas isVisible would also be false
        // while the window itself is not shown.
        return {form.hintNormal(), form.showHint(), form.GetTheTabPos(), form.settings().intValue(Key::TStyle),
                !form.ElapsedLabel->isHidden(), g.gridLines, g.evenOdd, g.oddColor, g.evenColor, g.bgColor,
                g.defaultColumnWidth, g.saveColumnWidths, g.useMinimumWidth, form.gridController().columnWidths(),
                form.settings().boolValue(Key::lCellEdit), form.settings().boolValue(Key::lSetFocus),
                form.fileOperations().rebuildRequest()};
    }
    // Compares every field, the width list included; a failed QVERIFY on it prints only the
    // expression, not which field differed.
    bool operator==(const WindowState &) const = default;
};

} // namespace

// QTest runs the private slots one after another in declaration order, calling init before each
// and each _data slot before its test for every row.
class TestOptionForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void everyPageShowsTheStoredSettings();
    void okAppliesAndStores();
    void cancelPutsBackEachImmediateControl_data();
    void cancelPutsBackEachImmediateControl();
    void cancelKeepsAnEarlierOk();
    void colours();
    void quotingChangeThenSave();
    void buttonsDisableTheTabPosition();
    void filterManager();
    void pageMemory();
};

void TestOptionForm::init()
{
    // Every test function skips when freshSettings returns false, so none of them reads or writes
    // settings under another HOME.
    if (!FilesFixture::freshSettings())
        QSKIP("runs only with the test's own HOME (ctest)");
}

void TestOptionForm::everyPageShowsTheStoredSettings()
{
    FilesFixture f;
    // Every value differs from its default.
    const std::pair<const char *, const char *> options[] = {
        {"ULUSF", "1"},        {"trim", "0"},           {"showhint", "0"},      {"hintnormal", "0"},
        {"TspTBXLabel", "1"},  {"maxfiles", "7"},       {"lCharSet", "0"},      {"sKol", "1"},
        {"sLC", "0"},          {"lCaseSens", "0"},      {"iNumberOfBackUps", "3"}, {"lCheckInstalled", "0"},
        {"remobsolatefiles", "1"}, {"lRegShowErrors", "1"}, {"Colstart", "0"},  {"lFilenameVisTaskbar", "1"},
        {"lFilenameVisTaskbarFP", "1"}, {"lSetFocus", "1"}, {"lAutoSave", "1"}, {"iAutoSaveTime", "25"},
        {"DQ", "1"},           {"DQAN", "0"},           {"DQA", "1"},           {"lDQEmptyCells", "1"},
        {"DialogType", "0"},   {"evenodd", "0"},        {"colwidth", "77"},     {"GL", "0"},
        {"TStyle", "2"},       {"tabpos", "2"},         {"lCellEdit", "1"},
        {"cDialFilter", "A|*.a|B|*.b|A|*.c"},
    };
    // The options are written before start, so the window reads them as it starts up and the
    // dialog then shows them.
    for (const auto &[key, value] : options)
        FilesFixture::presetOption(QString::fromLatin1(key), QString::fromLatin1(value));
    {
        // The three column-width keys sit in their own "colwidth" section, and the block ends this
        // TIniFile before the window starts; lcolwidth 1, lsetcolwidth 1 and iCW 33 show up below
        // as the two checked width boxes and a minimum of 33.
        TIniFile ini(FilesFixture::userIni());
        ini.WriteString(QStringLiteral("colwidth"), QStringLiteral("lcolwidth"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("colwidth"), QStringLiteral("lsetcolwidth"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("colwidth"), QStringLiteral("iCW"), QStringLiteral("33"));
    }
    TMainForm &form = f.start();
    TOptionForm d(form);
    d.show();

    QVERIFY(d.cbOpenLastUsed->isChecked());
    QVERIFY(!d.cbTrim->isChecked());
    QVERIFY(!d.cbShowHints->isChecked());
    QVERIFY(d.rbHintStatusbar->isChecked());
    QVERIFY(d.cbElapsedVisible->isChecked());
    QCOMPARE(d.seMaxFiles->value(), 7);
    // With lCharSet 0 the box is unchecked and also disabled; its tooltip gives the reason.
    QVERIFY(!d.cbCharset->isChecked());
    QVERIFY(!d.cbCharset->isEnabled());
    QCOMPARE(d.cbCharset->toolTip(), QStringLiteral("Fonts here show every script"));
    QVERIFY(d.cbColumnSort->isChecked());
    // sLC 0 selects sort-right, Colstart 0 selects column start zero, and DQAN 0 with DQA 1
    // selects rbDQA.
    QVERIFY(d.rbSortRight->isChecked());
    QVERIFY(!d.cbCaseSens->isChecked());
    QCOMPARE(d.seBackups->value(), 3);
    QVERIFY(!d.cbCheckInstalled->isChecked());
    QVERIFY(d.cbRemoveObsolete->isChecked());
    QVERIFY(d.cbShowErrors->isChecked());
    QVERIFY(d.rbColStartZero->isChecked());
    QVERIFY(d.cbTaskbarVisible->isChecked());
    QVERIFY(d.cbTaskbarFullPath->isChecked());
    QVERIFY(d.cbSetFocus->isChecked());
    QVERIFY(d.cbAutoSave->isChecked());
    QCOMPARE(d.seAutoSaveMinutes->value(), 25);
    QVERIFY(d.cbDQ->isChecked());
    QVERIFY(d.rbDQA->isChecked());
    QVERIFY(d.cbDQEmptyCells->isChecked());
    // DialogType 0 is the small-icons choice; okAppliesAndStores shows that the default choice
    // stores 2.
    QVERIFY(d.rbDialogSmallIcons->isChecked());
    // The system information text has a line that begins with "build ".
    QVERIFY(d.lbSystemInfo->text().contains(QStringLiteral("\nbuild ")));
    QVERIFY(!d.cbEvenOdd->isChecked());
    QCOMPARE(d.seColWidth->value(), 77);
    QVERIFY(d.cbSaveColWidths->isChecked());
    QVERIFY(d.cbSetMinColWidth->isChecked());
    QCOMPARE(d.seMinColWidth->value(), 33);
    QVERIFY(!d.cbGridLines->isChecked());
    // TStyle 2 is flat buttons, and with a buttons style the tab position group is disabled while
    // still showing tabpos 2 as bottom.
    QVERIFY(d.rbFlatButtons->isChecked());
    QVERIFY(!d.gbTabPosition->isEnabled());
    QVERIFY(d.rbTabBottom->isChecked());
    QVERIFY(d.cbCellEdit->isChecked());
    // The filter list skips a second pair of the same name; the first row fills the fields.
    QCOMPARE(d.lvFilters->topLevelItemCount(), 2);
    // "A|*.a|B|*.b|A|*.c" gives two rows, A and B; the second A with *.c is dropped.
    QCOMPARE(d.edFilterName->text(), QStringLiteral("A"));
    QCOMPARE(d.edFilter->text(), QStringLiteral("*.a"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Options"));
    // The tree's items are in page order, each captioned by pageCaption of its index.
    for (int page = 0; page < TOptionForm::pageCount; ++page)
        QCOMPARE(d.TreeView1()->topLevelItem(page)->text(0), TOptionForm::pageCaption(page));

    // TABVOU_SHOT_DIR=folder: a picture of every page, to look at.
    if (const QString shots = qEnvironmentVariable("TABVOU_SHOT_DIR"); !shots.isEmpty()) {
        // A fixed size makes every picture the same size whatever the platform's default size is.
        d.resize(900, 560);
        for (int page = 0; page < TOptionForm::pageCount; ++page) {
            choosePage(d, page);
            d.grab().save(shots + QStringLiteral("/options%1.png").arg(page));
        }
        // Back to the first page, so the OK below closes from page 0 as it does in a run without
        // pictures.
        choosePage(d, 0);
    }

    // OK without a change leaves every value as it was.
    const WindowState before = WindowState::of(form);
    press(d.okButton());
    QVERIFY(WindowState::of(form) == before);
    // OK with the quoting unchanged sets no rebuild request; compare cancelKeepsAnEarlierOk, where
    // a changed quoting does.
    QVERIFY(!f.files().rebuildRequest());
}

void TestOptionForm::okAppliesAndStores()
{
    FilesFixture f;
    // Three columns, so the width check below has three entries.
    const QString file = f.write("data.csv", "a,b,c\r\n1,2,3\r\n");
    TMainForm &form = f.start(file);
    {
    TOptionForm d(form);
    d.show();
    // Each press moves one control away from its fresh-settings value; the checks after OK show
    // where each one landed, for example cbCheckInstalled ending stored as 0.
    press(d.rbHintStatusbar);
    press(d.cbTaskbarVisible);
    press(d.rbColStartZero);
    press(d.cbRemoveObsolete);
    press(d.rbDialogDefault);
    press(d.cbSaveColWidths);
    press(d.cbColumnSort);
    press(d.cbCheckInstalled);
    press(d.cbAutoSave);
    d.seAutoSaveMinutes->setValue(10);
    d.seMaxFiles->setValue(5);
    d.seColWidth->setValue(90);
    // The inner block destroys the dialog right after OK, so every check below sees only what OK
    // left behind.
    press(d.okButton());
    }

    QVERIFY(!form.hintNormal());
    // Only the file name follows the prefix, because the full-path option stays off in fresh
    // settings.
    QCOMPARE(form.windowIconText(), QStringLiteral("TabvoU: data.csv"));
    QCOMPARE(form.gridController().settings().colstart, 0);
    // colwidth 90 is applied to each of the three columns.
    QCOMPARE(form.gridController().columnWidths(), (QList<int>{90, 90, 90}));
    QVERIFY(form.sorts().TBtnColumnSort7->isChecked());
    // 10 minutes times 60000 ms gives an interval of 600000 ms.
    QCOMPARE(form.fileOperations().autoSaveTimer()->interval(), 10 * 60000);
    QVERIFY(form.fileOperations().autoSaveTimer()->isActive());
    QCOMPARE(form.settings().intValue(Key::maxfiles), 5);
    // The keys the dialog stores itself are in the file at once.
    QCOMPARE(iniValue("options", "lFilenameVisTaskbar"), QStringLiteral("1"));
    QCOMPARE(iniValue("options", "remobsolatefiles"), QStringLiteral("1"));
    QCOMPARE(iniValue("options", "DialogType"), QStringLiteral("2"));
    QCOMPARE(iniValue("options", "lCheckInstalled"), QStringLiteral("0"));
    QCOMPARE(iniValue("colwidth", "lcolwidth"), QStringLiteral("1"));
    // OK was pressed on the first page, so 0 is the page remembered.
    QCOMPARE(iniValue("options", "iPage"), QStringLiteral("0"));
    // The rest is written with the window's settings at exit.
    QVERIFY(f.closeAndDestroy());
    QCOMPARE(iniValue("options", "hintnormal"), QStringLiteral("0"));
    QCOMPARE(iniValue("options", "sKol"), QStringLiteral("1"));
    QCOMPARE(iniValue("options", "Colstart"), QStringLiteral("0"));
    QCOMPARE(iniValue("options", "colwidth"), QStringLiteral("90"));
    QCOMPARE(iniValue("options", "iAutoSaveTime"), QStringLiteral("10"));
}

void TestOptionForm::cancelPutsBackEachImmediateControl_data()
{
    // Each row holds a lambda that changes one control; the test applies it and then cancels.
    QTest::addColumn<std::function<void(TOptionForm &)>>("change");
    using Change = std::function<void(TOptionForm &)>;
    QTest::newRow("Show Hints") << Change([](TOptionForm &d) { press(d.cbShowHints); });
    QTest::newRow("on Statusbar") << Change([](TOptionForm &d) { press(d.rbHintStatusbar); });
    QTest::newRow("Bottom") << Change([](TOptionForm &d) { press(d.rbTabBottom); });
    QTest::newRow("Flat Buttons") << Change([](TOptionForm &d) { press(d.rbFlatButtons); });
    QTest::newRow("elapsed label") << Change([](TOptionForm &d) { press(d.cbElapsedVisible); });
    // The width takes effect through the Apply button; 40 has to differ from the window's width
    // for the row's check to pass.
    QTest::newRow("Apply width") << Change([](TOptionForm &d) {
        d.seColWidth->setValue(40);
        press(d.btnApplyColWidth);
    });
    QTest::newRow("even and odd") << Change([](TOptionForm &d) { press(d.cbEvenOdd); });
    QTest::newRow("BG = Even") << Change([](TOptionForm &d) { press(d.cbBgIsEven); });
    QTest::newRow("Default Colors") << Change([](TOptionForm &d) { press(d.btnDefaultColors); });
    QTest::newRow("Save Column Widths") << Change([](TOptionForm &d) { press(d.cbSaveColWidths); });
    QTest::newRow("Set Min Col Width") << Change([](TOptionForm &d) { press(d.cbSetMinColWidth); });
    QTest::newRow("Gridlines") << Change([](TOptionForm &d) { press(d.cbGridLines); });
    QTest::newRow("Cell Edit") << Change([](TOptionForm &d) { press(d.cbCellEdit); });
    QTest::newRow("Set Focus") << Change([](TOptionForm &d) { press(d.cbSetFocus); });
}

void TestOptionForm::cancelPutsBackEachImmediateControl()
{
    QFETCH(std::function<void(TOptionForm &)>, change);
    FilesFixture f;
    // A loaded file gives column widths, so "Apply width" and "Save Column Widths" have something
    // to change.
    const QString file = f.write("data.csv", "a,b\r\n1,2\r\n");
    TMainForm &form = f.start(file);
    const WindowState before = WindowState::of(form);
    {
        TOptionForm d(form);
        d.show();
        change(d);
        // Checks that the change reached the window before Cancel; without this check, a control
        // that did nothing would pass the final comparison.
        QVERIFY2(!(WindowState::of(form) == before), "the control acts at once");
        press(d.cancelButton());
        // result() is read while the dialog still exists, inside the block.
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }
    QVERIFY(WindowState::of(form) == before);
}

void TestOptionForm::cancelKeepsAnEarlierOk()
{
    // Cancel goes back to the state at opening, also where an earlier OK changed the stored
    // one: the quoting's rebuild request and the hint placement stay as that OK left them.
    FilesFixture f;
    const QString file = f.write("data.csv", "a,b\r\n1,2\r\n");
    TMainForm &form = f.start(file);
    {
        TOptionForm d(form);
        d.show();
        press(d.cbDQ);
        press(d.rbHintStatusbar);
        press(d.okButton());
    }
    // The first OK turned quoting on, which left a rebuild request.
    QVERIFY(f.files().rebuildRequest());
    const WindowState afterOk = WindowState::of(form);
    {
        TOptionForm d(form);
        d.show();
        // Switching back to popup hints acts at once; Cancel must restore the statusbar placement
        // stored by the earlier OK, not the fresh default.
        press(d.rbHintPopup);
        press(d.cancelButton());
    }
    QVERIFY(WindowState::of(form) == afterOk);
    QVERIFY(f.files().rebuildRequest());
    QVERIFY(!form.hintNormal());
}

void TestOptionForm::colours()
{
    FilesFixture f;
    TMainForm &form = f.start();
    {
    TOptionForm d(form);
    d.show();
    // BG = Even is turned on first, so the even colour chosen next also becomes the background.
    press(d.cbBgIsEven);
    // The scripted chooser's answer is queued before the press opens the chooser.
    f.prompter.answerColor(QColor(0x11, 0x22, 0x33));
    press(d.btnEvenColor);
    // With "BG Color = Even Color" on, the even colour is the background too.
    GridSettings g = form.gridController().settings();
    // The chooser gave red 0x11, green 0x22, blue 0x33, stored as 0x00332211.
    QCOMPARE(g.evenColor, 0x00332211);
    QCOMPARE(g.bgColor, 0x00332211);
    f.prompter.answerColor(std::nullopt); // the chooser cancelled: nothing changes
    press(d.btnOddColor);
    // g was read before the cancelled chooser, so its odd colour is the value that must stay.
    QCOMPARE(form.gridController().settings().oddColor, g.oddColor);
    press(d.btnDefaultColors);
    g = form.gridController().settings();
    QCOMPARE(g.oddColor, 0x00CAFFFF);
    QCOMPARE(g.evenColor, 0x00E6FFFF);
    // The background equals the default even colour here, with BG = Even still on.
    QCOMPARE(g.bgColor, 0x00E6FFFF);
    // Only the two chooser buttons opened a chooser; Default Colors opens none.
    QCOMPARE(f.prompter.chooserTitles(), (QStringList{"Even Color", "Odd Color"}));
    // The swatch shows the colour (stored blue-green-red, shown red-green-blue).
    QVERIFY2(d.swEven->styleSheet().contains(QStringLiteral("#ffffe6")), qPrintable(d.swEven->styleSheet()));
    press(d.okButton());
    }
    QVERIFY(f.closeAndDestroy());
    // Stored with a "$" and eight uppercase hex digits, in the same blue-green-red order.
    QCOMPARE(iniValue("options", "EColor"), QStringLiteral("$00E6FFFF"));
}

void TestOptionForm::quotingChangeThenSave()
{
    FilesFixture f;
    // The second row ends in an empty cell, which cbDQEmptyCells decides how to write.
    const QString file = f.write("data.csv", "a,b\r\n1,\r\n");
    TMainForm &form = f.start(file);
    // Nothing is changed yet, so any change flag seen later comes from the dialog.
    QVERIFY(!f.document().ldbChanged());
    {
        TOptionForm d(form);
        d.show();
        choosePage(d, TOptionForm::pgDQ);
        // The stacked pages follow the tree, so the quoting controls are the ones showing.
        QCOMPARE(d.pages()->currentIndex(), int(TOptionForm::pgDQ));
        press(d.cbDQ);
        press(d.cbDQEmptyCells);
        press(d.okButton());
    }
    // The quoting change marks the document as changed, so saving writes it anew.
    QVERIFY(f.document().ldbChanged());
    form.ActSaveFile->trigger();
    // Every cell is quoted, and the empty one becomes "".
    QCOMPARE(readFile(file), QByteArray("\"a\",\"b\"\r\n\"1\",\"\"\r\n"));
}

void TestOptionForm::buttonsDisableTheTabPosition()
{
    FilesFixture f;
    TMainForm &form = f.start();
    TOptionForm d(form);
    d.show();
    // Fresh settings use tabs, so the tab position group starts enabled.
    QVERIFY(d.gbTabPosition->isEnabled());
    press(d.rbButtons);
    QVERIFY(!d.gbTabPosition->isEnabled());
    // The style is in the settings at once, before OK.
    QCOMPARE(form.settings().intValue(Key::TStyle), 1);
    press(d.rbTabs);
    QVERIFY(d.gbTabPosition->isEnabled());
    press(d.rbButtons);
    press(d.okButton());
    QCOMPARE(iniValue("options", "TStyle"), QStringLiteral("1"));
}

void TestOptionForm::filterManager()
{
    FilesFixture f;
    FilesFixture::presetOption(QStringLiteral("cDialFilter"), QStringLiteral("CSV|*.csv|Text|*.txt"));
    TMainForm &form = f.start();
    TOptionForm d(form);
    d.show();
    choosePage(d, TOptionForm::pgFilterManager);
    // Replace stays disabled until a row has been chosen.
    QVERIFY(!d.btnFilterReplace->isEnabled());
    // A name that is there already adds nothing.
    typeInto(d.edFilterName, QStringLiteral("Text"));
    typeInto(d.edFilter, QStringLiteral("*.log"));
    press(d.btnFilterAdd);
    QCOMPARE(form.settings().stringValue(Key::cDialFilter), QStringLiteral("CSV|*.csv|Text|*.txt"));
    // Only the name is retyped; the pattern field still holds *.log.
    typeInto(d.edFilterName, QStringLiteral("Logs"));
    press(d.btnFilterAdd);
    // A new pair is added at the end.
    QCOMPARE(form.settings().stringValue(Key::cDialFilter), QStringLiteral("CSV|*.csv|Text|*.txt|Logs|*.log"));
    // A row clicked fills the fields; Replace changes that row.
    QTreeWidgetItem *second = d.lvFilters->topLevelItem(1);
    QTest::mouseClick(d.lvFilters->viewport(), Qt::LeftButton, {}, d.lvFilters->visualItemRect(second).center());
    QCOMPARE(d.edFilterName->text(), QStringLiteral("Text"));
    QVERIFY(d.btnFilterReplace->isEnabled());
    typeInto(d.edFilter, QStringLiteral("*.txt;*.text"));
    press(d.btnFilterReplace);
    // Replace keeps the row's place and name and changes only its pattern.
    QCOMPARE(form.settings().stringValue(Key::cDialFilter),
             QStringLiteral("CSV|*.csv|Text|*.txt;*.text|Logs|*.log"));
    // Delete asks first: No keeps the row, Yes removes it.
    f.prompter.answer(DialogButton::No);
    press(d.btnFilterDelete);
    QCOMPARE(d.lvFilters->topLevelItemCount(), 3);
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Are you sure to delete selected filter"));
    // Row 0 is clicked each time because each delete moves the remaining rows up; three passes
    // empty the list.
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem *row = d.lvFilters->topLevelItem(0);
        QTest::mouseClick(d.lvFilters->viewport(), Qt::LeftButton, {}, d.lvFilters->visualItemRect(row).center());
        f.prompter.answer(DialogButton::Yes);
        press(d.btnFilterDelete);
    }
    QCOMPARE(d.lvFilters->topLevelItemCount(), 0);
    // With every row deleted, the stored filter is the empty string.
    QCOMPARE(form.settings().stringValue(Key::cDialFilter), QString());
    // The file dialogs take the new filter at once.
    typeInto(d.edFilterName, QStringLiteral("Only"));
    typeInto(d.edFilter, QStringLiteral("*.only"));
    press(d.btnFilterAdd);
    // The Open dialog's request already carries the new filter.
    QCOMPARE(f.files().dialogRequest(FileDialogMemory::Kind::Open, QStringLiteral("Open")).filter,
             QStringLiteral("Only|*.only"));
}

void TestOptionForm::pageMemory()
{
    FilesFixture f;
    TMainForm &form = f.start();
    {
        TOptionForm d(form);
        d.show();
        // Fresh settings open the dialog on the first page.
        QCOMPARE(d.currentPage(), 0);
        choosePage(d, TOptionForm::pgSystem);
        QCOMPARE(d.pages()->currentIndex(), int(TOptionForm::pgSystem));
        // The tree item of the current page is shown in bold.
        QVERIFY(d.TreeView1()->topLevelItem(TOptionForm::pgSystem)->font(0).bold());
        press(d.cancelButton());
    }
    // Cancel also stores the page; 4 is the page the next dialog opens on, pgSystem.
    QCOMPARE(iniValue("options", "iPage"), QStringLiteral("4"));
    {
        TOptionForm d(form);
        d.show();
        QCOMPARE(d.currentPage(), int(TOptionForm::pgSystem));
        // Keys move through the tree as clicks do.
        QTest::keyClick(d.TreeView1(), Qt::Key_Home);
        QCOMPARE(d.currentPage(), 0);
        // Closing through the window also stores the page, now 0.
        d.close();
    }
    QCOMPARE(iniValue("options", "iPage"), QStringLiteral("0"));
}

// QTEST_MAIN creates the QApplication that the widgets need; the moc include provides Q_OBJECT for
// a class declared in this .cpp file.
QTEST_MAIN(TestOptionForm)
#include "tst_optionform.moc"
