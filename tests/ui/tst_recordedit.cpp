// The record edit window as the user runs it from the main window: editing with navigation
// and "Apply automatic", inserting before the current record, adding records, the keys, the
// rows setting, help, the stored place, and what the window keeps and writes.
#include "recordsfixture.h"

#include "document/fileoperations.h"
#include "records/recordoperations.h"
#include "settings/settingslocation.h"
#include "settings/tinifile.h"
#include "shell/toolpages.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>

using testsupport::linesOf;

namespace {

// Five three-field records used as the starting document; grid rows 0 to 4 are records 1 to 5 in
// the window's header, so clicking row 2 gives "[3]".
const QStringList kFive{"a,b,c", "d,e,f", "g,h,i", "j,k,l", "m,n,o"};

// Plain text of each box, in box order, for comparing a whole record at once; labelTexts below
// does the same for the labels.
QStringList boxTexts(TEditAddForm &window)
{
    QStringList texts;
    for (int p = 0; p < window.boxCount(); ++p)
        texts << window.box(p)->toPlainText();
    return texts;
}

QStringList labelTexts(TEditAddForm &window)
{
    QStringList texts;
    for (int p = 0; p < window.boxCount(); ++p)
        texts << window.label(p)->text();
    return texts;
}

} // namespace

class TestRecordEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void opensFromEveryPlace_data();
    void opensFromEveryPlace();
    void editAndNavigate_data();
    void editAndNavigate();
    void applyAutomatic();
    void insertBeforeTheCurrentRecord();
    void addRecords_data();
    void addRecords();
    void cancelAfterAddRecordKeepsEarlierChanges();
    void boxesForEveryColumn();
    void lineBreaksBecomeSpaces();
    void labelsFollowAHeaderDrag();
    void captionsFollowTheFirstLine();
    void noAutoSaveWhileOpen();
    void rowsHelpStatusAndPlace();
    void undoTakesBackTheWindowsWrite();
    void screenshot();
};

// Runs before every test function; here a missing fresh settings location fails the test instead
// of skipping it.
void TestRecordEdit::init()
{
    QVERIFY(MainFormFixture::freshSettings());
}

// One row per way of opening the window: the seven edit ways all expect "Edit Record [3]" for the
// clicked row 2, the three insert ways "Insert Record", the two add ways "Add Record".
void TestRecordEdit::opensFromEveryPlace_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("header");
    for (const char *how : {"F2", "Enter", "Space", "double click", "Edit menu", "grid menu", "button"})
        QTest::newRow(how) << how << "Edit Record [3]";
    QTest::newRow("Insert key") << "Insert" << "Insert Record";
    QTest::newRow("Insert menu") << "Insert menu" << "Insert Record";
    QTest::newRow("Insert button") << "Insert button" << "Insert Record";
    QTest::newRow("Add menu") << "Add menu" << "Add Record";
    QTest::newRow("Add button") << "Add button" << "Add Record";
}

