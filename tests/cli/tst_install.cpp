// "cmake --install" into a temporary prefix, checked without a display: exactly the programs,
// the launcher, the icons and the man pages land below the prefix, the launcher is valid, the
// icons have their sizes, and the installed programs answer on their command lines.

#include "headlessrun.h"

#include <QDirIterator>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace testsupport;

namespace {

// Each size needs a PNG under share/icons/hicolor/NxN/apps. installsExactlyItsFiles and
// iconsHaveTheirSizes both walk this list, so adding a size changes both checks.
const int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// Lists every file below folder, hidden and system ones included, as paths relative to folder. The
// list is sorted so that it compares equal to a sorted expected list whatever order the iterator
// visits in. Only files are listed, not folders.
QStringList filesBelow(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

// Width and height from a PNG file's header chunk; (0, 0) when it is no PNG.
QSize pngSize(const QByteArray &bytes)
{
    // A PNG starts with an eight-byte signature, then the first chunk's four-byte length and
    // four-byte type. The IHDR data begins at byte 16 with width and then height, each a
    // big-endian 32-bit value, so at least 24 bytes are needed. Any other input gives a
    // default-constructed, invalid QSize, which never equals a real size.
    if (bytes.size() < 24 || !bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.mid(12, 4) != "IHDR")
        return QSize();
    return QSize(int(qFromBigEndian<quint32>(bytes.constData() + 16)),
                 int(qFromBigEndian<quint32>(bytes.constData() + 20)));
}

} // namespace

// The install runs once in initTestCase. Every other slot only reads the prefix, so all of them
// depend on that step having passed.
class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installsExactlyItsFiles();
    void launcherIsValid();
    void iconsHaveTheirSizes();
    void manPagesListTheOptions();
    void installedProgramsAnswer();

private:
    // prefix_ is the install target; home_ serves as the home folder of every program run. Both
    // are deleted together with the test object.
    QTemporaryDir prefix_;
    QTemporaryDir home_;
};

void TestInstall::initTestCase()
{
    QVERIFY(prefix_.isValid());
    QVERIFY(home_.isValid());
    // Both variables must be set by the test driver; without them nothing can be installed, and
    // the whole test stops here.
    const QString build = qEnvironmentVariable("TABVOU_BUILD_DIR");
    const QString cmake = qEnvironmentVariable("TABVOU_CMAKE");
    QVERIFY2(!build.isEmpty() && !cmake.isEmpty(), "TABVOU_BUILD_DIR and TABVOU_CMAKE come from CTest");
    // The install itself runs with home_ as its home, so installsExactlyItsFiles can later check
    // that it wrote nothing there.
    const CliRun run = runWithoutDisplay(cmake, {"--install", build, "--prefix", prefix_.path()}, home_.path());
    // If the install fails, its error output becomes the failure message.
    QVERIFY2(run.exitCode == 0, run.err.constData());
}

void TestInstall::installsExactlyItsFiles()
{
    // The full expected tree: two programs, the launcher, the scalable icon, two man pages, and
    // one PNG per entry of kIconSizes, twelve files in all. Any extra or missing file fails the
    // comparison.
    QStringList expected{"bin/tabvou", "bin/tabvou-cli", "share/applications/tabvou.desktop",
                         "share/icons/hicolor/scalable/apps/tabvou.svg", "share/man/man1/tabvou-cli.1",
                         "share/man/man1/tabvou.1"};
    for (const int size : kIconSizes)
        expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/tabvou.png").arg(size);
    expected.sort();
    QCOMPARE(filesBelow(prefix_.path()), expected);
    // Installing wrote nothing into the home folder.
    QCOMPARE(filesBelow(home_.path()), QStringList());
    // Both installed programs must have execute permission.
    for (const char *program : {"bin/tabvou", "bin/tabvou-cli"})
        QVERIFY(QFileInfo(prefix_.filePath(QString::fromLatin1(program))).isExecutable());
}

