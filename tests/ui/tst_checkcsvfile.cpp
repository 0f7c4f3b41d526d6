// "Check CSV File" and "Repair CSV File" as the user runs them in the main window: the
// report in the text window, Stop, the changed flag, the text window's place on the screen,
// and a click on a reported line selecting its row in the grid.
#include "../linesupport.h"
#include "../testsupport.h"
#include "mainformfixture.h"
#include "textwindowsupport.h"

#include "document/checkoperations.h"
#include "document/loader.h"
#include "grid/gridcontroller.h"
#include "settings/tinifile.h"
#include "windows/errorform.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

using testsupport::dataPath;
using testsupport::linesOf;

const QDateTime kCheckTime(QDate(2024, 3, 1), QTime(14, 7, 9));

// Opens path in the window the way loading does: the engine reads it, the document takes
// it over and the window browses it.
void openInWindow(TMainForm &form, const QString &path)
{
    LoadedText text;
    QCOMPARE(readCsvFile(path, 1, *CodePage::get(1252), text).status, LoadStatus::Ok);
    form.document().adopt(std::move(text));
    form.document().SetCSVFile(path, false);
    form.document().setLoaded(true);
    form.SetdbMode(dbmBrowse);
}

QString textWindowMode(TMainForm &form)
{
    return form.textForm().findChild<QLabel *>(QStringLiteral("modeLabel"))->text();
}

// What the window showed while the check ran, seen at each step of the progress bar.
struct RunWatch
{
    QStringList hints;
    QList<TDBmode> modes;
    bool stopButtonShown = false;
};

void watchRun(TMainForm &form, RunWatch &watch)
{
    QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&form, &watch] {
        watch.hints << form.sbHint->text();
        watch.modes << form.dbMode();
        watch.stopButtonShown = watch.stopButtonShown || form.TBtnStop19->isVisible();
    });
}

} // namespace

class TestCheckCsvFile : public QObject
{
    Q_OBJECT

private slots:
    void commandsInMenusAndToolBar();
    void onlyWhileBrowsing();
    void reportInTheTextWindow_data();
    void reportInTheTextWindow();
    void stopKeepsWhatWasDone_data();
    void stopKeepsWhatWasDone();
    void repairThenCheckIsAPlainCheck();
    void marginClickSelectsTheRow_data();
    void marginClickSelectsTheRow();
    void textWindowPlaceIsKept();
};

void TestCheckCsvFile::commandsInMenusAndToolBar()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    for (QAction *command : {form.ActCheckFile, form.ActRepairFile}) {
        QVERIFY(form.FileMenu->actions().contains(command));
        QVERIFY(form.ToolsMenu->actions().contains(command));
        QVERIFY(form.ToolsToolBar->actions().contains(command));
        auto *button = qobject_cast<QToolButton *>(form.ToolsToolBar->widgetForAction(command));
        QVERIFY(button);
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextOnly);
    }
    // In the File menu they follow the other commands on the whole file.
    const QList<QAction *> file = form.FileMenu->actions();
    QCOMPARE(file.indexOf(form.ActCheckFile), file.indexOf(form.ActOpenCurrentFile) + 1);
    QCOMPARE(file.indexOf(form.ActRepairFile), file.indexOf(form.ActOpenCurrentFile) + 2);
    QCOMPARE(form.ActCheckFile->text(), QStringLiteral("Check CSV File"));
    QCOMPARE(form.ActCheckFile->toolTip(), QStringLiteral("Check current CSV file"));
    QCOMPARE(form.ActRepairFile->text(), QStringLiteral("Repair CSV File"));
    QCOMPARE(form.ActRepairFile->toolTip(), QStringLiteral("Repair current CSV file"));
}

void TestCheckCsvFile::onlyWhileBrowsing()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    openInWindow(form, dataPath("check_line5.csv"));
    const QStringList before = linesOf(form.document());
    for (TDBmode mode : {dbmInactive, dbmEdit, dbmBusy}) {
        form.SetdbMode(mode);
        QVERIFY(!form.ActCheckFile->isEnabled());
        QVERIFY(!form.ActRepairFile->isEnabled());
        form.ActRepairFile->trigger();
        form.ActCheckFile->trigger();
    }
    QVERIFY(form.textForm().lines().isEmpty());
    QVERIFY(!form.textForm().isVisible());
    QCOMPARE(linesOf(form.document()), before);
    QVERIFY(!form.document().ldbChanged());
    form.SetdbMode(dbmBrowse);
    QVERIFY(form.ActCheckFile->isEnabled());
    QVERIFY(form.ActRepairFile->isEnabled());
}

