// What the user does in the window changes the document where the user asked, and nowhere
// else: rows paged through, a save question answered with Escape, records edited in the
// record window, leading zeros on signed numbers, records whose quoted values hold line
// breaks, and the status text of the document before. Each case opens a real file through
// the window, works through its widgets and compares the saved bytes.
#include "filesfixture.h"
#include "recordsfixture.h"

#include "../testsupport.h"

#include "columns/columnstructure.h"
#include "columns/valueedits.h"
#include "filter/duplicateoperations.h"
#include "filter/sortoperations.h"
#include "grid/checklistbox.h"
#include "grid/columnlists.h"
#include "grid/csvlistmodel.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "grid/sortlistbox.h"
#include "records/editaddform.h"
#include "shell/toolpages.h"
#include "windows/errorform.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include <functional>

using testsupport::readFile;

namespace {

TCSVListView *gridOf(TMainForm &form)
{
    return form.gridController().ListView();
}

void showWindow(TMainForm &form)
{
    form.resize(1200, 800);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
}

// Pages through the grid with clicks into the scroll bar, the window painted after each.
void pageThrough(TMainForm &form)
{
    QScrollBar *bar = gridOf(form)->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    for (int guard = 0; guard < 2000 && bar->value() < bar->maximum(); ++guard) {
        const int before = bar->value();
        // The track just above the down arrow lies below the slider until the slider is
        // there; then the arrow itself steps on.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - bar->width() - 3));
        if (bar->value() == before)
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));
        (void)form.grab();
    }
    QCOMPARE(bar->value(), bar->maximum());
}

// The tool bar button of action, clicked once the window has set what is enabled.
void clickToolButton(TMainForm &form, QToolBar *bar, QAction *action)
{
    form.UpdateActions();
    QWidget *button = bar->widgetForAction(action);
    QVERIFY(button);
    QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
}

void save(TMainForm &form)
{
    clickToolButton(form, form.FileToolBar, form.ActSaveFile);
}

void clickButton(TMainForm &form, QAbstractButton *button)
{
    form.UpdateActions();
    QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Ticks entries of a check list with the keyboard: each one made current, then Space.
void tick(CheckListBox *list, std::initializer_list<int> entries)
{
    list->setFocus();
    for (const int entry : entries) {
        list->setCurrentRow(entry);
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(list->isChecked(entry));
    }
}

// A menu's item by its caption, in the menu or one of its submenus.
QAction *menuItem(QMenu *menu, const QString &caption)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == caption)
            return a;
        if (a->menu())
            if (QAction *inner = menuItem(a->menu(), caption))
                return inner;
    }
    return nullptr;
}

QByteArray crlf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// A document a new user might get: a caption line, a blank line near the top, rows with
// fewer fields than the first, and enough rows to scroll.
QStringList ragged()
{
    QStringList lines{"name,city,amount", "", "Bob", "Ann,Lyon"};
    for (int i = 1; i <= 300; ++i)
        lines << QStringLiteral("r%1,c%1,%2").arg(i).arg(i * 7);
    lines << "x,y" << "" << "last,row,1";
    return lines;
}

// Answers every modal dialog that comes up while it lives: a message box with Escape
// (its text and button count noted), anything else is noted and rejected.
class EscapeEveryBox
{
public:
    EscapeEveryBox()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                texts << box->text();
                buttonCounts << int(box->buttons().size());
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                others << QString::fromLatin1(modal->metaObject()->className());
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
            }
        });
        timer_.start();
    }
    void clear()
    {
        texts.clear();
        buttonCounts.clear();
        others.clear();
    }
    QStringList texts;
    QList<int> buttonCounts;
    QStringList others;

private:
    QTimer timer_;
};

} // namespace

