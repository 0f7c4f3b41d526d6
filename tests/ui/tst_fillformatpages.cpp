// Filling columns ("Column Edit 1" and "Column Edit 2") and the date and number formats
// ("Date Thousands Decimal") as the user runs them in the main window: the page controls,
// the question about surplus entries with its three answers, Stop, Undo, the refusals, the
// error list, and the bytes saved afterwards.
#include "filesfixture.h"
#include "pagesupport.h"

#include "columns/columnstructure.h"
#include "columns/fillcolumnspage.h"
#include "columns/formatspage.h"
#include "columns/radiogroup.h"
#include "grid/checklistbox.h"
#include "grid/columncombobox.h"
#include "grid/columnlists.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "settings/tinifile.h"
#include "shell/toolpages.h"
#include "windows/errorform.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <set>

using testsupport::readFile;
using namespace pagesupport;

namespace {

// Looks up the FillColumns page among the form's children and dereferences it unchecked, so every
// caller relies on the started form having built that page.
FillColumns &fill(TMainForm &form)
{
    return *form.findChild<FillColumns *>();
}

// Looks up the DateNumberFormats page the same way, with the same reliance on the form having
// built it.
DateNumberFormats &formats(TMainForm &form)
{
    return *form.findChild<DateNumberFormats *>();
}

// The document saved, and the bytes it wrote.
QByteArray saved(TMainForm &form, const QString &file)
{
    // Triggers the form's own Save action, then reads the file back from disk, so the bytes show
    // exactly what the save wrote, line endings included (inputs use LF, the expected results use
    // CRLF).
    form.ActSaveFile->trigger();
    return readFile(file);
}

// A caption line plus four records with LF endings; with "use first row" on, grid rows 1 to 4 are
// Ann to Di, which the row selections below rely on.
const QByteArray kPeople = "name,amount\nAnn,1\nBob,2\nCy,3\nDi,4\n";

} // namespace

// QtTest runs these private slots in the declared order and calls init before each one.
class TestFillFormatPages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void controlsAndRules();
    void editColumn();
    void editColumnStopped();
    void dataFromFileAndTheQuestion();
    void dataFromClipboard();
    void randomNumbers();
    void rowNumbers();
    void dateFormat();
    void dateFormatStopped();
    void numberFormat();
    void settingsRoundTrip();
    void pagePictures();
};

void TestFillFormatPages::init()
{
    // Every slot reads or writes the user's ini file, so without a fresh settings home the slots
    // would see leftovers from earlier runs and are skipped instead.
    if (!MainFormFixture::freshSettings())
        QSKIP("needs the test's own HOME (run through ctest)");
}