void TestRecordEdit::opensFromEveryPlace()
{
    QFETCH(QString, how);
    QFETCH(QString, header);
    RecordsFixture f;
    TMainForm &form = f.startWith(kFive);
    f.clickRow(2);
    // Each branch opens the window the way the row names; a failing QVERIFY in these lambdas
    // returns only from the lambda, but QTest still records the failure.
    const auto open = [&] {
        const auto editItem = [&](const QString &caption) {
            QVERIFY(RecordsFixture::choose(f.menuItem(form.EditMenu, caption)));
        };
        const auto pageButton = [&](const char *name) {
            // The button is looked up by object name inside the gbEditRecord group and must be
            // enabled, since click() on a disabled button does nothing.
            auto *b = form.toolGroup(QStringLiteral("gbEditRecord"))->findChild<QPushButton *>(QLatin1String(name));
            QVERIFY(b && b->isEnabled());
            b->click();
        };
        if (how == "F2")
            f.key(Qt::Key_F2);
        else if (how == "Enter")
            f.key(Qt::Key_Return);
        else if (how == "Space")
            f.key(Qt::Key_Space);
        else if (how == "double click")
            QTest::mouseDClick(f.grid()->viewport(), Qt::LeftButton, {}, f.rowPoint(2));
        else if (how == "Edit menu")
            editItem(QStringLiteral("Edit Record ..."));
        else if (how == "grid menu")
            QVERIFY(RecordsFixture::choose(f.gridMenuItem(QStringLiteral("Edit Record ..."))));
        else if (how == "button")
            pageButton("BtnEdit");
        else if (how == "Insert")
            f.key(Qt::Key_Insert);
        else if (how == "Insert menu")
            editItem(QStringLiteral("Insert Record ..."));
        else if (how == "Insert button")
            pageButton("BtnInsert");
        else if (how == "Add menu")
            editItem(QStringLiteral("Add Record ..."));
        else if (how == "Add button")
            pageButton("BtnAdd");
    };
    QString seen;
    TDBmode modeSeen = dbmBrowse;
    // The header and main-window mode are read inside the body, while the window is open, because
    // after Cancel the mode is back to dbmBrowse.
    QVERIFY(RecordsFixture::inEditWindow(open, [&](TEditAddForm &window) {
        seen = window.headerText();
        modeSeen = form.dbMode();
        QCOMPARE(window.windowTitle(), QStringLiteral("edit form"));
        RecordsFixture::button(window, "BtnCancel")->click();
    }));
    QCOMPARE(seen, header);
    // The mode follows the header's first word: "Edit..." gives dbmEdit, "Insert..." dbmInsert,
    // anything else dbmAdd.
    QCOMPARE(modeSeen, header.startsWith("Edit") ? dbmEdit : header.startsWith("Insert") ? dbmInsert : dbmAdd);
    QCOMPARE(form.dbMode(), dbmBrowse);
    QCOMPARE(f.lines(), kFive);
    QVERIFY(!form.document().ldbChanged());
}

// The answer to the one save question decides whether record 5's changed middle field, "N", is
// written.
void TestRecordEdit::editAndNavigate_data()
{
    QTest::addColumn<bool>("saveAnswer");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("No discards the change") << false << kFive;
    QTest::newRow("Yes writes it") << true << QStringList{"a,b,c", "d,e,f", "g,h,i", "j,k,l", "m,N,o"};
}

void TestRecordEdit::editAndNavigate()
{
    QFETCH(bool, saveAnswer);
    QFETCH(QStringList, after);
    RecordsFixture f;
    TMainForm &form = f.startWith(kFive);
    f.clickRow(4);
    f.prompter.answer(saveAnswer ? DialogButton::Yes : DialogButton::No);
    QStringList headers;
    QStringList firstBoxes;
    QVERIFY(RecordsFixture::inEditWindow([&] { f.key(Qt::Key_F2); }, [&](TEditAddForm &window) {
        QCOMPARE(window.boxCount(), 3);
        QCOMPARE(labelTexts(window), (QStringList{"Column 1", "Column 2", "Column 3"}));
        QCOMPARE(boxTexts(window), (QStringList{"m", "n", "o"}));
        // Nothing is changed on opening, so Apply starts disabled and becomes enabled once a box
        // is dirty; Add Record stays disabled outside add mode.
        QVERIFY(!RecordsFixture::button(window, "BtnApply")->isEnabled());
        QVERIFY(!RecordsFixture::button(window, "BtnAddNewRecord")->isEnabled());
        // Selecting all before typing replaces "n" instead of adding to it.
        window.box(1)->selectAll();
        QTest::keyClicks(window.box(1), "N");
        QVERIFY(window.dirty());
        QVERIFY(RecordsFixture::button(window, "BtnApply")->isEnabled());
        // "next" on the last record asks first, then wraps round to the first.
        RecordsFixture::button(window, "BtnNext")->click();
        // Traced: Next from record 5 wraps to 1 (a|b|c); Prev from 1 wraps to 5, showing m|N|o
        // only if Yes wrote it; First then Next gives record 2; Last gives 5.
        headers << window.headerText();
        firstBoxes << boxTexts(window).join('|');
        RecordsFixture::button(window, "BtnPrev")->click();
        headers << window.headerText();
        firstBoxes << boxTexts(window).join('|');
        RecordsFixture::button(window, "BtnFirst")->click();
        RecordsFixture::button(window, "BtnNext")->click();
        headers << window.headerText();
        RecordsFixture::button(window, "BtnLast")->click();
        headers << window.headerText();
        RecordsFixture::button(window, "BtnReady")->click();
    }));
    // Only the first Next asks; the later moves and Ready add no second question.
    QCOMPARE(f.prompter.messages(), QStringList{"Save changes"});
    QCOMPARE(headers, (QStringList{"Edit record [1]", "Edit record [5]", "Edit record [2]", "Edit record [5]"}));
    QCOMPARE(firstBoxes.at(0), QStringLiteral("a|b|c"));
    QCOMPARE(firstBoxes.at(1), saveAnswer ? QStringLiteral("m|N|o") : QStringLiteral("m|n|o"));
    QCOMPARE(f.lines(), after);
    QCOMPARE(form.document().ldbChanged(), saveAnswer);
    QCOMPARE(form.dbMode(), dbmBrowse);
    // The grid shows the record as written.
    QCOMPARE(f.grid()->GetTextAtColRow(1, 4), after.at(4).section(',', 1, 1));
}

