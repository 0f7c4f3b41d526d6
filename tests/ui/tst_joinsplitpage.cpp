// Joining and splitting columns as the user does it on the "Join and Split" page: the
// groups and their controls, the grid rebuilt for the new columns, captions, Undo, the
// refusal, faulty records in the error list, Stop, and the two remembered options.
#include "filesfixture.h"

#include "columns/joinsplitpage.h"
#include "grid/columncombobox.h"
#include "grid/columnlists.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "shell/toolpages.h"
#include "windows/errorform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Finds a column list by its object name through the grid controller's lists, so every test
// reaches the page's lists the same way; the name has to match a list that exists.
ColumnComboBox *combo(TMainForm &form, const char *name)
{
    return form.gridController().lists()->combo(QLatin1String(name));
}

// Reads the caption of each grid column in position order, so a comparison checks both how many
// columns there are and their order.
QStringList gridCaptions(TMainForm &form)
{
    const TCSVListView *view = form.gridController().ListView();
    QStringList captions;
    for (int p = 0; p < view->columnCount(); ++p)
        captions << view->columnCaption(p);
    return captions;
}

// Collects the item texts of a column list; the tests compare only the count, which is how many
// columns the list offers.
QStringList comboEntries(ColumnComboBox *box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

} // namespace

class TestJoinSplitPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void groupsAndControls();
    void joinThroughThePage();
    void joinWithCaptionsAndUndo();
    void sameColumnIsRefused();
    void splitsThroughThePage_data();
    void splitsThroughThePage();
    void shortRecordsGoToTheErrorList();
    void stopLeavesEverythingAsItWas();
    void splitKeepsTheDocumentSeparator();
    void signsAndAddressesExcludeEachOther();
    void optionsSurviveARestart();
};

// QtTest calls this before every test function, so each test runs only when the fixture can set up
// fresh settings and is skipped otherwise.
void TestJoinSplitPage::init()
{
    if (!FilesFixture::freshSettings())
        QSKIP("runs only with the test's own HOME (ctest)");
}

void TestJoinSplitPage::groupsAndControls()
{
    FilesFixture f;
    TMainForm &form = f.start();
    JoinSplitPage &page = form.joinSplit();
    ToolPage *tab = form.toolPage(tpJoinAndSplit);
    // Each entry names a group, its title, the button that runs its operation and its first column
    // list; the loop checks that both the button and the list sit inside that group.
    const struct
    {
        const char *group;
        const char *title;
        QWidget *control;
        const char *list;
    } places[] = {
        {"gbJoin2Columns", "Join 2 Columns", page.BtnJoinColumns, "CBCol1Join"},
        {"gbSplitPosition", "Split @ Position", page.BtnSplit, "CBSplitCol"},
        {"gbSplitTextPosition", "Split @ Text Position", page.BtnSplitText, "CBSplitColText"},
        {"gbSplitNumber", "Split @ Number", page.BtnSplitNumeric, "CBSplitColNumeric"},
    };
    for (const auto &place : places) {
        QGroupBox *group = tab->group(QLatin1String(place.group));
        QVERIFY(group);
        QCOMPARE(group->title(), QLatin1String(place.title));
        QVERIFY(group->isAncestorOf(place.control));
        QVERIFY(group->isAncestorOf(combo(form, place.list)));
    }
    QCOMPARE(page.BtnJoinColumns->text(), QStringLiteral("Join Columns"));
    for (QPushButton *b : {page.BtnSplit, page.BtnSplitText, page.BtnSplitNumeric})
        QCOMPARE(b->text(), QStringLiteral("Split Column"));
    QCOMPARE(page.CBAddTextJoin->text(), QStringLiteral("Add Text Between"));
    QCOMPARE(page.RBAfterText->text(), QStringLiteral("Split after Text"));
    // "Split after Text" is the choice a fresh page starts with.
    QVERIFY(page.RBAfterText->isChecked());
    QCOMPARE(page.RBBeforeText->text(), QStringLiteral("Split before Text"));
    QCOMPARE(page.cbSplitFromEnd->text(), QStringLiteral("Split from End"));
    QCOMPARE(page.rgSplitNumeric->title(), QStringLiteral(" Split "));
    QCOMPARE(page.rgSplitNumericItems->button(0)->text(), QStringLiteral("before first Number(s)"));
    QCOMPARE(page.rgSplitNumericItems->button(1)->text(), QStringLiteral("after last Number(s)"));
    // Id 0 is "before first Number(s)", the choice a fresh page starts with.
    QCOMPARE(page.rgSplitNumericItems->checkedId(), 0);
    QCOMPARE(page.cbIncludeSigns->text(), QStringLiteral("Include Signs (+ -)"));
    QCOMPARE(page.cbSplitAddress->text(), QStringLiteral("Split Addresses"));
    // Any whole number is a position.
    page.seSplitPos->setValue(-5);
    QCOMPARE(page.seSplitPos->value(), -5);
    // The page works on a document: only while browsing.
    QVERIFY(!tab->isEnabled());
    // The enabled state is not re-evaluated by opening alone, so the test asks for it explicitly
    // before checking the tab.
    f.open(f.write("a.csv", "a,b\r\n"));
    form.UpdateActions();
    QVERIFY(tab->isEnabled());
}