void TestFillFormatPages::controlsAndRules()
{
    FilesFixture f;
    TMainForm &form = f.start();
    FillColumns &p = fill(form);
    DateNumberFormats &d = formats(form);
    // Each control is paired with the objectName of the group box that must contain it and that
    // box's exact title; titles are compared literally, so their leading and trailing spaces
    // count.
    const struct
    {
        QWidget *control;
        const char *group;
        const char *title;
    } places[] = {
        {p.BtnEditColumn, "gbEditColumn", " Edit Column "},
        {p.CBSelRows, "gbEditColumn", " Edit Column "},
        {p.BtnAddData2Column, "gbAddDatatoListviewColumn", " Add Data to Column "},
        {p.BtnAddClpBoardData2Column, "gbAddDatatoListviewColumn", " Add Data to Column "},
        {p.btnAddRandomColNumbers, "gbAddRandomNumbers", " Add Random Numbers "},
        {p.BtnAddRowNumbers, "gbAddRowNumber", "Add Row Number "},
        {p.BtnDeleteRowNumbers, "gbAddRowNumber", "Add Row Number "},
        {d.BtnChangeDateFormat2, "gbChangeDateFormat", " Date Format "},
        {d.edNewSep, "gbChangeDateFormat", " Date Format "},
        {d.BtnChangesSeparators, "gbChange1000andDecimalSeps", " Thousands Separators and Decimal Marks "},
    };
    // A null group or a control outside it fails with the group's name as the message; the title
    // check then runs for every pair, so shared groups are checked more than once.
    for (const auto &place : places) {
        QGroupBox *group = form.toolGroup(QLatin1String(place.group));
        QVERIFY2(group && group->isAncestorOf(place.control), place.group);
        QCOMPARE(group->title(), QLatin1String(place.title));
    }
    QCOMPARE(p.BtnEditColumn->toolTip(), QStringLiteral("edit selected column and selected rows"));
    QCOMPARE(p.BtnDeleteRowNumbers->toolTip(), QStringLiteral("Delete first column with Row Numbers"));
    QCOMPARE(d.edNewSep->toolTip(), QStringLiteral("don't use time separator or a space"));
    // Defaults of a first start.
    QCOMPARE(p.EditColumnName->text(), QStringLiteral("nr"));
    QVERIFY(p.cbSetColWidth->isChecked());
    QVERIFY(!p.cbwithLeadingZeros->isChecked());
    QVERIFY(p.cbRandomLeadZeroos->isChecked());
    QVERIFY(!p.cbUniqueNumbers->isChecked());
    // Six new date formats are offered, and the old separator starts as "-".
    QCOMPARE(d.cbSelColDF->itemIndex(), 1);
    QCOMPARE(d.rgOldDF->itemIndex(), 0);
    QCOMPARE(d.cbNewDateFormat->currentText(), QStringLiteral("dd-mm-yyyy"));
    QCOMPARE(d.cbNewDateFormat->count(), 6);
    QCOMPARE(d.edOldSep->text(), QStringLiteral("-"));
    QCOMPARE(d.spCountDecimals->maximum(), 30);

    // No document is open yet, so the page's operations stay disabled; rgPositionSign, however,
    // follows only cbAddCurrencySign, as the next two checks show.
    form.UpdateActions();
    QVERIFY(!p.BtnEditColumn->isEnabled());
    QVERIFY(!d.BtnChangesSeparators->isEnabled());
    QVERIFY(!d.rgPositionSign->isEnabled());
    d.cbAddCurrencySign->setChecked(true);
    form.UpdateActions();
    QVERIFY(d.rgPositionSign->isEnabled());

    // A document plus clipboard text, but no selected row: Edit Column and the date button need
    // only the document.
    f.open(f.write("p.csv", kPeople));
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ny\n"));
    gridOf(form)->clearSelection();
    form.UpdateActions();
    QVERIFY(p.BtnEditColumn->isEnabled());
    QVERIFY(d.BtnChangeDateFormat2->isEnabled());
    // The clipboard's lines need a selected row too.
    QVERIFY(!p.BtnAddClpBoardData2Column->isEnabled());
    selectRows(form, {1});
    form.UpdateActions();
    QVERIFY(p.BtnAddClpBoardData2Column->isEnabled());
    // Clearing the clipboard disables the button again, so UpdateActions reads the clipboard on
    // every call rather than caching it.
    QGuiApplication::clipboard()->clear();
    form.UpdateActions();
    QVERIFY(!p.BtnAddClpBoardData2Column->isEnabled());
}