class TestUnaskedChanges : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pagingThroughChangesNothing();
    void blankLinesRemovedAsShown();
    void escapeOnTheSaveQuestionKeepsEverything_data();
    void escapeOnTheSaveQuestionKeepsEverything();
    void recordEditsAreUndone();
    void recordsAddedAndCancelledLeaveNoUndo();
    void leadingZerosAfterTheSign();
    void recordsSpanningLines();
    void statusTextGoesWithItsDocument();
};

void TestUnaskedChanges::init()
{
    if (!FilesFixture::freshSettings())
        QSKIP("runs only with the test's own HOME (ctest)");
}

void TestUnaskedChanges::pagingThroughChangesNothing()
{
    FilesFixture f;
    const QByteArray content = crlf(ragged());
    const QString path = f.write("ragged.csv", content);
    TMainForm &form = f.start();
    showWindow(form);
    f.open(path);
    (void)form.grab();
    // The blank line and the short rows near the top are on the screen at once.
    QVERIFY(!f.document().ldbChanged());
    pageThrough(form);
    QCOMPARE(f.lines(), ragged());
    QVERIFY(!f.document().ldbChanged());
    QVERIFY(!f.document().hasSnapshot());
    QCOMPARE(form.sbGlyph->property("documentState").toString(), QStringLiteral("unchanged"));
    // Closing asks nothing and writes nothing.
    QVERIFY(f.closeAndDestroy());
    QCOMPARE(f.prompter.messages(), QStringList());
    QCOMPARE(readFile(path), content);
}

void TestUnaskedChanges::blankLinesRemovedAsShown()
{
    FilesFixture f;
    const QString path = f.write("ragged.csv", crlf(ragged()));
    TMainForm &form = f.start();
    showWindow(form);
    f.open(path);
    pageThrough(form);
    // "Remove Trailing Spaces" asks to save first only when there is something unsaved.
    QAction *trim = menuItem(form.EditMenu, QStringLiteral("Remove Trailing Spaces"));
    QVERIFY(trim);
    form.UpdateActions();
    trim->trigger();
    QVERIFY(!f.prompter.messages().contains(QStringLiteral("Save changes?")));
    clickToolButton(form, form.EditToolBar, form.ActUndo);
    QCOMPARE(f.lines(), ragged());

    form.UpdateActions();
    form.duplicates().removeBlankLinesAction()->trigger();
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Removed: 2 blank lines"));
    pageThrough(form);
    save(form);
    QStringList kept = ragged();
    kept.removeAll(QString());
    // The short rows are written as they were read.
    QCOMPARE(readFile(path), crlf(kept));
    QVERIFY(!f.document().ldbChanged());
}

void TestUnaskedChanges::escapeOnTheSaveQuestionKeepsEverything_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Close") << "Close";
    QTest::newRow("Open") << "Open";
    QTest::newRow("Refresh") << "Refresh";
    QTest::newRow("Remove Leading Spaces") << "Remove Leading Spaces";
    QTest::newRow("Repair CSV File") << "Repair CSV File";
}

