// Cell editing in the main window as the user does it: the "Cell Edit" switch, a click on a
// cell, typing into the strip and Enter, direct editing, the cell editor window, Undo and
// Redo of "Cell Edit", and values that could break the line.
#include "recordsfixture.h"

#include "document/newcsv.h"
#include "grid/celledit.h"
#include "grid/celleditorform.h"
#include "settings/tinifile.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>

namespace {

const QStringList kPeople{"id,name,city", "1,\"Smith, Ann\", Oslo ", "2,Bob,Rome"};

struct CellFixture : RecordsFixture
{
    CellEditing *cells() const { return form->findChild<CellEditing *>(QStringLiteral("CellEditing")); }
    QLineEdit *box() const { return cells()->EditCell(); }
    QPoint cellPoint(int row, int field) const
    {
        return grid()->visualRect(grid()->csvModel()->index(row, field)).center();
    }
    void clickCell(int row, int field, Qt::MouseButton button = Qt::LeftButton) const
    {
        QTest::mouseClick(grid()->viewport(), button, Qt::NoModifier, cellPoint(row, field));
    }
    // The Tools menu's "Cell Edit", as the user picks it.
    bool toggleSwitch() const { return choose(menuItem(form->ToolsMenu, QStringLiteral("Cell Edit"))); }
    // Replaces the box's text the way a user does: select all, type.
    void typeInBox(const QString &text) const
    {
        box()->setFocus();
        box()->selectAll();
        QTest::keyClicks(box(), text);
    }
    void enter() const { QTest::keyClick(box(), Qt::Key_Return); }
    QString undoText() const
    {
        form->UpdateActions();
        return form->ActUndo->text();
    }
};

// The fields of a line as the grid reads them.
QStringList fieldsOf(const QString &line)
{
    TNewCSV splitter;
    splitter.setDQ(QStringLiteral("\""));
    splitter.SetSourceString(line);
    return splitter.FieldList();
}

} // namespace

class TestCellEditing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void switchClickTypeEnter();
    void switchOffShowsNothing();
    void enterOrClickWithoutChangeWritesNothing();
    void directEditingTypingAndDeletingBack();
    void arrowsAndOperationsDropTheCell();
    void hostileValues_data();
    void hostileValues();
    void cellEditorOkAndCancel();
    void switchAndDirectEditingAreKept();
    void focusOnClick();
    void screenshot();
};

void TestCellEditing::init()
{
    QVERIFY(MainFormFixture::freshSettings());
}

void TestCellEditing::switchClickTypeEnter()
{
    CellFixture f;
    TMainForm &form = f.startWith(kPeople);
    QVERIFY(!form.CellTextBar->isVisible());
    QVERIFY(f.toggleSwitch());
    QVERIFY(form.CellTextBar->isVisible());
    QVERIFY(f.cells()->tbCellEdit7()->isChecked());
    QVERIFY(f.cells()->gridItem()->isChecked());

    f.clickCell(2, 1);
    QCOMPARE(f.box()->text(), QStringLiteral("Bob"));
    form.UpdateActions();
    QVERIFY(f.box()->isEnabled());
    f.typeInBox(QStringLiteral("Robert"));
    // Nothing is written before Enter.
    QCOMPARE(f.lines().at(2), QStringLiteral("2,Bob,Rome"));
    f.enter();
    // Only that field's bytes change: the quoted field and the spaces of row 1 stay.
    QCOMPARE(f.lines(), (QStringList{"id,name,city", "1,\"Smith, Ann\", Oslo ", "2,Robert,Rome"}));
    QVERIFY(form.document().ldbChanged());
    QCOMPARE(f.grid()->GetTextAtColRow(1, 2), QStringLiteral("Robert"));
    QCOMPARE(f.undoText(), QStringLiteral("Undo Cell Edit"));

    // A second Enter-write is a level of its own.
    f.clickCell(1, 2);
    QCOMPARE(f.box()->text(), QStringLiteral(" Oslo "));
    f.typeInBox(QStringLiteral("Bergen"));
    f.enter();
    QCOMPARE(f.lines().at(1), QStringLiteral("1,\"Smith, Ann\",Bergen"));
    QCOMPARE(form.document().undoStack().undoCount(), 2);

    QVERIFY(RecordsFixture::choose(form.ActUndo));
    QCOMPARE(f.lines().at(1), QStringLiteral("1,\"Smith, Ann\", Oslo "));
    QCOMPARE(f.lines().at(2), QStringLiteral("2,Robert,Rome"));
    QVERIFY(RecordsFixture::choose(form.ActUndo));
    QCOMPARE(f.lines(), kPeople);
    QVERIFY(!form.document().ldbChanged());
    form.UpdateActions();
    QCOMPARE(form.ActRedo->text(), QStringLiteral("Redo Cell Edit"));
    QVERIFY(RecordsFixture::choose(form.ActRedo));
    QCOMPARE(f.lines().at(2), QStringLiteral("2,Robert,Rome"));
    QVERIFY(form.document().ldbChanged());
    // Undo dropped the cell: the strip is back, empty, and Enter writes nothing.
    QVERIFY(form.CellTextBar->isVisible());
    QCOMPARE(f.cells()->currentRow(), -1);
    f.box()->setText(QStringLiteral("stray"));
    f.enter();
    QCOMPARE(f.lines().at(2), QStringLiteral("2,Robert,Rome"));
    QVERIFY(f.prompter.messages().isEmpty());
}

