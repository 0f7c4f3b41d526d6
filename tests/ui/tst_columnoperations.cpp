// The column operations as the user runs them in the main window: the structure commands of
// "Column Edit 1", "Delete hidden Columns" and the column-name buttons, and the value edits of
// "Modify", "Leading Zeros", "Date Thousands Decimal" and the Edit menu. Each runs through
// its page controls with scripted answers, and Undo brings the lines back.
#include "mainformfixture.h"
#include "pagesupport.h"

#include "../linesupport.h"
#include "../testsupport.h"

#include "columns/columnstructure.h"
#include "columns/radiogroup.h"
#include "columns/valueedits.h"
#include "grid/checklistbox.h"
#include "grid/columncombobox.h"
#include "grid/columnlists.h"
#include "grid/csvlistmodel.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "settings/texthistory.h"
#include "shell/mainformgridhost.h"
#include "windows/errorform.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using testsupport::linesOf;
using namespace pagesupport;

namespace {

// Loads the given lines into the form's document and shows them in the grid under the given file
// name, which later reappears in the error list header "Errors found in: /tmp/cols.csv". The list
// must not be empty, because the grid is filled from the document's first line.
void showLines(TMainForm &form, const QStringList &lines,
               const QString &name = QStringLiteral("/tmp/cols.csv"))
{
    // Each QString is turned into a std::string line before the text is handed over whole, by
    // move, to the document.
    LoadedText text;
    for (const QString &l : lines)
        text.lines.append(l.toStdString());
    form.document().adopt(std::move(text));
    form.PopulateListView(name, form.document().lines().front());
}

// A caption line plus five data lines. The stop tests use it because a pass breaks off at its
// first progress step and leaves later lines unchanged, which deleteCharactersStopKeepsChanges
// checks.
const QStringList kSix{"name,amount", "Ann,1", "Bob,2", "Cy,3", "Di,4", "Ed,5"};

} // namespace

// Each slot builds its own MainFormFixture, so no form, document or grid state carries from one
// test to the next. Only the settings files are shared, and settingsRoundTrip depends on them to
// carry values across two fixtures.
class TestColumnOperations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void controlsInTheirGroups();
    void addColumnAndUndo();
    void addColumnKeepsWidthsAndHiddenColumns();
    void addColumnStoppedRestores();
    void runningNumberOverflowRestores();
    void deleteColumns();
    void deleteHiddenColumns();
    void copyAndMoveColumn();
    void columnNameButtons();
    void documentSeparatorIsUsed();
    void separatorOfNoColumns();
    void prefixAndSuffix();
    void addValueStoppedRestores();
    void insertCharactersBelowTheCaptions();
    void moveSign();
    void deleteCharactersStopKeepsChanges();
    void leadingZeros();
    void getFieldWidth();
    void removeSpacesFromTheEditMenu();
    void settingsRoundTrip();
};

// Runs before every test. When the fixture cannot set up settings of its own, the test is skipped
// rather than run against a user's real configuration.
void TestColumnOperations::init()
{
    if (!MainFormFixture::freshSettings())
        QSKIP("needs the test's own HOME (run through ctest)");
}

