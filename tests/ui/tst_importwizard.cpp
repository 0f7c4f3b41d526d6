// "Import Text ..." through the main window: the wizard driven as a user drives it (dialogs
// answered by the scripted prompter, clicks and keys in the preview), each kind finished into
// an open document, every refusal leaving the open document and the wizard as they were, the
// crippled file repaired with its backup, and the wizard's settings.
#include "filesfixture.h"

#include "document/separatorchooser.h"
#include "files/importoperations.h"
#include "files/importpreview.h"
#include "files/importwizard.h"
#include "grid/gridcontroller.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <functional>

using testsupport::readFile;

namespace {

// The fixed-width sample that both fixed-width tests import. Both have to end up with
// kFixedResult.
const QString kFixed = testsupport::dataPath(QStringLiteral("cli/fixed-width.txt"));
// A name holding a comma and quotes comes out in double quotes, with its inner quotes doubled.
// Accented letters are kept, and a row holding only a code gets two empty fields.
const QByteArray kFixedResult("Code,Name,Qty\r\n"
                              "A01,Crème brûlée,12\r\n"
                              "B777,Smørbrød,3\r\n"
                              "C3,\"Café, \"\"noir\"\"\",150\r\n"
                              "D4,,\r\n");

// Adds to FilesFixture the steps that open the wizard from the File menu and fill in its first
// page.
struct ImportFixture : FilesFixture
{
    // Shows the wizard from the File menu command and runs steps in it while it is open.
    // True when the wizard was there; it is closed afterwards if the steps left it open.
    bool runWizard(const std::function<void(TImportForm &)> &steps)
    {
        bool shown = false;
        // The timer is queued before the command is triggered, so it fires inside the event loop
        // of the modal wizard and finds it as the active modal widget. If no wizard is modal when
        // it fires, shown stays false.
        QTimer::singleShot(0, [&] {
            auto *wizard = qobject_cast<TImportForm *>(QApplication::activeModalWidget());
            if (!wizard)
                return;
            shown = true;
            steps(*wizard);
            // Closing the wizard lets the trigger call return; a modal wizard left open would keep
            // the test waiting.
            if (wizard->isVisible())
                wizard->reject();
        });
        // QAction::trigger does nothing on a disabled action, so the enabled states are brought up
        // to date first.
        form->UpdateActions();
        form->ActImportText->trigger();
        return shown;
    }

    // Chooses the source and the target through their dialogs and the kind, then Next.
    static void choose(TImportForm &wizard, ScriptedUiPrompter &prompter, const QString &source,
                       const QString &target, ImportKind kind)
    {
        // Queues the file that the scripted prompter hands to the next file dialog; the button
        // then opens that dialog.
        prompter.script().answerFile(source);
        wizard.findChild<QPushButton *>("BtnOpenFile")->click();
        // An empty target skips the save dialog, because the crippled kind needs only a source.
        if (!target.isEmpty()) {
            prompter.script().answerFile(target);
            wizard.findChild<QPushButton *>("BtnSaveFile")->click();
        }
        // The kind buttons are named rbKind followed by the kind's integer value, for example
        // rbKind3 for the crippled file.
        wizard.findChild<QRadioButton *>(QStringLiteral("rbKind%1").arg(int(kind)))->click();
        wizard.nextButton()->click();
    }
};

// A mouse click in the preview, just left of character column of row (both from 0).
void clickAt(ImportPreview *preview, int row, int column)
{
    // Scintilla gives the character's position, then its pixel point (the left edge of the
    // character) and the height of that line.
    const long pos = preview->positionFromLineIndex(row, column);
    const int x = int(preview->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = int(preview->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, pos));
    const int height = int(preview->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, static_cast<unsigned long>(row)));
    // One pixel past the left edge and halfway down the line, the click falls inside that row and
    // just before the character, where the caret then stands.
    QTest::mouseClick(preview->viewport(), Qt::LeftButton, {}, QPoint(x + 1, y + height / 2));
}

// Keys typed at character column of row (both from 0).
void typeAt(ImportPreview *preview, int row, int column, const QString &text)
{
    // The caret is placed first, so the typed characters are inserted at that column, moving the
    // rest of the row to the right.
    preview->setCursorPosition(row, column);
    QTest::keyClicks(preview, text);
}

