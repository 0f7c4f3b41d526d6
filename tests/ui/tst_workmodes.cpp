// Work modes, the enable rules, the status bar and the long-operation protocol as the
// window runs it.
#include "mainformfixture.h"
#include "../linesupport.h"

#include "common/errorlist.h"
#include "shell/toolpages.h"

#include "common/elapsed.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <stdexcept>

namespace {

// Gives the document the lines and then names it after a file, so commands that need a file-backed
// document can be enabled; errorListProtocol relies on the default name "data.csv" in its header
// line.
void fillDocument(Document &document, const QStringList &lines, const QString &fileName = "data.csv")
{
    testsupport::setLines(document, lines);
    document.SetCSVFile(fileName, false);
}

// The text window as the error list sees it; here it only remembers what it was told.
struct RecordingErrorView : ErrorListView
{
    // Each override appends one tagged string, so a test can compare the whole order of calls as a
    // single list.
    QStringList calls;
    void clearErrorLines() override { calls << "clear"; }
    void appendErrorLine(const QString &line) override { calls << "add " + line; }
    void insertErrorLine(int position, const QString &line) override
    {
        // The position comes before the text, e.g. "insert 0 Errors found in: data.csv" for a
        // header put at the top.
        calls << QStringLiteral("insert %1 ").arg(position) + line;
    }
    void showErrorList() override { calls << "show"; }
};

// Uppercases every line under the protocol, reporting progress as the engine does.
void upperCaseLines(WindowOperation &op, Document &document)
{
    // The count is read once, and progress reports i + 1, so the last line reports total of total:
    // a one-line document reports 1 of 1, which singleRowReachesHundred expects to show as 100.
    // The stop check comes before a line is changed, so after a stop the remaining lines keep
    // their text.
    const qint64 total = qint64(document.lineCount());
    for (qint64 i = 0; i < total; ++i) {
        if (op.stopRequested())
            return;
        op.progress(i + 1, total);
        document.lines().set(std::size_t(i),
                             document.lines().lineText(std::size_t(i)).toUpper().toStdString());
    }
}

} // namespace

class TestWorkModes : public QObject
{
    Q_OBJECT

private slots:
    void modeTexts_data();
    void modeTexts();
    void enableRulesPerMode_data();
    void enableRulesPerMode();
    void undoFollowsSnapshot();
    void statusBarProgress();
    void counterTexts_data();
    void counterTexts();
    void elapsedTexts_data();
    void elapsedTexts();
    void escapeSetsStop();
    void operationRunsToTheEnd();
    void stopDuringOperationRestoresDocument();
    void stopKeepsEarlierUnsavedChanges();
    void failureRestoresSnapshot();
    void errorListProtocol();
    void singleRowReachesHundred();
    void closeRefusedWhileBusy();
};

// The expected texts begin with a space, except the empty text for save; dbmAddPlus shows the same
// " add" as dbmAdd.
void TestWorkModes::modeTexts_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::newRow("inactive") << int(dbmInactive) << " inactive";
    QTest::newRow("clipboard") << int(dbmClipbrd) << " clipboard";
    QTest::newRow("browse") << int(dbmBrowse) << " browse";
    QTest::newRow("edit") << int(dbmEdit) << " edit";
    QTest::newRow("insert") << int(dbmInsert) << " insert";
    QTest::newRow("add") << int(dbmAdd) << " add";
    QTest::newRow("add plus keeps text") << int(dbmAddPlus) << " add";
    QTest::newRow("save") << int(dbmSave) << "";
    QTest::newRow("load") << int(dbmLoad) << " loading";
    QTest::newRow("busy") << int(dbmBusy) << " busy";
    QTest::newRow("sort") << int(dbmSort) << " sorting";
    QTest::newRow("export") << int(dbmExport) << " exporting";
}

