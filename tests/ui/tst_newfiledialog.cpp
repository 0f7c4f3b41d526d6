// The new file dialog as the user runs it ("New ...", Ctrl+N): the file written byte for
// byte, opened as the document, put on the recent files, the refusals, the backup of a
// replaced file, a failed write, captions, and what the dialog keeps.
#include "recordsfixture.h"

#include "document/fileoperations.h"
#include "document/newfileform.h"
#include "grid/gridcontroller.h"
#include "settings/joxmru.h"
#include "settings/tinifile.h"
#include "shell/recentfiles.h"
#include "widgets/ellipsislabel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// What the fill helper types into the dialog. The defaults are a comma, 5 fields, 1 data row, no
// captions, ANSI and no chosen path, so each test only sets what it cares about.
struct Choices
{
    QString separator = QStringLiteral(",");
    int fields = 5;
    int rows = 1;
    QString captions;
    int encoding = 0; // the radio group's index: 0 ANSI ... 4 Unicode BE
    QString path;     // chosen with "..."; empty: none
};

// Every fixture owns its own temporary folder, so the files a test writes and their backups go
// away with the fixture and never meet another test's files.
struct NewFileFixture : RecordsFixture
{
    QTemporaryDir dir;

    // Builds a path inside the temporary folder. The file need not exist, and a name may hold
    // subfolders that were never made.
    QString file(const QString &name) const { return dir.filePath(name); }

    // Runs "New ..." from the File menu; script fills the dialog and ends it. False when no
    // dialog opened.
    bool inDialog(const std::function<void(Tnew_file_form &)> &script)
    {
        // Set only when the timer finds a new file dialog as the active modal widget. If some
        // other window is active instead, the script never runs and this stays false.
        bool opened = false;
        // Queued before the menu action runs, so it fires from the event loop that the modal
        // dialog spins. The script then acts on the open dialog, and a dialog the script left
        // visible is rejected so the modal loop can end.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<Tnew_file_form *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = true;
            script(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        // A failed menu action counts as no dialog. Otherwise the result only says whether the
        // timer reached the dialog.
        if (!choose(form->ActNewFile))
            return false;
        return opened;
    }
    // Fills the dialog as the user does and presses OK.
    void fill(Tnew_file_form &dialog, const Choices &choices)
    {
        // Sets each control in the order a user would fill the form. The encoding goes through a
        // click on its radio button, not a direct check, so the group reacts as it does for a
        // mouse click.
        dialog.NewSep()->setText(choices.separator);
        dialog.NewCountField()->setValue(choices.fields);
        dialog.NewCountRow()->setValue(choices.rows);
        dialog.NewCaptions()->setText(choices.captions);
        dialog.RGEncoding()->button(choices.encoding)->click();
        // With an empty path the "..." button is not pressed, and the name field keeps whatever
        // the dialog started with.
        if (!choices.path.isEmpty()) {
            // The file answer is queued before the click, so the prompt raised by "..." takes this
            // path from the scripted prompter and no real file dialog opens.
            prompter.script().answerFile(choices.path);
            dialog.BtnNewName()->click();
        }
    }
    // Fills the form and presses OK. The result only reports that the dialog was reached, not that
    // a file was written, so callers check the file themselves.
    bool create(const Choices &choices)
    {
        return inDialog([&](Tnew_file_form &dialog) {
            fill(dialog, choices);
            dialog.BtnOK()->click();
        });
    }
};

} // namespace

class TestNewFileDialog : public QObject
{
    Q_OBJECT

private slots:
    // Fresh settings before each test function, so remembered dialog choices and recent file lists
    // from one test can't seed the next.
    void init();
    void writesAndOpens_data();
    void writesAndOpens();
    void nothingToDo_data();
    void nothingToDo();
    void quoteSeparatorIsRefused();
    void existingFileGoesToItsBackupOnlyAtOk();
    void failedWriteKeepsTheDocument();
    void unsavedChangesAreOffered();
    void keepsItsChoices();
    void screenshot();
};

void TestNewFileDialog::init()
{
    QVERIFY(MainFormFixture::freshSettings());
}

