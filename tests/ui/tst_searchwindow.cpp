// Search and replace as the user works it in the main window: "Find" on the page "Search
// Replace" stepping through the records and its not-found message, "Replace" with its
// refusals and Undo, and the column search window: Find / Find next / F3, Replace all, Stop and
// Esc, the main window held while it runs, Undo, the error count, its histories and its place.
#include "filesfixture.h"

#include "filter/historycombobox.h"
#include "filter/listviewfindform.h"
#include "filter/searchoperations.h"
#include "grid/csvlistmodel.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "settings/texthistory.h"
#include "shell/toolpages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// Rows from 0: 0 name,city,note  1 "Smith, John",Lyon,first  2 Ann,lyon,...  3 Bob,,empty city
// 4 Eve (no city)  5 Kelvin sign...  6 "Lyon Fan",Paris,Lyon
const QByteArray kCities = "name,city,note\r\n"
                           "\"Smith, John\",Lyon,first\r\n"
                           "Ann,lyon,\"say \"\"hi\"\"\"\r\n"
                           "Bob,,empty city\r\n"
                           "Eve\r\n"
                           "\xE2\x84\xAA" "elvin,\xC3\x89" "cole,STRA\xE1\xBA\x9E" "E\r\n"
                           "\"Lyon Fan\",Paris,Lyon\r\n";

int selectedRow(TMainForm &form)
{
    TCSVListView *view = form.gridController().ListView();
    return view->selectedRowCount() == 1 ? view->firstSelectedRow() : -1;
}

QStringList historyIn(const QString &section, int capacity, const QString &prefix = QStringLiteral("Hist"))
{
    return TextHistory::read(SettingsLocation::userSettingsFolder() + QStringLiteral("tabvou.dat"), section, capacity,
                             prefix)
        .items;
}

// The column search window, opened as the Edit menu's item opens it, on a column chosen by
// its caption.
TListViewFindForm &openColumnSearch(TMainForm &form, const QString &column)
{
    form.ActColSearch->trigger();
    TListViewFindForm &window = form.search().findForm();
    const int index = window.SearchColomn()->findText(column);
    if (index < 0)
        qWarning("no column %s", qPrintable(column));
    window.SearchColomn()->setCurrentIndex(index);
    return window;
}

QByteArray numbers(int rows)
{
    QByteArray content = "id,value\r\n";
    for (int i = 1; i < rows; ++i)
        content += QByteArray::number(i) + (i % 2 ? ",odd\r\n" : ",even\r\n");
    return content;
}

} // namespace

class TestSearchWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void controlsAndCaptions();
    void findAndFindNext();
    void findCaseSensitiveAndByEnter();
    void findStartsAtAClickedRow();
    void replaceRefusals_data();
    void replaceRefusals();
    void replaceAndUndo();
    void replaceKeepsFieldsWithLongCasePairs();
    void columnListCaptionsAndPreselection();
    void columnFindSteps();
    void columnFindLastRowAndNoColumn();
    void columnReplaceAllAndUndo();
    void columnReplaceAllFillsEmptyCells();
    void columnStop_data();
    void columnStop();
    void columnErrorsCounted();
    void historiesAndPlaceAcrossARestart();
};

void TestSearchWindow::init()
{
    if (!MainFormFixture::freshSettings())
        QSKIP("needs the test's own HOME (run through ctest)");
}