void TestWorkModes::modeTexts()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    MainFormFixture f;
    TMainForm &form = f.start();
    // The spy is attached after this first call, so only the row's own call is counted. The "add"
    // row still expects one signal although the mode is already dbmAdd, so SetdbMode signals on
    // every call, not only on a change.
    form.SetdbMode(dbmAdd);
    QSignalSpy changed(&form, &TMainForm::modeChanged);
    form.SetdbMode(TDBmode(mode));
    QCOMPARE(form.sbMode->text(), text);
    QCOMPARE(changed.size(), 1);
    // The Stop button shows only while an operation runs.
    QCOMPARE(form.TBtnStop19->isHidden(), mode != dbmBusy);
}

// openNew covers Open and New, documentCommands covers the document-bound actions, menus, pages
// and groups, and exit covers Exit. Busy is the only row that turns Exit off, and sort is the only
// one that turns Open and New off.
void TestWorkModes::enableRulesPerMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("openNew");
    QTest::addColumn<bool>("documentCommands");
    QTest::addColumn<bool>("exit");
    QTest::newRow("inactive") << int(dbmInactive) << true << false << true;
    QTest::newRow("browse") << int(dbmBrowse) << true << true << true;
    QTest::newRow("edit") << int(dbmEdit) << true << false << true;
    QTest::newRow("busy") << int(dbmBusy) << true << false << false;
    QTest::newRow("sort") << int(dbmSort) << false << false << true;
    QTest::newRow("load") << int(dbmLoad) << true << false << true;
    QTest::newRow("export") << int(dbmExport) << true << false << true;
}

void TestWorkModes::enableRulesPerMode()
{
    QFETCH(int, mode);
    QFETCH(bool, openNew);
    QFETCH(bool, documentCommands);
    QFETCH(bool, exit);
    MainFormFixture f;
    TMainForm &form = f.start();
    // Every command provided, as it will be once all parts are in.
    for (QAction *a : form.findChildren<QAction *>())
        if (form.enableRules().isRegistered(a) && !form.enableRules().isProvided(a))
            form.provide(a, [] {});
    // A file name but no lines: the document counts as present, so the mode alone decides each
    // row.
    form.document().SetCSVFile(QStringLiteral("data.csv"), false);
    form.SetdbMode(TDBmode(mode));

    QCOMPARE(form.ActOpenFile->isEnabled(), openNew);
    QCOMPARE(form.ActNewFile->isEnabled(), openNew);
    for (QAction *a : {form.ActSaveFile, form.ActSaveAsFile, form.ActCloseFile, form.ActCheckFile,
                       form.ActRepairFile, form.ActGlobalSort, form.ActAutoSizeCols, form.ActFont,
                       form.ActColSearch, form.ActGoRow, form.ActEditor, form.ActOpenCurrentFile,
                       form.ActExport, form.ActCopyLV2Clpbrd, form.ActRefresh})
        QVERIFY2(a->isEnabled() == documentCommands, qPrintable(a->objectName()));
    QCOMPARE(form.EditMenu->menuAction()->isEnabled(), documentCommands);
    QCOMPARE(form.TreeView1->isEnabled(), documentCommands);
    QCOMPARE(form.TimeStrip->isEnabled(), documentCommands);
    for (int page : {tpColumnEdit1, tpJoinAndSplit, tpLeadingZeros, tpModify, tpProperStrings,
                     tpFilterAndDups, tpSave, tpSearchReplace, tpFixedLength, tpSort})
        QVERIFY2(form.toolPage(page)->isEnabled() == documentCommands,
                 qPrintable(QString::number(page)));
    QCOMPARE(form.toolGroup(QStringLiteral("gbChangeDateFormat"))->isEnabled(), documentCommands);
    // The first page holds the separator choice, which is open in every mode.
    QVERIFY(form.toolPage(tpStartAndItemEdit)->isEnabled());
    QCOMPARE(form.ActExit->isEnabled(), exit);
    for (QAction *a : {form.ActHelp, form.ActAbout, form.ActOptions, form.ActSetSeparotor, form.ActStop})
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    // Expected disabled in every row of the table, even after every registered action has been
    // provided.
    QVERIFY(!form.ActImportfromXLS->isEnabled());

    // Refresh also needs a document that came from a file.
    form.document().SetCSVFile(Document::noFileName(), false);
    // The rules are evaluated again after the name is cleared; without this call the action would
    // keep the state from the mode switch above.
    form.UpdateActions();
    QVERIFY(!form.ActRefresh->isEnabled());
}