// Each line of the file holds fields minus one separators and ends in CR LF. For example, 3 fields
// and 2 rows with ';' give ";;\r\n" twice. The encoding index picks the written form, and the
// Encode menu item names the encoding the load then finds.
void TestNewFileDialog::writesAndOpens_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("captions");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("gridRows");
    QTest::addColumn<QStringList>("gridCaptions");
    QTest::addColumn<QString>("encodeItem"); // ticked in the Encode menu after the load

    QTest::newRow("; 3 fields 2 rows ANSI") << ";" << 3 << 2 << "" << 0 << QByteArray(";;\r\n;;\r\n") << 2
                                            << QStringList{"Column 1", "Column 2", "Column 3"} << "ANSI";
    // One empty record: one line break, one row (not "File is empty").
    QTest::newRow("1 field 1 row") << "," << 1 << 1 << "" << 0 << QByteArray("\r\n") << 1
                                   << QStringList{"Column 1"} << "ANSI";
    // Separators only: no byte beyond ASCII, so the load finds ANSI.
    QTest::newRow("UTF-8 no BOM reads back as ANSI") << "," << 2 << 1 << "" << 2 << QByteArray(",\r\n") << 1
                                                     << QStringList{"Column 1", "Column 2"} << "ANSI";
    // Index 1 writes the three UTF-8 BOM bytes, then the tab separator and the line break.
    QTest::newRow("UTF-8 BOM") << "\t" << 2 << 1 << "" << 1 << QByteArray("\xEF\xBB\xBF\t\r\n") << 1
                               << QStringList{"Column 1", "Column 2"} << "UTF-8 BOM";
    // Index 3 writes the FF FE BOM, then each character as two bytes, low byte first. The explicit
    // length 8 keeps the embedded zero bytes.
    QTest::newRow("Unicode LE") << "," << 2 << 1 << "" << 3 << QByteArray("\xFF\xFE,\0\r\0\n\0", 8) << 1
                                << QStringList{"Column 1", "Column 2"} << "Unicode LE";
    // Captions: the first line, the fields widened to them, shown as the column captions.
    QTest::newRow("captions") << ";" << 2 << 2 << "Name;\"Town; Land\";Zip" << 0
                              << QByteArray("Name;\"Town; Land\";Zip\r\n;;\r\n;;\r\n") << 3
                              << QStringList{"Name", "Town; Land", "Zip"} << "ANSI";
}

void TestNewFileDialog::writesAndOpens()
{
    QFETCH(QString, separator);
    QFETCH(int, fields);
    QFETCH(int, rows);
    QFETCH(QString, captions);
    QFETCH(int, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(int, gridRows);
    QFETCH(QStringList, gridCaptions);
    QFETCH(QString, encodeItem);

    NewFileFixture f;
    // An older document is open first, so the checks show that the new file replaced it.
    TMainForm &form = f.startWith({"old,document"}, f.file(QStringLiteral("old.csv")));
    const QString path = f.file(QStringLiteral("made.csv"));
    QVERIFY(f.create({separator, fields, rows, captions, encoding, path}));
    QCOMPARE(readFile(path), bytes);
    // No message at all: nothing was refused, and the unchanged old document raised no save
    // prompt.
    QVERIFY(f.prompter.messages().isEmpty());

    QCOMPARE(form.document().fileName(), path);
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(!form.document().ldbChanged());
    QCOMPARE(form.document().separator(), separator);
    QCOMPARE(form.GetSeparator(), separator);
    QCOMPARE(f.grid()->csvModel()->rows(), gridRows);
    QStringList shown;
    for (int c = 0; c < f.grid()->columnCount(); ++c)
        shown << f.grid()->columnCaption(c);
    QCOMPARE(shown, gridCaptions);
    // The use-first-row box is ticked only when captions were given.
    QCOMPARE(form.gridController().CBUseFirstRow()->isChecked(), !captions.isEmpty());
    QCOMPARE(form.fileOperations().encodeAction(form.fileOperations().writeEncoding())->text(), encodeItem);
    // The component and both visible lists have it on top at once.
    RecentFiles &recent = form.fileOperations().recentFiles();
    // Both visible recent lists and the stored F0 entry must already name the new file, right
    // after OK.
    QCOMPARE(recent.MRUList1().items().value(0), path);
    QCOMPARE(recent.MRUList2().items().value(0), path);
    const TIniFile ini(MainFormFixture::userIni());
    QCOMPARE(ini.ReadString(QStringLiteral("MRU"), QStringLiteral("F0"), QString()), path);
}

// Each row leaves out one input the file needs: no fields, no separator, or no name.
void TestNewFileDialog::nothingToDo_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("fields");
    QTest::addColumn<bool>("named");

    QTest::newRow("fields 0") << "," << 0 << true;
    QTest::newRow("no separator") << "" << 3 << true;
    QTest::newRow("no file name") << "," << 3 << false;
}