void TestSearchWindow::controlsAndCaptions()
{
    FilesFixture f;
    TMainForm &form = f.start();
    SearchOperations &search = form.search();
    QGroupBox *global = form.toolGroup(QStringLiteral("gbGlobalSearch"));
    QGroupBox *replace = form.toolGroup(QStringLiteral("gbGlobalReplace"));
    QCOMPARE(global->title(), QStringLiteral(" Global Search "));
    QCOMPARE(replace->title(), QStringLiteral(" Global  Replace "));
    QVERIFY(form.toolPage(tpSearchReplace)->isAncestorOf(global));
    for (QWidget *control : {static_cast<QWidget *>(search.EditSearch1()), static_cast<QWidget *>(search.BtnSearch()),
                             static_cast<QWidget *>(search.CBSearchCaseSens()), static_cast<QWidget *>(search.Label14()),
                             static_cast<QWidget *>(search.BtnDelSearch1())})
        QVERIFY2(global->isAncestorOf(control), qPrintable(control->objectName()));
    for (QWidget *control :
         {static_cast<QWidget *>(search.EditSearch()), static_cast<QWidget *>(search.EditReplace()),
          static_cast<QWidget *>(search.cbCaseSensReplace()), static_cast<QWidget *>(search.BtnReplace())})
        QVERIFY2(replace->isAncestorOf(control), qPrintable(control->objectName()));
    QVERIFY(form.toolGroup(QStringLiteral("gbColumnSearch"))->isAncestorOf(search.BtnColSearch()));
    QCOMPARE(search.BtnSearch()->text(), QStringLiteral("Find"));
    QCOMPARE(search.BtnReplace()->text(), QStringLiteral("Replace"));
    QCOMPARE(search.BtnColSearch()->text(), QStringLiteral("Column Search"));
    QCOMPARE(search.CBSearchCaseSens()->text(), QStringLiteral("Case Sensitive"));
    QCOMPARE(search.cbCaseSensReplace()->text(), QStringLiteral("Case Sensitive"));
    QCOMPARE(search.BtnDelSearch1()->toolTip(), QStringLiteral("clear text to find"));
    QCOMPARE(search.BtnDelSearch()->toolTip(), QStringLiteral("clear search text"));
    QCOMPARE(search.BtnDelReplace()->toolTip(), QStringLiteral("clear replace text"));
    QCOMPARE(search.EditSearch1()->capacity(), 20);
    QCOMPARE(search.EditSearch()->capacity(), 9);
    QCOMPARE(search.EditReplace()->capacity(), 9);
    QCOMPARE(search.columnSearchItem()->text(), QStringLiteral("Column Search ..."));
    QVERIFY(form.gridController().gridMenu()->actions().contains(search.columnSearchItem()));

    // Nothing to search without a document.
    form.UpdateActions();
    QVERIFY(!search.BtnSearch()->isEnabled());
    QVERIFY(!form.ActColSearch->isEnabled());

    TListViewFindForm &window = search.findForm();
    QCOMPARE(window.windowTitle(), QStringLiteral("Column Search"));
    QCOMPARE(window.cbExact()->text(), QStringLiteral("Exact"));
    QCOMPARE(window.cbCaseSensitive()->text(), QStringLiteral("Case sensitive"));
    QCOMPARE(window.cbFromCursor()->text(), QStringLiteral("From cursor"));
    QCOMPARE(window.cbReplace()->text(), QStringLiteral("Replace all"));
    QCOMPARE(window.BtnStop()->text(), QStringLiteral("Stop!!"));
    QCOMPARE(window.btnClose()->text(), QStringLiteral("Close"));
    QCOMPARE(window.cSearchText()->capacity(), 15);
    // The replacement box and the main button follow "Replace all"; Stop waits for a run.
    QCOMPARE(window.btnSearch()->text(), QStringLiteral("Find"));
    QVERIFY(!window.cReplaceText()->isEnabled());
    QVERIFY(!window.BtnStop()->isEnabled());
    window.cbReplace()->click();
    QCOMPARE(window.btnSearch()->text(), QStringLiteral("Replace"));
    QVERIFY(window.cReplaceText()->isEnabled());
    window.cbReplace()->click();
    QCOMPARE(window.btnSearch()->text(), QStringLiteral("Find"));
}