void setText(TImportForm &wizard, const char *name, const QString &text)
{
    auto *edit = wizard.findChild<QLineEdit *>(QLatin1String(name));
    // A missing field fails the test. QVERIFY2 returns only from this helper, but the failure is
    // still recorded.
    QVERIFY2(edit, name);
    edit->setText(text);
}

// The position of the horizontal cursor dropped onto the positions field, as a drag of it ends.
void dropPosition(TImportForm &wizard)
{
    // The data is the text of the cursor-position label, under the wizard's own MIME type.
    QMimeData mime;
    mime.setData(QStringLiteral("application/x-tabvou-cursor-position"),
                 wizard.cursorPositionLabel()->text().toUtf8());
    QLineEdit *positions = wizard.positionsEdit();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(positions, &enter);
    // The drop is sent only after the enter event is accepted, which shows that the field takes
    // this MIME type. sendEvent delivers both events at once, so the field is updated when this
    // returns.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(positions, &drop);
}

} // namespace

class TestImportWizard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void delimitedEndToEnd();
    void blanksEndToEnd();
    void fixedManualEndToEnd();
    void fixedTemplateByDragAndDrop();
    void crippledRepairWithBackup();
    void crippledRowNoLongerInTheFileIsRefused_data();
    void crippledRowNoLongerInTheFileIsRefused();
    void crippledWithoutRowOpensTheFileUnchanged();
    void refusalsLeaveTheDocumentOpen_data();
    void refusalsLeaveTheDocumentOpen();
    void nextRefusals();
    void failedTargetWriteKeepsTheLines();
    void settingsAndRememberedFiles();
};

void TestImportWizard::init()
{
    // These tests read and check the user's settings file, so they need the fresh HOME that ctest
    // gives them.
    if (!FilesFixture::freshSettings())
        QSKIP("runs only with the test's own HOME (ctest)");
}

void TestImportWizard::delimitedEndToEnd()
{
    ImportFixture f;
    // An open document with an unsaved edit makes Finish ask about saving before the import
    // replaces it.
    const QString open = f.write("open.csv", "x,y\r\n");
    TMainForm &form = f.start(open);
    f.edit(0, QStringLiteral("changed,y"));
    // Two lines of preamble come before the semicolon-separated rows that are to be kept.
    const QString source = f.write("source.txt", "Report\r\nnote\r\na;b\r\n1;2\r\n3;4\r\n");
    const QString target = f.path("target.csv");

    QString header;
    int previewRows = 0;
    const bool shown = f.runWizard([&](TImportForm &wizard) {
        ImportFixture::choose(wizard, f.prompter, source, target, ImportKind::Delimited);
        QCOMPARE(wizard.currentPage(), int(TImportForm::ImportPage));
        // The header is read here because the wizard is closed when the steps end.
        header = wizard.headerText();
        // Fewer visible rows read the preview again.
        wizard.findChild<QSpinBox *>("IntEdit1")->setValue(4);
        previewRows = wizard.preview()->rowCount();
        // A click on the third row makes it the start row.
        clickAt(wizard.preview(), 2, 1);
        // Row index 2, the third row, shows as start row 3, counted from 1.
        QCOMPARE(wizard.startRowEdit()->text(), QStringLiteral("3"));
        wizard.findChild<QRadioButton *>("rbDelimitedSemiColon")->click();
        // The open document's changes are offered for saving first; No drops them.
        f.prompter.answer(DialogButton::No);
        wizard.finishButton()->click();
        QVERIFY(!wizard.isVisible());
    });
    QVERIFY(shown);
    QCOMPARE(header, QStringLiteral("select separator and row to start from"));
    QCOMPARE(previewRows, 4);
    QCOMPARE(f.prompter.messages(), QStringList{"Save changes?"});
    // The first two lines are gone, the rest is kept as it was and split by ";".
    QCOMPARE(f.lines(), (QStringList{"a;b", "1;2", "3;4"}));
    QCOMPARE(f.document().fileName(), target);
    // The document was just written to the target, so it counts as unchanged.
    QVERIFY(!f.document().ldbChanged());
    QCOMPARE(form.GetSeparator(), QStringLiteral(";"));
    QCOMPARE(form.gridCountInfo().columns, 2);
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(!f.document().fixedImport());
    QCOMPARE(readFile(target), QByteArray("a;b\r\n1;2\r\n3;4\r\n"));
    // No means the edited line was dropped: the file that was open keeps its old bytes.
    QCOMPARE(readFile(open), QByteArray("x,y\r\n"));
}