void TestCellEditing::switchOffShowsNothing()
{
    CellFixture f;
    TMainForm &form = f.startWith(kPeople);
    f.clickCell(1, 1);
    QVERIFY(!form.CellTextBar->isVisible());
    QVERIFY(f.box()->text().isEmpty());
    // Switched on later: an empty box that can't write until the next click.
    QVERIFY(f.toggleSwitch());
    QVERIFY(f.box()->text().isEmpty());
    form.UpdateActions();
    QVERIFY(!f.box()->isEnabled());
    f.enter();
    QCOMPARE(f.lines(), kPeople);
    // Below the last row: no current row, an empty box.
    f.clickCell(1, 1);
    QCOMPARE(f.box()->text(), QStringLiteral("Smith, Ann"));
    QTest::mouseClick(f.grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(f.cellPoint(2, 1).x(), f.grid()->viewport()->height() - 3));
    QCOMPARE(f.cells()->currentRow(), -1);
    QVERIFY(f.box()->text().isEmpty());
    // Off again from the tool bar: the strip goes.
    f.cells()->tbCellEdit7()->trigger();
    QVERIFY(!form.CellTextBar->isVisible());
    QVERIFY(!f.cells()->menuItem()->isChecked());
}

void TestCellEditing::enterOrClickWithoutChangeWritesNothing()
{
    CellFixture f;
    const QStringList odd{"a,b,c", " x ,\"y\",'z'", "1;2,\"q\"\"r\",3"};
    TMainForm &form = f.startWith(odd);
    QVERIFY(f.toggleSwitch());
    for (int field = 0; field < 3; ++field) {
        f.clickCell(1, field);
        f.box()->setFocus();
        f.enter();
    }
    f.cells()->cbDirectEditing()->setChecked(true);
    for (int field = 0; field < 3; ++field)
        f.clickCell(2, field);
    QCOMPARE(f.lines(), odd);
    QVERIFY(!form.document().ldbChanged());
    QVERIFY(!form.document().hasSnapshot());
}

void TestCellEditing::directEditingTypingAndDeletingBack()
{
    CellFixture f;
    TMainForm &form = f.startWith(kPeople);
    QVERIFY(f.toggleSwitch());
    f.cells()->cbDirectEditing()->click();
    f.clickCell(2, 2);
    f.box()->setFocus();
    f.box()->end(false);
    QTest::keyClicks(f.box(), QStringLiteral("XY"));
    QCOMPARE(f.lines().at(2), QStringLiteral("2,Bob,RomeXY"));
    QTest::keyClick(f.box(), Qt::Key_Backspace);
    QCOMPARE(f.lines().at(2), QStringLiteral("2,Bob,RomeX"));
    QTest::keyClick(f.box(), Qt::Key_Backspace);
    QCOMPARE(f.lines().at(2), QStringLiteral("2,Bob,Rome"));
    QTest::keyClicks(f.box(), QStringLiteral(",5"));
    QCOMPARE(f.lines().at(2), QStringLiteral("2,Bob,\"Rome,5\""));
    // Every keystroke since the click is one level.
    QCOMPARE(form.document().undoStack().undoCount(), 1);
    QCOMPARE(f.undoText(), QStringLiteral("Undo Cell Edit"));

    // Enter closes it: the next keystroke takes a level of its own.
    f.enter();
    QTest::keyClick(f.box(), Qt::Key_Backspace);
    QCOMPARE(f.lines().at(2), QStringLiteral("2,Bob,\"Rome,\""));
    QCOMPARE(form.document().undoStack().undoCount(), 2);
    // So does a click.
    f.clickCell(0, 0);
    f.box()->setFocus();
    QTest::keyClicks(f.box(), QStringLiteral("!"));
    QCOMPARE(f.lines().at(0), QStringLiteral("id!,name,city"));
    QCOMPARE(form.document().undoStack().undoCount(), 3);

    QVERIFY(RecordsFixture::choose(form.ActUndo));
    QVERIFY(RecordsFixture::choose(form.ActUndo));
    QCOMPARE(f.lines(), (QStringList{"id,name,city", kPeople.at(1), "2,Bob,\"Rome,5\""}));
    QVERIFY(RecordsFixture::choose(form.ActUndo));
    QCOMPARE(f.lines(), kPeople);
    QVERIFY(!form.document().ldbChanged());
}