void TestSearchWindow::findAndFindNext()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    SearchOperations &search = form.search();
    search.EditSearch1()->setEditText(QStringLiteral("LYON"));

    // Case Sensitive off: every record holding the text in any case, one per click.
    const QList<std::pair<int, QString>> steps = {
        {1, "found at row: 2"}, {2, "found at row: 3"}, {6, "found at row: 7"}};
    for (const auto &[row, label] : steps) {
        search.BtnSearch()->click();
        QCOMPARE(selectedRow(form), row);
        QCOMPARE(search.Label14()->text(), label);
    }
    QVERIFY(f.prompter.messages().isEmpty());

    // Past the last match: the message, the last match shown again; and the same again.
    for (int again = 0; again < 2; ++again) {
        search.BtnSearch()->click();
        QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Search item: LYON not found"));
        QCOMPARE(f.prompter.script().shown().back().kind, MessageKind::Information);
        QCOMPARE(selectedRow(form), 6);
    }
    QCOMPARE(f.prompter.messages().size(), 2);

    // A changed text starts at the top again.
    search.EditSearch1()->setEditText(QStringLiteral("lyon"));
    QVERIFY(search.Label14()->text().isEmpty());
    search.BtnSearch()->click();
    QCOMPARE(selectedRow(form), 1);
    // The texts searched for are kept, most recent first.
    QCOMPARE(historyIn(QStringLiteral("Find_text"), 20), (QStringList{"lyon", "LYON"}));

    // An empty text is found nowhere, and nothing loops.
    search.EditSearch1()->setEditText(QString());
    search.BtnSearch()->click();
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Search item:  not found"));
}

void TestSearchWindow::findCaseSensitiveAndByEnter()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    SearchOperations &search = form.search();
    search.CBSearchCaseSens()->click();
    search.EditSearch1()->setEditText(QStringLiteral("lyon"));
    QTest::keyClick(search.EditSearch1()->lineEdit(), Qt::Key_Return);
    QCOMPARE(selectedRow(form), 2);
    QTest::keyClick(search.EditSearch1()->lineEdit(), Qt::Key_Return);
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Search item: lyon not found"));
    // A text across fields: the raw line is searched, quotes and separators included.
    search.EditSearch1()->setEditText(QStringLiteral("John\",Lyon"));
    search.BtnSearch()->click();
    QCOMPARE(selectedRow(form), 1);
    // The Kelvin sign and an accented capital fold without case.
    search.CBSearchCaseSens()->click();
    search.EditSearch1()->setEditText(QString::fromUtf8("kelvin,\xC3\xA9" "cole"));
    search.BtnSearch()->click();
    QCOMPARE(selectedRow(form), 5);
}