void TestImportWizard::blanksEndToEnd()
{
    ImportFixture f;
    TMainForm &form = f.start();
    const QString source = f.write("blanks.txt", "abcdefghi\r\n123456789\r\n12 45\r\n");
    const QString target = f.path("blanks.csv");
    const bool shown = f.runWizard([&](TImportForm &wizard) {
        ImportFixture::choose(wizard, f.prompter, source, target, ImportKind::Blanks);
        QCOMPARE(wizard.headerText(), QStringLiteral("insert spaces and select rows"));
        // The user inserts the blanks into the first row, then clicks the row to start from.
        typeAt(wizard.preview(), 0, 3, QStringLiteral(" "));
        typeAt(wizard.preview(), 0, 7, QStringLiteral(" "));
        QCOMPARE(wizard.preview()->rowText(0), std::string("abc def ghi"));
        clickAt(wizard.preview(), 1, 0);
        QCOMPARE(wizard.startRowEdit()->text(), QStringLiteral("2"));
        wizard.finishButton()->click();
        QVERIFY(!wizard.isVisible());
    });
    QVERIFY(shown);
    QVERIFY(f.prompter.messages().isEmpty());
    // A line with blanks of its own gets more fields; a short one its blanks at the end.
    QCOMPARE(f.lines(), (QStringList{"123 456 789", "12  45 "}));
    QCOMPARE(form.GetSeparator(), QStringLiteral(" "));
    // A blank is none of the named separators, so the main window's chooser shows Other.
    QCOMPARE(form.separatorChooser()->choice(), SeparatorChoice::Other);
    // The columns are those of the marked row.
    QCOMPARE(form.gridCountInfo().columns, 3);
    QCOMPARE(readFile(target), QByteArray("123 456 789\r\n12  45 \r\n"));
}

void TestImportWizard::fixedManualEndToEnd()
{
    ImportFixture f;
    TMainForm &form = f.start();
    const QString target = f.path("fixed.csv");
    const bool shown = f.runWizard([&](TImportForm &wizard) {
        ImportFixture::choose(wizard, f.prompter, kFixed, target, ImportKind::FixedWidth);
        // Page 0 is the manual way, where separators are typed into a row; page 1 is the template,
        // where positions are listed.
        QCOMPARE(wizard.fixedPages()->currentIndex(), 0);
        QCOMPARE(wizard.headerText(), QStringLiteral("select one of the separators and add separator"));
        // Commas inserted into the second row where the fields end.
        typeAt(wizard.preview(), 1, 6, QStringLiteral(","));
        typeAt(wizard.preview(), 1, 20, QStringLiteral(","));
        QCOMPARE(wizard.preview()->rowText(1), std::string("Code  ,Name         ,Qty"));
        // The marked row is counted from 1, so 2 is the row the commas went into.
        setText(wizard, "EdMarkedRowManual", QStringLiteral("2"));
        clickAt(wizard.preview(), 1, 0);
        QCOMPARE(wizard.startRowEdit()->text(), QStringLiteral("2"));
        wizard.finishButton()->click();
        QVERIFY(!wizard.isVisible());
    });
    QVERIFY(shown);
    QCOMPARE(readFile(target), kFixedResult);
    // The document holds the same quoted line as the target file, not the raw fixed-width text.
    QCOMPARE(f.lines().value(3), QStringLiteral("C3,\"Café, \"\"noir\"\"\",150"));
    QCOMPARE(f.document().fileName(), target);
    QVERIFY(f.document().fixedImport());
    QCOMPARE(form.gridCountInfo().columns, 3);
    QCOMPARE(form.GetSeparator(), QStringLiteral(","));

    // An ordinary load forgets where the lines came from.
    f.open(target);
    // Opening the target again is an ordinary load, so the fixed-import flag is false again.
    QVERIFY(!f.document().fixedImport());
}