void TestWorkModes::undoFollowsSnapshot()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.provide(form.ActUndo, [] {});
    fillDocument(form.document(), {"a,b"});
    form.SetdbMode(dbmBrowse);
    // An action is provided, but no snapshot has been taken yet, so Undo stays off.
    QVERIFY(!form.ActUndo->isEnabled());
    // Taking the snapshot fills the slot; UpdateActions then turns Undo on.
    form.document().StoreListview();
    form.UpdateActions();
    QVERIFY(form.ActUndo->isEnabled());
    // Undo does not care about the mode, only about the slot.
    form.SetdbMode(dbmInactive);
    QVERIFY(form.ActUndo->isEnabled());
    form.document().discardSnapshot();
    form.UpdateActions();
    QVERIFY(!form.ActUndo->isEnabled());
}

void TestWorkModes::statusBarProgress()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.resize(1200, 600);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A value set beforehand shows that code 1 resets the bar to 0 while it sets the hint.
    form.ProgressBar1->setValue(40);
    form.SetStatusbar(1, QStringLiteral(" adding column ..."));
    QCOMPARE(form.sbHint->text(), QStringLiteral(" adding column ..."));
    QCOMPARE(form.ProgressBar1->value(), 0);
    QVERIFY(form.ProgressBar1->isVisible());
    QCOMPARE(form.ProgressBar1->height(), 20);
    // The bar is a third of the status bar, rounded: a status bar 1200 pixels wide gives a bar of
    // 400.
    QCOMPARE(form.ProgressBar1->width(), qRound(form.statusBar()->width() / 3.0));
    // Code 3 is not acted on: the hint keeps its text.
    form.SetStatusbar(3, QStringLiteral("ignored"));
    QCOMPARE(form.sbHint->text(), QStringLiteral(" adding column ..."));
    // Code 2 clears the hint and hides the bar.
    form.SetStatusbar(2);
    QCOMPARE(form.sbHint->text(), QString());
    QVERIFY(!form.ProgressBar1->isVisible());
}

void TestWorkModes::counterTexts_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<int>("selected");
    QTest::addColumn<qint64>("current");
    QTest::addColumn<QString>("text");
    // The text is the row count, "x", the column count from the provider, then the selected count
    // and the current row in brackets, padded by two spaces on each side. Zero rows gives a single
    // space.
    QTest::newRow("no rows") << qint64(0) << 0 << qint64(0) << " ";
    QTest::newRow("one selected") << qint64(120) << 1 << qint64(37) << "  120 x 5 [1][37]  ";
    QTest::newRow("two selected") << qint64(120) << 2 << qint64(0) << "  120 x 5 [2][0]  ";
}

void TestWorkModes::counterTexts()
{
    QFETCH(qint64, count);
    QFETCH(int, selected);
    QFETCH(qint64, current);
    QFETCH(QString, text);
    MainFormFixture f;
    TMainForm &form = f.start();
    // The lambda captures the row's locals by reference; they live until SetCount has returned.
    form.setGridCountProvider([&] { return GridCountInfo{5, selected, current}; });
    form.SetCount(count);
    QCOMPARE(form.RowColCount->text(), text);
}