// With "Apply automatic" checked, each move and Ready write the current record without asking, so
// no message is shown at all.
void TestRecordEdit::applyAutomatic()
{
    RecordsFixture f;
    TMainForm &form = f.startWith(kFive);
    f.clickRow(0);
    QVERIFY(RecordsFixture::inEditWindow([&] { f.key(Qt::Key_F2); }, [&](TEditAddForm &window) {
        auto *automatic = window.findChild<QCheckBox *>(QStringLiteral("CBApplyAuto"));
        QVERIFY(!automatic->isChecked());
        automatic->click();
        // RecordsFixture::type adds to the box's text here: "a" plus "1" is written as "a1,b,c".
        RecordsFixture::type(window.box(0), "1");
        RecordsFixture::button(window, "BtnNext")->click();
        // "Apply Changes" writes at once.
        RecordsFixture::type(window.box(2), "2");
        RecordsFixture::button(window, "BtnApply")->click();
        // Apply writes record 2 as "d,e,f2" and leaves the window not dirty.
        QVERIFY(!window.dirty());
        // A value holding the separator is quoted; an empty box is an empty field.
        RecordsFixture::button(window, "BtnNext")->click();
        window.box(0)->selectAll();
        QTest::keyClicks(window.box(0), "x,y");
        window.box(1)->clear();
        RecordsFixture::button(window, "BtnReady")->click();
    }));
    QVERIFY(f.prompter.messages().isEmpty());
    // Record 3 becomes "x,y" in quotes, an empty second field from the cleared box, and the
    // untouched "i".
    QCOMPARE(f.lines(), (QStringList{"a1,b,c", "d,e,f2", R"("x,y",,i)", "j,k,l", "m,n,o"}));
    QVERIFY(form.document().ldbChanged());
    // The choice is kept for the next time (and written at exit).
    QVERIFY(form.settings().boolValue(Key::AAuto));
}