void TestNewFileDialog::nothingToDo()
{
    QFETCH(QString, separator);
    QFETCH(int, fields);
    QFETCH(bool, named);

    NewFileFixture f;
    TMainForm &form = f.startWith({"a,b"}, f.file(QStringLiteral("keep.csv")));
    const QString path = f.file(QStringLiteral("none.csv"));
    bool closed = false;
    QVERIFY(f.inDialog([&](Tnew_file_form &dialog) {
        f.fill(dialog, {separator, fields, 1, QString(), 0, named ? path : QString()});
        // The Yes answer is queued before OK for the "Nothing to do" box. The dialog's visibility
        // is read right after the click, inside the script.
        f.prompter.answer(DialogButton::Yes);
        dialog.BtnOK()->click();
        closed = !dialog.isVisible();
    }));
    QVERIFY(closed);
    QCOMPARE(f.prompter.messages(), QStringList{"Nothing to do"});
    // The box offers Yes alone.
    QCOMPARE(f.prompter.script().shown().back().buttons, DialogButtons(DialogButton::Yes));
    // Nothing was written, and the old document stays open with its content.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(f.lines(), QStringList{"a,b"});
    QCOMPARE(form.document().fileName(), f.file(QStringLiteral("keep.csv")));
}

void TestNewFileDialog::quoteSeparatorIsRefused()
{
    NewFileFixture f;
    TMainForm &form = f.startWith({"a,b"}, f.file(QStringLiteral("keep.csv")));
    const QString path = f.file(QStringLiteral("quote.csv"));
    bool stayedOpen = false;
    QVERIFY(f.inDialog([&](Tnew_file_form &dialog) {
        // The first OK, with a double quote as separator, is refused and leaves the dialog open.
        // Typing '|' and pressing OK again writes 3 fields as "||\r\n".
        f.fill(dialog, {QStringLiteral("\""), 3, 1, QString(), 0, path});
        dialog.BtnOK()->click();
        stayedOpen = dialog.isVisible();
        // Another separator, and OK again.
        dialog.NewSep()->setText(QStringLiteral("|"));
        dialog.BtnOK()->click();
    }));
    QVERIFY(stayedOpen);
    // One message only, so the second OK passed without complaint.
    QCOMPARE(f.prompter.messages(), QStringList{"A double quote or a line break can't be the separator"});
    QCOMPARE(readFile(path), QByteArray("||\r\n"));
    QCOMPARE(form.document().fileName(), path);
}

void TestNewFileDialog::existingFileGoesToItsBackupOnlyAtOk()
{
    NewFileFixture f;
    f.startWith({"x"}, f.file(QStringLiteral("open.csv")));
    const QString path = f.file(QStringLiteral("there.csv"));
    // The backup name puts '~' right after the dot of the extension.
    const QString backup = f.file(QStringLiteral("there.~csv"));
    QVERIFY(writeFile(path, "precious,data\r\n"));
    // Chosen, then Cancel: the file stays where it is, untouched.
    QVERIFY(f.inDialog([&](Tnew_file_form &dialog) {
        f.fill(dialog, {QStringLiteral(","), 2, 1, QString(), 0, path});
        // fullText gives the whole chosen path, whatever the label shows.
        QCOMPARE(dialog.NewName()->fullText(), path);
        // Cancel after choosing a name must neither move nor touch the existing file.
        dialog.reject();
    }));
    QCOMPARE(readFile(path), QByteArray("precious,data\r\n"));
    QVERIFY(!QFile::exists(backup));
    // OK: the old content is in the backup, the new file under the name.
    QVERIFY(f.create({QStringLiteral(","), 2, 1, QString(), 0, path}));
    QCOMPARE(readFile(backup), QByteArray("precious,data\r\n"));
    QCOMPARE(readFile(path), QByteArray(",\r\n"));
    QCOMPARE(f.form->document().fileName(), path);
}

void TestNewFileDialog::failedWriteKeepsTheDocument()
{
    NewFileFixture f;
    TMainForm &form = f.startWith({"mine,1"}, f.file(QStringLiteral("mine.csv")));
    form.document().setChanged(true);
    // The folder does not exist, so the write has to fail.
    const QString path = f.file(QStringLiteral("no/such/folder/new.csv"));
    bool stayedOpen = false;
    // "Save changes?" answered No; the write fails.
    f.prompter.answer(DialogButton::No);
    QVERIFY(f.inDialog([&](Tnew_file_form &dialog) {
        f.fill(dialog, {QStringLiteral(","), 2, 1, QString(), 0, path});
        dialog.BtnOK()->click();
        stayedOpen = dialog.isVisible();
    }));
    QVERIFY(stayedOpen);
    // The error text and the path are joined by a carriage return.
    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Cannot save/create file: \r") + path);
    // After the failure the old document stays open, still marked changed, in browse mode, and
    // missing from the recent list.
    QCOMPARE(form.document().fileName(), f.file(QStringLiteral("mine.csv")));
    QCOMPARE(f.lines(), QStringList{"mine,1"});
    QVERIFY(form.document().ldbChanged());
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(!form.fileOperations().recentFiles().MRUList1().items().contains(path));
}