void TestCellEditing::arrowsAndOperationsDropTheCell()
{
    CellFixture f;
    TMainForm &form = f.startWith(kPeople);
    QVERIFY(f.toggleSwitch());
    f.clickCell(1, 1);
    QCOMPARE(f.box()->text(), QStringLiteral("Smith, Ann"));
    // An arrow in the grid drops the cell; the switch stays on.
    f.grid()->setFocus();
    f.key(Qt::Key_Down);
    QVERIFY(f.box()->text().isEmpty());
    QCOMPARE(f.cells()->currentRow(), -1);
    QVERIFY(form.CellTextBar->isVisible());
    QVERIFY(f.cells()->isOn());
    f.box()->setText(QStringLiteral("lost"));
    f.enter();
    QCOMPARE(f.lines(), kPeople);

    // Leaving Browse mode suspends (the strip goes), coming back resumes.
    f.clickCell(2, 0);
    form.SetdbMode(dbmBusy);
    QVERIFY(!form.CellTextBar->isVisible());
    QVERIFY(f.cells()->suspended());
    QCOMPARE(f.cells()->currentRow(), -1);
    form.SetdbMode(dbmBrowse);
    QVERIFY(form.CellTextBar->isVisible());
    QVERIFY(!f.cells()->suspended());
    QVERIFY(f.box()->text().isEmpty());
}

void TestCellEditing::hostileValues_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed"); // "\n" stands for a pasted line break
    QTest::addColumn<QStringList>("fields"); // of the written line, as read back

    QTest::newRow("separator") << QStringList{"a,b,c", "1,2,3"} << 1 << 1 << "x,y" << QStringList{"1", "x,y", "3"};
    QTest::newRow("quotes") << QStringList{"a,b,c", "1,2,3"} << 1 << 0 << R"(say "hi")"
                            << QStringList{R"(say "hi")", "2", "3"};
    QTest::newRow("lone quote") << QStringList{"a,b,c", "1,2,3"} << 1 << 2 << "\"" << QStringList{"1", "2", "\""};
    QTest::newRow("pasted line breaks") << QStringList{"a,b,c", "1,2,3"} << 1 << 1 << "p\nq\r\nr"
                                        << QStringList{"1", "p q r", "3"};
    // The grid shows a short record with its missing cells: a value typed there is kept.
    QTest::newRow("short record") << QStringList{"a,b,c", "1"} << 1 << 2 << "z" << QStringList{"1", "", "z"};
    // A line ending inside an open quote: the grid can't pad it, the write closes it first.
    QTest::newRow("open quote") << QStringList{"a,b,c", "1,\"open"} << 1 << 2 << "z"
                                << QStringList{"1", "open", "z"};
}

void TestCellEditing::hostileValues()
{
    QFETCH(QStringList, lines);
    QFETCH(int, row);
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, fields);

    CellFixture f;
    TMainForm &form = f.startWith(lines);
    QVERIFY(f.toggleSwitch());
    f.clickCell(row, field);
    if (typed.contains(QLatin1Char('\n'))) {
        // Pasted, as from another program.
        RecordsFixture::setClipboardText(typed);
        f.box()->setFocus();
        f.box()->selectAll();
        QTest::keyClick(f.box(), Qt::Key_V, Qt::ControlModifier);
    } else {
        f.typeInBox(typed);
    }
    f.enter();
    QCOMPARE(form.document().lineCount(), std::size_t(lines.size()));
    const QString written = f.lines().at(row);
    QVERIFY2(!written.contains(QLatin1Char('\n')) && !written.contains(QLatin1Char('\r')), qPrintable(written));
    QCOMPARE(fieldsOf(written), fields);
    QCOMPARE(f.undoText(), QStringLiteral("Undo Cell Edit"));
    QCOMPARE(form.document().undoStack().undoCount(), 1);
}