void TestImportWizard::fixedTemplateByDragAndDrop()
{
    ImportFixture f;
    f.start();
    const QString target = f.path("template.csv");
    const bool shown = f.runWizard([&](TImportForm &wizard) {
        ImportFixture::choose(wizard, f.prompter, kFixed, target, ImportKind::FixedWidth);
        // Switching to the template page changes the header.
        wizard.fixedPages()->setCurrentIndex(1);
        QCOMPARE(wizard.headerText(),
                 QStringLiteral("select one of the separators and add separator positions"));
        // The field may already hold positions, so it is cleared and only the dropped positions
        // count.
        wizard.positionsEdit()->clear();
        // Where the caret stands is dragged onto the positions: 7, then 21.
        clickAt(wizard.preview(), 2, 6);
        QCOMPARE(wizard.cursorPositionLabel()->text(), QStringLiteral("7"));
        dropPosition(wizard);
        clickAt(wizard.preview(), 2, 20);
        QCOMPARE(wizard.cursorPositionLabel()->text(), QStringLiteral("21"));
        dropPosition(wizard);
        // Each drop adds its position, separated by a blank.
        QCOMPARE(wizard.positionsEdit()->text(), QStringLiteral("7 21"));
        // The click set the template's start row; the user types another.
        QCOMPARE(wizard.startRowEdit()->text(), QStringLiteral("3"));
        setText(wizard, "EdStartRowTemplate", QStringLiteral("2"));
        wizard.finishButton()->click();
        QVERIFY(!wizard.isVisible());
    });
    QVERIFY(shown);
    QCOMPARE(readFile(target), kFixedResult);
    QVERIFY(f.document().fixedImport());
    const TIniFile ini(FilesFixture::userIni());
    // The template's positions and start row, and the chosen kind, are written to the user's
    // settings.
    QCOMPARE(ini.ReadString("template", "pos", QString()), QStringLiteral("7 21"));
    QCOMPARE(ini.ReadString("template", "startregel", QString()), QStringLiteral("2"));
    QCOMPARE(ini.ReadInteger("import", "rgWichFileType", -1), 2);
}

void TestImportWizard::crippledRepairWithBackup()
{
    ImportFixture f;
    TMainForm &form = f.start();
    // The header row lacks a field; it also holds an escape, a tab and a NUL, which must survive.
    const QByteArray row("name;\x1B\tco\0de", 12);
    const QByteArray original = "My title\r\n" + row + "\r\n1;2;3\r\n4;5;6\r\n";
    const QString source = f.write("crippled.csv", original);
    QString countBefore;
    QString countAfter;
    QString selected;
    const bool shown = f.runWizard([&](TImportForm &wizard) {
        ImportFixture::choose(wizard, f.prompter, source, QString(), ImportKind::Crippled);
        QCOMPARE(wizard.currentPage(), int(TImportForm::CrippledPage));
        QCOMPARE(wizard.headerText(), QStringLiteral("open crippled Source File"));
        wizard.findChild<QRadioButton *>("rbCrippledSemiColon")->click();
        // Loads the source into the crippled preview: the title, the short row and two data rows
        // make 4 rows.
        wizard.findChild<QPushButton *>("LbButton1")->click();
        QCOMPARE(wizard.findChild<QLabel *>("LblCrippledFile")->text(), source);
        QCOMPARE(wizard.crippledPreview()->rowCount(), 4);
        // Selects the second row. With the semicolon chosen, it counts 2 fields, against 3 in each
        // data row.
        clickAt(wizard.crippledPreview(), 1, 0);
        selected = wizard.findChild<QLabel *>("LblSelectedRow")->text();
        countBefore = wizard.findChild<QLabel *>("LblCountField")->text();
        // A separator appended at the end of the row.
        QTest::keyClick(wizard.crippledPreview(), Qt::Key_End);
        QTest::keyClicks(wizard.crippledPreview(), QStringLiteral(";"));
        countAfter = wizard.findChild<QLabel *>("LblCountField")->text();
        wizard.finishButton()->click();
        QVERIFY(!wizard.isVisible());
    });
    QVERIFY(shown);
    QCOMPARE(selected, QStringLiteral("Selected Row: 2"));
    QCOMPARE(countBefore, QStringLiteral("Count Field: 2"));
    QCOMPARE(countAfter, QStringLiteral("Count Field: 3"));
    QVERIFY(f.prompter.messages().isEmpty());
    // The source keeps a backup of itself and gets the repaired row, escape included.
    QCOMPARE(readFile(f.path("crippled.~csv")), original);
    QCOMPARE(readFile(source), "My title\r\n" + row + ";\r\n1;2;3\r\n4;5;6\r\n");
    // It is open from the repaired row on, split by the chosen separator.
    QCOMPARE(f.document().fileName(), source);
    // The start row is the repaired row. The title above it is kept as a skipped line, so the
    // first document line is the repaired row and the second is "1;2;3".
    QCOMPARE(f.files().startRow(), 2);
    QCOMPARE(testsupport::linesOf(f.document().skippedLines()), QStringList{"My title"});
    QCOMPARE(f.lines().value(1), QStringLiteral("1;2;3"));
    QCOMPARE(form.GetSeparator(), QStringLiteral(";"));
    QCOMPARE(form.gridCountInfo().columns, 3);
}