// Checks where each column command sits in the tool groups, the tooltips and ranges of a few
// controls, and that the commands are disabled until there is a document.
void TestColumnOperations::controlsInTheirGroups()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    ColumnStructure &structure = form.columnStructure();
    ValueEdits &values = form.valueEdits();
    // Each row names a control, the object name of the group box that must contain it, and that
    // group's expected title. A null title checks only that the control is inside the group, as
    // for the start-row group.
    const struct
    {
        QWidget *control;
        const char *group;
        const char *title;
    } places[] = {
        {structure.BtnAddColumn, "gbAddInsertColumn", " Add - Insert Column "},
        {structure.EditIncrement, "gbAddInsertColumn", " Add - Insert Column "},
        {structure.BtnDeleteColumn, "gbDeleteColumns", " Delete Columns "},
        {structure.BtnMoveColumn, "gbCopyMoveColumn", " Copy - Move Column "},
        {structure.BtnDelHiddenCols, "gbHideUnhideColumns", " Hide - Unhide Columns "},
        {structure.BtnInsertColName, "gbSetStartRow", nullptr},
        {values.BtnPrefix, "gbAddPreorSuffix", " Add Prefix or Suffix "},
        {values.BtnAddPreSuffix, "gbAddPreandSuffix", " Add Prefix and Suffix "},
        {values.BtnInChar, "gbInsertChars", " Insert Chars "},
        {values.BtnDeleteChars, "gbDeleteChars", " Delete  first - last number of Characters "},
        {values.BtnGetFieldWidth, "gbAddleadingZeros", " Add leading Zeros "},
        {values.BtnDeleteZeros, "gbDeleteleadingZeros", " Delete leading Zeros "},
        {values.BtnMoveSign, "gbMoveSigns", " Move Signs [+ -] "},
    };
    // Groups are found by object name through toolGroup. The group name is the failure text, so a
    // missing or wrong group shows which row of the table failed.
    for (const auto &place : places) {
        QGroupBox *group = form.toolGroup(QLatin1String(place.group));
        QVERIFY2(group && group->isAncestorOf(place.control), place.group);
        if (place.title)
            QCOMPARE(group->title(), QLatin1String(place.title));
    }
    QCOMPARE(structure.BtnAddColumn->toolTip(),
             QStringLiteral("add column at end of list and add value and caption"));
    QCOMPARE(structure.BtnDelHiddenCols->toolTip(), QStringLiteral("delete unseen  columns"));
    QCOMPARE(structure.EditIncrement->minimum(), -320000);
    QCOMPARE(structure.EditIncrement->maximum(), 320000);
    QVERIFY(form.gridController().gridMenu()->actions().contains(structure.AddColumn1));
    QVERIFY(form.EditMenu->actions().contains(values.RemoveLeadingSpaces1));
    // The "Add leading Zeros" column selector starts at index 1. In getFieldWidth, index 0 is "All
    // Columns".
    QCOMPARE(values.cbSelColAddZeros->itemIndex(), 1);

    // Nothing to work on yet: the commands rest.
    form.UpdateActions();
    QVERIFY(!structure.BtnAddColumn->isEnabled());
    QVERIFY(!values.BtnMoveSign->isEnabled());
    QVERIFY(!values.removespaces1->isEnabled());
    // A single line is enough for the structure and value commands to become enabled. Delete
    // hidden columns stays disabled because nothing is hidden yet.
    showLines(form, {"a,b"});
    form.UpdateActions();
    QVERIFY(structure.BtnAddColumn->isEnabled());
    QVERIFY(values.BtnMoveSign->isEnabled());
    QVERIFY(values.removespaces1->isEnabled());
    QVERIFY(!structure.BtnDelHiddenCols->isEnabled()); // no hidden columns
}

// Adds a running-number column, then a plain text column, then an empty one from the grid menu,
// and checks that Undo takes back only the last.
void TestColumnOperations::addColumnAndUndo()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    // The model tester watches the grid model through every insert and undo and reports any
    // inconsistent model signal as a QtTest failure.
    QAbstractItemModelTester tester(gridOf(form)->csvModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    ColumnStructure &structure = form.columnStructure();
    showLines(form, {"name,amount", "Ann,1", "Bob,2"});

    // Start value 0 with increment 1. The caption " Total " is trimmed and written into the first
    // line. The data rows then get 0+1=1 for Ann and 1+1=2 for Bob, so the number is raised before
    // each row is written.
    structure.EditColValue->setText(QStringLiteral("0"));
    structure.EditColCaption->setText(QStringLiteral(" Total "));
    structure.cbIncrement->setChecked(true);
    structure.EditIncrement->setValue(1);
    click(form, structure.BtnAddColumn);
    QCOMPARE(linesOf(form.document()), (QStringList{"name,amount,Total", "Ann,1,1", "Bob,2,2"}));
    // The header captions stay generic for the first two columns because the first line is not
    // used as captions. The new column shows its caption "Total".
    QCOMPARE(captionsOf(form), (QStringList{"Column 1", "Column 2", "Total"}));
    // The column check lists are refilled, so the delete list now holds 3 entries, one for each
    // column.
    QCOMPARE(form.gridController().lists()->entryCount(QStringLiteral("cbColDelCols")), 3);
    // Column 2, row 2 is Bob's line, since row 0 of the grid is the document's first line here.
    QCOMPARE(gridOf(form)->GetTextAtColRow(2, 2), QStringLiteral("2"));
    QVERIFY(form.document().ldbChanged());
    // The snapshot is named after the command. The form is back in browse mode once the pass ends.
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Add Column"));
    QCOMPARE(form.dbMode(), dbmBrowse);

    // A value that is no whole number unticks "Increment:" and is written as it is.
    structure.EditColValue->setText(QStringLiteral("abc"));
    structure.EditColCaption->clear();
    // With no caption the value goes into every line, the first one included, so the fourth column
    // reads "abc" on all three lines and its header falls back to "Column 4".
    click(form, structure.BtnAddColumn);
    QVERIFY(!structure.cbIncrement->isChecked());
    QCOMPARE(linesOf(form.document()),
             (QStringList{"name,amount,Total,abc", "Ann,1,1,abc", "Bob,2,2,abc"}));
    QCOMPARE(captionsOf(form).last(), QStringLiteral("Column 4"));

    // The grid menu's item adds one more; Undo takes back the last one only.
    structure.EditColValue->clear();
    form.UpdateActions();
    QVERIFY(structure.AddColumn1->isEnabled());
    structure.AddColumn1->trigger();
    QCOMPARE(linesOf(form.document()).first(), QStringLiteral("name,amount,Total,abc,"));
    undo(form);
    QCOMPARE(linesOf(form.document()),
             (QStringList{"name,amount,Total,abc", "Ann,1,1,abc", "Bob,2,2,abc"}));
    // Undo also rebuilds the grid to 4 columns, not only the lines.
    QCOMPARE(gridOf(form)->columnCount(), 4);
}