void TestCellEditing::cellEditorOkAndCancel()
{
    CellFixture f;
    TMainForm &form = f.startWith(kPeople);
    QVERIFY(f.toggleSwitch());
    f.clickCell(2, 1);
    form.UpdateActions();
    QVERIFY(f.cells()->BtnCellEdit()->isEnabled());

    // Cancel: the box and the line stay.
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<TCellEditorForm *>(QApplication::activeModalWidget());
        if (!window)
            return;
        opened = true;
        QCOMPARE(window->windowTitle(), QStringLiteral("Cell Editor:  Row 3, Column 2"));
        QCOMPARE(window->memo()->toPlainText(), QStringLiteral("Bob"));
        window->memo()->setPlainText(QStringLiteral("changed"));
        window->reject();
    });
    f.cells()->BtnCellEditClick();
    QVERIFY(opened);
    QCOMPARE(f.box()->text(), QStringLiteral("Bob"));

    // OK from the grid menu: the text goes into the box; Enter there writes it. Enter in
    // the memo breaks no line, so only pasted text can bring one, and it becomes a space.
    opened = false;
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<TCellEditorForm *>(QApplication::activeModalWidget());
        if (!window)
            return;
        opened = true;
        QPlainTextEdit *memo = window->memo();
        memo->setFocus();
        memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo, QStringLiteral(" Jr"));
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(memo, Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(memo->toPlainText(), QStringLiteral("Bob Jr"));
        QCOMPARE(window->statusLine()->text(), QStringLiteral("Cursor Position: 6, Length: 6"));
        memo->insertPlainText(QStringLiteral("\nthe second"));
        QVERIFY(window->isVisible());
        window->findChild<QPushButton *>(QStringLiteral("BtnOK"))->click();
    });
    QVERIFY(RecordsFixture::choose(f.gridMenuItem(QStringLiteral("Edit Field in Cell Editor ..."))));
    QVERIFY(opened);
    QCOMPARE(f.box()->text(), QStringLiteral("Bob Jr the second"));
    QCOMPARE(f.lines().at(2), QStringLiteral("2,Bob,Rome"));
    f.enter();
    QCOMPARE(f.lines().at(2), QStringLiteral("2,Bob Jr the second,Rome"));

    // The window's place and the word-wrap choice are kept.
    const TIniFile ini(MainFormFixture::userIni());
    QVERIFY(ini.ReadString(QStringLiteral("ceWindow"), QStringLiteral("Width"), QString()).toInt() >= 380);
    QCOMPARE(ini.ReadString(QStringLiteral("options"), QStringLiteral("cbWordWrap"), QString()), QStringLiteral("1"));
}

void TestCellEditing::switchAndDirectEditingAreKept()
{
    {
        CellFixture f;
        f.startWith(kPeople);
        QVERIFY(f.toggleSwitch());
        f.cells()->cbDirectEditing()->click();
        // Suspended at exit: the switch the user chose is what is kept.
        f.form->SetdbMode(dbmBusy);
        f.form->SetdbMode(dbmBrowse);
        QVERIFY(f.closeAndDestroy());
    }
    const TIniFile ini(MainFormFixture::userIni());
    QCOMPARE(ini.ReadString(QStringLiteral("options"), QStringLiteral("lCellEdit"), QString()), QStringLiteral("1"));
    QCOMPARE(ini.ReadString(QStringLiteral("options"), QStringLiteral("cbDirectEditing"), QString()),
             QStringLiteral("1"));
    CellFixture again;
    TMainForm &form = again.startWith(kPeople);
    QVERIFY(again.cells()->isOn());
    QVERIFY(form.CellTextBar->isVisible());
    QVERIFY(again.cells()->cbDirectEditing()->isChecked());
}

void TestCellEditing::focusOnClick()
{
    // "lSetFocus" with direct editing: a click puts the keyboard in the box, without
    // selecting its text, so typing goes on at its end.
    CellFixture f;
    TMainForm &form = f.startWith(kPeople);
    QApplication::setActiveWindow(&form);
    form.settings().setValue(Key::lSetFocus, true);
    QVERIFY(f.toggleSwitch());
    f.cells()->cbDirectEditing()->setChecked(true);
    f.clickCell(2, 1);
    QVERIFY(f.box()->hasFocus());
    QVERIFY(!f.box()->hasSelectedText());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("by"));
    QCOMPARE(f.lines().at(2), QStringLiteral("2,Bobby,Rome"));
    // Without direct editing the grid keeps the keyboard.
    f.cells()->cbDirectEditing()->setChecked(false);
    f.clickCell(1, 1);
    QVERIFY(!f.box()->hasFocus());
}

void TestCellEditing::screenshot()
{
    // TABVOU_SCREENSHOT=prefix saves the window with the strip and the cell editor window.
    const QString target = qEnvironmentVariable("TABVOU_SCREENSHOT");
    CellFixture f;
    TMainForm &form = f.startWith(kPeople);
    QVERIFY(f.toggleSwitch());
    f.clickCell(1, 1);
    QImage window = form.grab().toImage();
    QImage editor;
    QTimer::singleShot(0, [&] {
        if (auto *w = qobject_cast<TCellEditorForm *>(QApplication::activeModalWidget())) {
            QTest::qWait(100);
            editor = w->grab().toImage();
            w->reject();
        }
    });
    f.cells()->BtnCellEditClick();
    QVERIFY(!window.isNull() && !editor.isNull());
    if (target.isEmpty())
        return;
    QVERIFY(window.save(target + "-cellstrip.png"));
    QVERIFY(editor.save(target + "-celleditor.png"));
}

QTEST_MAIN(TestCellEditing)
#include "tst_cellediting.moc"