void TestImportWizard::crippledRowNoLongerInTheFileIsRefused_data()
{
    // Each row is a different way for the row selected in the preview to stop matching the file.
    QTest::addColumn<bool>("lineBreakTyped"); // a line break typed above the selected row
    QTest::addColumn<QByteArray>("fileNow");  // non-empty: the file as another program left it
    QTest::newRow("line break typed above the row") << true << QByteArray();
    QTest::newRow("file changed since it was read") << false << QByteArray("a,b\r\nX,Y,Z\r\n");
    QTest::newRow("file cut short since it was read") << false << QByteArray("a,b\r\n");
}

void TestImportWizard::crippledRowNoLongerInTheFileIsRefused()
{
    QFETCH(bool, lineBreakTyped);
    QFETCH(QByteArray, fileNow);
    ImportFixture f;
    const QString open = f.write("open.csv", "x,y\r\n");
    f.start(open);
    // Row 2 is "1,2,3"; the header "a,b" has one field less.
    const QByteArray original("a,b\r\n1,2,3\r\n");
    const QString source = f.write("crippled.csv", original);
    bool stillOpen = false;
    const bool shown = f.runWizard([&](TImportForm &wizard) {
        ImportFixture::choose(wizard, f.prompter, source, QString(), ImportKind::Crippled);
        wizard.findChild<QPushButton *>("LbButton1")->click();
        if (lineBreakTyped) {
            // The rows of the preview no longer stand against the file's.
            wizard.crippledPreview()->setCursorPosition(0, 0);
            QTest::keyClick(wizard.crippledPreview(), Qt::Key_Return);
        }
        // Column 3 of row index 1 is reported as selected row 2. The comma typed there changes
        // only the preview.
        clickAt(wizard.crippledPreview(), 1, 3);
        QCOMPARE(wizard.selectedRow(), 2);
        QTest::keyClicks(wizard.crippledPreview(), QStringLiteral(","));
        if (!fileNow.isEmpty())
            QVERIFY(testsupport::writeFile(source, fileNow));
        wizard.finishButton()->click();
        stillOpen = wizard.isVisible();
    });
    QVERIFY(shown);
    // In every row the wizard stays open with the message, and it neither writes the source nor
    // makes a backup. The document that was open stays open.
    QVERIFY(stillOpen);
    QVERIFY(f.prompter.lastMessage().contains(QStringLiteral("open the crippled file again")));
    QCOMPARE(readFile(source), fileNow.isEmpty() ? original : fileNow);
    QVERIFY(!QFile::exists(f.path("crippled.~csv")));
    QCOMPARE(f.document().fileName(), open);
}

void TestImportWizard::crippledWithoutRowOpensTheFileUnchanged()
{
    ImportFixture f;
    TMainForm &form = f.start();
    const QByteArray original("a|b\r\n1|2|3\r\n");
    const QString source = f.write("crippled.csv", original);
    const bool shown = f.runWizard([&](TImportForm &wizard) {
        ImportFixture::choose(wizard, f.prompter, source, QString(), ImportKind::Crippled);
        wizard.findChild<QRadioButton *>("rbCrippledPipe")->click();
        // No row was selected, so Finish opens the file as it is, without rewriting it or backing
        // it up.
        wizard.finishButton()->click();
        QVERIFY(!wizard.isVisible());
    });
    QVERIFY(shown);
    QVERIFY(f.prompter.messages().isEmpty());
    QCOMPARE(readFile(source), original);
    QVERIFY(!QFile::exists(f.path("crippled.~csv")));
    QCOMPARE(f.document().fileName(), source);
    QCOMPARE(f.lines(), (QStringList{"a|b", "1|2|3"}));
    QCOMPARE(form.GetSeparator(), QStringLiteral("|"));
    // The grid takes its two columns from the first line, although the second line has three
    // fields.
    QCOMPARE(form.gridCountInfo().columns, 2);
}

