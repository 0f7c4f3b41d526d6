// The desktop commands of the options page "4-System", through its buttons, on the bytes of
// the files they write: mimeapps.list, the launcher, the own type definition and the desktop
// shortcut; their undo; the question before a file the program did not write is replaced;
// and writes that fail.
#include "filesfixture.h"

#include "shell/optionform.h"
#include "windows/shellintegration.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>

#include <unistd.h>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Reads XDG_DATA_HOME straight from the environment, so every path below lands in the test's own
// tree; an unset variable gives an empty string.
QString dataHome()
{
    return qEnvironmentVariable("XDG_DATA_HOME");
}
// The user's mimeapps.list under XDG_CONFIG_HOME, the one file the association commands edit in
// place.
QString mimeApps()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mimeapps.list");
}
QString launcher()
{
    // The launcher's name is fixed, so association, open-with entry and undo all meet in this one
    // file.
    return dataHome() + QStringLiteral("/applications/tabvou.desktop");
}
QString desktopFolder()
{
    // init() deletes this folder before each test, so a test starts with no shortcut in it.
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

// The running test binary, as UTF-8; launcher and shortcut point their Exec lines at it.
QByteArray program()
{
    return QCoreApplication::applicationFilePath().toUtf8();
}

// The launcher's exact bytes. types is the whole MimeType value with its trailing semicolon:
// "text/csv;" adds the line "MimeType=text/csv;" before the marker, and an empty value leaves the
// line out, as the open-with entry expects. The marker line is always last.
QByteArray launcherBytes(const QByteArray &types)
{
    return "[Desktop Entry]\nType=Application\nName=TabvoU\nGenericName=CSV Editor\n"
           "Comment=Edit delimited text files (CSV)\nExec=\"" +
           program() + "\" %f\nTryExec=" + program() +
           "\nIcon=tabvou\nTerminal=false\nCategories=Office;Spreadsheet;\n" +
           (types.isEmpty() ? QByteArray() : "MimeType=" + types + "\n") + "X-TabvoU-Written=true\n";
}

// desktop-file-validate's verdict on a file: empty when it is valid.
QByteArray validate(const QString &path)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // A missing validator yields a non-empty text, so a QCOMPARE against an empty array fails and
    // shows why, instead of passing unchecked.
    if (validator.isEmpty())
        return "desktop-file-validate is missing (desktop-file-utils, scripts/setup)";
    const testsupport::CliRun run = testsupport::runProgram(validator, {path});
    // On exit 0 any output, warnings included, comes back, so only a silent pass compares equal to
    // empty. On failure the exit code leads and only standard output follows.
    return run.exitCode == 0 ? run.out + run.err : "exit " + QByteArray::number(run.exitCode) + ": " + run.out;
}

void press(QAbstractButton *button)
{
    // A Space key click clicks the button as the keyboard would, through the same clicked signal
    // the dialog listens to.
    QTest::keyClick(button, Qt::Key_Space);
}

void typeInto(QLineEdit *edit, const QString &text)
{
    // Select all and Delete clear the old text with key events; an empty text then leaves the
    // field empty, which the refusal rows rely on.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

QString remembered(const QString &type)
{
    return TIniFile(FilesFixture::userIni()).ReadString(QStringLiteral("shell"), type, QStringLiteral("<none>"));
}

// The main window and its options dialog on the page "4-System".
struct ShellFixture : FilesFixture
{
    // Owned by the fixture and destroyed with it; null until open() runs, so associate() needs
    // open() first.
    std::unique_ptr<TOptionForm> dialog;

    TOptionForm &open()
    {
        // start() builds the main window (form), which the dialog is built on.
        start();
        dialog = std::make_unique<TOptionForm>(*form);
        // The dialog is shown before the click, because visualItemRect gives an empty rectangle to
        // a tree that has no geometry yet.
        dialog->show();
        QTreeWidget *tree = dialog->TreeView1();
        // The page's top-level item is taken by the index TOptionForm::pgSystem, so that value
        // must match the tree's order.
        QTreeWidgetItem *item = tree->topLevelItem(TOptionForm::pgSystem);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        return *dialog;
    }
    void associate(const QString &ext, const QString &type = QStringLiteral("CSV-file"),
                   const QString &description = QStringLiteral("CSV-file"))
    {
        // Each field is cleared and typed into before Register is pressed; the defaults equal the
        // dialog's initial values, as associateAndRemove checks.
        typeInto(dialog->EditExt, ext);
        typeInto(dialog->EditFileType, type);
        typeInto(dialog->EditDescription, description);
        press(dialog->BtnRegister);
    }
};

// A user file holding entries of other programs in both sections and a blank line between them;
// tests compare whole files byte for byte, so any line the program changes besides its own shows
// up.
const QByteArray kUserMimeApps = "[Default Applications]\n"
                                 "text/csv=othercalc.desktop\n"
                                 "text/html=browser.desktop\n"
                                 "\n"
                                 "[Added Associations]\n"
                                 "text/plain=writer.desktop;\n"
                                 "application/octet-stream=other.desktop;\n";

} // namespace