void TestNewFileDialog::unsavedChangesAreOffered()
{
    NewFileFixture f;
    TMainForm &form = f.startWith({"mine,1"}, f.file(QStringLiteral("mine.csv")));
    form.document().setChanged(true);
    const QString path = f.file(QStringLiteral("fresh.csv"));
    // Asked before the dialog, and again when the document is closed for the new file.
    f.prompter.answer(DialogButton::No);
    QVERIFY(f.inDialog([&](Tnew_file_form &dialog) {
        f.fill(dialog, {QStringLiteral(","), 2, 1, QString(), 0, path});
        // The second No answers the save prompt raised when the old document is closed at OK.
        f.prompter.answer(DialogButton::No);
        dialog.BtnOK()->click();
    }));
    QCOMPARE(f.prompter.messages(), (QStringList{"Save changes?", "Save changes?"}));
    QCOMPARE(form.document().fileName(), path);
    // Two fields in one row give a single ',' line, shown unchanged.
    QCOMPARE(f.lines(), QStringList{","});
    QVERIFY(!form.document().ldbChanged());
}

void TestNewFileDialog::keepsItsChoices()
{
    NewFileFixture f;
    f.startWith({"a"}, f.file(QStringLiteral("a.csv")));
    const QString path = f.file(QStringLiteral("kept.csv"));
    QVERIFY(f.create({QStringLiteral(";"), 7, 3, QString(), 4, path}));
    const TIniFile ini(MainFormFixture::userIni());
    auto read = [&](const char *key) { return ini.ReadString(QStringLiteral("newfile"), QLatin1String(key), QStringLiteral("<none>")); };
    QCOMPARE(read("NewSep"), QStringLiteral(";"));
    QCOMPARE(read("NewCountField"), QStringLiteral("7"));
    QCOMPARE(read("NewCountRow"), QStringLiteral("3"));
    // The name is stored empty, so a new dialog never offers the last file again.
    QCOMPARE(read("NewName"), QString());
    QCOMPARE(read("RGEncoding"), QStringLiteral("4"));
    // The next dialog starts from them, without a name.
    QVERIFY(f.inDialog([&](Tnew_file_form &dialog) {
        QCOMPARE(dialog.NewSep()->text(), QStringLiteral(";"));
        QCOMPARE(dialog.NewCountField()->value(), 7);
        QCOMPARE(dialog.NewCountRow()->value(), 3);
        QCOMPARE(dialog.RGEncoding()->checkedId(), 4);
        QVERIFY(dialog.NewName()->fullText().isEmpty());
        // The row spin box tops out at 25.
        QCOMPARE(dialog.NewCountRow()->maximum(), 25);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Tabvo"));
    }));
    // The save dialog of the name remembered its folder under "new".
    const TIniFile again(MainFormFixture::userIni());
    // The key for the "new" save dialog holds the chosen file's name.
    QCOMPARE(again.ReadString(QStringLiteral("Files"), QStringLiteral("SLFNnew"), QString()), QStringLiteral("kept.csv"));
}

void TestNewFileDialog::screenshot()
{
    // TABVOU_SCREENSHOT=prefix saves the dialog.
    const QString target = qEnvironmentVariable("TABVOU_SCREENSHOT");
    NewFileFixture f;
    f.startWith({"a"}, f.file(QStringLiteral("a.csv")));
    QImage shot;
    QVERIFY(f.inDialog([&](Tnew_file_form &dialog) {
        // A long nested path shows how the name field handles a path wider than itself.
        f.fill(dialog, {QStringLiteral(";"), 4, 2, QStringLiteral("Name;Town"), 1,
                        f.file(QStringLiteral("a/rather/long/folder/name/for/the/new/file.csv"))});
        // The short wait lets the dialog lay out and paint before it is grabbed.
        QTest::qWait(100);
        shot = dialog.grab().toImage();
    }));
    QVERIFY(!shot.isNull());
    // Saved only when the variable is set, yet the grab is checked on every run.
    if (!target.isEmpty())
        QVERIFY(shot.save(target + "-newfile.png"));
}

QTEST_MAIN(TestNewFileDialog)
#include "tst_newfiledialog.moc"