void TestFillFormatPages::editColumn()
{
    FilesFixture f;
    const QString file = f.write("p.csv", kPeople);
    TMainForm &form = f.start(file);
    FillColumns &p = fill(form);
    // With captions on, the caption line is a header and is not filled; only the four records
    // change.
    form.gridController().CBUseFirstRow()->setChecked(true);
    combo(form, "CBColEdit")->setCurrentIndex(1);
    // The value holds a comma, so it is stored quoted: 9,5 becomes "9,5" in each record of column
    // 1.
    p.EditCol->setText(QStringLiteral("9,5"));
    click(form, p.BtnEditColumn);
    QCOMPARE(f.lines(), (QStringList{"name,amount", "Ann,\"9,5\"", "Bob,\"9,5\"", "Cy,\"9,5\"", "Di,\"9,5\""}));
    // The snapshot name is what Undo returns to, and the elapsed label shows the operation's
    // timing.
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Edit Column"));
    QVERIFY(form.ElapsedLabel->text().contains(QStringLiteral("changed in: ")));
    undo(form);
    QCOMPARE(f.lines(), (QStringList{"name,amount", "Ann,1", "Bob,2", "Cy,3", "Di,4"}));

    // Selected rows 2 and 4 only (the caption line is no exception then); they stay selected.
    p.CBSelRows->setChecked(true);
    // Index 0 is the first column, "name", so rows 2 and 4 (Bob and Di) get X.
    combo(form, "CBColEdit")->setCurrentIndex(0);
    p.EditCol->setText(QStringLiteral("X"));
    selectRows(form, {2, 4});
    click(form, p.BtnEditColumn);
    QCOMPARE(f.lines(), (QStringList{"name,amount", "Ann,1", "X,2", "Cy,3", "X,4"}));
    QVERIFY(gridOf(form)->isRowSelected(2));
    QVERIFY(gridOf(form)->isRowSelected(4));
    QVERIFY(!gridOf(form)->isRowSelected(1));
    // Saving rewrites every line with CRLF, including the untouched caption line.
    QCOMPARE(saved(form, file), QByteArray("name,amount\r\nAnn,1\r\nX,2\r\nCy,3\r\nX,4\r\n"));

    // Nothing selected: nothing to edit.
    gridOf(form)->clearSelection();
    click(form, p.BtnEditColumn);
    // An empty selection with "selected rows" on is refused with a message instead of editing
    // nothing.
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Nothing selected"));
}

void TestFillFormatPages::editColumnStopped()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("p.csv", kPeople));
    // With Stop arranged for the first progress report, the edit must leave every record as read,
    // the changed flag clear and the form back in Browse mode, so a stopped fill keeps no partial
    // result.
    form.setShowErrors(true);
    stopAtFirstProgress(form);
    fill(form).EditCol->setText(QStringLiteral("zz"));
    click(form, fill(form).BtnEditColumn);
    QCOMPARE(f.prompter.messages(), QStringList{"Stopped by User"});
    QCOMPARE(f.lines(), (QStringList{"name,amount", "Ann,1", "Bob,2", "Cy,3", "Di,4"}));
    QVERIFY(!form.document().ldbChanged());
    QCOMPARE(form.dbMode(), dbmBrowse);
}