class TestShellIntegration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void associateAndRemove();
    void ownTypeForAnUnknownExtension();
    void associationRefusals_data();
    void associationRefusals();
    void openWithMenu();
    void shortcut();
    void shortcutNames_data();
    void shortcutNames();
    void replaceQuestion_data();
    void replaceQuestion();
    void writeThatFails();
    void execQuoting_data();
    void execQuoting();
};

void TestShellIntegration::init()
{
    // Outside the test's own HOME these tests would edit the real user's files, so they skip.
    if (!FilesFixture::freshSettings())
        QSKIP("runs only with the test's own HOME (ctest)");
    // Clears what an earlier test left: launchers, the own type definitions and the mime database,
    // and shortcuts.
    QDir(dataHome() + QStringLiteral("/applications")).removeRecursively();
    // writeThatFails leaves a plain file named applications, which removeRecursively does not
    // delete; QFile::remove does.
    QFile::remove(dataHome() + QStringLiteral("/applications"));
    QDir(dataHome() + QStringLiteral("/mime")).removeRecursively();
    QDir(desktopFolder()).removeRecursively();
}

void TestShellIntegration::associateAndRemove()
{
    ShellFixture f;
    // Under a fresh HOME the config folder may not exist yet.
    QVERIFY(QDir().mkpath(QFileInfo(mimeApps()).path()));
    QVERIFY(writeFile(mimeApps(), kUserMimeApps));
    TOptionForm &d = f.open();
    QCOMPARE(d.EditExt->text(), QStringLiteral(".csv"));
    QCOMPARE(d.EditFileType->text(), QStringLiteral("CSV-file"));
    QCOMPARE(d.EditDescription->text(), QStringLiteral("CSV-file"));
    // A different run extension beforehand shows that Register writes the dialog's extension back:
    // it is ".csv" afterwards.
    f.form->settings().setValue(Key::cRunExtension, QStringLiteral(".txt"));
    press(d.BtnRegister);

    // No launcher existed, so there is no question to ask and no message.
    QCOMPARE(f.prompter.messages(), QStringList());
    QByteArray expected = kUserMimeApps;
    // Only the text/csv default changes; every other line, the other section and the blank line
    // stay in place.
    expected.replace("text/csv=othercalc.desktop", "text/csv=tabvou.desktop");
    QCOMPARE(readFile(mimeApps()), expected);
    QCOMPARE(readFile(launcher()), launcherBytes("text/csv;"));
    QCOMPARE(validate(launcher()), QByteArray());
    // The earlier default is kept in the ini so that undo can put it back.
    QCOMPARE(remembered(QStringLiteral("text/csv")), QStringLiteral("othercalc.desktop"));
    QCOMPARE(f.form->settings().stringValue(Key::cRunExtension), QStringLiteral(".csv"));
    // The system knows the type: no definition of the program's own.
    QVERIFY(!QFileInfo::exists(dataHome() + QStringLiteral("/mime/packages/tabvou-csv.xml")));

    // A second time changes nothing, and the first default stays remembered.
    press(d.BtnRegister);
    // A second Register must not store tabvou.desktop, the default it now sees, as the earlier
    // default; undo would then restore the program itself.
    QCOMPARE(readFile(mimeApps()), expected);
    QCOMPARE(remembered(QStringLiteral("text/csv")), QStringLiteral("othercalc.desktop"));

    press(d.BtnUnregister);
    // Undo restores othercalc.desktop, giving the original file byte for byte, deletes the
    // launcher that nothing else needs, and drops the remembered key.
    QCOMPARE(readFile(mimeApps()), kUserMimeApps);
    QVERIFY(!QFileInfo::exists(launcher()));
    QCOMPARE(remembered(QStringLiteral("text/csv")), QStringLiteral("<none>"));
    // Nothing left to undo: nothing happens.
    press(d.BtnUnregister);
    // The second undo finds nothing of the program's and shows no message.
    QCOMPARE(readFile(mimeApps()), kUserMimeApps);
    QCOMPARE(f.prompter.messages(), QStringList());
}

