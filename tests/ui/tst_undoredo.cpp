// Undo and Redo in the main window: three different changes taken back and made again in
// order by the keys, the tool bar and the menus, each command saying what it would do; a new
// change dropping Redo, a stopped operation keeping it, the history after a save, and the
// history's settings, one level behaving as the single snapshot did.
#include "mainformfixture.h"

#include "../linesupport.h"

#include "document/loader.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "settings/tinifile.h"
#include "shell/windowoperation.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using testsupport::linesOf;

namespace {

void showLines(TMainForm &form, const QStringList &lines,
               const QString &name = QStringLiteral("/tmp/lines.csv"))
{
    LoadedText text;
    for (const QString &l : lines)
        text.lines.append(l.toStdString());
    form.document().adopt(std::move(text));
    form.PopulateListView(name, form.document().lines().front());
    form.document().setChanged(false);
}

TCSVListView *gridOf(TMainForm &form)
{
    return form.findChild<TCSVListView *>(QStringLiteral("ListView"));
}

// "Set New Column Order" the way the user gives it: the last column dragged to the front,
// then the button.
void moveLastColumnToFront(TMainForm &form)
{
    TCSVListView *view = gridOf(form);
    view->header()->moveSection(view->columnCount() - 1, 0);
    form.findChild<QPushButton *>(QStringLiteral("BtnSaveNCO"))->click();
}

// A change under the window's long-operation protocol, named as its button is.
OperationOutcome changeEveryLine(TMainForm &form, const QString &name, const std::string &suffix)
{
    return form.runOperation(
        OperationRequest(QStringLiteral(" changing ..."), QStringLiteral("Stopped by User")).undoName(name),
        [&](WindowOperation &op) {
            LineStore &lines = form.document().lines();
            for (std::size_t i = 0; i < lines.size(); ++i) {
                op.progress(qint64(i), qint64(lines.size()));
                lines.set(i, std::string(lines.line(i)) + suffix);
            }
        });
}

OperationOutcome deleteFirstRow(TMainForm &form)
{
    return form.runOperation(
        OperationRequest(QStringLiteral(" deleting ..."), QStringLiteral("Stopped by User"))
            .undoName(QStringLiteral("Delete Row(s)")),
        [&](WindowOperation &) { form.document().lines().erase(0); });
}

// The texts the grid menu shows for its Undo and Redo items when it opens.
QStringList gridMenuCaptions(TMainForm &form)
{
    QMenu *menu = gridOf(form)->gridMenu();
    emit menu->aboutToShow();
    return {menu->findChild<QAction *>(QStringLiteral("Undo1"))->text(),
            menu->findChild<QAction *>(QStringLiteral("Redo1"))->text()};
}

QString firstCell(TMainForm &form)
{
    return gridOf(form)->GetTextAtColRow(0, 0);
}

} // namespace

class TestUndoRedo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void threeChangesUndoneAndRedone();
    void aNewChangeDropsRedo_data();
    void aNewChangeDropsRedo();
    void stoppedOperationKeepsRedo();
    void historyAfterSave_data();
    void historyAfterSave();
    void oneLevelBehavesAsASingleSnapshot();
    void memoryLimitFromTheSettings();
};

void TestUndoRedo::init()
{
    if (!MainFormFixture::freshSettings())
        QSKIP("needs the test's own HOME (run through ctest)");
}