void TestFillFormatPages::dataFromFileAndTheQuestion()
{
    FilesFixture f;
    // Three records and captions off, so all three lines are rows; the file to import has five
    // entries, the second quoted because it holds a comma.
    const QString file = f.write("three.csv", "a,b\nc,d\ne,f\n");
    const QString five = f.write("five.txt", "1\n\"2,5\"\n3\n4\n5\n");
    TMainForm &form = f.start(file);
    FillColumns &p = fill(form);
    // Column index 1 is the second field, b.
    combo(form, "cbAddDataColumn")->setCurrentIndex(1);

    // Cancel: nothing changes.
    f.prompter.script().answerFile(five, 1);
    f.prompter.answer(DialogButton::Cancel);
    click(form, p.BtnAddData2Column);
    // The question is the last dialog shown; with five entries for three rows it offers Yes, No
    // and Cancel.
    const ScriptedPrompter::Shown &question = f.prompter.script().shown().back();
    QCOMPARE(question.kind, MessageKind::Confirmation);
    QCOMPARE(question.buttons, DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
    QCOMPARE(question.text,
             QStringLiteral("You want to import more rows then there are rows in the open CSV file, add "
                            "empty rows or not?\r\n\r\nPress YES to add the rows, NO to keep them or "
                            "CANCEL to stop the import"));
    QCOMPARE(f.lines(), (QStringList{"a,b", "c,d", "e,f"}));
    QVERIFY(!form.document().hasSnapshot());
    // The dialog remembers where the file was.
    const QString openRequest = f.prompter.script().shown().at(f.prompter.script().shown().size() - 2).request.title;
    QCOMPARE(openRequest, QStringLiteral("open CSV file"));
    QCOMPARE(TIniFile(MainFormFixture::userIni()).ReadString(QStringLiteral("Files"), QStringLiteral("LFN2col"), {}),
             QStringLiteral("five.txt"));

    // No: the three lines are filled, the surplus is not used.
    f.prompter.script().answerFile(five, 1);
    f.prompter.answer(DialogButton::No);
    click(form, p.BtnAddData2Column);
    // No fills only the three existing rows: 1, "2,5" (still quoted when stored) and 3; entries 4
    // and 5 are dropped.
    QCOMPARE(f.lines(), (QStringList{"a,1", "c,\"2,5\"", "e,3"}));
    undo(form);

    // Yes: two empty rows first, then all five; Undo keeps the added rows. (Undo refilled
    // the column lists: the column is chosen again.)
    combo(form, "cbAddDataColumn")->setCurrentIndex(1);
    f.prompter.script().answerFile(five, 1);
    f.prompter.answer(DialogButton::Yes);
    click(form, p.BtnAddData2Column);
    // Yes first appends 5 - 3 = 2 empty rows, then fills all five, so 4 and 5 land in rows whose
    // first field is empty.
    QCOMPARE(f.lines(), (QStringList{"a,1", "c,\"2,5\"", "e,3", ",4", ",5"}));
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Add Data to Column"));
    QCOMPARE(saved(form, file), QByteArray("a,1\r\nc,\"2,5\"\r\ne,3\r\n,4\r\n,5\r\n"));
    undo(form);
    // After Undo the original values return, and each appended row is left as two empty fields.
    QCOMPARE(f.lines(), (QStringList{"a,b", "c,d", "e,f", ",", ","}));

    // Fewer entries than lines: the rest is reported.
    form.setShowErrors(true);
    const QString two = f.write("two.txt", "p\nq\n");
    combo(form, "cbAddDataColumn")->setCurrentIndex(1);
    f.prompter.answer(DialogButton::No); // "Save changes?": the undone fill left changes
    f.prompter.script().answerFile(two);
    click(form, p.BtnAddData2Column);
    // Two entries fill rows 0 and 1; rows 2 to 4 keep their values.
    QCOMPARE(f.lines(), (QStringList{"a,p", "c,q", "e,f", ",", ","}));
    // The error list counts rows from 1 and its first line is skipped: Row 3 to Row 5 are grid
    // rows 2 to 4, the rows that got no entry.
    QCOMPARE(form.textForm().lines().mid(1), (QStringList{"Row 3: e,f", "Row 4: ,", "Row 5: ,"}));
}

void TestFillFormatPages::dataFromClipboard()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("three.csv", "a,b\nc,d\ne,f\n"));
    // The clipboard lines use CRLF and the first is quoted; with row 0 selected and column 0
    // chosen, filling starts at that row, and the quoted value is stored as read, with no message
    // shown.
    QGuiApplication::clipboard()->setText(QStringLiteral("\"x,1\"\r\ny\r\n"));
    selectRows(form, {0});
    combo(form, "cbAddDataColumn")->setCurrentIndex(0);
    click(form, fill(form).BtnAddClpBoardData2Column);
    QCOMPARE(f.lines(), (QStringList{"\"x,1\",b", "y,d", "e,f"}));
    QCOMPARE(f.prompter.messages(), QStringList{});
}