// Adds a column while one column is hidden and checks that the widths, the hide marks and the
// hidden state of the others survive.
void TestColumnOperations::addColumnKeepsWidthsAndHiddenColumns()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    showLines(form, {"a,b,c", "1,2,3"});
    TCSVListView *view = gridOf(form);
    view->setColumnWidth(0, 77);
    // Marks column 1 in the hide list and hides it, which gives it width 0.
    check(form, "cbHideCols", {1});
    form.gridController().HideColumns();
    // "with Number Prefix" puts the new column's number before its caption.
    form.gridController().cbplusPrefixNumber()->setChecked(true);
    form.columnStructure().EditColCaption->setText(QStringLiteral("New"));
    click(form, form.columnStructure().BtnAddColumn);
    QCOMPARE(view->columnCount(), 4);
    QCOMPARE(view->columnWidth(0), 77);
    QCOMPARE(view->columnWidth(1), 0);
    QVERIFY(view->columnWidth(3) > 0);
    // The new column is the 4th, so "with Number Prefix" gives "4_New" from the caption "New".
    QCOMPARE(view->columnCaption(3), QStringLiteral("4_New"));
    QVERIFY(checkList(form, "cbHideCols")->isChecked(1));
    QVERIFY(form.gridController().hiddenColumns());
}

// A Stop at the first progress step during Add Column brings the lines, the column count and the
// changed flag back to how they were before the click.
void TestColumnOperations::addColumnStoppedRestores()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    showLines(form, kSix);
    // The changed flag is cleared first, so the later check shows that the stopped pass did not
    // set it.
    form.document().setChanged(false);
    stopAtFirstProgress(form);
    form.columnStructure().EditColValue->setText(QStringLiteral("x"));
    click(form, form.columnStructure().BtnAddColumn);
    QCOMPARE(f.prompter.messages(), QStringList{"Stopped by User"});
    QCOMPARE(linesOf(form.document()), kSix);
    QCOMPARE(gridOf(form)->columnCount(), 2);
    QVERIFY(!form.document().ldbChanged());
    QCOMPARE(form.dbMode(), dbmBrowse);
}

// A start value so large that raising it row by row cannot be stored makes Add Column stop with
// one message and leave the document untouched.
void TestColumnOperations::runningNumberOverflowRestores()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    showLines(form, {"a", "b", "c"});
    ColumnStructure &structure = form.columnStructure();
    structure.EditColValue->setText(QStringLiteral("9223372036854775806"));
    structure.cbIncrement->setChecked(true);
    structure.EditIncrement->setValue(1);
    click(form, structure.BtnAddColumn);
    QCOMPARE(f.prompter.messages().size(), 1);
    // Only the start of the message is compared. The full text goes into the failure output when
    // it differs.
    QVERIFY2(
        f.prompter.lastMessage().startsWith(QLatin1String("Row 2: the running number would go past")),
        qPrintable(f.prompter.lastMessage()));
    QCOMPARE(linesOf(form.document()), (QStringList{"a", "b", "c"}));
    QCOMPARE(gridOf(form)->columnCount(), 1);
    QCOMPARE(form.dbMode(), dbmBrowse);
}

// Walks Delete Columns through its refusals (nothing checked, everything checked, answer No) and
// then a real deletion with Undo.
void TestColumnOperations::deleteColumns()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    // The lines have ragged lengths: five fields, seven fields, and two fields whose first is a
    // quoted value holding the separator. The grid has 5 columns, as the column count after Undo
    // shows.
    const QStringList five{"1,2,3,4,5", "a,b,c,d,e,f,g", R"("x,y",b)"};
    showLines(form, five);
    QPushButton *button = form.columnStructure().BtnDeleteColumn;

    click(form, button);
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Select one or more columns to delete"));
    checkList(form, "cbColDelCols")->checkAll(true);
    click(form, button);
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("You cannot delete all columns"));
    checkList(form, "cbColDelCols")->checkAll(false);
    check(form, "cbColDelCols", {1, 3});
    // The prompter answers No to the confirmation, so the document and its snapshot stay as they
    // were.
    f.prompter.answer(DialogButton::No);
    click(form, button);
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Are you sure to delete the selected columns"));
    QCOMPARE(linesOf(form.document()), five);
    QVERIFY(!form.document().hasSnapshot());

    f.prompter.answer(DialogButton::Yes);
    click(form, button);
    // Checks {1,3} remove the 2nd and 4th fields of each line. In the seven-field line, f and g
    // past the 5 columns are gone too, and "x,y" keeps its quotes.
    QCOMPARE(linesOf(form.document()), (QStringList{"1,3,5", "a,c,e", R"("x,y")"}));
    QCOMPARE(captionsOf(form), (QStringList{"Column 1", "Column 2", "Column 3"}));
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Delete Columns"));
    undo(form);
    QCOMPARE(linesOf(form.document()), five);
    QCOMPARE(gridOf(form)->columnCount(), 5);
}