void TestJoinSplitPage::joinThroughThePage()
{
    FilesFixture f;
    TMainForm &form = f.start();
    f.open(f.write("join.csv", "a,b,c,d\r\n1,2,3,4\r\n"));
    JoinSplitPage &page = form.joinSplit();
    // The indexes pick columns "a" and "c"; with "Add Text Between" set to one blank, the joined
    // cell "a c" takes the first column's place and "c" is removed, giving "a c,b,d".
    combo(form, "CBCol1Join")->setCurrentIndex(0);
    combo(form, "CBCol2Join")->setCurrentIndex(2);
    page.CBAddTextJoin->setChecked(true);
    page.EditJoin->setText(QStringLiteral(" "));
    QStringList statusTexts;
    // Records the hint text and mode each time the progress bar moves, so the check sees what the
    // status bar showed during the run and not after it.
    connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&] {
        statusTexts << form.sbHint->text() + QStringLiteral("|") + QString::number(int(form.dbMode()));
    });
    page.BtnJoinColumns->click();
    QVERIFY(!statusTexts.isEmpty());
    for (const QString &text : std::as_const(statusTexts))
        QCOMPARE(text, QStringLiteral(" joining ... |%1").arg(int(dbmBusy)));

    QCOMPARE(f.lines(), (QStringList{"a c,b,d", "1 3,2,4"}));
    // The grid and every column list follow the new columns.
    QCOMPARE(gridCaptions(form), (QStringList{"Column 1", "Column 2", "Column 3"}));
    // Four columns joined into three: the split list offers one entry per remaining column.
    QCOMPARE(comboEntries(combo(form, "CBSplitCol")).size(), 3);
    // Column 0 of row 1 is the second line's joined cell, which shows that the grid reads the
    // rebuilt lines.
    QCOMPARE(form.gridController().ListView()->GetTextAtColRow(0, 1), QStringLiteral("1 3"));
    QVERIFY(form.document().ldbChanged());
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(f.prompter.messages().isEmpty());
}

void TestJoinSplitPage::joinWithCaptionsAndUndo()
{
    FilesFixture f;
    TMainForm &form = f.start();
    f.open(f.write("captions.csv", "Street,No,City\r\nMain St,12,Bonn\r\n"));
    // Turns the first line into the grid captions.
    form.gridController().CBUseFirstRow()->click();
    QCOMPARE(gridCaptions(form), (QStringList{"Street", "No", "City"}));
    combo(form, "CBCol1Join")->setCurrentIndex(0);
    // No text is added between here, so "Main St" and "12" run together as "Main St12".
    combo(form, "CBCol2Join")->setCurrentIndex(1);
    form.joinSplit().BtnJoinColumns->click();

    // The caption line keeps its first caption and loses the second.
    QCOMPARE(f.lines(), (QStringList{"Street,City", "Main St12,Bonn"}));
    QCOMPARE(gridCaptions(form), (QStringList{"Street", "City"}));
    // The snapshot taken before the join carries the command's name, and Undo restores from it.
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Join Columns"));
    form.ActUndo->trigger();
    QCOMPARE(f.lines(), (QStringList{"Street,No,City", "Main St,12,Bonn"}));
    QCOMPARE(gridCaptions(form), (QStringList{"Street", "No", "City"}));
}