void TestUndoRedo::threeChangesUndoneAndRedone()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    showLines(form, {"a,b,c", "1,2,3"});
    form.UpdateActions();
    QCOMPARE(form.ActUndo->text(), QStringLiteral("Undo"));
    QCOMPARE(form.ActRedo->text(), QStringLiteral("Redo"));
    QVERIFY(!form.ActUndo->isEnabled());
    QVERIFY(!form.ActRedo->isEnabled());

    moveLastColumnToFront(form);
    QCOMPARE(changeEveryLine(form, QStringLiteral("Add Column"), ",x"), OperationOutcome::Finished);
    QCOMPARE(deleteFirstRow(form), OperationOutcome::Finished);
    QCOMPARE(linesOf(form.document()), QStringList{"3,1,2,x"});

    struct Step
    {
        QStringList lines;
        QString undo, redo;
    };
    const QList<Step> history{
        {{"a,b,c", "1,2,3"}, "Undo", "Redo Set New Column Order"},
        {{"c,a,b", "3,1,2"}, "Undo Set New Column Order", "Redo Add Column"},
        {{"c,a,b,x", "3,1,2,x"}, "Undo Add Column", "Redo Delete Row(s)"},
        {{"3,1,2,x"}, "Undo Delete Row(s)", "Redo"},
    };
    auto expectStep = [&](int k) {
        const Step &step = history[k];
        form.UpdateActions();
        QCOMPARE(linesOf(form.document()), step.lines);
        QCOMPARE(firstCell(form), step.lines.front().section(QLatin1Char(','), 0, 0));
        QCOMPARE(form.ActUndo->text(), step.undo);
        QCOMPARE(form.ActRedo->text(), step.redo);
        QCOMPARE(form.ActUndo->isEnabled(), k > 0);
        QCOMPARE(form.ActRedo->isEnabled(), k < 3);
        QCOMPARE(gridMenuCaptions(form), (QStringList{step.undo, step.redo}));
    };
    expectStep(3);

    // Back: Ctrl+Z, the tool bar button, the grid menu.
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    expectStep(2);
    QTest::mouseClick(form.EditToolBar->widgetForAction(form.ActUndo), Qt::LeftButton);
    expectStep(1);
    gridOf(form)->gridMenu()->findChild<QAction *>(QStringLiteral("Undo1"))->trigger();
    expectStep(0);
    form.gridController().BtnUndoClick();
    QCOMPARE(f.prompter.messages(), QStringList{"Nothing to Undo"});

    // Forward again: Ctrl+Y, Ctrl+Shift+Z, the Edit menu.
    QTest::keyClick(&form, Qt::Key_Y, Qt::ControlModifier);
    expectStep(1);
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    expectStep(2);
    QVERIFY(form.EditMenu->actions().contains(form.ActRedo));
    form.ActRedo->trigger();
    expectStep(3);
    form.gridController().BtnRedoClick();
    QCOMPARE(f.prompter.messages(), (QStringList{"Nothing to Undo", "Nothing to Redo"}));

    // Undo outside Browse does nothing.
    form.SetdbMode(dbmSave);
    form.gridController().BtnUndoClick();
    form.SetdbMode(dbmBrowse);
    expectStep(3);
}

void TestUndoRedo::aNewChangeDropsRedo_data()
{
    QTest::addColumn<bool>("cellEdit");
    QTest::newRow("another operation") << false;
    QTest::newRow("a cell edit") << true;
}

void TestUndoRedo::aNewChangeDropsRedo()
{
    QFETCH(bool, cellEdit);
    MainFormFixture f;
    TMainForm &form = f.start();
    showLines(form, {"a,b", "c,d"});
    changeEveryLine(form, QStringLiteral("Add Column"), ",x");
    form.gridController().BtnUndoClick();
    form.UpdateActions();
    QVERIFY(form.ActRedo->isEnabled());
    if (cellEdit)
        gridOf(form)->SetTextAtColRow(1, 0, QStringLiteral("edited"));
    else
        changeEveryLine(form, QStringLiteral("Sort"), ",y");
    form.UpdateActions();
    QVERIFY(!form.ActRedo->isEnabled());
    QCOMPARE(form.ActRedo->text(), QStringLiteral("Redo"));
    form.gridController().BtnRedoClick();
    QCOMPARE(f.prompter.messages(), QStringList{"Nothing to Redo"});
    QCOMPARE(linesOf(form.document()).front(), cellEdit ? QStringLiteral("a,edited") : QStringLiteral("a,b,y"));
}

// A stopped operation puts its level back and drops it: what could be redone before it
// still can, and the document is as it was.
void TestUndoRedo::stoppedOperationKeepsRedo()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    showLines(form, {"a", "b"});
    changeEveryLine(form, QStringLiteral("Add Column"), ",x");
    form.gridController().BtnUndoClick();
    const OperationOutcome outcome = form.runOperation(
        OperationRequest(QStringLiteral(" sorting ..."), QStringLiteral("Stopped by User"))
            .undoName(QStringLiteral("Sort")),
        [&](WindowOperation &op) {
            form.document().lines().set(0, "half");
            form.TBtnStop19Click();
            QVERIFY(op.stopRequested());
        });
    QCOMPARE(outcome, OperationOutcome::Stopped);
    QCOMPARE(linesOf(form.document()), (QStringList{"a", "b"}));
    form.UpdateActions();
    QVERIFY(!form.ActUndo->isEnabled());
    QCOMPARE(form.ActRedo->text(), QStringLiteral("Redo Add Column"));
    form.ActRedo->trigger();
    QCOMPARE(linesOf(form.document()), (QStringList{"a,x", "b,x"}));
}

void TestUndoRedo::historyAfterSave_data()
{
    QTest::addColumn<int>("levels");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("kept");
    QTest::newRow("kept") << 20 << QStringLiteral(",") << true;
    QTest::newRow("one level: the snapshot goes") << 1 << QStringLiteral(",") << false;
    // The save rewrites every line with the new separator; older states hold the old one.
    QTest::newRow("another separator") << 20 << QStringLiteral(";") << false;
}