void TestUnaskedChanges::escapeOnTheSaveQuestionKeepsEverything()
{
    QFETCH(QString, command);
    QTemporaryDir folder;
    const QByteArray content("a,b\r\n1,2\r\n");
    const QString path = folder.filePath(QStringLiteral("doc.csv"));
    QVERIFY(testsupport::writeFile(path, content));

    // The real message boxes, answered with the Escape key (a box that came up before the
    // command would show in the lists rather than wait for an answer).
    EscapeEveryBox escape;
    MainFormStartup startup;
    startup.programFolder = folder.path();
    startup.commandLineFile = path;
    TMainForm form(startup);
    showWindow(form);
    // The file named on the command line opens once the window is on the screen.
    form.fileOperations().openAtStart();
    QTRY_COMPARE(form.document().fileName(), path);
    form.columnStructure().EditColValue->setText(QStringLiteral("v"));
    clickButton(form, form.columnStructure().BtnAddColumn);
    const QStringList edited{"a,b,v", "1,2,v"};
    QCOMPARE(testsupport::linesOf(form.document()), edited);
    QVERIFY(form.document().ldbChanged());

    QCOMPARE(escape.texts, QStringList());
    escape.clear();
    form.UpdateActions();
    if (command == QLatin1String("Close"))
        form.ActCloseFile->trigger();
    else if (command == QLatin1String("Open"))
        form.ActOpenFile->trigger();
    else if (command == QLatin1String("Refresh"))
        form.ActRefresh->trigger();
    else if (command == QLatin1String("Repair CSV File"))
        form.ActRepairFile->trigger();
    else
        menuItem(form.EditMenu, command)->trigger();

    QCOMPARE(escape.texts, QStringList{"Save changes?"});
    QCOMPARE(escape.buttonCounts, QList<int>{3});
    // No file dialog, no report: the command went no further.
    QCOMPARE(escape.others, QStringList());
    QVERIFY(!form.textForm().isVisible());
    QCOMPARE(form.document().fileName(), path);
    QCOMPARE(testsupport::linesOf(form.document()), edited);
    QVERIFY(form.document().ldbChanged());
    QCOMPARE(form.dbMode(), dbmBrowse);
    QCOMPARE(gridOf(form)->csvModel()->columns(), 3);
    QCOMPARE(readFile(path), content);
    // The exit question still guards the work; Escape keeps the window open.
    QVERIFY(!form.close());
}

void TestUnaskedChanges::recordEditsAreUndone()
{
    FilesFixture f;
    const QString path = f.write("people.csv", "name,city\r\nAnn,Lyon\r\nBob,Rome\r\n");
    TMainForm &form = f.start();
    showWindow(form);
    f.open(path);
    TCSVListView *grid = gridOf(form);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->csvModel()->index(1, 0)).center());

    // Ready with a changed box asks "Save changes" first.
    f.prompter.answer(DialogButton::Yes);
    const bool opened = RecordsFixture::inEditWindow([&] { QTest::keyClick(grid, Qt::Key_Return); },
                                                     [&](TEditAddForm &window) {
        QPushButton *apply = RecordsFixture::button(window, "BtnApply");
        // A box typed into and put back as it was changes nothing: no level.
        RecordsFixture::type(window.box(1), QStringLiteral("Q"));
        QTest::keyClick(window.box(1), Qt::Key_Backspace);
        QTest::mouseClick(apply, Qt::LeftButton);
        QVERIFY(!form.document().hasSnapshot());
        QVERIFY(!form.document().ldbChanged());

        RecordsFixture::type(window.box(1), QStringLiteral("X"));
        QTest::mouseClick(apply, Qt::LeftButton);
        RecordsFixture::type(window.box(0), QStringLiteral("Y"));
        QTest::mouseClick(RecordsFixture::button(window, "BtnReady"), Qt::LeftButton);
    });
    QVERIFY(opened);
    QCOMPARE(f.lines(), (QStringList{"name,city", "AnnY,LyonX", "Bob,Rome"}));

    // Each write is one Undo, named after the window; Redo takes it again.
    form.UpdateActions();
    QVERIFY(form.ActUndo->isEnabled());
    QCOMPARE(f.document().snapshotName(), QStringLiteral("Edit Record"));
    QCOMPARE(f.document().undoStack().undoCount(), 2);
    clickToolButton(form, form.EditToolBar, form.ActUndo);
    QCOMPARE(f.lines(), (QStringList{"name,city", "Ann,LyonX", "Bob,Rome"}));
    clickToolButton(form, form.EditToolBar, form.ActUndo);
    QCOMPARE(f.lines(), (QStringList{"name,city", "Ann,Lyon", "Bob,Rome"}));
    form.UpdateActions();
    QVERIFY(form.ActRedo->isEnabled());
    clickToolButton(form, form.EditToolBar, form.ActRedo);
    QCOMPARE(f.lines(), (QStringList{"name,city", "Ann,LyonX", "Bob,Rome"}));
    save(form);
    QCOMPARE(readFile(path), QByteArray("name,city\r\nAnn,LyonX\r\nBob,Rome\r\n"));
}