void TestCheckCsvFile::reportInTheTextWindow_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("repair");
    QTest::addColumn<bool>("quoteMode");     // options: "Save CSV File with Double Quotes"
    QTest::addColumn<QStringList>("report"); // without the closing "created at: " line
    QTest::addColumn<QStringList>("linesAfter");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("changed");

    const QString line5 = dataPath("check_line5.csv");
    const QString header = "(They had less/more columns than the first row which has 3 columns)";
    const QStringList line5Lines{"a,b,c", "1,2,3", "4,5,6", "7,8,9", "a,b,c,d", "a"};
    QTest::newRow("check") << line5 << false << false
                           << QStringList{"Found: 2 errors in: " + line5,
                                          header,
                                          "",
                                          "line 5: a,b,c,d [with: 4 columns]",
                                          "line 6: a [with: 1 columns]",
                                          "",
                                          "Run [Edit] [Repair CSV File] to repair your file",
                                          ""}
                           << line5Lines << "Error List" << false;
    const QStringList repairReport{"Found: 2 errors in: " + line5,
                                   header,
                                   "",
                                   "Repaired line 5: a,b,c,d [with: 4 columns]",
                                   "Repaired line 6: a [with: 1 columns]",
                                   "",
                                   "Save your file before you go on",
                                   ""};
    QTest::newRow("repair") << line5 << true << false << repairReport
                            << QStringList{"a,b,c", "1,2,3", "4,5,6", "7,8,9", "a,b,c", "a,,"}
                            << "Error List" << true;
    // The repaired values go through the writer with the options the user set.
    QTest::newRow("repair in quote mode")
        << line5 << true << true << repairReport
        << QStringList{"a,b,c", "1,2,3", "4,5,6", "7,8,9", R"("a","b","c")", R"("a",,)"} << "Error List"
        << true;

    const QString clean = dataPath("check_clean.csv");
    const QStringList cleanLines{"id,name,city", "1,Ann,Oslo", "2,Bob,Rome"};
    for (bool repair : {false, true})
        QTest::addRow("clean file, %s", repair ? "repair" : "check")
            << clean << repair << false << QStringList{"No errors found in: " + clean, ""} << cleanLines
            << "Text Form" << false;

    // A quoted separator is part of its value; an unclosed quote takes the rest of the line
    // into one field, which the repair writes back quoted.
    const QString quotes = dataPath("check_quotes.csv");
    QTest::newRow("quotes, repair")
        << quotes << true << false
        << QStringList{"Found: 1 errors in: " + quotes,
                       header,
                       "",
                       R"(Repaired line 3: "open quote,Zürich,7 [with: 1 columns])",
                       "",
                       "Save your file before you go on",
                       ""}
        << QStringList{"name,city,amount", R"("Smith, John",Paris,5)", R"("open quote,Zürich,7",,)"}
        << "Error List" << true;
}