void TestShellIntegration::ownTypeForAnUnknownExtension()
{
    ShellFixture f;
    f.open();
    // Per the expected file the type name is lowercased, with the space and the "!" each turned
    // into "-" under "application/x-": "My Data!" gives application/x-my-data-. The description
    // has <, > and & escaped.
    f.associate(QStringLiteral(".tvq1"), QStringLiteral("My Data!"), QStringLiteral("Data <of> mine & more"));
    QCOMPARE(f.prompter.messages(), QStringList());
    // The definition's file name carries the extension without its dot: ".tvq1" gives
    // tabvou-tvq1.xml.
    const QString package = dataHome() + QStringLiteral("/mime/packages/tabvou-tvq1.xml");
    QCOMPARE(readFile(package),
             QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                        "  <!-- X-TabvoU-Written=true -->\n"
                        "  <mime-type type=\"application/x-my-data-\">\n"
                        "    <comment>Data &lt;of&gt; mine &amp; more</comment>\n"
                        "    <sub-class-of type=\"text/plain\"/>\n"
                        "    <glob pattern=\"*.tvq1\"/>\n"
                        "  </mime-type>\n"
                        "</mime-info>\n"));
    QCOMPARE(readFile(launcher()), launcherBytes("application/x-my-data-;"));
    // mimeapps.list did not exist: it now holds the one default.
    QCOMPARE(readFile(mimeApps()), QByteArray("[Default Applications]\napplication/x-my-data-=tabvou.desktop\n"));
    QCOMPARE(remembered(QStringLiteral("application/x-my-data-")), QString());
    // The type database was rebuilt where the tool is there.
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        QVERIFY(QFileInfo::exists(dataHome() + QStringLiteral("/mime/mime.cache")));

    // Undo finds the type from its definition, whatever the fields say now.
    typeInto(f.dialog->EditFileType, QStringLiteral("something else"));
    // EditFileType no longer names the type, yet undo still deletes the definition, the launcher
    // and the default.
    press(f.dialog->BtnUnregister);
    QVERIFY(!QFileInfo::exists(package));
    QVERIFY(!QFileInfo::exists(launcher()));
    // The section header stays, empty, after its only line is gone.
    QCOMPARE(readFile(mimeApps()), QByteArray("[Default Applications]\n"));
}

void TestShellIntegration::associationRefusals_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("message");
    // Both empty-field rows give this message, with the \r\n line break the dialog uses.
    const QString empty = QStringLiteral("Some fields are empty,\r\nplease enter the desired values");
    const QString bad = QStringLiteral("Extension with Dot: a dot and letters or digits");
    QTest::newRow("no extension") << "" << "CSV-file" << empty;
    QTest::newRow("no type") << ".csv" << "" << empty;
    // The four extension rows fail the syntax check: a star, no dot, path separators, and a dot
    // with nothing after it.
    QTest::newRow("star") << ".*" << "CSV-file" << bad;
    QTest::newRow("no dot") << "csv" << "CSV-file" << bad;
    QTest::newRow("slash") << "./../x" << "CSV-file" << bad;
    QTest::newRow("dot only") << "." << "CSV-file" << bad;
}

void TestShellIntegration::associationRefusals()
{
    // One row per refusal; each gives exactly its one message.
    QFETCH(QString, ext);
    QFETCH(QString, type);
    QFETCH(QString, message);
    ShellFixture f;
    f.open();
    f.associate(ext, type);
    QCOMPARE(f.prompter.messages(), QStringList{message});
    // The refusal comes before any write: no mimeapps.list, no launcher, not even the mime folder.
    QVERIFY(!QFileInfo::exists(mimeApps()));
    QVERIFY(!QFileInfo::exists(launcher()));
    QVERIFY(!QFileInfo::exists(dataHome() + QStringLiteral("/mime")));
    // The run extension keeps its initial ".csv" after a refusal.
    QCOMPARE(f.form->settings().stringValue(Key::cRunExtension), QStringLiteral(".csv"));
}

