// Records through the real clipboard of the platform, as the user moves them in the main
// window: copying selected records, the whole document and chosen columns; pasting at and
// below the cursor (with Undo); a new document from the clipboard; emptying it; the commands
// following what the clipboard holds; and the "Clipboard" page with its viewer.
#include "recordsfixture.h"

#include "grid/checklistbox.h"
#include "grid/columnlists.h"
#include "records/clipboardoperations.h"
#include "shell/toolpages.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>

namespace {

// Six two-field records. The paste and undo tests compare the whole document with this list, and
// row k (from 0) holds "r(k+1)", so row 4 is "r5,e".
const QStringList kSix{"r1,a", "r2,b", "r3,c", "r4,d", "r5,e", "r6,f"};

// Finds the Clipboard tab's index in PageControl2 and asks whether that tab is shown, so the
// helper reports on the tab rather than on which page is in front.
bool clipboardPageVisible(TMainForm &form)
{
    return form.PageControl2->isTabVisible(form.PageControl2->indexOf(form.tsClipboard));
}

} // namespace

class TestClipboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void copySelectedRecords();
    void pasteAtAndBelow_data();
    void pasteAtAndBelow();
    void pasteNeedsAPosition();
    void pastedShortLineStaysShort();
    void commandsFollowTheClipboard();
    void newDocumentFromTheClipboard_data();
    void newDocumentFromTheClipboard();
    void newDocumentKeepsUnsavedWorkWhenTheSaveFails();
    void copyWholeDocument();
    void copyChosenColumns();
    void copyColumnsOfAShortLine();
    void emptyTheClipboard();
    void viewerPage();
    void viewerShowsTheStartOfALongText();
};

// Qt Test runs this before each test function. Fresh settings and an empty system clipboard keep
// one test's clipboard text from enabling commands or filling the viewer in the next.
void TestClipboard::init()
{
    QVERIFY(MainFormFixture::freshSettings());
    QApplication::clipboard()->clear();
}