// Insert from grid row 4 opens empty boxes, and Ready places the new record before "m,n,o", at
// index 4, giving six lines.
void TestRecordEdit::insertBeforeTheCurrentRecord()
{
    RecordsFixture f;
    TMainForm &form = f.startWith(kFive);
    f.clickRow(4);
    f.prompter.answer(DialogButton::Yes); // "Save changes"
    QVERIFY(RecordsFixture::inEditWindow([&] { f.key(Qt::Key_Insert); }, [&](TEditAddForm &window) {
        QCOMPARE(boxTexts(window), (QStringList{"", "", ""}));
        // Neither the navigation buttons nor Add Record can be used while inserting.
        for (const char *name : {"BtnFirst", "BtnPrev", "BtnNext", "BtnLast", "BtnAddNewRecord"})
            QVERIFY(!RecordsFixture::button(window, name)->isEnabled());
        RecordsFixture::type(window.box(0), "new");
        RecordsFixture::type(window.box(2), "z");
        // Enter does nothing outside add mode.
        QTest::keyClick(window.box(2), Qt::Key_Return);
        QCOMPARE(window.box(2)->toPlainText(), QStringLiteral("z"));
        // Ready asks the save question once, and the scripted Yes writes the record.
        RecordsFixture::button(window, "BtnReady")->click();
    }));
    QCOMPARE(f.prompter.messages(), QStringList{"Save changes"});
    QCOMPARE(f.lines(), (QStringList{"a,b,c", "d,e,f", "g,h,i", "j,k,l", "new,,z", "m,n,o"}));
    QCOMPARE(f.grid()->csvModel()->rows(), 6);
    QVERIFY(form.document().ldbChanged());
    // The row and column label's first word, after trimming, is the record count.
    QCOMPARE(form.RowColCount->text().trimmed().section(' ', 0, 0), QStringLiteral("6"));
}

void TestRecordEdit::addRecords_data()
{
    // Each step is one user action; a "type" step names the box by index and then the text to type
    // into it.
    QTest::addColumn<QStringList>("steps"); // "type:<box>:<text>", "add", "enter", "ready", "cancel", "esc"
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<bool>("changed");

    QTest::newRow("typed, then Ready") << QStringList{"type:0:p", "type:1:q", "ready"} << QStringList{"p,q,"}
                                       << true;
    // Ready on a fresh window with all three boxes empty still adds a record of three empty
    // fields.
    QTest::newRow("Ready on empty boxes") << QStringList{"ready"} << QStringList{",,"} << true;
    // Traced: "1" typed and Add Record writes "1,,"; "2" typed and Enter writes "2,,"; Ready then
    // meets the boxes Enter emptied and adds no third record.
    QTest::newRow("Add Record twice, then Ready")
        << QStringList{"type:0:1", "add", "type:0:2", "enter", "ready"} << QStringList{"1,,", "2,,"} << true;
    // Cancel takes back both records Add Record wrote, and the document counts as unchanged.
    QTest::newRow("Add Record twice, then Cancel")
        << QStringList{"type:0:1", "add", "type:0:2", "add", "cancel"} << QStringList{} << false;
    // What is typed after the last "Add Record" is written by Ready, not lost.
    QTest::newRow("typed after Add Record, then Ready")
        << QStringList{"type:0:1", "add", "type:2:3", "ready"} << QStringList{"1,,", ",,3"} << true;
    // Esc closes without taking back what "Add Record" wrote.
    QTest::newRow("Esc keeps added records") << QStringList{"type:0:1", "add", "type:0:2", "esc"}
                                             << QStringList{"1,,"} << true;
}