void TestFillFormatPages::randomNumbers()
{
    FilesFixture f;
    QByteArray ten;
    // Ten lines and captions off, so the first line is a row as well.
    for (int i = 0; i < 10; ++i)
        ten += "v" + QByteArray::number(i) + ",w\n";
    TMainForm &form = f.start(f.write("ten.csv", ten));
    FillColumns &p = fill(form);
    p.cbUniqueNumbers->setChecked(true);
    p.cbRandomLeadZeroos->setChecked(true);
    // The name is given with surrounding spaces, yet the first line ends in plain "Lot".
    p.EditColumnName2->setText(QStringLiteral(" Lot "));
    click(form, p.btnAddRandomColNumbers);
    const QStringList lines = f.lines();
    // The first line takes the column name; the nine lines after it get the numbers.
    QCOMPARE(lines.first(), QStringLiteral("v0,w,Lot"));
    std::set<int> seen;
    for (int i = 1; i < 10; ++i) {
        const QString number = lines.at(i).section(QLatin1Char(','), 2);
        QCOMPARE(number.size(), 2); // ten lines: two digits
        seen.insert(number.toInt());
    }
    QCOMPARE(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(gridOf(form)->columnCount(), 3);
    QVERIFY(gridOf(form)->columnCaption(2).endsWith(QStringLiteral("Lot")));
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Add Random Numbers"));
    // Undo removes the added column, taking the grid from 3 columns back to 2.
    undo(form);
    QCOMPARE(gridOf(form)->columnCount(), 2);

    // A stopped run reports Stopped by User and adds no column to the file or the grid.
    stopAtFirstProgress(form);
    click(form, p.btnAddRandomColNumbers);
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Stopped by User"));
    QCOMPARE(f.lines().first(), QStringLiteral("v0,w"));
    QCOMPARE(gridOf(form)->columnCount(), 2);
}

void TestFillFormatPages::rowNumbers()
{
    FilesFixture f;
    const QString file = f.write("p.csv", kPeople);
    TMainForm &form = f.start(file);
    FillColumns &p = fill(form);
    // With captions on, the caption line gets the column name (the default "nr") and the records
    // are numbered from 1.
    form.gridController().CBUseFirstRow()->setChecked(true);
    click(form, p.BtnAddRowNumbers);
    QCOMPARE(f.lines(), (QStringList{"nr,name,amount", "1,Ann,1", "2,Bob,2", "3,Cy,3", "4,Di,4"}));
    QCOMPARE(gridOf(form)->columnCount(), 3);
    QVERIFY(gridOf(form)->columnCaption(0).endsWith(QStringLiteral("nr")));
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Add Row Number"));

    // "Delete Column" takes the first column away, after the question of Delete Columns.
    f.prompter.answer(DialogButton::Yes);
    click(form, p.BtnDeleteRowNumbers);
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Are you sure to delete the selected columns"));
    QCOMPARE(f.lines(), (QStringList{"name,amount", "Ann,1", "Bob,2", "Cy,3", "Di,4"}));
    QCOMPARE(saved(form, file), QByteArray("name,amount\r\nAnn,1\r\nBob,2\r\nCy,3\r\nDi,4\r\n"));

    // Without captions every line counts from 0; Stop says so in its own words.
    form.gridController().CBUseFirstRow()->setChecked(false);
    // Leading zeros are on, yet five lines with the first at 0 still give a bare 0 on the first
    // line.
    p.cbwithLeadingZeros->setChecked(true);
    click(form, p.BtnAddRowNumbers);
    QCOMPARE(f.lines().first(), QStringLiteral("0,name,amount"));
    undo(form);
    stopAtFirstProgress(form);
    click(form, p.BtnAddRowNumbers);
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Stopped by user"));
    // After Stop the lines and the column count are as before the run.
    QCOMPARE(f.lines(), (QStringList{"name,amount", "Ann,1", "Bob,2", "Cy,3", "Di,4"}));
    QCOMPARE(gridOf(form)->columnCount(), 2);
}

void TestFillFormatPages::dateFormat()
{
    FilesFixture f;
    // 7-3-18 has a two-digit year, the second date carries a time, and 31-04-2018 is a day April
    // does not have, which makes it the row the error list reports.
    const QString file = f.write("d.csv", "when,what\n7-3-18,a\n31-12-2018 10:30 PM,b\n31-04-2018,c\n");
    TMainForm &form = f.start(file);
    DateNumberFormats &d = formats(form);
    form.setShowErrors(true);
    form.gridController().CBUseFirstRow()->setChecked(true);

    // Refusals: no column checked, then an unusable separator.
    click(form, d.BtnChangeDateFormat2);
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Please Select a Column to Operate on"));
    // Column 0 of the date list is checked; each unusable separator is then refused with the same
    // message and no snapshot.
    checkList(form, "cbColDateFormat")->setChecked(0, true);
    for (const char *separator : {" ", ":", ""}) {
        d.edNewSep->setText(QLatin1String(separator));
        click(form, d.BtnChangeDateFormat2);
        QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Time Separator or Space(s) are not allowded"));
    }
    QVERIFY(!form.document().hasSnapshot());

    // Unsaved changes are offered for saving first.
    form.document().setChanged(true);
    d.edNewSep->setText(QStringLiteral("/"));
    d.cbNewDateFormat->setCurrentIndex(4); // yyyy-mm-dd
    f.prompter.answer(DialogButton::No);
    click(form, d.BtnChangeDateFormat2);
    QCOMPARE(f.prompter.messages().last(), QStringLiteral("Save changes?"));
    // Read as day-month: 7-3-18 becomes 2018/03/07, with the year widened to four digits and the
    // time kept after the date, while 31-04-2018 is left as it was.
    QCOMPARE(f.lines(), (QStringList{"when,what", "2018/03/07,a", "2018/12/31 10:30 PM,b", "31-04-2018,c"}));
    // Row 4 is grid row 3, counting the caption line as row 1.
    QCOMPARE(form.textForm().lines().mid(1), QStringList{"Row 4: 31-04-2018,c"});
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Change Date Format"));
    // The old-date controls now describe the new dates.
    QCOMPARE(d.edOldSep->text(), QStringLiteral("/"));
    QCOMPARE(d.rgOldDF->itemIndex(), 2);

    // A second change starts from the result of the first; "All Columns" takes every field.
    d.cbSelColDF->setItemIndex(0);
    // With this day/month setting, 2018/03/07 becomes 3.7.18, with no leading zeros on month or
    // day.
    d.cbNewDateFormat->setCurrentIndex(3); // mm-dd-yy
    d.gbDayMonth->setItemIndex(1);
    d.edNewSep->setText(QStringLiteral("."));
    f.prompter.answer(DialogButton::No);
    click(form, d.BtnChangeDateFormat2);
    // The caption line and the non-date fields a and b are untouched although every column is
    // chosen, and the bad date stays as it was.
    QCOMPARE(f.lines(), (QStringList{"when,what", "3.7.18,a", "12.31.18 10:30 PM,b", "31-04-2018,c"}));
    QCOMPARE(d.rgOldDF->itemIndex(), 1);
    QCOMPARE(saved(form, file), QByteArray("when,what\r\n3.7.18,a\r\n12.31.18 10:30 PM,b\r\n31-04-2018,c\r\n"));
}

void TestFillFormatPages::dateFormatStopped()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("d.csv", "1-2-2018\n3-4-2019\n5-6-2020\n7-8-2021\n"));
    DateNumberFormats &d = formats(form);
    // Item 0 chooses all columns, and captions are off, so all four lines are dates.
    d.cbSelColDF->setItemIndex(0);
    d.edNewSep->setText(QStringLiteral("/"));
    stopAtFirstProgress(form);
    click(form, d.BtnChangeDateFormat2);
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Stopped by User"));
    QCOMPARE(f.lines(), (QStringList{"1-2-2018", "3-4-2019", "5-6-2020", "7-8-2021"}));
    // The dates are as they were, and so are the controls that describe them.
    QCOMPARE(d.edOldSep->text(), QStringLiteral("-"));
    // The old separator still reads "-": the describing controls change only after a conversion
    // finishes.
    QVERIFY(!form.document().ldbChanged());
}