void TestWorkModes::elapsedTexts_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    // Up to 1000 ms the time is shown in ms. Above that it is shown in seconds with three
    // decimals: 1005 gives "1.005 sec" and 61020 gives "61.020 sec".
    QTest::newRow("59") << "loaded in: " << qint64(59) << "loaded in: 59 ms";
    QTest::newRow("1000") << "saved in: " << qint64(1000) << "saved in: 1000 ms";
    QTest::newRow("1005") << "saved in: " << qint64(1005) << "saved in: 1.005 sec";
    QTest::newRow("2003") << "changed in: " << qint64(2003) << "changed in: 2.003 sec";
    QTest::newRow("61020") << "sorted in: " << qint64(61020) << "sorted in: 61.020 sec";
}

void TestWorkModes::elapsedTexts()
{
    QFETCH(QString, prefix);
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    MainFormFixture f;
    TMainForm &form = f.start();
    form.showElapsed(prefix, ms);
    QCOMPARE(form.ElapsedLabel->text(), text);
}

void TestWorkModes::escapeSetsStop()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!form.stopFlag());
    // On key release, wherever the focus is in the window.
    form.TreeView1->setFocus();
    // The press alone must leave the flag clear.
    QTest::keyPress(form.TreeView1, Qt::Key_Escape);
    QVERIFY(!form.stopFlag());
    QTest::keyRelease(form.TreeView1, Qt::Key_Escape);
    QVERIFY(form.stopFlag());
    // Nothing running: the flag stays set until the next operation clears it at its start.
    fillDocument(form.document(), {"a"});
    // Starts true, so a false afterwards proves the operation cleared the flag before its work
    // ran.
    bool seenAtStart = true;
    form.runOperation(OperationRequest(" busy ...", "Stopped by User"),
                      [&](WindowOperation &op) { seenAtStart = op.stopRequested(); });
    QVERIFY(!seenAtStart);
    // No stop message: the stale flag was dropped at the start, so the operation ended normally.
    QVERIFY(f.prompter.messages().isEmpty());
    // The Stop button does the same.
    form.ActStop->trigger();
    QVERIFY(form.stopFlag());
}

void TestWorkModes::operationRunsToTheEnd()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    fillDocument(form.document(), {"a,b", "c,d", "e,f"});
    form.SetdbMode(dbmBrowse);
    // Set beforehand to show that the operation clears it; if it were not cleared, upperCaseLines
    // would return at once and the lines would stay lower case.
    form.setStopFlag(true);
    QSignalSpy started(&form, &TMainForm::gridUpdateStarted);
    QSignalSpy finished(&form, &TMainForm::gridUpdateFinished);
    QSignalSpy columns(&form, &TMainForm::columnListsChanged);
    TDBmode modeInside = dbmInactive;
    bool stopVisibleInside = false;
    bool exitEnabledInside = true;
    QString statusInside;
    // columnsMayChange is expected to cause exactly one columnListsChanged signal; timed gives the
    // prefix of the elapsed text shown afterwards.
    const OperationRequest request = OperationRequest(" adding column ...", "Stopped by User")
                                         .columnsMayChange()
                                         .timed("changed in: ");
    // The work samples the window while it runs: busy mode, the Stop button visible, Exit
    // disabled, the request's hint text and an override cursor. After the return, each of these
    // must be back to its browse state.
    const OperationOutcome outcome = form.runOperation(request, [&](WindowOperation &op) {
        modeInside = form.dbMode();
        stopVisibleInside = !form.TBtnStop19->isHidden();
        exitEnabledInside = form.ActExit->isEnabled();
        statusInside = form.sbHint->text();
        QVERIFY(QApplication::overrideCursor());
        upperCaseLines(op, form.document());
    });
    QCOMPARE(outcome, OperationOutcome::Finished);
    QCOMPARE(modeInside, dbmBusy);
    QVERIFY(stopVisibleInside);
    QVERIFY(!exitEnabledInside);
    QCOMPARE(statusInside, QStringLiteral(" adding column ..."));
    QCOMPARE(testsupport::linesOf(form.document()), QStringList({"A,B", "C,D", "E,F"}));
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(form.TBtnStop19->isHidden());
    QVERIFY(form.ActExit->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    // A finished operation marks the document changed and keeps its snapshot, so the change can be
    // undone.
    QVERIFY(form.document().ldbChanged());
    QVERIFY(form.document().hasSnapshot());
    QVERIFY(form.ProgressBar1->isHidden());
    QCOMPARE(form.sbHint->text(), QString());
    QVERIFY(form.ElapsedLabel->text().startsWith(QStringLiteral("changed in: ")));
    QCOMPARE(started.size(), 1);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(columns.size(), 1);
    QVERIFY(f.prompter.messages().isEmpty());
}