void TestRecordEdit::addRecords()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, added);
    QFETCH(bool, changed);
    RecordsFixture f;
    TMainForm &form = f.startWith(kFive);
    QList<TDBmode> modesAfterAdd;
    QVERIFY(RecordsFixture::inEditWindow(
        [&] { QVERIFY(RecordsFixture::choose(f.menuItem(form.EditMenu, QStringLiteral("Add Record ...")))); },
        [&](TEditAddForm &window) {
            // In add mode Apply and "Apply automatic" are hidden, and cbEmptyEdit starts checked.
            QVERIFY(!RecordsFixture::button(window, "BtnApply")->isVisible());
            QVERIFY(!window.findChild<QCheckBox *>(QStringLiteral("CBApplyAuto"))->isVisible());
            QVERIFY(window.findChild<QCheckBox *>(QStringLiteral("cbEmptyEdit"))->isChecked());
            for (const QString &step : steps) {
                if (step.startsWith("type:")) {
                    // section(':', 2) keeps everything after the second colon, so the typed text
                    // may itself contain colons.
                    RecordsFixture::type(window.box(step.section(':', 1, 1).toInt()), step.section(':', 2));
                } else if (step == "add" || step == "enter") {
                    if (step == "add")
                        RecordsFixture::button(window, "BtnAddNewRecord")->click();
                    else
                        QTest::keyClick(window.box(0), Qt::Key_Return);
                    // Browsing again behind the window, the boxes empty for the next record.
                    modesAfterAdd << form.dbMode();
                    QCOMPARE(boxTexts(window), (QStringList{"", "", ""}));
                    QCOMPARE(window.focusWidget(), window.box(0));
                } else if (step == "ready") {
                    RecordsFixture::button(window, "BtnReady")->click();
                } else if (step == "cancel") {
                    RecordsFixture::button(window, "BtnCancel")->click();
                } else if (step == "esc") {
                    QTest::keyClick(window.box(0), Qt::Key_Escape);
                }
            }
        }));
    // Every mode recorded just after an add must be dbmBrowse; a row without add steps records
    // none and passes this loop.
    for (TDBmode mode : modesAfterAdd)
        QCOMPARE(mode, dbmBrowse);
    QCOMPARE(f.lines(), kFive + added);
    // For "Add Record twice, then Ready" this expects 5 + 2 = 7 model rows.
    QCOMPARE(f.grid()->csvModel()->rows(), int(kFive.size() + added.size()));
    QCOMPARE(form.document().ldbChanged(), changed);
    QCOMPARE(form.dbMode(), dbmBrowse);
}

void TestRecordEdit::cancelAfterAddRecordKeepsEarlierChanges()
{
    RecordsFixture f;
    TMainForm &form = f.startWith(kFive);
    // Unsaved work from before the window opened keeps its exit question.
    form.document().lines().set(0, "A,b,c");
    // The flag is set alongside the direct line change so the document counts as unsaved before
    // the window opens.
    form.document().setChanged(true);
    QVERIFY(RecordsFixture::inEditWindow(
        [&] { form.records().BtnAddClick(); },
        [&](TEditAddForm &window) {
            // The click turns cbEmptyEdit off, as it starts checked.
            window.findChild<QCheckBox *>(QStringLiteral("cbEmptyEdit"))->click();
            RecordsFixture::type(window.box(0), "1");
            RecordsFixture::button(window, "BtnAddNewRecord")->click();
            // "Clear Edit Boxes" off: the boxes keep what was typed.
            QCOMPARE(window.box(0)->toPlainText(), QStringLiteral("1"));
            RecordsFixture::button(window, "BtnCancel")->click();
        }));
    QCOMPARE(f.lines(), (QStringList{"A,b,c"} + kFive.mid(1)));
    QVERIFY(form.document().ldbChanged());
    QVERIFY(!form.settings().boolValue(Key::lEmptyEdits));
}

// Records of 3, 1 and 5 fields under three columns: the short one shows empty boxes for its
// missing fields, and the long one shows three boxes yet keeps its fields 4 and 5 when written.
void TestRecordEdit::boxesForEveryColumn()
{
    RecordsFixture f;
    TMainForm &form = f.startWith({"a,b,c", "x", "1,2,3,4,5"});
    f.clickRow(0);
    QVERIFY(RecordsFixture::inEditWindow([&] { f.key(Qt::Key_F2); }, [&](TEditAddForm &window) {
        QCOMPARE(boxTexts(window), (QStringList{"a", "b", "c"}));
        // A record that lacks fields shows them as empty boxes, never the last record's values.
        RecordsFixture::button(window, "BtnNext")->click();
        QCOMPARE(window.boxCount(), 3);
        QCOMPARE(boxTexts(window), (QStringList{"x", "", ""}));
        RecordsFixture::type(window.box(2), "z");
        // Checking "Apply automatic" after typing "z" lets the Next below write "x,,z" without a
        // question; Ready writes "1,two,3,4,5" the same way.
        window.findChild<QCheckBox *>(QStringLiteral("CBApplyAuto"))->click();
        // Fields beyond the grid's columns stay in the record.
        RecordsFixture::button(window, "BtnNext")->click();
        QCOMPARE(boxTexts(window), (QStringList{"1", "2", "3"}));
        window.box(1)->selectAll();
        QTest::keyClicks(window.box(1), "two");
        RecordsFixture::button(window, "BtnReady")->click();
    }));
    QVERIFY(f.prompter.messages().isEmpty());
    QCOMPARE(f.lines(), (QStringList{"a,b,c", "x,,z", "1,two,3,4,5"}));
    QCOMPARE(form.dbMode(), dbmBrowse);
}