void TestImportWizard::refusalsLeaveTheDocumentOpen_data()
{
    QTest::addColumn<int>("kind");
    // The source file has three lines, so 4 is past the end, and 7 is past the end for the
    // template.
    QTest::addColumn<QString>("startRow");  // typed into the kind's start row
    QTest::addColumn<QString>("markedRow"); // kinds 1 and 2 "Manual"; empty: left as it is
    QTest::addColumn<QString>("positions"); // non-empty: kind 2 on its "Template" page
    // A null value leaves the Other choice alone. An empty but non-null value makes the test click
    // the kind's Other button, without typing a character.
    QTest::addColumn<QString>("other");     // non-null: "other" chosen with this text
    QTest::addColumn<QString>("message");

    const QString startForm = QStringLiteral("Select a row to start form");
    const QString selectRows = QStringLiteral("Please select row(s)");
    const QString separator = QStringLiteral("An error occured, \r\nset the correct separator\r\ntry again");
    const int delimited = int(ImportKind::Delimited);
    const int blanks = int(ImportKind::Blanks);
    const int fixed = int(ImportKind::FixedWidth);
    QTest::newRow("kind 0, no start row") << delimited << "" << "" << "" << QString() << startForm;
    QTest::newRow("kind 0, start row past the end") << delimited << "4" << "" << "" << QString() << startForm;
    QTest::newRow("kind 0, other without a character") << delimited << "1" << "" << "" << "" << separator;
    QTest::newRow("kind 1, no start row") << blanks << "" << "1" << "" << QString() << selectRows;
    QTest::newRow("kind 1, start row past the end") << blanks << "4" << "1" << "" << QString() << selectRows;
    QTest::newRow("kind 1, marked row below the preview") << blanks << "1" << "9" << "" << QString() << selectRows;
    QTest::newRow("kind 2, marked row below the preview") << fixed << "1" << "9" << "" << QString() << separator;
    QTest::newRow("kind 2, start row past the end") << fixed << "4" << "1" << "" << QString() << separator;
    QTest::newRow("kind 2, other without a character") << fixed << "1" << "1" << "" << "" << separator;
    QTest::newRow("template, positions not ascending") << fixed << "1" << "" << "45 1" << QString() << separator;
    QTest::newRow("template, position not a number") << fixed << "1" << "" << "4 x" << QString() << separator;
    QTest::newRow("template, position zero") << fixed << "1" << "" << "0 4" << QString() << separator;
    QTest::newRow("template, start row past the end") << fixed << "7" << "" << "4" << QString() << separator;
}

void TestImportWizard::refusalsLeaveTheDocumentOpen()
{
    QFETCH(int, kind);
    QFETCH(QString, startRow);
    QFETCH(QString, markedRow);
    QFETCH(QString, positions);
    QFETCH(QString, other);
    QFETCH(QString, message);

    ImportFixture f;
    const QString open = f.write("open.csv", "x,y\r\n");
    f.start(open);
    // An unsaved edit shows that a refusal comes before the open document is closed: no save
    // question is asked and the edit survives.
    f.edit(0, QStringLiteral("unsaved,y"));
    const QString source = f.write("three.txt", "abc def\r\n123456\r\n654321\r\n");
    const QString target = f.path("never.csv");
    int pageAfter = -1;
    bool stillOpen = false;
    const bool shown = f.runWizard([&](TImportForm &wizard) {
        ImportFixture::choose(wizard, f.prompter, source, target, ImportKind(kind));
        // Positions send the fixed kind to its template page. Otherwise the blanks kind and the
        // manual page each get their own marked-row field, and the delimited kind has none.
        if (!positions.isEmpty()) {
            wizard.fixedPages()->setCurrentIndex(1);
            wizard.positionsEdit()->setText(positions);
        } else if (kind == int(ImportKind::Blanks)) {
            setText(wizard, "EdMarkedRowBlanks", markedRow);
        } else if (kind == int(ImportKind::FixedWidth)) {
            setText(wizard, "EdMarkedRowManual", markedRow);
        }
        // The start row is set last, into whichever start-row field belongs to the current kind
        // and page.
        wizard.startRowEdit()->setText(startRow);
        if (!other.isNull()) {
            // Only the delimited and fixed rows use Other; the blanks rows never do.
            const char *name = kind == int(ImportKind::Delimited) ? "rbDelimitedOther" : "rbManualOther";
            wizard.findChild<QRadioButton *>(QLatin1String(name))->click();
        }
        wizard.finishButton()->click();
        pageAfter = wizard.currentPage();
        stillOpen = wizard.isVisible();
    });
    QVERIFY(shown);
    QVERIFY(stillOpen);
    // The wizard stays on its import page, so the user can correct the value and press Finish
    // again.
    QCOMPARE(pageAfter, int(TImportForm::ImportPage));
    // Refused before anything was closed: no question about the unsaved changes either.
    QCOMPARE(f.prompter.messages(), QStringList{message});
    QCOMPARE(f.document().fileName(), open);
    QVERIFY(f.document().ldbChanged());
    QCOMPARE(f.lines(), QStringList{"unsaved,y"});
    // The target is never created when the import is refused.
    QVERIFY(!QFile::exists(target));
}