// Delete hidden columns works from the marks in the hide list. It refuses to remove every column,
// does nothing with no marks, and otherwise asks first.
void TestColumnOperations::deleteHiddenColumns()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    showLines(form, {"a,b,c", "1,2,3"});
    ColumnStructure &structure = form.columnStructure();
    GridController &grid = form.gridController();

    // Every column hidden: refused.
    checkList(form, "cbHideCols")->checkAll(true);
    grid.HideColumns();
    click(form, structure.BtnDelHiddenCols);
    QCOMPARE(f.prompter.messages(), QStringList{"You cannot delete all columns"});
    QCOMPARE(linesOf(form.document()), (QStringList{"a,b,c", "1,2,3"}));

    // Nothing checked (the marks taken off after hiding): nothing happens.
    checkList(form, "cbHideCols")->checkAll(false);
    click(form, structure.BtnDelHiddenCols);
    QCOMPARE(f.prompter.messages().size(), 1);
    QVERIFY(!form.document().hasSnapshot());

    // Unhide first, so that hiding columns 0 and 2 starts from a clean state.
    grid.UnhideColumns();
    check(form, "cbHideCols", {0, 2});
    grid.HideColumns();
    f.prompter.answer(DialogButton::Yes);
    click(form, structure.BtnDelHiddenCols);
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Are you sure to delete the hided columns"));
    // Columns 0 and 2 go and only b and 2 remain. Afterwards nothing is hidden and the remaining
    // column has a visible width.
    QCOMPARE(linesOf(form.document()), (QStringList{"b", "2"}));
    QVERIFY(!grid.hiddenColumns());
    QCOMPARE(gridOf(form)->columnCount(), 1);
    QVERIFY(gridOf(form)->columnWidth(0) > 0);
    form.UpdateActions();
    QVERIFY(!structure.BtnDelHiddenCols->isEnabled());
    undo(form);
    QCOMPARE(linesOf(form.document()), (QStringList{"a,b,c", "1,2,3"}));
}

// Copy and Move with the same source and target, then a copy and a move on ragged lines, with the
// short line reported in the error form.
void TestColumnOperations::copyAndMoveColumn()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    const QStringList lines{"a,b,c,d", "1,2", R"("x,y",2,3,4,5)"};
    showLines(form, lines);
    ColumnStructure &structure = form.columnStructure();
    // With show errors on, every line too short for the command is listed in the text form under
    // the file name.
    form.setShowErrors(true);

    combo(form, "cbSourceCol")->setCurrentIndex(1);
    combo(form, "cbTargetCol")->setCurrentIndex(1);
    click(form, structure.BtnCopyColumn);
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Select different columns"));
    // Move with the same source and target gives no message, unlike Copy, and neither creates a
    // snapshot.
    click(form, structure.BtnMoveColumn); // the same place: nothing happens
    QCOMPARE(linesOf(form.document()), lines);
    QVERIFY(!form.document().hasSnapshot());

    combo(form, "cbSourceCol")->setCurrentIndex(0);
    combo(form, "cbTargetCol")->setCurrentIndex(3);
    click(form, structure.BtnCopyColumn);
    // Copy overwrites the target field rather than inserting. The 4th field of the long line
    // becomes "x,y", quoted again, while its 5th field stays. The two-field line lacks column 4
    // and is reported as Row 2.
    QCOMPARE(linesOf(form.document()), (QStringList{"a,b,c,a", "1,2", R"("x,y",2,3,"x,y",5)"}));
    QCOMPARE(form.textForm().lines(), (QStringList{"Errors found in: /tmp/cols.csv", "Row 2: 1,2"}));
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Copy Column"));
    undo(form);
    QCOMPARE(linesOf(form.document()), lines);

    // The lists were refilled by the Undo: choose again. Column 4 goes first; the short line
    // keeps its values in their columns.
    combo(form, "cbSourceCol")->setCurrentIndex(3);
    combo(form, "cbTargetCol")->setCurrentIndex(0);
    click(form, structure.BtnMoveColumn);
    // The moved column is inserted in front. The short line is padded with empty fields (",1,2,"),
    // and the long line's 4 moves to the front.
    QCOMPARE(linesOf(form.document()), (QStringList{"d,a,b,c", ",1,2,", R"(4,"x,y",2,3,5)"}));
    // The error form is not cleared between commands, so the second report of Row 2 is added below
    // the first.
    QCOMPARE(form.textForm().lines(),
             (QStringList{"Errors found in: /tmp/cols.csv", "Row 2: 1,2", "Row 2: 1,2"}));
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Move Column"));
    QCOMPARE(gridOf(form)->GetTextAtColRow(0, 0), QStringLiteral("d"));
    undo(form);
    QCOMPARE(linesOf(form.document()), lines);
}