void TestShellIntegration::openWithMenu()
{
    ShellFixture f;
    QVERIFY(QDir().mkpath(QFileInfo(mimeApps()).path()));
    QVERIFY(writeFile(mimeApps(), kUserMimeApps));
    TOptionForm &d = f.open();
    // Adds the launcher to the Added Associations list for application/octet-stream, after the
    // other program's entry, and writes a launcher without a MimeType line.
    press(d.BtnAddToExplorer);
    QByteArray expected = kUserMimeApps;
    expected.replace("application/octet-stream=other.desktop;", "application/octet-stream=other.desktop;tabvou.desktop;");
    QCOMPARE(readFile(mimeApps()), expected);
    QCOMPARE(readFile(launcher()), launcherBytes(QByteArray()));
    QCOMPARE(validate(launcher()), QByteArray());
    // A second press does not append the launcher a second time.
    press(d.BtnAddToExplorer);
    QCOMPARE(readFile(mimeApps()), expected);

    // The launcher stays while an association needs it.
    press(d.BtnRegister);
    // Button1 removes the open-with entry, but the launcher stays because the Register association
    // made just before still names it.
    press(d.Button1);
    QVERIFY(QFileInfo::exists(launcher()));
    // The association is gone as well, so nothing needs the launcher any more and undo deletes it.
    press(d.BtnUnregister);
    QCOMPARE(readFile(mimeApps()), kUserMimeApps);
    QVERIFY(!QFileInfo::exists(launcher()));
    // Removing what is not there does nothing, silently.
    press(d.Button1);
    // Button1 with no entry left neither changes the file nor shows a message.
    QCOMPARE(readFile(mimeApps()), kUserMimeApps);
    QCOMPARE(f.prompter.messages(), QStringList());
}

void TestShellIntegration::shortcut()
{
    ShellFixture f;
    TOptionForm &d = f.open();
    // The shortcut's file name is the edit's text plus ".desktop", in the desktop folder.
    QCOMPARE(d.ShortcutEdit->text(), QStringLiteral("shortcut to Tabvo"));
    typeInto(d.ShortcutEdit, QStringLiteral("my editor"));
    press(d.BtnSHortCut);
    const QString path = desktopFolder() + QStringLiteral("/my editor.desktop");
    // Path is the folder that holds the program; the same marker line ends the file.
    QCOMPARE(readFile(path), "[Desktop Entry]\nType=Application\nName=my editor\nExec=\"" + program() +
                                 "\" %f\nPath=" + QFileInfo(QString::fromUtf8(program())).absolutePath().toUtf8() +
                                 "\nIcon=tabvou\nX-TabvoU-Written=true\n");
    // The mask keeps all permission bits. The shortcut must be rwx for the owner and r-x for group
    // and others (0755); Qt's User flags mirror Owner for the current user.
    QCOMPARE(QFileInfo(path).permissions() & 0x7777,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
                 QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QCOMPARE(validate(path), QByteArray());
    QCOMPARE(f.prompter.messages(), QStringList());
}

void TestShellIntegration::shortcutNames_data()
{
    // Names that would give no file or leave the desktop folder: empty, ".", ".." and one with a
    // slash.
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("dot") << QStringLiteral(".");
    QTest::newRow("dot dot") << QStringLiteral("..");
    QTest::newRow("slash") << QStringLiteral("../escape");
}

void TestShellIntegration::shortcutNames()
{
    QFETCH(QString, text);
    ShellFixture f;
    TOptionForm &d = f.open();
    typeInto(d.ShortcutEdit, text);
    press(d.BtnSHortCut);
    // All four rows give the same message.
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("Enter a name without /")});
    // Nothing written: the desktop folder either does not exist or is empty.
    QVERIFY(!QFileInfo::exists(desktopFolder()) || QDir(desktopFolder()).isEmpty());
}

void TestShellIntegration::replaceQuestion_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No keeps it") << false;
    QTest::newRow("Yes replaces it") << true;
}