void TestCheckCsvFile::reportInTheTextWindow()
{
    QFETCH(QString, file);
    QFETCH(bool, repair);
    QFETCH(bool, quoteMode);
    QFETCH(QStringList, report);
    QFETCH(QStringList, linesAfter);
    QFETCH(QString, caption);
    QFETCH(bool, changed);

    MainFormFixture f;
    TMainForm &form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.settings().setValue(Key::DQ, quoteMode);
    form.checks().setClock([] { return kCheckTime; });
    openInWindow(form, file);
    RunWatch watch;
    watchRun(form, watch);

    (repair ? form.ActRepairFile : form.ActCheckFile)->trigger();

    report << "created at: " + checkTimestamp(kCheckTime);
    TError_Form &text = form.textForm();
    QCOMPARE(text.lines(), report);
    QVERIFY(text.isVisible());
    QCOMPARE(text.windowTitle(), caption);
    QCOMPARE(text.mode(), TError_Form::Mode::Error);
    QCOMPARE(textWindowMode(form), QStringLiteral("  [mode: Error]"));
    QCOMPARE(form.checks().lastCheckReport(), report);
    QCOMPARE(linesOf(form.document()), linesAfter);
    QCOMPARE(form.document().ldbChanged(), changed);
    QCOMPARE(form.sbGlyph->property("documentState").toString(),
             changed ? QStringLiteral("changed") : QStringLiteral("unchanged"));
    QVERIFY(!form.document().hasSnapshot());
    QVERIFY(f.prompter.messages().isEmpty());

    // While it ran: Busy, the status text and the Stop button; afterwards Browse again.
    QVERIFY(!watch.hints.isEmpty());
    for (const QString &hint : std::as_const(watch.hints))
        QCOMPARE(hint, QStringLiteral(" checking csv file ..."));
    QVERIFY(!watch.modes.contains(dbmBrowse));
    QVERIFY(watch.modes.contains(dbmBusy));
    QVERIFY(watch.stopButtonShown);
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(form.sbHint->text().isEmpty());
    QVERIFY(form.ProgressBar1->isHidden());
    QVERIFY(form.TBtnStop19->isHidden());

    // The report stays until the document is closed.
    form.forgetLastCheckReport();
    QVERIFY(form.checks().lastCheckReport().isEmpty());
}

void TestCheckCsvFile::stopKeepsWhatWasDone_data()
{
    QTest::addColumn<bool>("repair");
    QTest::newRow("check") << false;
    QTest::newRow("repair") << true;
}

void TestCheckCsvFile::stopKeepsWhatWasDone()
{
    QFETCH(bool, repair);
    MainFormFixture f;
    TMainForm &form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Every line after the first is short, so the report grows line by line.
    QTemporaryDir dir;
    const QString path = dir.filePath("short.csv");
    QByteArray content = "h1,h2,h3\n";
    QStringList original{"h1,h2,h3"};
    for (int i = 2; i <= 400; ++i) {
        content += "v" + QByteArray::number(i) + "\n";
        original << QStringLiteral("v%1").arg(i);
    }
    QVERIFY(testsupport::writeFile(path, content));
    openInWindow(form, path);
    // What the text window showed before stays: a stopped check shows no report. The
    // show-errors option doesn't change that (the check keeps out of the error list).
    form.setShowErrors(true);
    form.textForm().setLines({"earlier text"});

    // Half-way the user clicks Stop.
    bool clicked = false;
    connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&](int percent) {
        if (percent >= 50 && !clicked) {
            clicked = true;
            QTest::mouseClick(form.TBtnStop19, Qt::LeftButton);
        }
    });
    (repair ? form.ActRepairFile : form.ActCheckFile)->trigger();

    QVERIFY(clicked);
    QCOMPARE(f.prompter.messages(), QStringList{"Stopped by user"});
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(form.sbHint->text().isEmpty());
    QVERIFY(form.ProgressBar1->isHidden());
    QCOMPARE(form.textForm().lines(), QStringList{"earlier text"});
    QVERIFY(!form.textForm().isVisible());

    // The lines before the stop were checked (and repaired); the rest are as they were.
    const QStringList after = linesOf(form.document());
    QCOMPARE(after.size(), original.size());
    int done = 1;
    while (done < after.size() && after[done] != original[done])
        ++done;
    if (!repair)
        done = int(form.checks().lastCheckReport().size()) - 3 + 1;
    QVERIFY2(done > 1 && done < after.size(), qPrintable(QString::number(done)));
    for (int i = 1; i < after.size(); ++i)
        QCOMPARE(after[i], i < done && repair ? original[i] + ",," : original[i]);
    QCOMPARE(form.document().ldbChanged(), repair);

    // The partial report is the last check report: the header and the lines found, without
    // the closing lines.
    const QStringList partial = form.checks().lastCheckReport();
    QCOMPARE(partial.size(), 3 + (done - 1));
    QCOMPARE(partial.first(), "Errors found in: " + path);
    QCOMPARE(
        partial.last(),
        QStringLiteral("%1line %2: v%2 [with: 1 columns]").arg(repair ? "Repaired " : "").arg(done));
}