void TestFillFormatPages::numberFormat()
{
    FilesFixture f;
    // The prices are in European form with a thousands mark, a trailing minus, an ambiguous 1.5,
    // an empty field and a value carrying a unit.
    const QString file =
        f.write("n.csv", "item,price\npen,\"1.234,5\"\nink,12-\nbad,1.5\nnone,\nkg,12 kg\n");
    TMainForm &form = f.start(file);
    DateNumberFormats &d = formats(form);
    form.setShowErrors(true);
    form.gridController().CBUseFirstRow()->setChecked(true);

    click(form, d.BtnChangesSeparators);
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Please Select a Column to Operate on"));

    // Column 1 is price; two decimals and thousands separators are asked for.
    checkList(form, "cbChangeSeps")->setChecked(1, true);
    d.spCountDecimals->setValue(2);
    d.cb1000seps->setChecked(true);
    click(form, d.BtnChangesSeparators);
    // 1.234,5 becomes 1,234.50, quoted because of its comma; 12- becomes -12.00 and empty becomes
    // 0.00; 1.5 is left and listed, while "12 kg" is left but not listed.
    QCOMPARE(f.lines(), (QStringList{"item,price", "pen,\"1,234.50\"", "ink,-12.00", "bad,1.5", "none,0.00",
                                     "kg,12 kg"}));
    QCOMPARE(form.textForm().lines().mid(1), QStringList{"Row 4: bad,1.5"});
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Change 1000 and Decimal Seps"));
    QCOMPARE(saved(form, file),
             QByteArray("item,price\r\npen,\"1,234.50\"\r\nink,-12.00\r\nbad,1.5\r\nnone,0.00\r\nkg,12 kg\r\n"));
    // Undo rebuilds the column lists, so the price column must be checked again before each later
    // run.
    undo(form);

    // Back to EU, rounded half away from zero; then Stop puts everything back.
    checkList(form, "cbChangeSeps")->setChecked(1, true);
    d.rgChangeSeps->setItemIndex(2); // stay in EU
    d.spCountDecimals->setValue(0);
    d.cb1000seps->setChecked(false);
    click(form, d.BtnChangesSeparators);
    // With 0 decimals, 1.234,5 is 1234.5, which rounds to 1235 with no thousands mark and so needs
    // no quotes.
    QCOMPARE(f.lines().at(1), QStringLiteral("pen,1235"));
    undo(form);
    checkList(form, "cbChangeSeps")->setChecked(1, true);
    stopAtFirstProgress(form);
    click(form, d.BtnChangesSeparators);
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Stopped by User"));
    // Stop leaves the first record in its original quoted European form.
    QCOMPARE(f.lines().at(1), QStringLiteral("pen,\"1.234,5\""));
}