void TestShellIntegration::replaceQuestion()
{
    QFETCH(bool, yes);
    ShellFixture f;
    // A launcher and a shortcut the program did not write (an installed launcher, say).
    const QByteArray foreign = "[Desktop Entry]\nType=Application\nName=Else\nExec=else\n";
    QVERIFY(QDir().mkpath(dataHome() + QStringLiteral("/applications")));
    QVERIFY(writeFile(launcher(), foreign));
    QVERIFY(QDir().mkpath(desktopFolder()));
    const QString shortcut = desktopFolder() + QStringLiteral("/shortcut to Tabvo.desktop");
    QVERIFY(writeFile(shortcut, foreign));
    TOptionForm &d = f.open();
    // One scripted answer per question, set before the command that asks it.
    f.prompter.answer(yes ? DialogButton::Yes : DialogButton::No);
    press(d.BtnRegister);
    f.prompter.answer(yes ? DialogButton::Yes : DialogButton::No);
    press(d.BtnSHortCut);
    // Register asks about the launcher first, then the shortcut command asks about the shortcut,
    // each once.
    QCOMPARE(f.prompter.messages(),
             (QStringList{launcher() + QStringLiteral(" already exists. Replace it?"),
                          shortcut + QStringLiteral(" already exists. Replace it?")}));
    if (yes) {
        QCOMPARE(readFile(launcher()), launcherBytes("text/csv;"));
        QVERIFY(readFile(shortcut).contains("X-TabvoU-Written=true"));
        // mimeapps.list did not exist, so it holds only the new default.
        QCOMPARE(readFile(mimeApps()), QByteArray("[Default Applications]\ntext/csv=tabvou.desktop\n"));
    } else {
        // With No both files keep their foreign bytes.
        QCOMPARE(readFile(launcher()), foreign);
        QCOMPARE(readFile(shortcut), foreign);
        // Without its launcher, the association is not made at all.
        QVERIFY(!QFileInfo::exists(mimeApps()));
    }
}

void TestShellIntegration::writeThatFails()
{
    ShellFixture f;
    // Where the launchers' folder should be, a file: nothing can be written there, not even
    // by root, whom no folder right stops.
    QVERIFY(QDir().mkpath(dataHome()));
    // A plain file at the launchers' folder path makes every write under it fail.
    QVERIFY(writeFile(dataHome() + QStringLiteral("/applications"), "in the way"));
    QVERIFY(QDir().mkpath(QFileInfo(mimeApps()).path()));
    QVERIFY(writeFile(mimeApps(), kUserMimeApps));
    TOptionForm &d = f.open();
    press(d.BtnRegister);
    // Register reports the failure once and stops before changing mimeapps.list or the run
    // extension.
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("no Rights to Change")});
    QCOMPARE(readFile(mimeApps()), kUserMimeApps);
    QCOMPARE(f.form->settings().stringValue(Key::cRunExtension), QStringLiteral(".csv"));
    // Clears what the prompter has recorded, so the check below sees only the shortcut's message.
    f.prompter.script().clear();

    // A read-only desktop folder (root writes there anyway, so only for other users).
    if (geteuid() != 0) {
        QVERIFY(QDir().mkpath(desktopFolder()));
        // Owner read and execute only: no file can be created in the folder.
        QFile::setPermissions(desktopFolder(), QFile::ReadOwner | QFile::ExeOwner);
        press(d.BtnSHortCut);
        // Write rights come back before the checks, because a failing QCOMPARE returns at once and
        // would leave the folder read-only.
        QFile::setPermissions(desktopFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("no Rights to Change")});
        // The failed shortcut leaves no partial file behind.
        QVERIFY(QDir(desktopFolder()).isEmpty());
    }
}

void TestShellIntegration::execQuoting_data()
{
    // Each row pairs a program path with the Exec argument expected for it.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/opt/tabvou/tabvou" << "\"/opt/tabvou/tabvou\"";
    QTest::newRow("space") << "/opt/my tools/tabvou" << "\"/opt/my tools/tabvou\"";
    // In the file a backslash inside the quotes is four of them: the string escape doubles
    // the one that the quoting puts in front.
    QTest::newRow("reserved") << "/opt/a\"b$c`d\\e/tabvou" << "\"/opt/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e/tabvou\"";
    // A percent sign is doubled: "100%" gives "100%%".
    QTest::newRow("percent") << "/opt/100%/tabvou" << "\"/opt/100%%/tabvou\"";
    // A line break becomes the two characters backslash and n inside the quotes.
    QTest::newRow("line break") << "/opt/a\nb/tabvou" << "\"/opt/a\\nb/tabvou\"";
}

void TestShellIntegration::execQuoting()
{
    QFETCH(QString, path);
    QFETCH(QString, exec);
    // execArgument is called directly, with no window or dialog.
    QCOMPARE(keyfile::execArgument(path), exec);
}

QTEST_MAIN(TestShellIntegration)
#include "tst_shellintegration.moc"