// The column-name buttons: Add renames the header captions, Insert writes them as a new first
// line, the name menu deletes a name from the history, and the start-row option disables both
// buttons.
void TestColumnOperations::columnNameButtons()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    showLines(form, {"1,2,3", "4,5,6"});
    GridController &grid = form.gridController();
    ColumnStructure &structure = form.columnStructure();

    grid.cbColName()->setEditText(QStringLiteral("Field"));
    // "Field" becomes the caption base, numbered from 1 per column. It also enters the name
    // history ahead of the earlier "Column".
    click(form, structure.BtnAddColName);
    QCOMPARE(captionsOf(form), (QStringList{"Field 1", "Field 2", "Field 3"}));
    const QString history = form.settingsLocation().historyFileName();
    // At most 20 entries are read from the history section shared with the grid host.
    QCOMPARE(TextHistory::read(history, MainFormGridHost::columnNameHistorySection(), 20).items,
             (QStringList{"Field", "Column"}));

    // "Insert" puts the generic captions in front of the lines, without a snapshot.
    click(form, structure.BtnInsertColName);
    // The captions become a real line, so the model grows from 2 to 3 rows and the document counts
    // as changed.
    QCOMPARE(linesOf(form.document()), (QStringList{"Field 1,Field 2,Field 3", "1,2,3", "4,5,6"}));
    QCOMPARE(gridOf(form)->csvModel()->rowCount(), 3);
    QVERIFY(form.document().ldbChanged());
    QVERIFY(!form.document().hasSnapshot());

    // The name box's menu deletes the name it shows.
    grid.cbColName()->setEditText(QStringLiteral("Column"));
    // The action is found by object name inside the name menu and removes the name currently shown
    // in the box.
    structure.ColumnNameMenu->findChild<QAction *>(QStringLiteral("delcolname1"))->trigger();
    QCOMPARE(TextHistory::read(history, MainFormGridHost::columnNameHistorySection(), 20).items,
             QStringList{"Field"});

    // With the start row as captions the buttons rest.
    grid.CBUseFirstRow()->click();
    form.UpdateActions();
    QVERIFY(!structure.BtnAddColName->isEnabled());
    QVERIFY(!structure.BtnInsertColName->isEnabled());
}

// Commands split and join with the document's own separator. A separator set on the form applies
// only at the next load or save.
void TestColumnOperations::documentSeparatorIsUsed()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    showLines(form, {"a,b", "1,2"});
    // A separator chosen now applies at the next load or save; the lines keep theirs.
    form.SetSeparator(QStringLiteral(";"));
    form.columnStructure().EditColValue->setText(QStringLiteral("x;y"));
    click(form, form.columnStructure().BtnAddColumn);
    // With "," still the document separator, "x;y" is one field, and the grid shows 3 columns.
    QCOMPARE(linesOf(form.document()), (QStringList{"a,b,x;y", "1,2,x;y"}));
    QCOMPARE(form.document().separator(), QStringLiteral(","));
    QCOMPARE(gridOf(form)->columnCount(), 3);

    combo(form, "CBPrefixCol")->setCurrentIndex(1);
    form.valueEdits().TextEdit->setText(QStringLiteral(","));
    click(form, form.valueEdits().BtnPrefix);
    // A prefix holding the document separator makes the field get quoted, as in ",b".
    QCOMPARE(linesOf(form.document()), (QStringList{R"(a,",b",x;y)", R"(1,",2",x;y)"}));
    undo(form);
    QCOMPARE(form.document().separator(), QStringLiteral(","));
    QCOMPARE(gridOf(form)->columnCount(), 3);
    QCOMPARE(gridOf(form)->GetTextAtColRow(2, 1), QStringLiteral("x;y"));
}

// With an empty document separator, Add Column and Add Prefix each refuse with a message. Two
// messages in all are shown, the later one saying the separator is not one character, and nothing
// is changed.
void TestColumnOperations::separatorOfNoColumns()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    showLines(form, {"a,b", "1,2"});
    form.document().setSeparator(QString());
    click(form, form.columnStructure().BtnAddColumn);
    form.valueEdits().TextEdit->setText(QStringLiteral("x"));
    click(form, form.valueEdits().BtnPrefix);
    QCOMPARE(f.prompter.messages().size(), 2);
    QVERIFY(
        f.prompter.lastMessage().startsWith(QLatin1String("The file's separator is not one character")));
    QCOMPARE(linesOf(form.document()), (QStringList{"a,b", "1,2"}));
    QVERIFY(!form.document().hasSnapshot());
}