void TestFillFormatPages::settingsRoundTrip()
{
    {
        // Only settings are checked here, so no document is opened; closing and destroying the
        // form writes them to the user ini.
        MainFormFixture f;
        TMainForm &form = f.start();
        FillColumns &p = fill(form);
        p.EditColumnName2->setText(QStringLiteral("Lot"));
        p.cbRandomLeadZeroos->setChecked(false);
        p.cbUniqueNumbers->setChecked(true);
        p.EditColumnName->setText(QStringLiteral("No"));
        p.cbSetColWidth->setChecked(false);
        p.cbwithLeadingZeros->setChecked(true);
        QVERIFY(f.closeAndDestroy());
    }
    const TIniFile ini(MainFormFixture::userIni());
    QCOMPARE(ini.ReadString(QStringLiteral("options"), QStringLiteral("EditColumnName2"), {}), QStringLiteral("Lot"));
    // Checkboxes are stored as the text "1".
    QCOMPARE(ini.ReadString(QStringLiteral("options"), QStringLiteral("cbUniqueNumbers"), {}), QStringLiteral("1"));
    MainFormFixture f;
    TMainForm &form = f.start();
    FillColumns &p = fill(form);
    // A fresh form reads all six controls back from the ini written above.
    QCOMPARE(p.EditColumnName2->text(), QStringLiteral("Lot"));
    QVERIFY(!p.cbRandomLeadZeroos->isChecked());
    QVERIFY(p.cbUniqueNumbers->isChecked());
    QCOMPARE(p.EditColumnName->text(), QStringLiteral("No"));
    QVERIFY(!p.cbSetColWidth->isChecked());
    QVERIFY(p.cbwithLeadingZeros->isChecked());
}

// A look at the three pages as a user sees them: with TABVOU_SHOT_DIR set, each is saved
// there as a picture.
void TestFillFormatPages::pagePictures()
{
    const QString folder = qEnvironmentVariable("TABVOU_SHOT_DIR");
    if (folder.isEmpty())
        QSKIP("TABVOU_SHOT_DIR names no folder for the pictures");
    FilesFixture f;
    TMainForm &form = f.start(f.write("p.csv", kPeople));
    // A fixed window size gives each picture the same layout.
    form.resize(1280, 800);
    form.show();
    for (const int page : {int(tpColumnEdit1), int(tpColumnEdit2), int(tpDateThousandsDecimal)}) {
        form.PageControl1->setCurrentIndex(page);
        // Processing events lets the newly chosen page lay out and paint before it is grabbed;
        // each file is named after the page's index.
        QCoreApplication::processEvents();
        QVERIFY(form.grab().save(folder + QStringLiteral("/page%1.png").arg(page)));
    }
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFillFormatPages)
#include "tst_fillformatpages.moc"