void TestSearchWindow::findStartsAtAClickedRow()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    form.resize(1000, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    SearchOperations &search = form.search();
    search.EditSearch1()->setEditText(QStringLiteral("Lyon"));
    search.BtnSearch()->click();
    QCOMPARE(selectedRow(form), 1);
    // A click on a row: the next search starts there, and that row is examined first.
    TCSVListView *view = form.gridController().ListView();
    const QRect rect = view->visualRect(view->model()->index(6, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(selectedRow(form), 6);
    search.BtnSearch()->click();
    QCOMPARE(selectedRow(form), 6);
    QCOMPARE(search.Label14()->text(), QStringLiteral("found at row: 7"));
}

void TestSearchWindow::replaceRefusals_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("kind");

    QTest::newRow("nothing to search") << "" << "x" << "Nothing to do ..." << int(MessageKind::Information);
    QTest::newRow("separator in the search text")
        << "n,L" << "x" << "Don't use the current separator [,] to replace" << int(MessageKind::Warning);
    QTest::newRow("separator in the replacement")
        << "Lyon" << "a,b" << "Don't use the current separator [,] to replace" << int(MessageKind::Warning);
    QTest::newRow("a line break") << "first" << "a\nb" << "Don't use a line break to replace"
                                  << int(MessageKind::Warning);
}

void TestSearchWindow::replaceRefusals()
{
    QFETCH(QString, find);
    QFETCH(QString, with);
    QFETCH(QString, message);
    QFETCH(int, kind);
    FilesFixture f;
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    const QStringList before = f.lines();
    form.search().EditSearch()->setEditText(find);
    form.search().EditReplace()->setEditText(with);
    form.search().BtnReplace()->click();
    QCOMPARE(f.prompter.messages(), QStringList{message});
    QCOMPARE(int(f.prompter.script().shown().front().kind), kind);
    QCOMPARE(f.lines(), before);
    QVERIFY(!f.document().ldbChanged());
    QVERIFY(!f.document().hasSnapshot());
}

void TestSearchWindow::replaceAndUndo()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    SearchOperations &search = form.search();
    search.EditSearch()->setEditText(QStringLiteral("lyon"));
    search.EditReplace()->setEditText(QStringLiteral("Nice"));
    search.BtnReplace()->click();
    QVERIFY(f.prompter.messages().isEmpty());
    QCOMPARE(f.lines(), (QStringList{"name,city,note", "\"Smith, John\",Nice,first", "Ann,Nice,\"say \"\"hi\"\"\"",
                                     "Bob,,empty city", "Eve", QString::fromUtf8(kCities.split('\n').at(5)).trimmed(),
                                     "\"Nice Fan\",Paris,Nice"}));
    QVERIFY(f.document().ldbChanged());
    QCOMPARE(f.document().snapshotName(), QStringLiteral("Replace"));
    QCOMPARE(form.dbMode(), dbmBrowse);
    QCOMPARE(form.gridController().model()->data(form.gridController().model()->index(1, 1)).toString(),
             QStringLiteral("Nice"));
    QCOMPARE(historyIn(QStringLiteral("Search_Text"), 9), QStringList{"lyon"});
    QCOMPARE(historyIn(QStringLiteral("Replace_Text"), 9), QStringList{"Nice"});

    form.ActUndo->trigger();
    QCOMPARE(f.lines().at(1), QStringLiteral("\"Smith, John\",Lyon,first"));
    QVERIFY(!f.document().ldbChanged());

    // Case Sensitive: only the exact case; a longer text holding the searched one is put in
    // once per occurrence.
    search.cbCaseSensReplace()->click();
    search.EditSearch()->setEditText(QStringLiteral("Lyon"));
    search.EditReplace()->setEditText(QStringLiteral("Lyon-Lyon"));
    search.BtnReplace()->click();
    QCOMPARE(f.lines().at(1), QStringLiteral("\"Smith, John\",Lyon-Lyon,first"));
    QCOMPARE(f.lines().at(2), QStringLiteral("Ann,lyon,\"say \"\"hi\"\"\""));
    QCOMPARE(f.lines().at(6), QStringLiteral("\"Lyon-Lyon Fan\",Paris,Lyon-Lyon"));

    // A replace that finds nothing leaves the document unchanged.
    form.ActUndo->trigger();
    search.EditSearch()->setEditText(QStringLiteral("Oslo"));
    search.BtnReplace()->click();
    QVERIFY(!f.document().ldbChanged());
}

void TestSearchWindow::replaceKeepsFieldsWithLongCasePairs()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    SearchOperations &search = form.search();
    // The Kelvin sign is three bytes and folds to the one-byte k; the capital sharp s folds
    // to the two-byte one. The separators around them stay in place.
    search.EditSearch()->setEditText(QString::fromUtf8("stra\xC3\x9F" "e"));
    search.EditReplace()->setEditText(QStringLiteral("Weg"));
    search.BtnReplace()->click();
    search.EditSearch()->setEditText(QStringLiteral("KELVIN"));
    search.EditReplace()->setEditText(QStringLiteral("K"));
    search.BtnReplace()->click();
    QCOMPARE(f.lines().at(5), QString::fromUtf8("K,\xC3\x89" "cole,Weg"));
    QCOMPARE(form.gridController().model()->data(form.gridController().model()->index(5, 2)).toString(),
             QStringLiteral("Weg"));
}