void TestInstall::launcherIsValid()
{
    const QString launcher = prefix_.filePath(QStringLiteral("share/applications/tabvou.desktop"));
    // The checks below look for whole lines, so each entry must appear as a line exactly as
    // written, not as part of a longer line.
    const QStringList lines = QString::fromUtf8(readFile(launcher)).split(QLatin1Char('\n'));
    for (const char *line : {"[Desktop Entry]", "Type=Application", "Exec=tabvou %f", "TryExec=tabvou",
                             "Icon=tabvou", "MimeType=text/csv;text/tab-separated-values;",
                             "Categories=Office;Spreadsheet;"})
        QVERIFY2(lines.contains(QString::fromLatin1(line)), line);
    // The validator is looked up on PATH. If it is absent the test fails instead of being skipped.
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    QVERIFY2(!validator.isEmpty(), "desktop-file-validate (desktop-file-utils, scripts/setup) is missing");
    const CliRun run = runProgram(validator, {launcher});
    QCOMPARE(run.exitCode, 0);
    // Passing means exit code 0 and no output at all, so warnings and hints also fail.
    QCOMPARE(run.out + run.err, QByteArray());
}

void TestInstall::iconsHaveTheirSizes()
{
    for (const int size : kIconSizes) {
        const QString path = prefix_.filePath(QStringLiteral("share/icons/hicolor/%1x%1/apps/tabvou.png").arg(size));
        // Each PNG header must give exactly the size in its folder name, e.g. 48 must give 48x48.
        QCOMPARE(pngSize(readFile(path)), QSize(size, size));
    }
    const QByteArray svg =
        readFile(prefix_.filePath(QStringLiteral("share/icons/hicolor/scalable/apps/tabvou.svg")));
    // The scalable icon only has to open an svg element in the SVG namespace.
    QVERIFY(svg.contains("<svg xmlns=\"http://www.w3.org/2000/svg\""));
}

void TestInstall::manPagesListTheOptions()
{
    const QByteArray window = readFile(prefix_.filePath(QStringLiteral("share/man/man1/tabvou.1")));
    // The title line must give the page name in upper case, with section 1.
    QVERIFY(window.startsWith(".TH TABVOU 1\n"));
    for (const char *text : {"tabvou [\\-\\-help]", "\n.B --help\n", "\n.B --version\n", "\n.B FILE\n"})
        QVERIFY2(window.contains(text) || window.contains(QByteArray(text).replace("\\-", "-")), text);
    const QByteArray cli = readFile(prefix_.filePath(QStringLiteral("share/man/man1/tabvou-cli.1")));
    QVERIFY(cli.startsWith(".TH TABVOU-CLI 1\n"));
    for (const char *text : {"tabvou-cli convert IN OUT", "tabvou-cli dedupe IN OUT", "--code-page N"})
        QVERIFY2(cli.contains(text), text);
}

void TestInstall::installedProgramsAnswer()
{
    // Each program runs from the prefix with home_ as its home and no display. Version output is
    // compared in full; help output is compared by its first line.
    const CliRun version = runWithoutDisplay(prefix_.filePath(QStringLiteral("bin/tabvou")), {"--version"}, home_.path());
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QByteArray("tabvou 3.0.0 rc4\n"));
    const CliRun help = runWithoutDisplay(prefix_.filePath(QStringLiteral("bin/tabvou")), {"--help"}, home_.path());
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.startsWith("usage: tabvou [--help] [--version] [--] [FILE]\n"));
    const CliRun cli =
        runWithoutDisplay(prefix_.filePath(QStringLiteral("bin/tabvou-cli")), {"--version"}, home_.path());
    QCOMPARE(cli.exitCode, 0);
    QCOMPARE(cli.out, QByteArray("tabvou-cli 3.0.0 rc4\n"));
    // An unknown option must end with exit code 2. After all these runs home_ must still hold no
    // file.
    const CliRun wrong = runWithoutDisplay(prefix_.filePath(QStringLiteral("bin/tabvou")), {"--x"}, home_.path());
    QCOMPARE(wrong.exitCode, 2);
    QCOMPARE(filesBelow(home_.path()), QStringList());
}

// QTEST_GUILESS_MAIN builds a main that creates no GUI application, so the test binary itself
// needs no display.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