// Both "\n" and "\r\n" in the pasted text become one space each in the written record, and the
// line count stays 5, so no record is split.
void TestRecordEdit::lineBreaksBecomeSpaces()
{
    RecordsFixture f;
    f.startWith(kFive);
    f.clickRow(1);
    // A value with line breaks pasted into a box.
    RecordsFixture::setClipboardText(QStringLiteral("one\ntwo\r\nthree"));
    f.prompter.answer(DialogButton::Yes); // "Save changes"
    QVERIFY(RecordsFixture::inEditWindow([&] { f.key(Qt::Key_F2); }, [&](TEditAddForm &window) {
        window.box(0)->selectAll();
        window.box(0)->setFocus();
        QTest::keyClick(window.box(0), Qt::Key_V, Qt::ControlModifier);
        // The box itself keeps the line break; only the written record loses it.
        QVERIFY(window.box(0)->toPlainText().contains(QLatin1Char('\n')));
        RecordsFixture::button(window, "BtnReady")->click();
    }));
    QCOMPARE(f.prompter.messages(), QStringList{"Save changes"});
    QCOMPARE(f.lines().size(), kFive.size());
    QCOMPARE(f.lines().at(1), QStringLiteral("one two three,e,f"));
}

// Labels and boxes follow the header's visual order, and each box writes back to its own column:
// after the drag box 0 is column 3, so "three" replaces "3".
void TestRecordEdit::labelsFollowAHeaderDrag()
{
    RecordsFixture f;
    f.startWith({"a,b,c", "1,2,3"});
    // The third column's header dragged in front, the new order not applied.
    f.grid()->header()->moveSection(2, 0);
    f.clickRow(1);
    f.prompter.answer(DialogButton::Yes);
    QVERIFY(RecordsFixture::inEditWindow([&] { f.key(Qt::Key_F2); }, [&](TEditAddForm &window) {
        QCOMPARE(labelTexts(window), (QStringList{"Column 3", "Column 1", "Column 2"}));
        QCOMPARE(boxTexts(window), (QStringList{"3", "1", "2"}));
        window.box(0)->selectAll();
        QTest::keyClicks(window.box(0), "three");
        RecordsFixture::button(window, "BtnReady")->click();
    }));
    QCOMPARE(f.lines(), (QStringList{"a,b,c", "1,2,three"}));
}

// With the first line as captions, row 0 is "id,name", the caption line; writing "Name" into its
// second field with Apply renames grid column 1.
void TestRecordEdit::captionsFollowTheFirstLine()
{
    RecordsFixture f;
    TMainForm &form = f.startWith({"id,name", "1,Ann"});
    form.gridController().CBUseFirstRow()->click();
    QCOMPARE(f.grid()->columnCaption(1), QStringLiteral("name"));
    f.clickRow(0);
    QVERIFY(RecordsFixture::inEditWindow([&] { f.key(Qt::Key_F2); }, [&](TEditAddForm &window) {
        QCOMPARE(labelTexts(window), (QStringList{"id", "name"}));
        window.box(1)->selectAll();
        QTest::keyClicks(window.box(1), "Name");
        RecordsFixture::button(window, "BtnApply")->click();
        RecordsFixture::button(window, "BtnReady")->click();
    }));
    QCOMPARE(f.grid()->columnCaption(1), QStringLiteral("Name"));
}