void TestCheckCsvFile::repairThenCheckIsAPlainCheck()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    openInWindow(form, dataPath("check_clean.csv"));
    form.ActRepairFile->trigger();
    QCOMPARE(form.textForm().lines().first(), "No errors found in: " + dataPath("check_clean.csv"));
    QVERIFY(!form.document().ldbChanged());

    // A line made faulty afterwards: the next check reports it and leaves it alone.
    form.document().lines().set(2, "2,Bob");
    form.ActCheckFile->trigger();
    const QStringList report = form.textForm().lines();
    QCOMPARE(report.value(3), QStringLiteral("line 3: 2,Bob [with: 2 columns]"));
    QCOMPARE(report.value(5), QStringLiteral("Run [Edit] [Repair CSV File] to repair your file"));
    QCOMPARE(linesOf(form.document()).last(), QStringLiteral("2,Bob"));
    QVERIFY(!form.document().ldbChanged());
    QVERIFY(f.prompter.messages().isEmpty());
}

void TestCheckCsvFile::marginClickSelectsTheRow_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("selected"); // 0-based grid row afterwards
    QTest::newRow("browsing") << int(dbmBrowse) << 249;
    QTest::newRow("editing a record") << int(dbmEdit) << 0;
}

void TestCheckCsvFile::marginClickSelectsTheRow()
{
    QFETCH(int, mode);
    QFETCH(int, selected);

    MainFormFixture f;
    TMainForm &form = f.start();
    // A long file whose line 250 has a field too many: the grid has to scroll to it.
    QTemporaryDir dir;
    const QString path = dir.filePath("long.csv");
    QByteArray content = "h1,h2\n";
    for (int i = 2; i <= 300; ++i)
        content += i == 250 ? QByteArray("r250,x,extra\n") : "r" + QByteArray::number(i) + ",x\n";
    QVERIFY(testsupport::writeFile(path, content));
    openInWindow(form, path);
    form.PopulateListView(path, form.document().lines().front());
    TCSVListView *view = form.gridController().ListView();
    form.resize(900, 600);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(view->firstSelectedRow(), 0);

    form.ActCheckFile->trigger();
    TError_Form &text = form.textForm();
    QVERIFY(QTest::qWaitForWindowExposed(&text));
    QCOMPARE(text.lines().value(3), QStringLiteral("line 250: r250,x,extra [with: 3 columns]"));

    form.SetdbMode(TDBmode(mode));
    testsupport::clickMargin(text.editor(), 3);
    QCOMPARE(view->firstSelectedRow(), selected);
    QCOMPARE(view->selectedRowCount(), 1);
    QVERIFY(view->topRow() <= selected && selected < view->topRow() + view->visibleRowCount());
    if (mode == dbmBrowse)
        QCOMPARE(form.RowColCount->text(), QStringLiteral("  300 x 2 [1][250]  "));

    // The report's first line names no row.
    form.SetdbMode(dbmBrowse);
    testsupport::clickMargin(text.editor(), 0);
    QCOMPARE(view->firstSelectedRow(), selected);
}

void TestCheckCsvFile::textWindowPlaceIsKept()
{
    QString ini;
    {
        MainFormFixture f;
        ini = f.start().settingsLocation().iniFileName();
    }
    {
        TIniFile file(ini);
        file.WriteInteger("EWindow", "Left", 120);
        file.WriteInteger("EWindow", "Top", 80);
        file.WriteInteger("EWindow", "Width", 640);
        file.WriteInteger("EWindow", "Height", 400);
    }
    {
        MainFormFixture f;
        TMainForm &form = f.start();
        QCOMPARE(form.textForm().placement(), (TError_Form::Placement{120, 80, 640, 400}));
        // The user moves and sizes the window; the end of the run writes where it is.
        form.textForm().applyPlacement({200, 150, 600, 380});
        QVERIFY(f.closeAndDestroy());
    }
    const TIniFile file(ini);
    QCOMPARE(file.ReadInteger("EWindow", "Left", 0), 200);
    QCOMPARE(file.ReadInteger("EWindow", "Top", 0), 150);
    QCOMPARE(file.ReadInteger("EWindow", "Width", 0), 600);
    QCOMPARE(file.ReadInteger("EWindow", "Height", 0), 380);
}

QTEST_MAIN(TestCheckCsvFile)
#include "tst_checkcsvfile.moc"