void TestUnaskedChanges::recordsAddedAndCancelledLeaveNoUndo()
{
    FilesFixture f;
    const QString path = f.write("people.csv", "name,city\r\nAnn,Lyon\r\n");
    TMainForm &form = f.start();
    showWindow(form);
    f.open(path);
    const bool opened = RecordsFixture::inEditWindow(
        [&] { clickButton(form, form.findChild<QPushButton *>(QStringLiteral("BtnAdd"))); },
        [&](TEditAddForm &window) {
            for (const QString &name : {QStringLiteral("Eve"), QStringLiteral("Zoe")}) {
                RecordsFixture::type(window.box(0), name);
                QTest::mouseClick(RecordsFixture::button(window, "BtnAddNewRecord"), Qt::LeftButton);
            }
            QCOMPARE(form.document().undoStack().undoCount(), 2);
            QCOMPARE(form.document().snapshotName(), QStringLiteral("Add Record"));
            QTest::mouseClick(RecordsFixture::button(window, "BtnCancel"), Qt::LeftButton);
        });
    QVERIFY(opened);
    QCOMPARE(f.lines(), (QStringList{"name,city", "Ann,Lyon"}));
    QVERIFY(!f.document().hasSnapshot());
    QVERIFY(!f.document().ldbChanged());
}

void TestUnaskedChanges::leadingZerosAfterTheSign()
{
    FilesFixture f;
    const QString path = f.write("amounts.csv", "id,amount\r\n1,-316.63\r\n2,+5\r\n3,42\r\n4,\r\n5,12-\r\n");
    TMainForm &form = f.start();
    showWindow(form);
    f.open(path);
    form.PageControl1->setCurrentIndex(tpStartAndItemEdit);
    QTest::mouseClick(form.gridController().CBUseFirstRow(), Qt::LeftButton);
    QVERIFY(form.gridController().CBUseFirstRow()->isChecked());
    form.PageControl1->setCurrentIndex(tpLeadingZeros);

    ValueEdits &values = form.valueEdits();
    tick(form.gridController().lists()->checkList(QStringLiteral("cbColAddZeros")), {1});
    QSpinBox *width = values.spCountFieldWidth;
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("10"));
    QTest::keyClick(width, Qt::Key_Enter);
    QCOMPARE(width->value(), 10);
    clickButton(form, values.BtnAddZeros);
    save(form);
    QCOMPARE(readFile(path), QByteArray("id,amount\r\n1,-000316.63\r\n2,+000000005\r\n3,0000000042\r\n"
                                        "4,0000000000\r\n5,000000012-\r\n"));
}

