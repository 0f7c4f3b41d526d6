// The filter as the user works it in the main window: the controls on "Filter and Dups", the
// rows marked in the grid, "Save Filtered Items ..." and "Delete Filtered Items" with their
// messages, Undo and Stop, and the filter text's history across a restart.
#include "filesfixture.h"

#include "filter/filteroperations.h"
#include "filter/historycombobox.h"
#include "grid/csvlistmodel.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "shell/toolpages.h"
#include "windows/errorform.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>

using testsupport::readFile;

// The rule, set the way the user sets it. column -1: "Column Filter" off.
struct Rule
{
    // The text is typed into the filter box; the aggregate order matters, so Rule{"Lyon", -1,
    // false, true} means whole line, Global, reversed.
    QString text;
    int column = -1;
    bool exact = false;
    // The order continues: exact picks "Exact" over "Global", reverse sets "Reverse Filter", and
    // caseSensitive sets "Case Sensitive".
    bool reverse = false;
    bool caseSensitive = false;
};
// Registering Rule lets QTest::addColumn and QFETCH carry it in data-driven rows.
Q_DECLARE_METATYPE(Rule)

namespace {

// Lines 1-7 of the file; row numbers below count from 0 as the grid does. Every record is
// complete (see shortRowIsJudgedAsStored for a short one).
const QByteArray kCities = "name,city,note\r\n"
                           "\"Smith, John\",Lyon,first\r\n"
                           "Ann,lyon,\"say \"\"hi\"\"\"\r\n"
                           "Bob,,empty city\r\n"
                           "Eve,Oslo,\r\n"
                           "Zo\xC3\xAB,Z\xC3\x9CRICH,x\r\n"
                           "\"Lyon Fan\",Paris,Lyon\r\n";

// The rows the grid marks now.
QList<int> markedRows(TMainForm &form)
{
    // Each model row is asked whether it matches, and hits are collected in ascending order, so
    // results compare directly to sorted lists.
    CsvListModel *model = form.gridController().model();
    QList<int> rows;
    for (int row = 0; row < model->rows(); ++row)
        if (model->rowMatched(row))
            rows << row;
    return rows;
}

void setRule(FilterOperations &filter, const Rule &rule)
{
    // The text goes in first, and the controls are clicked rather than set, so the same signals
    // fire as for a user; a checkbox is clicked only when its state differs from the rule.
    filter.CFilter()->setEditText(rule.text);
    (rule.exact ? filter.exactOption() : filter.globalOption())->click();
    if (filter.lKolFilter()->isChecked() != (rule.column >= 0))
        filter.lKolFilter()->click();
    // A column is chosen only with the column filter on; otherwise the list's current row is left
    // alone.
    if (rule.column >= 0)
        filter.lbColFilter()->setCurrentRow(rule.column);
    if (filter.cbReverseFilter()->isChecked() != rule.reverse)
        filter.cbReverseFilter()->click();
    if (filter.cbCaseSens()->isChecked() != rule.caseSensitive)
        filter.cbCaseSens()->click();
    // The filter is switched on last and only if it is off, so marking happens with every option
    // already in place.
    if (!filter.cbFilter()->isChecked())
        filter.cbFilter()->click();
}

QStringList entriesOf(QComboBox *box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

QStringList folderContents(const QString &path)
{
    // Files and folders sorted by name, without . and .., so a leftover temporary file or folder
    // beside the target would show.
    return QDir(path).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestFilterWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void controlsOnTheirPage();
    void highlightOnAndOff();
    void eachRuleKind_data();
    void eachRuleKind();
    void typingMarksAsYouType();
    void saveFilteredItems();
    void saveWithCaptionsAndStartRow();
    void saveRefusals_data();
    void saveRefusals();
    void failedSaveKeepsTheTarget_data();
    void failedSaveKeepsTheTarget();
    void backupFailureEndsInBrowse();
    void deleteAndUndo();
    void deleteAnsweredNo();
    void deleteRefusedForTheUnmarkedRule();
    void deleteFromTheGridMenu();
    void stopDuringDelete_data();
    void stopDuringDelete();
    void faultyRecordsInTheErrorList();
    void shortRowIsJudgedAsStored();
    void historyAndOptionsAcrossARestart();
    void delClearsTheHistory();
};

void TestFilterWindow::init()
{
    if (!MainFormFixture::freshSettings())
        QSKIP("needs the test's own HOME (run through ctest)");
}

void TestFilterWindow::controlsOnTheirPage()
{
    FilesFixture f;
    TMainForm &form = f.start();
    FilterOperations &filter = form.filter();
    QGroupBox *group = form.toolGroup(QStringLiteral("gbFilterFile"));
    QCOMPARE(group->title(), QStringLiteral(" Filter "));
    QVERIFY(form.toolPage(tpFilterAndDups)->isAncestorOf(group));
    // Each of the ten controls must sit inside the Filter group box; its objectName is the failure
    // message.
    for (QWidget *control :
         {static_cast<QWidget *>(filter.CFilter()), static_cast<QWidget *>(filter.cbFilter()),
          static_cast<QWidget *>(filter.cbCaseSens()), static_cast<QWidget *>(filter.cbReverseFilter()),
          static_cast<QWidget *>(filter.rgOptionsFilter()), static_cast<QWidget *>(filter.lKolFilter()),
          static_cast<QWidget *>(filter.lbColFilter()), static_cast<QWidget *>(filter.BtnDelFilter()),
          static_cast<QWidget *>(filter.BtnSaveFilteredItems()),
          static_cast<QWidget *>(filter.BtnDeleteFilteredItems())})
        QVERIFY2(group->isAncestorOf(control), qPrintable(control->objectName()));
    QCOMPARE(filter.cbFilter()->text(), QStringLiteral("Set Filter"));
    QCOMPARE(filter.cbCaseSens()->text(), QStringLiteral("Case Sensitive"));
    QCOMPARE(filter.cbReverseFilter()->text(), QStringLiteral("Reverse Filter"));
    QCOMPARE(filter.rgOptionsFilter()->title(), QStringLiteral(" Options "));
    QCOMPARE(filter.globalOption()->text(), QStringLiteral("Global"));
    QCOMPARE(filter.exactOption()->text(), QStringLiteral("Exact"));
    QCOMPARE(filter.lKolFilter()->text(), QStringLiteral("Column Filter"));
    QCOMPARE(filter.BtnDelFilter()->text(), QStringLiteral("Del"));
    QCOMPARE(filter.BtnDelFilter()->toolTip(), QStringLiteral("clear filter text"));
    QCOMPARE(filter.BtnSaveFilteredItems()->text(), QStringLiteral("Save Filtered Items ..."));
    QCOMPARE(filter.BtnDeleteFilteredItems()->text(), QStringLiteral("Delete Filtered Items"));
    // The history box holds at most 20 texts, the limit the restart slot runs into.
    QCOMPARE(filter.CFilter()->capacity(), 20);
    // A start as on a new machine: "Global", no column filter, the grid's menu item there.
    QVERIFY(filter.globalOption()->isChecked());
    QVERIFY(!filter.lKolFilter()->isChecked());
    QVERIFY(form.gridController().gridMenu()->actions().contains(filter.deleteFilteredItemsItem()));

    // The operations wait for a document to browse.
    form.UpdateActions();
    QVERIFY(!filter.BtnSaveFilteredItems()->isEnabled());
    QVERIFY(!filter.deleteFilteredItemsItem()->isEnabled());
    // Browse mode alone, with no document, enables all three operations, so enabling follows the
    // mode.
    form.SetdbMode(dbmBrowse);
    form.UpdateActions();
    QVERIFY(filter.BtnSaveFilteredItems()->isEnabled());
    QVERIFY(filter.BtnDeleteFilteredItems()->isEnabled());
    QVERIFY(filter.deleteFilteredItemsItem()->isEnabled());
}

void TestFilterWindow::highlightOnAndOff()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    form.resize(1000, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    FilterOperations &filter = form.filter();
    TCSVListView *view = form.gridController().ListView();
    CsvListModel *model = view->csvModel();
    // Captions are off, so the caption line is row 0 and there are seven rows.
    QCOMPARE(model->rows(), 7);

    // Text typed, filter still off: nothing is marked.
    filter.CFilter()->setEditText(QStringLiteral("Lyon"));
    QVERIFY(markedRows(form).isEmpty());
    filter.cbFilter()->click();
    // Lyon matches row 1 (Lyon), row 2 (lyon, case ignored) and row 6 (Lyon Fan).
    QCOMPARE(markedRows(form), (QList<int>{1, 2, 6}));

    // A marked row: the filter's colours (yellow behind red) and bold.
    const QModelIndex marked = model->index(1, 0);
    QCOMPARE(model->data(marked, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    QCOMPARE(model->data(marked, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    QVERIFY(model->data(marked, Qt::FontRole).value<QFont>().bold());
    // Unmarked row 3 returns no font or foreground data, leaving the view's defaults.
    QVERIFY(!model->data(model->index(3, 0), Qt::FontRole).isValid());
    QVERIFY(!model->data(model->index(3, 0), Qt::ForegroundRole).isValid());
    // Clearing the selection keeps its highlight from covering the colours sampled below.
    view->clearSelection();
    QApplication::processEvents();
    const QImage image = view->viewport()->grab().toImage();
    // The sample point lies just inside column 0's right edge, 2 pixels into a row; row r starts
    // at r times the row height.
    const int x = view->columnWidth(0) - 6;
    QCOMPARE(image.pixelColor(x, 1 * view->rowHeight() + 2), QColor(Qt::yellow));
    QCOMPARE(image.pixelColor(x, 6 * view->rowHeight() + 2), QColor(Qt::yellow));
    // Unmarked row 3 shows the grid's usual background, the RGB value also expected for row 1 once
    // the filter is off.
    QCOMPARE(image.pixelColor(x, 3 * view->rowHeight() + 2), QColor(0xFF, 0xFF, 0xC1));

    // Off again: the rows get their usual colours back.
    filter.cbFilter()->click();
    QVERIFY(markedRows(form).isEmpty());
    QApplication::processEvents();
    const QImage after = view->viewport()->grab().toImage();
    QCOMPARE(after.pixelColor(x, 1 * view->rowHeight() + 2), QColor(0xFF, 0xFF, 0xC1));
    // The filter only marks: the document is untouched.
    QVERIFY(!form.document().ldbChanged());
}

void TestFilterWindow::eachRuleKind_data()
{
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<QList<int>>("marked");

    // "Case Sensitive" is off unless the rule says so.
    QTest::newRow("whole line") << Rule{"Lyon"} << QList<int>{1, 2, 6};
    // Case-sensitive drops row 2's lowercase lyon.
    QTest::newRow("whole line, case sensitive") << Rule{"Lyon", -1, false, false, true} << QList<int>{1, 6};
    // The whole line is searched as stored, quote and comma included, so only row 1's "Smith,
    // John",Lyon contains it.
    QTest::newRow("whole line, text across fields") << Rule{"John\",Lyon"} << QList<int>{1};
    // Reversal is the complement of {1, 2, 6} within rows 0 to 6.
    QTest::newRow("whole line, reversed") << Rule{"Lyon", -1, false, true} << QList<int>{0, 3, 4, 5};
    // Empty text over the whole line marks nothing, reversed or not.
    QTest::newRow("whole line, empty text") << Rule{""} << QList<int>{};
    QTest::newRow("whole line, empty text, reversed") << Rule{"", -1, false, true} << QList<int>{};
    // Exact compares each field: only row 5 has a field equal to x.
    QTest::newRow("exact field") << Rule{"x", -1, true} << QList<int>{5};
    // Exact empty text marks rows with an empty field: row 3's city and row 4's note.
    QTest::newRow("exact field, empty text") << Rule{"", -1, true} << QList<int>{3, 4};
    // Rows 1 (city) and 6 (note) have a field exactly Lyon, so the reversal marks the other five.
    QTest::newRow("exact field, reversed") << Rule{"Lyon", -1, true, true, true} << QList<int>{0, 2, 3, 4, 5};
    // Within the city column, yo matches Lyon and lyon; row 6's Lyon is in other columns.
    QTest::newRow("column") << Rule{"yo", 1} << QList<int>{1, 2};
    // The lowercase text matches row 5's uppercase city, so case folding covers letters outside
    // ASCII.
    QTest::newRow("column, unicode capitals") << Rule{"z\u00fcrich", 1} << QList<int>{5};
    // Unlike the whole line, empty text in a column marks the empty field, row 3, and reversing it
    // marks the other six rows.
    QTest::newRow("column, empty text") << Rule{"", 1} << QList<int>{3};
    QTest::newRow("column, empty text, reversed") << Rule{"", 1, false, true} << QList<int>{0, 1, 2, 4, 5, 6};
    // Exact and case-sensitive, only row 2's city is lyon; reversed without case, rows 1 and 2
    // drop out of the seven.
    QTest::newRow("column, exact") << Rule{"lyon", 1, true, false, true} << QList<int>{2};
    QTest::newRow("column, exact, reversed") << Rule{"lyon", 1, true, true} << QList<int>{0, 3, 4, 5, 6};
    // The field is compared unquoted: say "hi" matches the stored "say ""hi""".
    QTest::newRow("column, quoted value") << Rule{"say \"hi\"", 2, true} << QList<int>{2};
}

void TestFilterWindow::eachRuleKind()
{
    QFETCH(Rule, rule);
    QFETCH(QList<int>, marked);
    FilesFixture f;
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    setRule(form.filter(), rule);
    QCOMPARE(markedRows(form), marked);
}

void TestFilterWindow::typingMarksAsYouType()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    FilterOperations &filter = form.filter();
    // The filter is switched on with an empty box, then each key re-filters.
    filter.cbFilter()->click();
    QLineEdit *edit = filter.CFilter()->lineEdit();
    QTest::keyClicks(edit, QStringLiteral("Ly"));
    QCOMPARE(markedRows(form), (QList<int>{1, 2, 6}));
    // "Lyon F" matches only row 6; two backspaces leave "Lyon", and rows 1, 2 and 6 come back.
    QTest::keyClicks(edit, QStringLiteral("on F"));
    QCOMPARE(markedRows(form), (QList<int>{6}));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(markedRows(form), (QList<int>{1, 2, 6}));
    // Typing alone never touches the history.
    QCOMPARE(filter.CFilter()->count(), 0);
}

void TestFilterWindow::saveFilteredItems()
{
    FilesFixture f;
    const QString file = f.write("cities.csv", kCities);
    const QString target = f.path("out/lyon.csv");
    // The target sits in a subfolder made beforehand.
    QDir().mkpath(f.path("out"));
    TMainForm &form = f.start(file);
    setRule(form.filter(), Rule{"lyon", 1});
    // The 2 passed with the answer comes back as the stored Files/SFInew value.
    f.prompter.script().answerFile(target, 2);
    form.filter().BtnSaveFilteredItems()->click();

    QCOMPARE(f.prompter.messages(), QStringList{"Saved: 2 items"});
    // Matched records are written as stored, quoting kept, with CRLF and no caption line, since
    // row 0 does not match.
    QCOMPARE(readFile(target), QByteArray("\"Smith, John\",Lyon,first\r\nAnn,lyon,\"say \"\"hi\"\"\"\r\n"));
    // The dialog of "Save as ...", remembered for the next time.
    const FileDialogRequest &request = f.prompter.script().shown().front().request;
    QCOMPARE(request.title, QStringLiteral("save CSV file as ..."));
    QVERIFY(request.overwritePrompt);
    const TIniFile ini(MainFormFixture::userIni());
    QCOMPARE(ini.ReadString(QStringLiteral("Files"), QStringLiteral("SLFNnew"), QString()),
             QStringLiteral("lyon.csv"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("Files"), QStringLiteral("SFInew"), -1), 2);
    // The saved file becomes the first recent file, while the open document keeps its name and
    // unchanged state.
    QCOMPARE(f.files().recentFiles().MRUList1().items().first(), target);
    // The document and the grid are as they were.
    QCOMPARE(f.lines().size(), 7);
    QVERIFY(!f.document().ldbChanged());
    QCOMPARE(f.document().fileName(), file);
    QCOMPARE(form.dbMode(), dbmBrowse);
    QCOMPARE(markedRows(form), (QList<int>{1, 2}));

    // The same again over the file just written: its backup is made first.
    form.settings().setValue(Key::iNumberOfBackUps, 1);
    f.prompter.script().clear();
    setRule(form.filter(), Rule{"Paris"});
    f.prompter.script().answerFile(target);
    form.filter().BtnSaveFilteredItems()->click();
    QCOMPARE(f.prompter.messages(), QStringList{"Saved: 1 items"});
    QCOMPARE(readFile(target), QByteArray("\"Lyon Fan\",Paris,Lyon\r\n"));
    QCOMPARE(readFile(f.path("out/lyon.~csv")),
             QByteArray("\"Smith, John\",Lyon,first\r\nAnn,lyon,\"say \"\"hi\"\"\"\r\n"));
}

// Start row 3 and "Use Start Row as Column Captions": the set-aside lines in their order,
// the caption line, then the matches, among them the caption line once more.
void TestFilterWindow::saveWithCaptionsAndStartRow()
{
    FilesFixture f;
    const QString file = f.write("titled.csv", "Report\r\nmade today\r\nid;name\r\n1;Lyon\r\n2;Paris\r\n");
    TMainForm &form = f.start(file);
    // Start row 3 sets the first two lines aside, and the click makes id;name the captions.
    f.files().SPStartRow1()->setValue(3);
    form.gridController().CBUseFirstRow()->click();
    QCOMPARE(f.lines(), (QStringList{"id;name", "1;Lyon", "2;Paris"}));
    // The text n is found in id;name and 1;Lyon but not in 2;Paris, so two items are saved.
    setRule(form.filter(), Rule{"n"});
    const QString target = f.path("out.csv");
    f.prompter.script().answerFile(target);
    form.filter().BtnSaveFilteredItems()->click();
    QCOMPARE(f.prompter.messages(), QStringList{"Saved: 2 items"});
    QCOMPARE(readFile(target), QByteArray("Report\r\nmade today\r\nid;name\r\nid;name\r\n1;Lyon\r\n"));
}

void TestFilterWindow::saveRefusals_data()
{
    QTest::addColumn<bool>("filterOn");
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<bool>("targetIsTheDocument");
    QTest::addColumn<QString>("message");
    QTest::newRow("filter off") << false << Rule{"Lyon"} << false
                                << "Enable filter or input filter text or load file";
    // No row marked, yet every record would go: refused rather than saving rows not shown.
    QTest::newRow("empty text, reversed") << true << Rule{"", -1, false, true} << false
                                          << "Enable filter or input filter text or load file";
    QTest::newRow("the open document") << true << Rule{"Lyon"} << true << "File: %1 is open";
}

void TestFilterWindow::saveRefusals()
{
    QFETCH(bool, filterOn);
    QFETCH(Rule, rule);
    QFETCH(bool, targetIsTheDocument);
    QFETCH(QString, message);
    FilesFixture f;
    const QString file = f.write("cities.csv", kCities);
    TMainForm &form = f.start(file);
    setRule(form.filter(), rule);
    // setRule always switches the filter on, so one more click turns it off for the filter off
    // case.
    if (!filterOn)
        form.filter().cbFilter()->click();
    const QString target = targetIsTheDocument ? file : f.path("out.csv");
    f.prompter.script().answerFile(target);
    form.filter().BtnSaveFilteredItems()->click();
    // A %1 in the expected text is filled with the document's path.
    QCOMPARE(f.prompter.messages(), QStringList{message.contains("%1") ? message.arg(file) : message});
    QCOMPARE(readFile(file), kCities);
    // Every refusal leaves the source as read, creates no out.csv and returns to Browse.
    QVERIFY(!QFile::exists(f.path("out.csv")));
    QCOMPARE(form.dbMode(), dbmBrowse);
}

void TestFilterWindow::failedSaveKeepsTheTarget_data()
{
    QTest::addColumn<int>("backups");
    QTest::newRow("no backups") << 0;
    QTest::newRow("with a backup") << 1;
}

// The disk fills up half-way: the program's write warning, no "Saved:", the target as it was
// and nothing left beside it, Browse mode.
void TestFilterWindow::failedSaveKeepsTheTarget()
{
    QFETCH(int, backups);
    FilesFixture f;
    // 4000 matching lines of roughly 40 bytes are far over the 64 KiB cap, so the write fails
    // partway.
    QByteArray big = "id,name\r\n";
    for (int i = 0; i < 4000; ++i)
        big += QByteArray::number(i) + ",Lyon and more text to fill the line\r\n";
    const QString file = f.write("big.csv", big);
    QDir().mkpath(f.path("out"));
    const QString target = f.write("out/target.csv", "old target\r\n");
    TMainForm &form = f.start(file);
    form.settings().setValue(Key::iNumberOfBackUps, backups);
    setRule(form.filter(), Rule{"Lyon"});
    f.prompter.script().answerFile(target);
    {
        // The size limit lives only inside this block and is lifted before the files are read
        // back; ok() confirms it was set.
        testsupport::FileSizeLimit limit(64 * 1024);
        QVERIFY(limit.ok());
        form.filter().BtnSaveFilteredItems()->click();
    }
    // The warning puts a carriage return between its text and the path.
    QCOMPARE(f.prompter.messages(), QStringList{"Cannot save/create file: \r" + target});
    QCOMPARE(f.prompter.script().shown().back().kind, MessageKind::Warning);
    QCOMPARE(readFile(target), QByteArray("old target\r\n"));
    // Only target.csv remains: no partial file and no backup, even with one backup allowed.
    QCOMPARE(folderContents(f.path("out")), QStringList{"target.csv"});
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(!f.document().ldbChanged());
}

void TestFilterWindow::backupFailureEndsInBrowse()
{
    FilesFixture f;
    const QString file = f.write("cities.csv", kCities);
    const QString target = f.write("target.csv", "old target\r\n");
    // The backup's name is taken by a folder that can't be replaced.
    f.write("target.~csv/inside.txt", "x");
    TMainForm &form = f.start(file);
    form.settings().setValue(Key::iNumberOfBackUps, 1);
    setRule(form.filter(), Rule{"Lyon"});
    f.prompter.script().answerFile(target);
    form.filter().BtnSaveFilteredItems()->click();
    QCOMPARE(f.prompter.messages(), QStringList{"Unable to create backup file"});
    QCOMPARE(readFile(target), QByteArray("old target\r\n"));
    QCOMPARE(form.dbMode(), dbmBrowse);
}

void TestFilterWindow::deleteAndUndo()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    // The city column holds lyon in rows 1 and 2, so two records go after Yes, leaving five rows
    // and none marked.
    setRule(form.filter(), Rule{"lyon", 1});
    f.prompter.answer(DialogButton::Yes);
    form.filter().BtnDeleteFilteredItems()->click();

    QCOMPARE(f.prompter.messages(),
             (QStringList{"Are you sure to delete the selected items", "Deleted: 2 items"}));
    QCOMPARE(f.prompter.script().shown().front().kind, MessageKind::Confirmation);
    QCOMPARE(f.lines(), (QStringList{"name,city,note", "Bob,,empty city", "Eve,Oslo,", "Zo\u00eb,Z\u00dcRICH,x",
                                     "\"Lyon Fan\",Paris,Lyon"}));
    QCOMPARE(form.gridController().model()->rows(), 5);
    QVERIFY(f.document().ldbChanged());
    QCOMPARE(f.document().snapshotName(), QStringLiteral("Delete Filtered Items"));
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(markedRows(form).isEmpty());

    // Undo restores all seven lines and clears the changed flag, since the document was unchanged
    // before the delete.
    form.ActUndo->trigger();
    QCOMPARE(f.lines().size(), 7);
    QCOMPARE(f.lines().at(1), QStringLiteral("\"Smith, John\",Lyon,first"));
    QVERIFY(!f.document().ldbChanged());
    QCOMPARE(form.gridController().model()->rows(), 7);
    // The grid was built again, and with it the column list, which chooses its first column.
    QCOMPARE(form.filter().lbColFilter()->currentRow(), 0);
    // Column 0 is current again, where Lyon appears only in row 6's name; column 1 marks rows 1
    // and 2 again.
    QCOMPARE(markedRows(form), (QList<int>{6}));
    form.filter().lbColFilter()->setCurrentRow(1);
    QCOMPARE(markedRows(form), (QList<int>{1, 2}));
}

void TestFilterWindow::deleteAnsweredNo()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    setRule(form.filter(), Rule{"Lyon"});
    f.prompter.answer(DialogButton::No);
    form.filter().BtnDeleteFilteredItems()->click();
    QCOMPARE(f.prompter.messages(), QStringList{"Are you sure to delete the selected items"});
    QCOMPARE(f.lines().size(), 7);
    QVERIFY(!f.document().ldbChanged());
    // Answering No shows no second message and leaves no snapshot.
    QVERIFY(!f.document().hasSnapshot());
}

// Empty text, whole line, "Global", "Reverse Filter": the grid marks nothing, so nothing is
// deleted; the user is told why, and not asked first.
void TestFilterWindow::deleteRefusedForTheUnmarkedRule()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    setRule(form.filter(), Rule{"", -1, false, true});
    // Nothing is marked, which is why the refusal comes before any question.
    QVERIFY(markedRows(form).isEmpty());
    form.filter().BtnDeleteFilteredItems()->click();
    QCOMPARE(f.prompter.messages(), QStringList{"Enable filter or input filter text or load file"});
    QCOMPARE(f.lines().size(), 7);
    QVERIFY(!f.document().ldbChanged());
    QVERIFY(!f.document().hasSnapshot());
    QCOMPARE(form.dbMode(), dbmBrowse);
}

void TestFilterWindow::deleteFromTheGridMenu()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    QAction *item = form.filter().deleteFilteredItemsItem();
    QCOMPARE(item->text(), QStringLiteral("Delete Filtered Items"));
    // Filter off: refused.
    item->trigger();
    QCOMPARE(f.prompter.messages(), QStringList{"Enable filter or input filter text or load file"});
    f.prompter.script().clear();
    // Exact x marks only row 5, so one record goes, leaving six lines.
    setRule(form.filter(), Rule{"x", -1, true});
    f.prompter.answer(DialogButton::Yes);
    item->trigger();
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Deleted: 1 items"));
    QCOMPARE(f.lines().size(), 6);
}

void TestFilterWindow::stopDuringDelete_data()
{
    QTest::addColumn<bool>("changedBefore");
    QTest::newRow("unchanged document") << false;
    QTest::newRow("document with unsaved changes") << true;
}

// Stop half-way: the document exactly as it was, its changed flag included.
void TestFilterWindow::stopDuringDelete()
{
    QFETCH(bool, changedBefore);
    FilesFixture f;
    QByteArray content = "id,value\r\n";
    // Records 1 to 399 plus the caption make 400 rows; the 200 odd ones match.
    for (int i = 1; i < 400; ++i)
        content += QByteArray::number(i) + (i % 2 ? ",odd\r\n" : ",even\r\n");
    TMainForm &form = f.start(f.write("numbers.csv", content));
    // The edit makes the document changed before the snapshot of its lines is taken.
    if (changedBefore)
        f.edit(1, "1,edited");
    const QStringList before = f.lines();
    setRule(form.filter(), Rule{"odd", 1, true});

    bool clicked = false;
    // Stop is clicked once, when progress first reaches 50 percent; the flag keeps later updates
    // from clicking again.
    connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&](int percent) {
        if (percent >= 50 && !clicked) {
            clicked = true;
            QTest::mouseClick(form.TBtnStop19, Qt::LeftButton);
        }
    });
    f.prompter.answer(DialogButton::Yes);
    form.filter().BtnDeleteFilteredItems()->click();

    // The flag proves progress reached the halfway mark.
    QVERIFY(clicked);
    QCOMPARE(f.prompter.messages(),
             (QStringList{"Are you sure to delete the selected items", "Stopped by User"}));
    QCOMPARE(f.lines(), before);
    QCOMPARE(f.document().ldbChanged(), changedBefore);
    QCOMPARE(form.gridController().model()->rows(), 400);
    QCOMPARE(form.dbMode(), dbmBrowse);
}