// Undo reaches back past a save, the states on either side marked changed against the file
// just written; the one saved comes back unchanged.
void TestUndoRedo::historyAfterSave()
{
    QFETCH(int, levels);
    QFETCH(QString, separator);
    QFETCH(bool, kept);
    QDir().mkpath(SettingsLocation::userSettingsFolder());
    {
        TIniFile ini(MainFormFixture::userIni());
        ini.WriteInteger(QStringLiteral("options"), QStringLiteral("UndoLevels"), levels);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.csv"));
    {
        // The file is there, so the save makes its backup.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a,b\r\nc,d\r\n");
    }
    MainFormFixture f;
    TMainForm &form = f.start();
    showLines(form, {"a,b", "c,d"}, path);
    changeEveryLine(form, QStringLiteral("Replace"), "1");
    changeEveryLine(form, QStringLiteral("Sort"), "2");
    form.gridController().BtnUndoClick();
    form.SetSeparator(separator);
    form.ActSaveFile->trigger();
    QCOMPARE(f.prompter.messages(), QStringList());
    QVERIFY(!form.document().ldbChanged());
    const QStringList saved = QStringList{"a,b1", "c,d1"}.replaceInStrings(",", separator);
    QCOMPARE(linesOf(form.document()), saved);
    form.UpdateActions();
    QCOMPARE(form.ActUndo->isEnabled(), kept);
    QCOMPARE(form.ActRedo->isEnabled(), kept && levels > 1);
    if (!kept) {
        form.gridController().BtnUndoClick();
        QCOMPARE(f.prompter.messages(), QStringList{"Nothing to Undo"});
        QCOMPARE(linesOf(form.document()), saved);
        return;
    }
    QCOMPARE(form.ActUndo->text(), QStringLiteral("Undo Replace"));
    QCOMPARE(form.ActRedo->text(), QStringLiteral("Redo Sort"));
    form.ActRedo->trigger();
    QCOMPARE(linesOf(form.document()), (QStringList{"a,b12", "c,d12"}));
    QVERIFY(form.document().ldbChanged());
    form.ActUndo->trigger();
    QCOMPARE(linesOf(form.document()), saved);
    QVERIFY(!form.document().ldbChanged());
    form.ActUndo->trigger();
    QCOMPARE(linesOf(form.document()), (QStringList{"a,b", "c,d"}));
    QVERIFY(form.document().ldbChanged());
    // Closing asks about the changes, and closing empties both sides.
    f.prompter.script().answer(DialogButton::No);
    form.ActCloseFile->trigger();
    QVERIFY(!form.document().hasSnapshot());
    QVERIFY(!form.document().canRedo());
}

// UndoLevels 1: a second change replaces the level, Undo consumes it and reports "Nothing to
// Undo" next, and Redo never has anything.
void TestUndoRedo::oneLevelBehavesAsASingleSnapshot()
{
    QDir().mkpath(SettingsLocation::userSettingsFolder());
    {
        TIniFile ini(MainFormFixture::userIni());
        ini.WriteInteger(QStringLiteral("options"), QStringLiteral("UndoLevels"), 1);
    }
    MainFormFixture f;
    TMainForm &form = f.start();
    QCOMPARE(form.document().undoStack().levelLimit(), 1);
    showLines(form, {"a,b,c"});
    moveLastColumnToFront(form);
    changeEveryLine(form, QStringLiteral("Add Column"), ",x");
    form.UpdateActions();
    QCOMPARE(form.ActUndo->text(), QStringLiteral("Undo Add Column"));
    form.ActUndo->trigger();
    QCOMPARE(linesOf(form.document()), QStringList{"c,a,b"});
    // The level gives back the flag it had: the column order had marked the document changed.
    QVERIFY(form.document().ldbChanged());
    form.UpdateActions();
    QVERIFY(!form.ActUndo->isEnabled());
    QVERIFY(!form.ActRedo->isEnabled());
    QCOMPARE(form.ActRedo->text(), QStringLiteral("Redo"));
    form.gridController().BtnUndoClick();
    QCOMPARE(f.prompter.messages(), QStringList{"Nothing to Undo"});
    QCOMPARE(linesOf(form.document()), QStringList{"c,a,b"});

    // The setting goes back to the file unchanged at exit (the changes are not saved).
    f.prompter.script().answer(DialogButton::No);
    QVERIFY(f.closeAndDestroy());
    QCOMPARE(TIniFile(MainFormFixture::userIni()).ReadString(QStringLiteral("options"),
                                                             QStringLiteral("UndoLevels"), QString()),
             QStringLiteral("1"));
}

void TestUndoRedo::memoryLimitFromTheSettings()
{
    QDir().mkpath(SettingsLocation::userSettingsFolder());
    {
        TIniFile ini(MainFormFixture::userIni());
        ini.WriteInteger(QStringLiteral("options"), QStringLiteral("UndoMemoryMB"), 3);
    }
    MainFormFixture f;
    TMainForm &form = f.start();
    QCOMPARE(form.document().undoStack().levelLimit(), 20);
    QCOMPARE(form.document().undoStack().memoryLimit(form.document().lines()), std::size_t(3) << 20);
}

QTEST_MAIN(TestUndoRedo)
#include "tst_undoredo.moc"