void TestUnaskedChanges::recordsSpanningLines()
{
    FilesFixture f;
    const QByteArray content = readFile(testsupport::dataPath(QStringLiteral("cli/spanning.csv")));
    const QString path = f.write("notes.csv", content);
    TMainForm &form = f.start();
    showWindow(form);
    f.open(path);
    // Opening says how many records lie on more than one line.
    QCOMPARE(form.sbHint->text(),
             QStringLiteral("2 records span more than one line (a line break inside quotes): "
                            "Check CSV File lists them"));
    QCOMPARE(gridOf(form)->csvModel()->rows(), 8);

    // A column operation asks first; No leaves everything as it was.
    const QString question = QStringLiteral(
        "2 records span more than one line and will be changed as separate lines. Continue?");
    ColumnStructure &structure = form.columnStructure();
    structure.EditColValue->setFocus();
    QTest::keyClicks(structure.EditColValue, QStringLiteral("v"));
    f.prompter.answer(DialogButton::No);
    clickButton(form, structure.BtnAddColumn);
    QCOMPARE(f.prompter.lastMessage(), question);
    QCOMPARE(f.lines().size(), 8);
    QVERIFY(!f.document().hasSnapshot());
    QVERIFY(!f.document().ldbChanged());
    // Yes runs it on the lines as they are; Undo takes it back.
    f.prompter.answer(DialogButton::Yes);
    clickButton(form, structure.BtnAddColumn);
    QCOMPARE(f.lines().size(), 8);
    QCOMPARE(f.lines().at(3), QStringLiteral("2,Bob,plain,v"));
    QCOMPARE(f.document().snapshotName(), QStringLiteral("Add Column"));
    clickToolButton(form, form.EditToolBar, form.ActUndo);
    QCOMPARE(f.lines().size(), 8);
    QCOMPARE(readFile(path), content);

    // The check lists them with their rows and lines.
    clickToolButton(form, form.ToolsToolBar, form.ActCheckFile);
    const QStringList report = form.textForm().lines();
    QVERIFY(report.contains(QStringLiteral("Records that span more than one line: 2")));
    QVERIFY(report.contains(QStringLiteral("Row 2: lines 2-3: 1,Ann,\"first line second line\"")));
    QVERIFY(report.contains(QStringLiteral("Row 5: lines 5-7: 3,\"Eve \"\"E\"\"\",\"a b c\"")));

    // The repair offers to join them, each into one line.
    f.prompter.answer(DialogButton::Yes);
    clickToolButton(form, form.ToolsToolBar, form.ActRepairFile);
    QCOMPARE(f.prompter.lastMessage(),
             QStringLiteral("2 records span more than one line (a line break inside quotes). "
                            "Join each into one line, the line break turned into a space?"));
    QCOMPARE(f.prompter.script().shown().back().buttons,
             DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
    QCOMPARE(gridOf(form)->csvModel()->rows(), 5);
    save(form);
    const QByteArray joined("id,name,note\r\n1,Ann,\"first line second line\"\r\n2,Bob,plain\r\n"
                            "3,\"Eve \"\"E\"\"\",\"a b c\"\r\n4,Zoe,end\r\n");
    QCOMPARE(readFile(path), joined);

    // Nothing spans lines now: the column operation runs without a question.
    const int shown = int(f.prompter.messages().size());
    clickButton(form, structure.BtnAddColumn);
    QCOMPARE(f.prompter.messages().size(), shown);
    save(form);
    QCOMPARE(readFile(path), QByteArray("id,name,note,v\r\n1,Ann,\"first line second line\",v\r\n"
                                        "2,Bob,plain,v\r\n3,\"Eve \"\"E\"\"\",\"a b c\",v\r\n4,Zoe,end,v\r\n"));
}

void TestUnaskedChanges::statusTextGoesWithItsDocument()
{
    FilesFixture f;
    const QString first = f.write("first.csv", "b,1,x\r\na,2,y\r\nc,3\r\n");
    const QString second = f.write("second.csv", "p,q\r\n");
    const QString spanning =
        f.write("spanning.csv", readFile(testsupport::dataPath(QStringLiteral("cli/spanning.csv"))));
    TMainForm &form = f.start();
    showWindow(form);
    f.open(first);
    form.PageControl1->setCurrentIndex(tpSort);
    tick(form.gridController().lists()->sortListBox(), {0, 1});
    clickButton(form, form.sorts().BtnSort);
    // The sort names the record it could not sort.
    QCOMPARE(form.sbHint->text(), QStringLiteral("Row 3: c,3"));

    f.open(second);
    QCOMPARE(f.document().fileName(), second);
    QCOMPARE(form.sbHint->text(), QString());
    f.open(spanning);
    QVERIFY(form.sbHint->text().startsWith(QStringLiteral("2 records span more than one line")));
    form.UpdateActions();
    form.ActCloseFile->trigger();
    QCOMPARE(form.dbMode(), dbmInactive);
    QCOMPARE(form.sbHint->text(), QString());
}

QTEST_MAIN(TestUnaskedChanges)
#include "tst_unaskedchanges.moc"