void TestImportWizard::nextRefusals()
{
    ImportFixture f;
    f.start();
    // An empty source is refused at Next. Source and target are otherwise only checked there.
    const QString empty = f.write("empty.txt", "");
    const QString source = f.write("some.txt", "a\r\n");
    QStringList messages;
    QString sourceLabel;
    const bool shown = f.runWizard([&](TImportForm &wizard) {
        // Nothing chosen.
        wizard.nextButton()->click();
        // An empty source: its label goes back to "[none]".
        f.prompter.script().answerFile(empty);
        wizard.findChild<QPushButton *>("BtnOpenFile")->click();
        f.prompter.script().answerFile(f.path("out.csv"));
        wizard.findChild<QPushButton *>("BtnSaveFile")->click();
        wizard.nextButton()->click();
        sourceLabel = wizard.findChild<QLabel *>("LblSource")->text();
        // A source but no target.
        f.prompter.script().answerFile(source);
        wizard.findChild<QPushButton *>("BtnOpenFile")->click();
        // Setting the label back to "[none]" is enough for Next to find no target.
        wizard.findChild<QLabel *>("LblTarget")->setText(QStringLiteral("[none]"));
        wizard.nextButton()->click();
        // The crippled file needs only a source.
        wizard.findChild<QLabel *>("LblSource")->setText(QStringLiteral("[none]"));
        wizard.findChild<QRadioButton *>("rbKind3")->click();
        wizard.nextButton()->click();
        // No press of Next got past the first page.
        QCOMPARE(wizard.currentPage(), int(TImportForm::SelectPage));
        messages = f.prompter.messages();
    });
    QVERIFY(shown);
    QCOMPARE(sourceLabel, QStringLiteral("[none]"));
    const QString notChosen = QStringLiteral("Select source or/and target file or import file is empty");
    // Four presses of Next give five messages: the empty source adds "File is empty " ahead of the
    // second "not chosen" message.
    QCOMPARE(messages, (QStringList{notChosen, "File is empty ", notChosen, notChosen, "Select a source file"}));
}

void TestImportWizard::failedTargetWriteKeepsTheLines()
{
    ImportFixture f;
    f.start();
    const QString source = f.write("source.txt", "a;b\r\n1;2\r\n");
    // The target's folder is a file: nothing can be written there.
    f.write("blocked", "a file");
    const QString target = f.path("blocked/out.csv");
    const bool shown = f.runWizard([&](TImportForm &wizard) {
        ImportFixture::choose(wizard, f.prompter, source, target, ImportKind::Delimited);
        // Starting at row 1 keeps both lines of the source.
        wizard.startRowEdit()->setText(QStringLiteral("1"));
        wizard.finishButton()->click();
        QVERIFY(!wizard.isVisible());
    });
    QVERIFY(shown);
    QCOMPARE(f.prompter.messages(), QStringList{"Cannot save/create file: \r" + target});
    // The lines are shown under the target's name and marked changed, so nothing is lost.
    QCOMPARE(f.lines(), (QStringList{"a;b", "1;2"}));
    QCOMPARE(f.document().fileName(), target);
    // Since the write failed, the lines carry the target's name and are marked changed, so closing
    // the document would still ask about them.
    QVERIFY(f.document().ldbChanged());
}