// With "show errors" on, a record without the chosen column is listed and the list shown.
// The grid has not shown the record yet, so it is still short.
void TestFilterWindow::faultyRecordsInTheErrorList()
{
    FilesFixture f;
    // Record 2 has no second field, and captions are off, so it is grid row 2.
    TMainForm &form = f.start(f.write("short.csv", "a,b\r\n1,x\r\n2\r\n3,x\r\n"));
    form.setShowErrors(true);
    setRule(form.filter(), Rule{"x", 1});
    f.prompter.script().answerFile(f.path("out.csv"));
    form.filter().BtnSaveFilteredItems()->click();
    // Filtering reads without padding the record, so the stored line stays "2".
    QCOMPARE(f.lines().at(2), QStringLiteral("2"));
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Saved: 2 items"));
    QCOMPARE(readFile(f.path("out.csv")), QByteArray("1,x\r\n3,x\r\n"));
    QVERIFY(form.textForm().isVisible());
    // Row 3 is grid row 2, counting from 1.
    QVERIFY(form.textForm().lines().contains(QStringLiteral("Row 3: 2")));
}

// A short record is judged as it is stored, also once the grid has shown it (showing
// changes no line): the field it lacks matches nothing, so what is marked is what is saved.
void TestFilterWindow::shortRowIsJudgedAsStored()
{
    FilesFixture f;
    // Eve has neither a second nor a third field.
    TMainForm &form = f.start(f.write("short.csv", "a,b,c\r\n1,,x\r\nEve\r\n3,y,z\r\n"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Empty text in column 1 marks row 1's empty field; Eve's missing field does not count as
    // empty.
    setRule(form.filter(), Rule{"", 1});
    (void)form.grab();
    QCOMPARE(markedRows(form), (QList<int>{1}));
    QCOMPARE(f.lines().at(2), QStringLiteral("Eve"));
    QVERIFY(!f.document().ldbChanged());
    f.prompter.script().answerFile(f.path("out.csv"));
    form.filter().BtnSaveFilteredItems()->click();
    QCOMPARE(f.prompter.messages(), QStringList{"Saved: 1 items"});
    QCOMPARE(readFile(f.path("out.csv")), QByteArray("1,,x\r\n"));
}

void TestFilterWindow::historyAndOptionsAcrossARestart()
{
    FilesFixture f;
    const QString file = f.write("cities.csv", kCities);
    {
        TMainForm &form = f.start(file);
        FilterOperations &filter = form.filter();
        // Each click on an option puts the text on top of the history and writes it.
        for (int i = 1; i <= 22; ++i) {
            filter.CFilter()->setEditText(QStringLiteral("text %1").arg(i));
            filter.cbCaseSens()->click();
        }
        QCOMPARE(filter.CFilter()->count(), 20);
        QCOMPARE(filter.CFilter()->itemText(0), QStringLiteral("text 22"));
        QCOMPARE(filter.CFilter()->itemText(19), QStringLiteral("text 3"));
        // An older text used again moves to the top; it is not there twice.
        filter.CFilter()->setEditText(QStringLiteral("text 10"));
        filter.cbFilter()->click();
        QCOMPARE(filter.CFilter()->itemText(0), QStringLiteral("text 10"));
        QCOMPARE(entriesOf(filter.CFilter()).count(QStringLiteral("text 10")), 1);
        QCOMPARE(filter.CFilter()->count(), 20);
        // Written at once, not only at exit.
        const TIniFile dat(SettingsLocation::userSettingsFolder() + QStringLiteral("tabvou.dat"));
        QCOMPARE(dat.ReadString(QStringLiteral("Filter_Text"), QStringLiteral("Hist0"), QString()),
                 QStringLiteral("text 10"));
        QCOMPARE(dat.ReadInteger(QStringLiteral("Filter_Text"), QStringLiteral("Count"), 0), 20);

        // Exact and the column filter are stored in the ini as filerop=1 and lKolFilter=1.
        filter.exactOption()->click();
        filter.lKolFilter()->click();
        // The text in the box at exit goes on top as well.
        filter.CFilter()->setEditText(QStringLiteral("last one"));
        QVERIFY(f.closeAndDestroy());
    }
    const TIniFile ini(MainFormFixture::userIni());
    QCOMPARE(ini.ReadString(QStringLiteral("options"), QStringLiteral("filerop"), QString()), QStringLiteral("1"));
    QCOMPARE(ini.ReadString(QStringLiteral("options"), QStringLiteral("lKolFilter"), QString()), QStringLiteral("1"));

    // Restarting on the same fixture reads the saved history back.
    TMainForm &form = f.start(file);
    FilterOperations &filter = form.filter();
    QCOMPARE(filter.CFilter()->count(), 20);
    // "last one" is on top and text 10 is second, still 20 entries; the oldest text gave way.
    QCOMPARE(filter.CFilter()->itemText(0), QStringLiteral("last one"));
    QCOMPARE(filter.CFilter()->itemText(1), QStringLiteral("text 10"));
    QCOMPARE(filter.CFilter()->currentText(), QStringLiteral("last one"));
    QVERIFY(filter.exactOption()->isChecked());
    QVERIFY(filter.lKolFilter()->isChecked());
    // The filter itself starts off.
    QVERIFY(!filter.cbFilter()->isChecked());
    QVERIFY(markedRows(form).isEmpty());
}

void TestFilterWindow::delClearsTheHistory()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    FilterOperations &filter = form.filter();
    // Each click stores the current text, so the history ends newest first.
    for (const char *text : {"one", "two", "three"}) {
        filter.CFilter()->setEditText(QLatin1String(text));
        filter.cbReverseFilter()->click();
    }
    QCOMPARE(entriesOf(filter.CFilter()), (QStringList{"three", "two", "one"}));
    QTest::mouseClick(filter.BtnDelFilter(), Qt::LeftButton);
    // The text in the box stays as the only entry.
    QCOMPARE(entriesOf(filter.CFilter()), QStringList{"three"});
    QCOMPARE(filter.CFilter()->currentText(), QStringLiteral("three"));
    const TIniFile dat(SettingsLocation::userSettingsFolder() + QStringLiteral("tabvou.dat"));
    // The stored count follows at once: 1 here, 0 after the second Del.
    QCOMPARE(dat.ReadInteger(QStringLiteral("Filter_Text"), QStringLiteral("Count"), -1), 1);
    // With an empty box the history ends up empty.
    filter.CFilter()->setEditText(QString());
    QTest::mouseClick(filter.BtnDelFilter(), Qt::LeftButton);
    QCOMPARE(filter.CFilter()->count(), 0);
    const TIniFile again(SettingsLocation::userSettingsFolder() + QStringLiteral("tabvou.dat"));
    QCOMPARE(again.ReadInteger(QStringLiteral("Filter_Text"), QStringLiteral("Count"), -1), 0);
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFilterWindow)
#include "tst_filterwindow.moc"