void TestSearchWindow::columnListCaptionsAndPreselection()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("captions.csv", " id ,,note\r\n1,,x\r\n2,b,y\r\n"));
    form.gridController().CBUseFirstRow()->click();
    form.ActColSearch->trigger();
    TListViewFindForm &window = form.search().findForm();
    QComboBox *columns = window.SearchColomn();
    // Captions trimmed; an empty one named by its number.
    QStringList entries;
    for (int i = 0; i < columns->count(); ++i)
        entries << columns->itemText(i);
    QCOMPARE(entries, (QStringList{"id", "Column 2", "note"}));
    QCOMPARE(columns->currentIndex(), -1);
    // The column last chosen here is chosen again; a header clicked since wins.
    columns->setCurrentIndex(1);
    window.btnClose()->click();
    form.ActColSearch->trigger();
    QCOMPARE(columns->currentIndex(), 1);
    form.gridController().ListViewColumnClick(2);
    window.btnClose()->click();
    form.ActColSearch->trigger();
    QCOMPARE(columns->currentIndex(), 2);
    // The empty cells of "Column 2": the caption line is a record like the others.
    columns->setCurrentIndex(1);
    window.btnSearch()->click();
    QCOMPARE(selectedRow(form), 0);
    window.btnSearch()->click();
    QCOMPARE(selectedRow(form), 1);
}

void TestSearchWindow::columnFindSteps()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    TListViewFindForm &window = openColumnSearch(form, QStringLiteral("Column 2"));
    QVERIFY(window.isVisible());
    // The grid's columns by caption, each carrying its field.
    QCOMPARE(window.SearchColomn()->count(), 3);
    QCOMPARE(window.SearchColomn()->itemData(2).toInt(), 2);
    window.cSearchText()->setEditText(QStringLiteral("LYON"));

    window.btnSearch()->click();
    QCOMPARE(selectedRow(form), 1);
    QCOMPARE(window.btnSearch()->text(), QStringLiteral("Find next"));
    QVERIFY(window.statusLine()->text().isEmpty());
    QCOMPARE(form.dbMode(), dbmBrowse);
    // F3 in the main window steps on.
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_F3);
    QCOMPARE(selectedRow(form), 2);
    // No match further down: the rest is examined and the last match selected again.
    window.btnSearch()->click();
    QCOMPARE(window.statusLine()->text(), QStringLiteral("Search is ready"));
    QCOMPARE(selectedRow(form), 2);
    QCOMPARE(window.btnSearch()->text(), QStringLiteral("Find"));
    // That run ended the stepping: the next starts at the top.
    window.btnSearch()->click();
    QCOMPARE(selectedRow(form), 1);

    // Exact and Case sensitive; a changed text starts at the top again.
    window.cbCaseSensitive()->click();
    window.cbExact()->click();
    window.cSearchText()->setEditText(QStringLiteral("lyon"));
    window.btnSearch()->click();
    QCOMPARE(selectedRow(form), 2);
    // From cursor: the selected row is examined first.
    window.cbFromCursor()->click();
    window.cbExact()->click();
    window.cbCaseSensitive()->click();
    form.gridController().selectRow(2);
    window.cSearchText()->setEditText(QStringLiteral("o"));
    window.btnSearch()->click();
    QCOMPARE(selectedRow(form), 2);
    // An accented capital matches its small letter without case.
    window.cbFromCursor()->click();
    window.cSearchText()->setEditText(QString::fromUtf8("\xC3\xA9" "COLE"));
    window.btnSearch()->click();
    QCOMPARE(selectedRow(form), 5);
    QCOMPARE(historyIn(QStringLiteral("LV_Search_Items"), 15, QStringLiteral("S")).first(),
             QString::fromUtf8("\xC3\xA9" "COLE"));

    // Close clears the status line and hides the window; F3 still searches.
    window.btnClose()->click();
    QVERIFY(!window.isVisible());
    QVERIFY(window.statusLine()->text().isEmpty());
}

void TestSearchWindow::columnFindLastRowAndNoColumn()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    TListViewFindForm &window = openColumnSearch(form, QStringLiteral("Column 3"));
    window.cSearchText()->setEditText(QStringLiteral("Lyon"));
    window.btnSearch()->click();
    QCOMPARE(selectedRow(form), 6);
    // The match was the last row: the next run examines nothing.
    window.btnSearch()->click();
    QCOMPARE(window.statusLine()->text(), QStringLiteral("No match found"));
    // A column without any match: every row examined.
    window.cSearchText()->setEditText(QStringLiteral("Oslo"));
    window.btnSearch()->click();
    QCOMPARE(window.statusLine()->text(), QStringLiteral("Search is ready"));

    window.SearchColomn()->setCurrentIndex(-1);
    window.btnSearch()->click();
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Please select a column"));
    QCOMPARE(f.prompter.script().shown().back().kind, MessageKind::Warning);
}