void TestWorkModes::stopDuringOperationRestoresDocument()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QStringList lines;
    // 2000 rows, so the stop comes exactly half-way, at row 1000.
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("row%1,x").arg(i);
    fillDocument(form.document(), lines);
    form.SetdbMode(dbmBrowse);
    QSignalSpy restored(&form, &TMainForm::documentRestored);
    qint64 changedBeforeStop = 0;
    const OperationRequest request(" adding column ...", "Stopped by User");
    const OperationOutcome outcome = form.runOperation(request, [&](WindowOperation &op) {
        // Half-way the user presses Escape; the protocol sees it at its next event pumping.
        const qint64 total = qint64(form.document().lineCount());
        QElapsedTimer guard;
        guard.start();
        for (qint64 i = 0; i < total; ++i) {
            // The posted release is only delivered once progress pumps events, which is why the
            // loop below keeps calling it.
            if (i == 1000)
                QCoreApplication::postEvent(
                    form.TreeView1, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
            // Past the middle the records take their time, as big records do.
            while (i >= 1000 && !op.stopRequested() && guard.elapsed() < 10000)
                op.progress(i, total);
            // The check comes before the row is written, so row 1000 itself is never changed.
            if (op.stopRequested())
                return;
            op.progress(i + 1, total);
            form.document().lines().set(std::size_t(i), "changed");
            ++changedBeforeStop;
        }
    });
    // Exactly rows 0 to 999 were changed, and all of them are back from the snapshot. The changed
    // mark is cleared, the snapshot is dropped, and the request's stop text is shown once.
    QCOMPARE(outcome, OperationOutcome::Stopped);
    QCOMPARE(changedBeforeStop, qint64(1000));
    QCOMPARE(testsupport::linesOf(form.document()), lines);
    QVERIFY(!form.document().ldbChanged());
    QVERIFY(!form.document().hasSnapshot());
    QCOMPARE(f.prompter.messages(), QStringList{"Stopped by User"});
    QCOMPARE(form.dbMode(), dbmBrowse);
    QCOMPARE(restored.size(), 1);
}

void TestWorkModes::stopKeepsEarlierUnsavedChanges()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    fillDocument(form.document(), {"a", "b"});
    // The changed mark from before the operation must survive the stop, even though the lines are
    // restored.
    form.document().setChanged(true); // edited earlier, not saved
    form.SetdbMode(dbmBrowse);
    form.runOperation(OperationRequest(" deleting ...", "Stopped by User"), [&](WindowOperation &op) {
        form.document().lines().set(0, "x");
        // A stop raised from inside the work is seen by the very next check.
        form.setStopFlag(true);
        QVERIFY(op.stopRequested());
    });
    QCOMPARE(testsupport::linesOf(form.document()), QStringList({"a", "b"}));
    // The exit question must still protect the earlier edits.
    QVERIFY(form.document().ldbChanged());
}