// Add Prefix or Suffix refuses an empty text and an empty selection. It then works on the selected
// rows only, or on every row, and Prefix and Suffix requires both of its texts.
void TestColumnOperations::prefixAndSuffix()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    showLines(form, {"a,b", "c,d", "e,f"});
    ValueEdits &values = form.valueEdits();

    click(form, values.BtnPrefix);
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Nothing to Add"));
    values.TextEdit->setText(QStringLiteral("<"));
    values.CBUseSelRowsPrefix->setChecked(true);
    gridOf(form)->clearSelection();
    // "Use selected rows" with nothing selected is refused before any snapshot is made.
    click(form, values.BtnPrefix);
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Nothing selected"));
    QVERIFY(!form.document().hasSnapshot());

    // The selected rows only; they end deselected.
    combo(form, "CBPrefixCol")->setCurrentIndex(1);
    // Rows 0 and 2 are selected, so only a and e's lines get "<" in column 1.
    selectRows(form, {0, 2});
    click(form, values.BtnPrefix);
    QCOMPARE(linesOf(form.document()), (QStringList{"a,<b", "c,d", "e,<f"}));
    QCOMPARE(gridOf(form)->selectedRowCount(), 0);
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Add Prefix"));

    values.RBSuffix->setChecked(true);
    values.CBUseSelRowsPrefix->setChecked(false);
    values.TextEdit->setText(QStringLiteral(">"));
    click(form, values.BtnPrefix);
    // Without the selected-rows option every line of column 1 gets ">". The snapshot is named
    // after the suffix side.
    QCOMPARE(linesOf(form.document()), (QStringList{"a,<b>", "c,d>", "e,<f>"}));
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Add Suffix"));
    undo(form);
    QCOMPARE(linesOf(form.document()), (QStringList{"a,<b", "c,d", "e,<f"}));

    // Prefix and suffix need both texts.
    values.cPrefix->setText(QStringLiteral("["));
    // Only the prefix is set, so the command still reports nothing to add.
    click(form, values.BtnAddPreSuffix);
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Nothing to Add"));
    values.cSuffix->setText(QStringLiteral("]"));
    click(form, values.BtnAddPreSuffix);
    // Without a column choice of its own, Prefix and Suffix wraps column 0 of every line.
    QCOMPARE(linesOf(form.document()), (QStringList{"[a],<b", "[c],d", "[e],<f"}));
}

// A Stop at the first progress step of Add Prefix brings back all six lines and leaves the changed
// flag clear.
void TestColumnOperations::addValueStoppedRestores()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    showLines(form, kSix);
    ValueEdits &values = form.valueEdits();
    values.TextEdit->setText(QStringLiteral("#"));
    combo(form, "CBPrefixCol")->setCurrentIndex(0);
    stopAtFirstProgress(form);
    click(form, values.BtnPrefix);
    // Unlike the check-list members, a stopped "Add Value" leaves the document as it was.
    QCOMPARE(f.prompter.messages(), QStringList{"Stopped by User"});
    QCOMPARE(linesOf(form.document()), kSix);
    QVERIFY(!form.document().ldbChanged());
    QCOMPARE(form.dbMode(), dbmBrowse);
}

// Insert Chars with the first line as captions. Position 3 puts the text after the second
// character, and the caption line is skipped.
void TestColumnOperations::insertCharactersBelowTheCaptions()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    showLines(form, {"city,zip", "Zürich,8000", "Genève"});
    form.gridController().CBUseFirstRow()->click();
    form.setShowErrors(true);
    ValueEdits &values = form.valueEdits();
    values.TextEdit2->setText(QStringLiteral("-"));
    values.seInCharPos->setValue(3);
    combo(form, "CBInCharCol")->setCurrentIndex(0);
    // Characters are counted, not bytes, so "Zürich" becomes "Zü-rich" with ü as one character.
    click(form, values.BtnInChar);
    QCOMPARE(linesOf(form.document()), (QStringList{"city,zip", "Zü-rich,8000", "Ge-nève"}));
    combo(form, "CBInCharCol")->setCurrentIndex(1);
    // The one-field line "Ge-nève" has no column 1 and is reported as Row 3, counting lines from
    // 1. "8000" becomes "80-00".
    click(form, values.BtnInChar);
    QCOMPARE(linesOf(form.document()), (QStringList{"city,zip", "Zü-rich,80-00", "Ge-nève"}));
    QCOMPARE(form.textForm().lines(), (QStringList{"Errors found in: /tmp/cols.csv", "Row 3: Ge-nève"}));
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Insert Chars"));
    undo(form);
    // Undo takes back only the second insert. Column 0 keeps its dashes.
    QCOMPARE(linesOf(form.document()), (QStringList{"city,zip", "Zü-rich,8000", "Ge-nève"}));
}