void TestClipboard::copySelectedRecords()
{
    RecordsFixture f;
    // Rows 1 and 3 hold a quoted separator and doubled quotes, so the expected clipboard text
    // shows that the copy passes on the raw lines and does not re-quote fields.
    TMainForm &form = f.startWith({"r1,a", R"("r2,x",b)", "r3,c", R"(r4,"d ""q""")"});
    // The rows are selected out of order, 3 then 1, yet the copy lists row 1 ("r2,x") first, which
    // shows that the output follows row order.
    f.selectRows({3, 1});
    f.key(Qt::Key_C, Qt::ControlModifier);
    // The raw lines, quotes and all, in row order, each followed by a line break.
    QCOMPARE(RecordsFixture::clipboardText(), QStringLiteral("\"r2,x\",b\nr4,\"d \"\"q\"\"\"\n"));
    // Copying empties the selection, and it neither sets the changed flag nor records an undo
    // snapshot, because the document is only read.
    QCOMPARE(f.grid()->selectedRowCount(), 0);
    QVERIFY(!form.document().ldbChanged());
    QVERIFY(!form.document().hasSnapshot());

    // The same from the Edit menu and the grid menu.
    for (QAction *item : {f.menuItem(form.EditMenu, QStringLiteral("Copy Selected Record(s) ")),
                          f.gridMenuItem(QStringLiteral("Copy Selected Record(s)"))}) {
        // "old" is put on the clipboard before each item, so an item that did nothing would leave
        // it there and fail the compare below.
        RecordsFixture::setClipboardText(QStringLiteral("old"));
        f.clickRow(2);
        QVERIFY(RecordsFixture::choose(item));
        QCOMPARE(RecordsFixture::clipboardText(), QStringLiteral("r3,c\n"));
    }
}

void TestClipboard::pasteAtAndBelow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("firstPasted"); // row from 0
    // With row 4 ("r5,e") current, "at" inserts before it at row 4 and "below" inserts after it at
    // row 5; "Copy to Listview" behaves like "at".
    QTest::newRow("Ctrl+V") << "Ctrl+V" << 4;
    QTest::newRow("Edit menu, at") << "Edit:Paste Record(s) at Cursor Pos" << 4;
    QTest::newRow("Edit menu, below") << "Edit:Paste Record(s) Below Cursor Pos" << 5;
    QTest::newRow("grid menu, at") << "grid:Paste Record(s) at Cursor Pos" << 4;
    QTest::newRow("grid menu, below") << "grid:Paste Record(s) below Cursor Pos" << 5;
    QTest::newRow("Copy to Listview") << "ActCopy2LV" << 4;
}

void TestClipboard::pasteAtAndBelow()
{
    QFETCH(QString, how);
    QFETCH(int, firstPasted);
    RecordsFixture f;
    TMainForm &form = f.startWith(kSix);
    // The clipboard mixes \n and \r\n line ends. The expected lines carry no \r, so both kinds
    // split records, and the trailing break adds no empty record.
    RecordsFixture::setClipboardText(QStringLiteral("p1,x\np2,y\r\np3,z\n"));
    f.clickRow(4);
    if (how == "Ctrl+V")
        f.key(Qt::Key_V, Qt::ControlModifier);
    else if (how.startsWith("Edit:"))
        QVERIFY(RecordsFixture::choose(f.menuItem(form.EditMenu, how.mid(5))));
    else if (how.startsWith("grid:"))
        QVERIFY(RecordsFixture::choose(f.gridMenuItem(how.mid(5))));
    else
        QVERIFY(RecordsFixture::choose(form.ActCopy2LV));

    QStringList expected = kSix;
    // Inserting p3, then p2, then p1 at the same index leaves them in the order p1, p2, p3. For
    // firstPasted 4 this gives r1..r4, p1, p2, p3, r5, r6.
    for (const char *p : {"p3,z", "p2,y", "p1,x"})
        expected.insert(firstPasted, p);
    QCOMPARE(f.lines(), expected);
    // 6 records plus the 3 pasted ones make 9 model rows.
    QCOMPARE(f.grid()->csvModel()->rows(), 9);
    QCOMPARE(f.grid()->GetTextAtColRow(0, firstPasted), QStringLiteral("p1"));
    // The current record stays at row 4 whether the lines went at or below it.
    QCOMPARE(form.gridController().currentRecordRow(), 4);
    QVERIFY(form.document().ldbChanged());
    QCOMPARE(form.dbMode(), dbmBrowse);
    // The paste records an undo snapshot under this name, which is why the Undo below brings back
    // exactly kSix and 6 rows.
    QCOMPARE(form.document().snapshotName(), QStringLiteral("Paste Record(s)"));
    QVERIFY(f.prompter.messages().isEmpty());

    form.ActUndo->trigger();
    QCOMPARE(f.lines(), kSix);
    QCOMPARE(f.grid()->csvModel()->rows(), 6);
}

void TestClipboard::pasteNeedsAPosition()
{
    RecordsFixture f;
    TMainForm &form = f.startWith(kSix);
    RecordsFixture::setClipboardText(QStringLiteral("p\n"));
    // With no row selected there is no paste position.
    f.grid()->clearSelection();
    f.key(Qt::Key_V, Qt::ControlModifier);
    // Both Ctrl+V and the below-cursor handler are refused, and each shows the message once. The
    // document and its snapshot state stay untouched.
    form.clipboardOperations().pasterecordsbelowcursor1Click();
    QCOMPARE(f.prompter.messages(), (QStringList{"Select position to paste record(s)",
                                                 "Select position to paste record(s)"}));
    QCOMPARE(f.lines(), kSix);
    QVERIFY(!form.document().hasSnapshot());
}

void TestClipboard::pastedShortLineStaysShort()
{
    RecordsFixture f;
    TMainForm &form = f.startWith({"a,b,c", "d,e,f"});
    // A one-field line is pasted into a three-column document.
    RecordsFixture::setClipboardText(QStringLiteral("x\n"));
    f.clickRow(1);
    f.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.lines().at(1), QStringLiteral("x"));
    // Shown, the short line stays as it was pasted.
    QCOMPARE(form.gridController().model()->data(form.gridController().model()->index(1, 0)).toString(),
             QStringLiteral("x"));
    QCOMPARE(f.lines().at(1), QStringLiteral("x"));
}

void TestClipboard::commandsFollowTheClipboard()
{
    RecordsFixture f;
    TMainForm &form = f.startWith(kSix);
    QAction *pasteAt = f.menuItem(form.EditMenu, QStringLiteral("Paste Record(s) at Cursor Pos"));
    QAction *pasteBelow = f.menuItem(form.EditMenu, QStringLiteral("Paste Record(s) Below Cursor Pos"));
    // Every command that needs text on the clipboard. Because init emptied the clipboard, each
    // starts disabled, and each is enabled once text is set.
    const QList<QAction *> needText{pasteAt,
                                    pasteBelow,
                                    f.gridMenuItem(QStringLiteral("Paste Record(s) at Cursor Pos")),
                                    f.gridMenuItem(QStringLiteral("Paste Record(s) below Cursor Pos")),
                                    f.gridMenuItem(QStringLiteral("Paste from Clipboard as a new File")),
                                    form.ActNewFromClipboard,
                                    form.ActCopyasNewFile,
                                    form.ActCopy2LV,
                                    form.ActClipbClear,
                                    form.ActViewClpBrdContent};
    auto *toColumn = form.tsClipboard->findChild<QPushButton *>(QStringLiteral("BtnCopy2ListviewCol"));
    for (QAction *a : needText)
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
    QVERIFY(!toColumn->isEnabled());
    RecordsFixture::setClipboardText(QStringLiteral("text"));
    QVERIFY(form.clipboardOperations().clipboardHasText());
    for (QAction *a : needText)
        QVERIFY2(a->isEnabled(), qPrintable(a->text()));
    QVERIFY(toColumn->isEnabled());
    // The record commands still need browsing.
    form.SetdbMode(dbmBusy);
    QVERIFY(!pasteAt->isEnabled());
    QVERIFY(!form.ActCopy2LV->isEnabled());
    QVERIFY(form.ActClipbClear->isEnabled());
    form.SetdbMode(dbmBrowse);
    // With the clipboard empty again, the paste and new-from-clipboard commands are disabled once
    // more.
    QApplication::clipboard()->clear();
    QVERIFY(!pasteBelow->isEnabled());
    QVERIFY(!form.ActNewFromClipboard->isEnabled());
    // "New from Clipboard" is on the tool bar next to "New ...".
    const QList<QAction *> tools = form.FileToolBar->actions();
    QCOMPARE(tools.indexOf(form.ActNewFromClipboard), tools.indexOf(form.ActNewFile) + 1);
    QVERIFY(form.FileMenu->actions().contains(form.ActNewFromClipboard));
}

void TestClipboard::newDocumentFromTheClipboard_data()
{
    QTest::addColumn<QString>("how");
    // When separator detection is on, ";" is found and the data splits into 3 columns. When it is
    // off, the separator stays "," and each line is one column.
    QTest::addColumn<bool>("detect");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("columns");
    QTest::newRow("New from Clipboard, detected") << "ActNewFromClipboard" << true << ";" << 3;
    QTest::newRow("New from Clipboard, not detected") << "ActNewFromClipboard" << false << "," << 1;
    QTest::newRow("Copy as new File") << "ActCopyasNewFile" << true << ";" << 3;
    QTest::newRow("grid menu") << "grid" << true << ";" << 3;
    QTest::newRow("Ctrl+V into the empty window") << "Ctrl+V" << true << ";" << 3;
}

void TestClipboard::newDocumentFromTheClipboard()
{
    QFETCH(QString, how);
    QFETCH(bool, detect);
    QFETCH(QString, separator);
    QFETCH(int, columns);
    RecordsFixture f;
    TMainForm &form = f.startWith(kSix, QStringLiteral("/tmp/open.csv"));
    form.setDetectSeparator(detect);
    // Unsaved work is offered for saving first.
    form.document().setChanged(true);
    f.prompter.answer(DialogButton::No);
    RecordsFixture::setClipboardText(QStringLiteral("a;b;c\n1;2;3\n"));
    // This path first closes the file, which is where the save question is answered, and then
    // presses Ctrl+V in the empty window to make the new document.
    if (how == "Ctrl+V") {
        QVERIFY(RecordsFixture::choose(form.ActCloseFile));
        QCOMPARE(form.dbMode(), dbmInactive);
        QTest::keyClick(&form, Qt::Key_V, Qt::ControlModifier);
    } else if (how == "grid") {
        QVERIFY(RecordsFixture::choose(f.gridMenuItem(QStringLiteral("Paste from Clipboard as a new File"))));
    } else {
        QVERIFY(RecordsFixture::choose(how == "ActCopyasNewFile" ? form.ActCopyasNewFile : form.ActNewFromClipboard));
    }
    QCOMPARE(f.prompter.messages(), QStringList{"Save changes?"});
    QCOMPARE(f.lines(), (QStringList{"a;b;c", "1;2;3"}));
    // The new document has no file name yet and counts as changed. Refresh is disabled because
    // there is no file to reload from.
    QCOMPARE(form.document().fileName(), QStringLiteral("[none]"));
    QVERIFY(form.document().ldbChanged());
    QCOMPARE(form.dbMode(), dbmBrowse);
    QCOMPARE(form.GetSeparator(), separator);
    QCOMPARE(f.grid()->columnCount(), columns);
    QCOMPARE(f.grid()->csvModel()->rows(), 2);
    QVERIFY(!form.ActRefresh->isEnabled());
}

void TestClipboard::newDocumentKeepsUnsavedWorkWhenTheSaveFails()
{
    RecordsFixture f;
    // A document without a name: "Save changes?" Yes asks for a name, and the user cancels.
    TMainForm &form = f.startWith(kSix, Document::noFileName());
    form.document().setChanged(true);
    RecordsFixture::setClipboardText(QStringLiteral("x,y\n"));
    // Yes needs a file name, and the file dialog is answered with nothing, as a cancel. The save
    // fails, so no new document replaces the unsaved six rows, which stay changed.
    f.prompter.answer(DialogButton::Yes);
    f.prompter.script().answerFile(std::nullopt);
    QVERIFY(RecordsFixture::choose(form.ActNewFromClipboard));
    QCOMPARE(f.lines(), kSix);
    QVERIFY(form.document().ldbChanged());
    QCOMPARE(form.dbMode(), dbmBrowse);
}

void TestClipboard::copyWholeDocument()
{
    RecordsFixture f;
    TMainForm &form = f.startWith(kSix);
    // The elapsed label is made visible so the copy's timing text can be checked.
    form.setElapsedLabelVisible(true);
    QVERIFY(RecordsFixture::choose(f.menuItem(form.EditMenu, QStringLiteral("Copy Listview to Clipboard"))));
    // The whole document is copied as its lines joined with \n, with a final break after the last
    // line.
    QCOMPARE(RecordsFixture::clipboardText(), kSix.join('\n') + '\n');
    QVERIFY(form.ElapsedLabel->text().startsWith(QStringLiteral("copied in: ")));
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(!form.document().ldbChanged());
}

void TestClipboard::copyChosenColumns()
{
    RecordsFixture f;
    TMainForm &form = f.startWith({"a,b,c", R"(1,"2,5",3)", "x,y,z"});
    // Checking columns in the cbData2Clip list chooses which columns to copy. The copy button sits
    // in the same group box as this list.
    CheckListBox *list = form.gridController().lists()->checkList(QStringLiteral("cbData2Clip"));
    QGroupBox *group = qobject_cast<QGroupBox *>(list->parentWidget());
    QVERIFY(group);
    auto *copy = group->findChild<QPushButton *>(QStringLiteral("BtnData2Clipboard"));
    QVERIFY(copy && copy->isEnabled());
    RecordsFixture::setClipboardText(QStringLiteral("old"));
    // Nothing checked: nothing happens.
    copy->click();
    QCOMPARE(RecordsFixture::clipboardText(), QStringLiteral("old"));

    // Columns 1 and 2 are checked (b and c). In row 2 the value "2,5" keeps its quotes in the
    // output.
    list->setChecked(1, true);
    list->setChecked(2, true);
    copy->click();
    QCOMPARE(RecordsFixture::clipboardText(), QStringLiteral("b,c\n\"2,5\",3\ny,z\n"));
    // A hidden column is left out.
    form.gridController().cbHideCols()->setChecked(2, true);
    form.gridController().HideColumns();
    list->setChecked(0, true);
    copy->click();
    QCOMPARE(RecordsFixture::clipboardText(), QStringLiteral("a,b\n1,\"2,5\"\nx,y\n"));
    QVERIFY(f.prompter.messages().isEmpty());
    QVERIFY(!form.document().ldbChanged());
}

void TestClipboard::copyColumnsOfAShortLine()
{
    RecordsFixture f;
    TMainForm &form = f.startWith({"a,b,c", "x"});
    CheckListBox *list = form.gridController().lists()->checkList(QStringLiteral("cbData2Clip"));
    // Row 2 is just "x", with one field, but the third column is asked for. The message names the
    // row and column, and nothing is copied, not even row 1's value.
    list->setChecked(2, true);
    RecordsFixture::setClipboardText(QStringLiteral("old"));
    form.clipboardOperations().BtnData2ClipboardClick();
    QCOMPARE(f.prompter.messages(),
             QStringList{"Row 2 has 1 field(s); column 3 has no value there. Nothing was copied."});
    QCOMPARE(RecordsFixture::clipboardText(), QStringLiteral("old"));
}

void TestClipboard::emptyTheClipboard()
{
    // The test runs once with a document open and once after closing it, which puts the window in
    // dbmInactive.
    for (const bool withDocument : {true, false}) {
        RecordsFixture f;
        TMainForm &form = f.startWith(kSix);
        if (!withDocument)
            QVERIFY(RecordsFixture::choose(form.ActCloseFile));
        const TDBmode mode = form.dbMode();
        RecordsFixture::setClipboardText(QStringLiteral("something"));
        // The viewer is filled first, so the test can also show that emptying the clipboard
        // empties the viewer.
        form.clipboardOperations().ActViewClpBrdContentExecute();
        QCOMPARE(form.clipboardOperations().ClpBrdMemo()->toPlainText(), QStringLiteral("something"));
        QVERIFY(RecordsFixture::choose(form.ActClipbClear));
        QVERIFY(RecordsFixture::clipboardText().isEmpty());
        QVERIFY(form.clipboardOperations().ClpBrdMemo()->toPlainText().isEmpty());
        QVERIFY(!form.ActClipbClear->isEnabled());
        // Emptying the clipboard opens no document.
        QCOMPARE(form.dbMode(), mode);
    }
}

void TestClipboard::viewerPage()
{
    RecordsFixture f;
    TMainForm &form = f.startWith(kSix);
    QPlainTextEdit *memo = form.clipboardOperations().ClpBrdMemo();
    QAction *viewerItem = f.menuItem(form.ViewMenu, QStringLiteral("Clipboard Viewer"));
    // The Clipboard page starts shown, but the Navigation page is in front.
    QVERIFY(clipboardPageVisible(form));
    QCOMPARE(form.PageControl2->currentWidget(), form.tsNavigation);
    // The Navigation page in front: a clipboard change leaves the viewer empty.
    RecordsFixture::setClipboardText(QStringLiteral("one\ntwo"));
    QVERIFY(memo->toPlainText().isEmpty());
    // Turning to the page shows the clipboard, and so does every change while it is shown.
    form.PageControl2->setCurrentWidget(form.tsClipboard);
    QCOMPARE(memo->toPlainText(), QStringLiteral("one\ntwo"));
    RecordsFixture::setClipboardText(QStringLiteral("three"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("three"));
    QVERIFY(form.ClipboardMenu->menuAction()->isVisible());

    // What the user writes in the viewer is what "New from Clipboard" takes.
    memo->selectAll();
    QTest::keyClicks(memo, "u;v");
    QVERIFY(RecordsFixture::choose(form.ActCopyasNewFile));
    QCOMPARE(f.lines(), QStringList{"u;v"});

    // View > "Clipboard Viewer" hides the page, and shows it again with the clipboard in it.
    QVERIFY(RecordsFixture::choose(viewerItem));
    QVERIFY(!clipboardPageVisible(form));
    QCOMPARE(form.PageControl2->currentIndex(), 0);
    QVERIFY(!viewerItem->isChecked());
    QVERIFY(RecordsFixture::choose(viewerItem));
    QVERIFY(clipboardPageVisible(form));
    QCOMPARE(form.PageControl2->currentWidget(), form.tsClipboard);
    QVERIFY(viewerItem->isChecked());
    QCOMPARE(memo->toPlainText(), QStringLiteral("three"));

    // "Copy to Listview Column ..." brings the page where clipboard data goes into a column.
    form.tsClipboard->findChild<QPushButton *>(QStringLiteral("BtnCopy2ListviewCol"))->click();
    QCOMPARE(form.PageControl1->currentIndex(), int(tpColumnEdit2));
}

void TestClipboard::viewerShowsTheStartOfALongText()
{
    RecordsFixture f;
    TMainForm &form = f.startWith(kSix);
    // The Clipboard page is put in front so that clipboard changes reach the viewer.
    form.PageControl2->setCurrentWidget(form.tsClipboard);
    QString text;
    // Each line is 36 characters: an 8-digit zero-padded number, a comma, 26 letters and a break.
    // The loop stops once the text is longer than kViewerLimit + 100, so it surely goes past the
    // limit.
    const QString line = QStringLiteral("%1,abcdefghijklmnopqrstuvwxyz\n");
    for (int i = 0; text.size() <= ClipboardOperations::kViewerLimit + 100; ++i)
        text += line.arg(i, 8, 10, QLatin1Char('0'));
    RecordsFixture::setClipboardText(text);
    ClipboardOperations &clipboard = form.clipboardOperations();
    // For a long text the viewer shows only a leading part that ends at a line break and stays
    // within the limit. That part is read-only, and a note label is shown.
    QVERIFY(clipboard.viewerShowsPart());
    const QString shown = clipboard.ClpBrdMemo()->toPlainText();
    QVERIFY(shown.size() <= ClipboardOperations::kViewerLimit);
    QVERIFY(text.startsWith(shown));
    QVERIFY(shown.endsWith(QLatin1Char('\n')));
    QVERIFY(clipboard.ClpBrdMemo()->isReadOnly());
    QVERIFY(form.tsClipboard->findChild<QLabel *>(QStringLiteral("ClpBrdNote"))->isVisible());
    // Pasting takes the whole text.
    f.clickRow(0);
    f.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.lines().size(), kSix.size() + text.count(QLatin1Char('\n')));
    // A short text is shown whole again, and may be edited.
    RecordsFixture::setClipboardText(QStringLiteral("short"));
    QVERIFY(!clipboard.viewerShowsPart());
    QVERIFY(!clipboard.ClpBrdMemo()->isReadOnly());
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