void TestJoinSplitPage::sameColumnIsRefused()
{
    FilesFixture f;
    TMainForm &form = f.start();
    f.open(f.write("same.csv", "a,b\r\n"));
    // Both lists point at column 1, so the join is refused before anything is changed: there is no
    // snapshot, and the document is not marked changed.
    combo(form, "CBCol1Join")->setCurrentIndex(1);
    combo(form, "CBCol2Join")->setCurrentIndex(1);
    form.joinSplit().BtnJoinColumns->click();
    QCOMPARE(f.prompter.messages(), QStringList{"Select different columns"});
    QCOMPARE(f.lines(), QStringList{"a,b"});
    QVERIFY(!form.document().hasSnapshot());
    QVERIFY(!form.document().ldbChanged());
}

void TestJoinSplitPage::splitsThroughThePage_data()
{
    QTest::addColumn<int>("which"); // 0 position, 1 text, 2 numeric
    QTest::addColumn<QStringList>("expected");

    // Column 1 is cut after its second character: "code" becomes "co" and "de", and "Main Street
    // 12a" becomes "Ma" and "in Street 12a".
    QTest::newRow("at position 2") << 0
                                   << QStringList{"id,co,de", "1,Ma,in Street 12a",
                                                  "2,Pr,ice -12.50 EUR"};
    // The header "code" holds no blank, so its new third column stays empty.
    QTest::newRow("before the last blank")
        << 1 << QStringList{"id,code,", "1,Main Street,12a", "2,Price -12.50,EUR"};
    // With signs included, "-12.50" counts as one figure. The split falls after the last figure,
    // so "12a" parts into "12" and "a".
    QTest::newRow("after the figures with signs")
        << 2 << QStringList{"id,code,", "1,Main Street 12,a", "2,Price -12.50,EUR"};
}

void TestJoinSplitPage::splitsThroughThePage()
{
    QFETCH(int, which);
    QFETCH(QStringList, expected);
    FilesFixture f;
    TMainForm &form = f.start();
    f.open(f.write("split.csv", "id,code\r\n1,Main Street 12a\r\n2,Price -12.50 EUR\r\n"));
    JoinSplitPage &page = form.joinSplit();
    QPushButton *button = nullptr;
    // Every case works on column 1 ("code") and sets only the options of its own group before
    // picking that group's button.
    switch (which) {
    case 0:
        combo(form, "CBSplitCol")->setCurrentIndex(1);
        page.seSplitPos->setValue(2);
        button = page.BtnSplit;
        break;
    case 1:
        combo(form, "CBSplitColText")->setCurrentIndex(1);
        page.EditSplitText->setText(QStringLiteral(" "));
        page.RBBeforeText->click();
        page.cbSplitFromEnd->click();
        button = page.BtnSplitText;
        break;
    default:
        combo(form, "CBSplitColNumeric")->setCurrentIndex(1);
        // Button 1 is "after last Number(s)".
        page.rgSplitNumericItems->button(1)->click();
        page.cbIncludeSigns->click();
        button = page.BtnSplitNumeric;
        break;
    }
    button->click();
    QCOMPARE(f.lines(), expected);
    QCOMPARE(form.gridController().ListView()->columnCount(), 3);
    // A list in a different group follows the new column count as well.
    QCOMPARE(comboEntries(combo(form, "CBCol1Join")).size(), 3);
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Split Column"));
    QVERIFY(form.document().ldbChanged());
}

void TestJoinSplitPage::shortRecordsGoToTheErrorList()
{
    FilesFixture f;
    TMainForm &form = f.start();
    // The second record "x" has no column 1, so there is nothing to split there.
    f.open(f.write("short.csv", "a,bc\r\nx\r\nd,ef\r\n"));
    // Faulty records are collected in the error list only while showing errors is switched on.
    form.setShowErrors(true);
    combo(form, "CBSplitCol")->setCurrentIndex(1);
    form.joinSplit().seSplitPos->setValue(1);
    form.joinSplit().BtnSplit->click();
    // "bc" split after one character becomes "b" and "c". The short record is written back
    // untouched.
    QCOMPARE(f.lines(), (QStringList{"a,b,c", "x", "d,e,f"}));
    QVERIFY(form.textForm().isVisible());
    // Rows are counted from 1, including the first line, so the record "x" is row 2.
    QVERIFY(form.textForm().lines().contains(QStringLiteral("Row 2: x")));
}