// Auto-save is turned on and its timer started; while the window is open, even after Add Record
// has put the form back in browse mode, the timer is stopped, and it runs again once the window
// closes.
void TestRecordEdit::noAutoSaveWhileOpen()
{
    RecordsFixture f;
    TMainForm &form = f.startWith(kFive);
    form.settings().setValue(Key::lAutoSave, true);
    form.fileOperations().applyAutoSaveSettings();
    QTimer *timer = form.fileOperations().autoSaveTimer();
    QVERIFY(timer->isActive());
    // Starts true so that the check below fails if the body never runs.
    bool runningInside = true;
    QVERIFY(RecordsFixture::inEditWindow([&] { form.records().BtnAddClick(); }, [&](TEditAddForm &window) {
        RecordsFixture::button(window, "BtnAddNewRecord")->click();
        // Browsing again behind the window after "Add Record", and still no auto-save.
        runningInside = timer->isActive();
        RecordsFixture::button(window, "BtnCancel")->click();
    }));
    QVERIFY(!runningInside);
    QVERIFY(timer->isActive());
}

// Checks the rows spin box, the caret status, the help toggle, and that the rows and window size
// are stored on close and used by the next window.
void TestRecordEdit::rowsHelpStatusAndPlace()
{
    RecordsFixture f;
    TMainForm &form = f.startWith(kFive);
    f.clickRow(0);
    QVERIFY(RecordsFixture::inEditWindow([&] { f.key(Qt::Key_F2); }, [&](TEditAddForm &window) {
        auto *rows = window.findChild<QSpinBox *>(QStringLiteral("SERows"));
        auto *rowsLabel = window.findChild<QLabel *>(QStringLiteral("SERowsLabel"));
        QCOMPARE(rowsLabel->text(), QStringLiteral("Set rows: 1"));
        QCOMPARE(window.box(0)->height(), 20);
        rows->setValue(3);
        QCOMPARE(rowsLabel->text(), QStringLiteral("Set rows: 3"));
        // 1 row gives a box height of 20 and 3 rows give 60; box 1 then sits at 20 + 60 + 5 = 85.
        QCOMPARE(window.box(0)->height(), 60);
        QCOMPARE(window.box(1)->y(), 20 + 60 + 5);
        QCOMPARE(rows->maximum(), 10);

        // The caret's place in the focused box.
        RecordsFixture::type(window.box(1), "xyz");
        QCOMPARE(window.statusText(), QStringLiteral("Row: 1, Column: 4, Length: 5"));

        // Help swaps the boxes for its text and rests the bottom panel.
        RecordsFixture::button(window, "BtnHelpje")->click();
        auto *help = window.findChild<QPlainTextEdit *>(QStringLiteral("HelpText"));
        QVERIFY(help->isVisible());
        QCOMPARE(help->toPlainText().split('\n'), TEditAddForm::helpLines());
        QVERIFY(!window.findChild<QWidget *>(QStringLiteral("BottomPanel"))->isEnabled());
        RecordsFixture::button(window, "BtnHelpje")->click();
        QVERIFY(window.findChild<QWidget *>(QStringLiteral("BottomPanel"))->isEnabled());
        QVERIFY(window.findChild<QScrollArea *>(QStringLiteral("BoxScroll"))->isVisible());

        // Size and place are set just before Esc, and the close stores them and the rows setting
        // while the typed text is discarded.
        window.resize(640, 480);
        window.move(33, 44);
        QTest::keyClick(window.box(0), Qt::Key_Escape);
    }));
    QCOMPARE(form.settings().intValue(Key::erows), 3);
    const TIniFile ini(MainFormFixture::userIni());
    QCOMPARE(ini.ReadString("AEWindow", "Width", ""), QStringLiteral("640"));
    QCOMPARE(ini.ReadString("AEWindow", "Height", ""), QStringLiteral("480"));
    // Esc discarded the typed text.
    QCOMPARE(f.lines(), kFive);
    // The next window opens where this one closed, with three rows per box.
    QVERIFY(RecordsFixture::inEditWindow([&] { f.key(Qt::Key_F2); }, [&](TEditAddForm &window) {
        // The second window opens at the stored 640 by 480, with its boxes at three rows' height.
        QCOMPARE(window.size(), QSize(640, 480));
        QCOMPARE(window.box(0)->height(), 60);
        RecordsFixture::button(window, "BtnCancel")->click();
    }));
}