void TestSearchWindow::columnReplaceAllAndUndo()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    TListViewFindForm &window = openColumnSearch(form, QStringLiteral("Column 3"));
    window.cbReplace()->click();
    window.cbCaseSensitive()->click();
    window.cSearchText()->setEditText(QStringLiteral("i"));
    window.cReplaceText()->setEditText(QStringLiteral("I"));
    QList<TDBmode> modes;
    connect(&form, &TMainForm::modeChanged, &window, [&](TDBmode mode) { modes << mode; });
    window.btnSearch()->click();

    // Chosen by the exact case, and inside each cell only that case is replaced.
    QCOMPARE(f.lines(), (QStringList{"name,city,note", "\"Smith, John\",Lyon,fIrst", "Ann,lyon,\"say \"\"hI\"\"\"",
                                     "Bob,,empty cIty", "Eve", QString::fromUtf8(kCities.split('\n').at(5)).trimmed(),
                                     "\"Lyon Fan\",Paris,Lyon"}));
    QCOMPARE(window.statusLine()->text(), QStringLiteral("Search is ready, 3 items replaced"));
    QCOMPARE(window.btnSearch()->text(), QStringLiteral("Replace"));
    QVERIFY(f.document().ldbChanged());
    QCOMPARE(f.document().snapshotName(), QStringLiteral("Replace all"));
    // The main window waited while the lines were read and changed.
    QCOMPARE(modes, (QList<TDBmode>{dbmBusy, dbmBrowse}));
    QCOMPARE(form.dbMode(), dbmBrowse);
    QCOMPARE(form.gridController().model()->data(form.gridController().model()->index(1, 2)).toString(),
             QStringLiteral("fIrst"));
    QCOMPARE(historyIn(QStringLiteral("LV_Replace_Items"), 15, QStringLiteral("S")), QStringList{"I"});

    form.ActUndo->trigger();
    QCOMPARE(f.lines().at(1), QStringLiteral("\"Smith, John\",Lyon,first"));
    QVERIFY(!f.document().ldbChanged());
}

void TestSearchWindow::columnReplaceAllFillsEmptyCells()
{
    FilesFixture f;
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    TListViewFindForm &window = openColumnSearch(form, QStringLiteral("Column 2"));
    window.cbReplace()->click();
    window.cSearchText()->setEditText(QString());
    window.cReplaceText()->setEditText(QStringLiteral("Oslo, NO"));
    window.btnSearch()->click();
    QCOMPARE(f.lines().at(3), QStringLiteral("Bob,\"Oslo, NO\",empty city"));
    QCOMPARE(f.lines().at(4), QStringLiteral("Eve"));
    QCOMPARE(window.statusLine()->text(), QStringLiteral("Search is ready, 1 items replaced"));
    // A line break can't go into a value.
    window.cReplaceText()->setEditText(QStringLiteral("a\nb"));
    window.btnSearch()->click();
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Don't use a line break to replace"));
}

void TestSearchWindow::columnStop_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Stop!!") << "button";
    QTest::newRow("Esc in the window") << "escape";
    QTest::newRow("the main window's Stop") << "main";
}