void TestImportWizard::settingsAndRememberedFiles()
{
    ImportFixture f;
    TMainForm &form = f.start();
    const QString source = f.write("remembered.txt", "a\r\n");
    const QString target = f.path("chosen.csv");
    QStringList dialogTitles;
    QString filter;
    bool shown = f.runWizard([&](TImportForm &wizard) {
        QCOMPARE(wizard.windowTitle(), QStringLiteral("Import"));
        QCOMPARE(wizard.findChild<QLabel *>("LblSource")->text(), QStringLiteral("[none]"));
        QCOMPARE(wizard.findChild<QLabel *>("LblTarget")->text(), QStringLiteral("[none]"));
        QCOMPARE(wizard.headerText(), QStringLiteral("select file and select type"));
        // The second argument is the filter index the dialog reports; it comes back in FIcsv2 and
        // FIsrec2.
        f.prompter.script().answerFile(source, 1);
        wizard.findChild<QPushButton *>("BtnOpenFile")->click();
        f.prompter.script().answerFile(target, 2);
        wizard.findChild<QPushButton *>("BtnSaveFile")->click();
        // rbKind2 is the fixed-width kind, as the reopened wizard shows.
        wizard.findChild<QRadioButton *>("rbKind2")->click();
        wizard.findChild<QSpinBox *>("IntEdit1")->setValue(40);
        wizard.positionsEdit()->setText(QStringLiteral("3 9"));
        // "other" in a choice goes to the main window's own Other field.
        wizard.findChild<QRadioButton *>("rbTemplateOther")->click();
        wizard.findChild<QLineEdit *>("rbTemplateOtherText")->setText(QStringLiteral("#"));
        wizard.cancelButton()->click();
    });
    QVERIFY(shown);
    for (const auto &prompt : f.prompter.script().shown()) {
        dialogTitles << prompt.request.title;
        // The loop leaves the filter of the last dialog shown, the save dialog.
        filter = prompt.request.filter;
    }
    QCOMPARE(dialogTitles, (QStringList{"open file", "save file"}));
    QCOMPARE(filter, QStringLiteral("csv files (*.csv)|*.csv|text files (*.txt)|*.txt|all files (*.*)|*.*"));
    // The Other text reaches the main window even though the wizard was cancelled.
    QCOMPARE(form.separatorChooser()->otherField()->text(), QStringLiteral("#"));
    // Cancel imports nothing.
    QVERIFY(!f.document().loaded());
    QVERIFY(!QFile::exists(target));

    {
        const TIniFile ini(FilesFixture::userIni());
        // The kind, the row count and the positions are stored on Cancel too.
        QCOMPARE(ini.ReadInteger("import", "rgWichFileType", -1), 2);
        QCOMPARE(ini.ReadInteger("import", "aantal_regels", -1), 40);
        QCOMPARE(ini.ReadString("template", "pos", QString()), QStringLiteral("3 9"));
        // The LFN keys hold only the file names, while the reopened wizard gives back the full
        // paths.
        QCOMPARE(ini.ReadString("Files", "LFNcsv2", QString()), QStringLiteral("remembered.txt"));
        QCOMPARE(ini.ReadInteger("Files", "FIcsv2", -1), 1);
        QCOMPARE(ini.ReadString("Files", "LFNsrec2", QString()), QStringLiteral("chosen.csv"));
        QCOMPARE(ini.ReadInteger("Files", "FIsrec2", -1), 2);
    }

    // The next time the wizard shows what was chosen.
    shown = f.runWizard([&](TImportForm &wizard) {
        QCOMPARE(wizard.kind(), ImportKind::FixedWidth);
        QCOMPARE(wizard.findChild<QSpinBox *>("IntEdit1")->value(), 40);
        QCOMPARE(wizard.positionsEdit()->text(), QStringLiteral("3 9"));
        QCOMPARE(wizard.sourceFile(), source);
        QCOMPARE(wizard.targetFile(), target);
    });
    QVERIFY(shown);
}

QTEST_MAIN(TestImportWizard)
#include "tst_importwizard.moc"