// Move Signs in both directions. The spacing box sets how many spaces go between number and sign.
void TestColumnOperations::moveSign()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    showLines(form, {"-12,x", "12-,y", ",z"});
    ValueEdits &values = form.valueEdits();
    values.seNumberSpaces->setValue(1);
    click(form, values.BtnMoveSign);
    // Front to back with 1 space turns "-12" into "12 -". "12-" has no leading sign and the empty
    // field has none either, so both stay.
    QCOMPARE(linesOf(form.document()), (QStringList{"12 -,x", "12-,y", ",z"}));
    // Back to front takes the sign just moved back to the front again.
    values.RBBack2Front->setChecked(true);
    values.seNumberSpaces->setValue(0);
    click(form, values.BtnMoveSign);
    // Back to front with 0 spaces turns "12 -" into "-12" (the space goes too) and "12-" into
    // "-12".
    QCOMPARE(linesOf(form.document()), (QStringList{"-12,x", "-12,y", ",z"}));
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Move Sign"));
    undo(form);
    QCOMPARE(linesOf(form.document()), (QStringList{"12 -,x", "12-,y", ",z"}));
}

// Delete Characters does nothing with "Selected Columns" and no marks. Stopped half-way, unlike
// the Add commands, it keeps the lines already changed and leaves them to Undo.
void TestColumnOperations::deleteCharactersStopKeepsChanges()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    showLines(form, kSix);
    ValueEdits &values = form.valueEdits();

    // Nothing checked with "Selected Columns": nothing happens.
    click(form, values.BtnDeleteChars);
    QVERIFY(!form.document().hasSnapshot());

    values.cbSelColDelChars->setItemIndex(0); // "All Columns"
    values.rbFirstLast->setItemIndex(1);      // "last"
    stopAtFirstProgress(form);
    click(form, values.BtnDeleteChars);
    QCOMPARE(f.prompter.messages(), QStringList{"Proccess stopped by user"});
    // The lines done before Stop keep their change, and Undo can take them back.
    const QStringList after = linesOf(form.document());
    QCOMPARE(after.mid(0, 2), (QStringList{"nam,amoun", "An,"}));
    QCOMPARE(after.mid(3), kSix.mid(3));
    QVERIFY(form.document().ldbChanged());
    undo(form);
    QCOMPARE(linesOf(form.document()), kSix);
}

// Add leading Zeros pads column 0 to width 3 below the caption line. Delete leading Zeros then
// strips them from both columns.
void TestColumnOperations::leadingZeros()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    const QStringList lines{"nr,code", "7,0040", "12,000", "3"};
    showLines(form, lines);
    form.gridController().CBUseFirstRow()->click();
    ValueEdits &values = form.valueEdits();

    // Delete leading zeros with nothing checked changes nothing, as its siblings do.
    click(form, values.BtnDeleteZeros);
    QCOMPARE(linesOf(form.document()), lines);
    QVERIFY(!form.document().hasSnapshot());

    values.spCountFieldWidth->setValue(3);
    check(form, "cbColAddZeros", {0});
    click(form, values.BtnAddZeros);
    // "7", "12" and "3" become "007", "012" and "003". "nr" on the caption line is not padded.
    QCOMPARE(linesOf(form.document()), (QStringList{"nr,code", "007,0040", "012,000", "003"}));
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Add Leading Zeros"));

    check(form, "cbColDeleteZeros", {0, 1});
    click(form, values.BtnDeleteZeros);
    // The short line is reported and stays; the caption line is gone through too.
    QCOMPARE(linesOf(form.document()), (QStringList{"nr,code", "7,40", "12,", "003"}));
    undo(form);
    QCOMPARE(linesOf(form.document()), (QStringList{"nr,code", "007,0040", "012,000", "003"}));
}

// Get Field Width reads the longest value of the marked column into the width box without changing
// the document. With "All Columns" it sets the width to 0.
void TestColumnOperations::getFieldWidth()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    showLines(form, {"a,Zürich", "bb,x"});
    ValueEdits &values = form.valueEdits();
    form.UpdateActions();
    // With no column marked, the button is disabled.
    QVERIFY(!values.BtnGetFieldWidth->isEnabled());
    check(form, "cbColAddZeros", {1});
    click(form, values.BtnGetFieldWidth);
    // Column 1 holds "Zürich" (6 characters) and "x" (1), so the width is 6, counting characters.
    QCOMPARE(values.spCountFieldWidth->value(), 6);
    QVERIFY(!form.document().ldbChanged());
    QVERIFY(!form.document().hasSnapshot());
    check(form, "cbColAddZeros", {0});
    form.UpdateActions();
    QVERIFY(!values.BtnGetFieldWidth->isEnabled());
    // "All Columns": the width is set to 0.
    checkList(form, "cbColAddZeros")->setChecked(1, false);
    values.cbSelColAddZeros->setItemIndex(0);
    click(form, values.BtnGetFieldWidth);
    QCOMPARE(values.spCountFieldWidth->value(), 0);
}