void TestRecordEdit::undoTakesBackTheWindowsWrite()
{
    RecordsFixture f;
    TMainForm &form = f.startWith(kFive);
    // A delete takes a level, and so does the record written after it: one Undo takes back
    // the write, the next the delete.
    f.clickRow(0);
    // The delete on row 0 is confirmed by the scripted Yes; "d,e,f", now first, then gets "!"
    // appended and written with Apply.
    f.prompter.answer(DialogButton::Yes);
    f.key(Qt::Key_Delete);
    QCOMPARE(f.lines(), kFive.mid(1));
    f.clickRow(0);
    QVERIFY(RecordsFixture::inEditWindow([&] { f.key(Qt::Key_F2); }, [&](TEditAddForm &window) {
        RecordsFixture::type(window.box(0), "!");
        RecordsFixture::button(window, "BtnApply")->click();
        RecordsFixture::button(window, "BtnReady")->click();
    }));
    QCOMPARE(f.lines().first(), QStringLiteral("d!,e,f"));
    QVERIFY(form.ActUndo->isEnabled());
    // The newest undo level carries the window's name, "Edit Record".
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Edit Record"));
    form.ActUndo->trigger();
    QCOMPARE(f.lines(), kFive.mid(1));
    // Called so that the Undo action's enabled state is brought up to date before it is triggered
    // again.
    form.UpdateActions();
    form.ActUndo->trigger();
    QCOMPARE(f.lines(), kFive);
}

void TestRecordEdit::screenshot()
{
    // TABVOU_SCREENSHOT=prefix saves the edit window and the main window with its record
    // groups and the Clipboard page, for a look (prefix-edit.png, prefix-window-N.png).
    const QString target = qEnvironmentVariable("TABVOU_SCREENSHOT");
    // The grab and its check run on every test run; the early return skips only the saving.
    RecordsFixture f;
    TMainForm &form = f.startWith({"id,name,city,amount", "1,Ann,Oslo,5", "2,Bob,Rome,7"});
    form.gridController().CBUseFirstRow()->click();
    f.clickRow(1);
    QImage edit;
    QVERIFY(RecordsFixture::inEditWindow([&] { f.key(Qt::Key_F2); }, [&](TEditAddForm &window) {
        window.box(1)->setFocus();
        // A short wait lets the focus change paint before the grab.
        QTest::qWait(100);
        edit = window.grab().toImage();
        RecordsFixture::button(window, "BtnCancel")->click();
    }));
    QVERIFY(!edit.isNull());
    if (target.isEmpty())
        return;
    QVERIFY(edit.save(target + "-edit.png"));
    RecordsFixture::setClipboardText(QStringLiteral("a,b\nc,d\n"));
    form.PageControl2->setCurrentWidget(form.tsClipboard);
    // Each main-window shot is named after the index of the page it shows.
    for (int page : {int(tpStartAndItemEdit), int(tpColumnEdit2)}) {
        form.PageControl1->setCurrentIndex(page);
        QTest::qWait(100);
        QVERIFY(form.grab().save(target + QStringLiteral("-window-%1.png").arg(page)));
    }
}

// main() for this test class; the .moc include is needed because TestRecordEdit is a Q_OBJECT
// class declared in this .cpp file.
QTEST_MAIN(TestRecordEdit)
#include "tst_recordedit.moc"