void TestSearchWindow::columnStop()
{
    QFETCH(QString, how);
    FilesFixture f;
    TMainForm &form = f.start(f.write("numbers.csv", numbers(400)));
    TListViewFindForm &window = openColumnSearch(form, QStringLiteral("Column 2"));
    window.cbReplace()->click();
    window.cbCaseSensitive()->click();
    window.cSearchText()->setEditText(QStringLiteral("odd"));
    window.cReplaceText()->setEditText(QStringLiteral("ODD"));

    bool stopped = false;
    bool heldWhileRunning = false;
    connect(window.progressBar(), &QProgressBar::valueChanged, &window, [&](int percent) {
        if (percent < 50 || stopped)
            return;
        stopped = true;
        // No command can change the lines while the run reads them.
        form.UpdateActions();
        heldWhileRunning = form.dbMode() == dbmBusy && !form.search().BtnReplace()->isEnabled() &&
                           !form.ActColSearch->isEnabled() && !window.btnSearch()->isEnabled() &&
                           window.BtnStop()->isEnabled() && !window.upperPanel()->isEnabled();
        if (how == QLatin1String("button"))
            QTest::mouseClick(window.BtnStop(), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(&window, Qt::Key_Escape);
        else
            QTest::mouseClick(form.TBtnStop19, Qt::LeftButton);
    });
    window.btnSearch()->click();
    QVERIFY(stopped);
    QVERIFY(heldWhileRunning);

    // The rows before the stop were replaced and are counted; the rest is as it was.
    const QStringList lines = f.lines();
    const int replaced = int(lines.filter(QStringLiteral(",ODD")).size());
    QVERIFY(replaced > 50 && replaced < 150);
    QCOMPARE(window.statusLine()->text(), QStringLiteral("Stopped by user, %1 items replaced").arg(replaced));
    QCOMPARE(lines.last(), QStringLiteral("399,odd"));
    QVERIFY(window.isVisible());
    QVERIFY(window.BtnStop()->isEnabled() == false);
    QVERIFY(window.btnSearch()->isEnabled());
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(!form.stopFlag());
    // Undo brings back every line.
    form.ActUndo->trigger();
    QCOMPARE(f.lines(), testsupport::linesOf(testsupport::storeOf(
                            QString::fromUtf8(numbers(400)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))));
}

void TestSearchWindow::columnErrorsCounted()
{
    FilesFixture f;
    FilesFixture::presetOption(QStringLiteral("lRegShowErrors"), QStringLiteral("1"));
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    QVERIFY(form.showErrors());
    TListViewFindForm &window = openColumnSearch(form, QStringLiteral("Column 3"));
    window.cSearchText()->setEditText(QStringLiteral("nowhere"));
    window.btnSearch()->click();
    QCOMPARE(window.LabelError()->text(), QStringLiteral("1 errors found"));
    QCOMPARE(window.statusLine()->text(), QStringLiteral("Search is ready"));
    QCOMPARE(form.errorList().addedLines(), 1);
}

void TestSearchWindow::historiesAndPlaceAcrossARestart()
{
    {
        FilesFixture f;
        TMainForm &form = f.start(f.write("cities.csv", kCities));
        TListViewFindForm &window = openColumnSearch(form, QStringLiteral("Column 2"));
        for (const QString &text : {QStringLiteral("Lyon"), QStringLiteral("Paris"), QStringLiteral("LYON")}) {
            window.cSearchText()->setEditText(text);
            window.btnSearch()->click();
        }
        // A text the history holds in another case is not added again.
        QCOMPARE(window.cSearchText()->history(), (QStringList{"Paris", "Lyon"}));
        window.move(120, 90);
        window.resize(420, window.height());
        form.search().EditSearch1()->setEditText(QStringLiteral("kept"));
        QVERIFY(f.closeAndDestroy());
        const TIniFile ini(MainFormFixture::userIni());
        QCOMPARE(ini.ReadString(QStringLiteral("seWindow"), QStringLiteral("Width"), QString()),
                 QStringLiteral("420"));
    }
    FilesFixture f;
    TMainForm &form = f.start(f.write("cities.csv", kCities));
    TListViewFindForm &window = form.search().findForm();
    QCOMPARE(window.width(), 420);
    QCOMPARE(form.search().EditSearch1()->currentText(), QStringLiteral("kept"));
    form.ActColSearch->trigger();
    QCOMPARE(window.cSearchText()->history(), (QStringList{"Paris", "Lyon"}));
    QCOMPARE(window.cSearchText()->currentText(), QStringLiteral("Paris"));
}

QTEST_MAIN(TestSearchWindow)
#include "tst_searchwindow.moc"