// Remove Spaces from the Edit menu: the leading-only item, then the both-sides item, run once
// stopped and once to its end.
void TestColumnOperations::removeSpacesFromTheEditMenu()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    const QStringList lines{" a , b ", R"(" c ",d)", " e ,f", "g, h ", " i , j ", "k , l"};
    showLines(form, lines);
    // The document is marked changed so that each trigger first asks "Save changes?", and the
    // scripted No lets the command go on without saving.
    form.document().setChanged(true);
    ValueEdits &values = form.valueEdits();
    // The writer trims both ends by default; the menu item trims only the side it names.
    f.prompter.answer(DialogButton::No);
    form.UpdateActions();
    values.RemoveLeadingSpaces1->trigger();
    QCOMPARE(f.prompter.messages(), QStringList{"Save changes?"});
    // Only leading spaces go. The quoted " c " also loses its quotes, leaving "c ".
    const QStringList leading{"a ,b ", R"(c ,d)", "e ,f", "g,h ", "i ,j ", "k ,l"};
    QCOMPARE(linesOf(form.document()), leading);
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Remove Leading Spaces"));
    QVERIFY(form.settings().boolValue(Key::trim));
    // It runs busy, so no other command can start mid-pass; a Stop pressed half-way breaks it
    // off and leaves the lines exactly as they were.
    QList<TDBmode> modes;
    // Records the form's mode at every progress step, to show that the pass runs busy throughout.
    QMetaObject::Connection watch = QObject::connect(
        form.ProgressBar1, &QProgressBar::valueChanged, &form, [&form, &modes](int) { modes << form.dbMode(); });
    const QMetaObject::Connection stopper = stopAtFirstProgress(form);
    f.prompter.answer(DialogButton::No);
    values.removespaces1->trigger();
    QObject::disconnect(watch);
    QObject::disconnect(stopper);
    QVERIFY(!modes.isEmpty());
    QVERIFY(std::all_of(modes.begin(), modes.end(), [](TDBmode m) { return m == dbmBusy; }));
    // The second trigger asks to save again before its pass, then reports the stop. The lines are
    // still the leading-trimmed ones.
    QCOMPARE(f.prompter.messages(), (QStringList{"Save changes?", "Save changes?", "Stopped by User"}));
    QCOMPARE(linesOf(form.document()), leading);
    QCOMPARE(form.dbMode(), dbmBrowse);

    // Run to its end, both sides go; Undo brings them back.
    f.prompter.answer(DialogButton::No);
    values.removespaces1->trigger();
    // Run to its end, the both-sides item trims each field at both ends.
    QCOMPARE(linesOf(form.document()), (QStringList{"a,b", "c,d", "e,f", "g,h", "i,j", "k,l"}));
    undo(form);
    // Undo goes back to the state after the leading-only pass, since the stopped run left no
    // snapshot of its own to undo first.
    QCOMPARE(linesOf(form.document()), leading);
}

// Value-edit settings saved when the first form closes are restored by a second form started on
// the same settings.
void TestColumnOperations::settingsRoundTrip()
{
    {
        MainFormFixture f;
        TMainForm &form = f.start();
        ValueEdits &values = form.valueEdits();
        // Defaults on fresh settings: width 1, count 1, front to back.
        QCOMPARE(values.spCountFieldWidth->value(), 1);
        QCOMPARE(values.spDelCharCount->value(), 1);
        QVERIFY(values.RBFront2Back->isChecked());
        values.spCountFieldWidth->setValue(9);
        values.cbSelColAddZeros->setItemIndex(0);
        values.cbSelColDelChars->setItemIndex(0);
        // A negative count is stored and comes back as it is.
        values.spDelCharCount->setValue(-4);
        values.seNumberSpaces->setValue(2);
        values.RBBack2Front->setChecked(true);
        QVERIFY(f.closeAndDestroy());
    }
    MainFormFixture f;
    TMainForm &form = f.start();
    ValueEdits &values = form.valueEdits();
    QCOMPARE(values.spCountFieldWidth->value(), 9);
    QCOMPARE(values.cbSelColAddZeros->itemIndex(), 0);
    QCOMPARE(values.cbSelColDelChars->itemIndex(), 0);
    QCOMPARE(values.spDelCharCount->value(), -4);
    QCOMPARE(values.seNumberSpaces->value(), 2);
    QVERIFY(values.RBBack2Front->isChecked());
    QVERIFY(!values.RBFront2Back->isChecked());
}

QTEST_MAIN(TestColumnOperations)
#include "tst_columnoperations.moc"