void TestJoinSplitPage::stopLeavesEverythingAsItWas()
{
    FilesFixture f;
    TMainForm &form = f.start();
    // The window has to be shown and exposed so that the mouse click reaches a visible Stop
    // button.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QByteArray content = "h1,h2\r\n";
    // A header plus 400 records, so the progress passes 50 percent part way through the run.
    for (int i = 0; i < 400; ++i)
        content += QByteArray::number(i) + ",value " + QByteArray::number(i) + "\r\n";
    f.open(f.write("stop.csv", content));
    const QStringList before = f.lines();
    bool clicked = false;
    // Clicks Stop once, at the first progress value of 50 or more; the flag keeps later values
    // from clicking again.
    connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&](int percent) {
        if (percent >= 50 && !clicked) {
            clicked = true;
            QTest::mouseClick(form.TBtnStop19, Qt::LeftButton);
        }
    });
    combo(form, "CBSplitColText")->setCurrentIndex(1);
    form.joinSplit().EditSplitText->setText(QStringLiteral(" "));
    form.joinSplit().BtnSplitText->click();

    QVERIFY(clicked);
    QCOMPARE(f.prompter.messages(), QStringList{"Stopped by User"});
    // After the stop the lines, the grid's two columns and the column lists all stay as they were
    // before the split.
    QCOMPARE(f.lines(), before);
    QCOMPARE(form.gridController().ListView()->columnCount(), 2);
    QCOMPARE(comboEntries(combo(form, "CBSplitColText")).size(), 2);
    QVERIFY(!form.document().ldbChanged());
    QCOMPARE(form.dbMode(), dbmBrowse);
}

// The separator controls may already show another separator for the next save; the lines
// are still split and rebuilt with the one they are held with, and the grid reads them so.
void TestJoinSplitPage::splitKeepsTheDocumentSeparator()
{
    FilesFixture f;
    TMainForm &form = f.start();
    // Read with the comma, this line holds the two columns "a;b" and "c".
    f.open(f.write("sep.csv", "a;b,c\r\n"));
    QCOMPARE(form.document().separator(), QStringLiteral(","));
    // This changes only the separator controls, not the separator the lines are held with.
    form.SetSeparator(QStringLiteral(";"));
    combo(form, "CBSplitCol")->setCurrentIndex(0);
    form.joinSplit().seSplitPos->setValue(1);
    // Column 0 "a;b" cut after one character gives "a" and ";b", and these are written back with
    // the comma: "a,;b,c".
    form.joinSplit().BtnSplit->click();
    QCOMPARE(f.lines(), QStringList{"a,;b,c"});
    QCOMPARE(form.document().separator(), QStringLiteral(","));
    QCOMPARE(form.gridController().ListView()->columnCount(), 3);
}

void TestJoinSplitPage::signsAndAddressesExcludeEachOther()
{
    FilesFixture f;
    TMainForm &form = f.start();
    f.open(f.write("a.csv", "a,b\r\n"));
    JoinSplitPage &page = form.joinSplit();
    page.cbIncludeSigns->click();
    QVERIFY(page.cbIncludeSigns->isChecked());
    // Checking "Split Addresses" clears "Include Signs", and checking "Include Signs" again clears
    // "Split Addresses".
    page.cbSplitAddress->click();
    QVERIFY(page.cbSplitAddress->isChecked());
    QVERIFY(!page.cbIncludeSigns->isChecked());
    page.cbIncludeSigns->click();
    QVERIFY(!page.cbSplitAddress->isChecked());
}

void TestJoinSplitPage::optionsSurviveARestart()
{
    {
        FilesFixture f;
        TMainForm &form = f.start();
        f.open(f.write("a.csv", "a,b\r\n"));
        form.joinSplit().rgSplitNumericItems->button(1)->click();
        form.joinSplit().cbIncludeSigns->click();
        QVERIFY(f.closeAndDestroy());
    }
    const TIniFile ini(FilesFixture::userIni());
    // The numeric choice is stored as its button id, and the check box is stored as "1" when it is
    // checked.
    QCOMPARE(ini.ReadString(QStringLiteral("options"), QStringLiteral("rgSplitNumeric"), QString()),
             "1");
    QCOMPARE(ini.ReadString(QStringLiteral("options"), QStringLiteral("cbIncludeSigns"), QString()),
             "1");
    // A new fixture and form read the stored options back at start.
    FilesFixture f;
    TMainForm &form = f.start();
    QCOMPARE(form.joinSplit().rgSplitNumericItems->checkedId(), 1);
    QVERIFY(form.joinSplit().cbIncludeSigns->isChecked());
}

QTEST_MAIN(TestJoinSplitPage)
#include "tst_joinsplitpage.moc"