void TestWorkModes::failureRestoresSnapshot()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    fillDocument(form.document(), {"a", "b"});
    form.SetdbMode(dbmBrowse);
    QSignalSpy restored(&form, &TMainForm::documentRestored);
    const OperationOutcome outcome =
        form.runOperation(OperationRequest(" splitting ...", "Stopped by User"), [&](WindowOperation &) {
            form.document().lines().set(0, "half done");
            throw std::runtime_error("disk on fire");
        });
    QCOMPARE(outcome, OperationOutcome::Failed);
    QCOMPARE(testsupport::linesOf(form.document()), QStringList({"a", "b"}));
    QCOMPARE(restored.size(), 1);
    QCOMPARE(f.prompter.messages(), QStringList{ErrorList::failureMessage()});
    QCOMPARE(f.prompter.script().shown().back().kind, MessageKind::Error);
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(form.ProgressBar1->isHidden());
    QCOMPARE(form.sbHint->text(), QString());

    // An operation without a snapshot has nothing to put back.
    f.prompter.script().clear();
    // Without a snapshot the half-done change stays. A thrown value that is not a std::exception,
    // here an int, is still reported as a failure.
    form.runOperation(OperationRequest(" checking csv file ...").withSnapshot(Snapshot::None),
                      [&](WindowOperation &) {
                          form.document().lines().set(1, "half done");
                          throw 42;
                      });
    QCOMPARE(testsupport::linesOf(form.document()), QStringList({"a", "half done"}));
    QCOMPARE(f.prompter.messages(), QStringList{ErrorList::failureMessage()});
    QCOMPARE(form.dbMode(), dbmBrowse);
}

void TestWorkModes::errorListProtocol()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    RecordingErrorView view;
    form.errorList().setView(&view);
    fillDocument(form.document(), {"a", "b"});
    form.SetdbMode(dbmBrowse);
    // Each run reports one faulty record and checks that the operation counts it.
    auto run = [&] {
        return form.runOperation(OperationRequest(" working ...", "Stopped by User"),
                                 [](WindowOperation &op) {
                                     op.addError(QStringLiteral("Row 2: b"));
                                     QCOMPARE(op.errorCount(), 1);
                                 });
    };
    // Option off: nothing reaches the list.
    run();
    QVERIFY(view.calls.isEmpty());
    form.setShowErrors(true);
    run();
    // The order is: clear, the records, then a header naming the document inserted at the top,
    // then show.
    QCOMPARE(view.calls,
             QStringList({"clear", "add Row 2: b", "insert 0 Errors found in: data.csv", "show"}));
    // No faulty record: the list is emptied but not shown.
    view.calls.clear();
    // With no faulty record, the list is cleared but not shown.
    form.runOperation(OperationRequest(" working ..."), [](WindowOperation &) {});
    QCOMPARE(view.calls, QStringList{"clear"});
    // The view is a local of this test, so the error list lets go of it before it is destroyed.
    form.errorList().setView(nullptr);
}

void TestWorkModes::singleRowReachesHundred()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    fillDocument(form.document(), {"only"});
    form.SetdbMode(dbmBrowse);
    int seen = -1;
    // An empty stop text. The bar is read inside the work, after the last progress call of 1 of 1,
    // which must read 100.
    form.runOperation(OperationRequest(" working ...", ""), [&](WindowOperation &op) {
        upperCaseLines(op, form.document());
        seen = form.ProgressBar1->value();
    });
    QCOMPARE(seen, 100);
}

void TestWorkModes::closeRefusedWhileBusy()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    fillDocument(form.document(), {"a"});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    bool closed = true;
    form.runOperation(OperationRequest(" working ...", "Stopped by User"), [&](WindowOperation &op) {
        // A close while the operation runs is refused; instead it raises the stop request, so the
        // stop text is shown once the work returns.
        closed = form.close();
        QVERIFY(op.stopRequested());
    });
    QVERIFY(!closed);
    QVERIFY(form.isVisible());
    QCOMPARE(f.prompter.messages(), QStringList{"Stopped by User"});
}

QTEST_MAIN(TestWorkModes)
#include "tst_workmodes.moc"
