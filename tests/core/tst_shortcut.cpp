// Shortcuts named on the command line or dropped on the window: symbolic links and desktop
// link files stand for the file they point at.
#include "document/shortcut.h"

#include "../testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestShortcut : public QObject
{
    Q_OBJECT

private slots:
    void linkFiles_data();
    void linkFiles();
    void symbolicLinks();
    void plainFilesStandForThemselves();

private:
    QTemporaryDir dir_;
};

void TestShortcut::linkFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected"); // "%1": the folder; empty: not a local file
    QTest::newRow("file URL") << QByteArray("[Desktop Entry]\nType=Link\nURL=file://%1/my%20data.csv\n")
                              << "%1/my data.csv";
    QTest::newRow("plain path, escaped blank")
        << QByteArray("[Desktop Entry]\r\nName=x\r\nType=Link\r\nURL=%1/my\\sdata.csv\r\n")
        << "%1/my data.csv";
    QTest::newRow("web address") << QByteArray(
                                        "[Desktop Entry]\nType=Link\nURL=https://example.org/a.csv\n")
                                 << "";
    // Keys of other groups do not count.
    QTest::newRow("URL in another group")
        << QByteArray("[Desktop Entry]\nType=Link\nURL=ftp://host/a.csv\n[Other]\nURL=file:///x.csv\n")
        << "";
    // A launcher is a file of its own, not a link.
    QTest::newRow("application") << QByteArray("[Desktop Entry]\nType=Application\nExec=tabvou\n")
                                 << "%1/entry.desktop";
}

void TestShortcut::linkFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    const QString folder = dir_.path();
    const QString entry = dir_.filePath("entry.desktop");
    QVERIFY(testsupport::writeFile(entry, QString::fromUtf8(content).arg(folder).toUtf8()));
    QVERIFY(testsupport::writeFile(dir_.filePath("my data.csv"), "a,b\r\n"));
    const std::optional<QString> target = resolveShortcut(entry);
    if (expected.isEmpty())
        QVERIFY(!target);
    else
        QCOMPARE(target.value_or("none"), expected.arg(folder));
}

void TestShortcut::symbolicLinks()
{
    const QString real = dir_.filePath("real.csv");
    QVERIFY(testsupport::writeFile(real, "a\r\n"));
    const QString first = dir_.filePath("first.csv");
    const QString second = dir_.filePath("second.csv");
    QVERIFY(QFile::link(real, first));
    QVERIFY(QFile::link(first, second));
    // A chain of links ends at the file.
    QCOMPARE(resolveShortcut(second).value_or("none"), real);
    // A link to a link file leads on to its target.
    const QString entry = dir_.filePath("go.desktop");
    QVERIFY(testsupport::writeFile(entry, "[Desktop Entry]\nType=Link\nURL=" + real.toUtf8() + "\n"));
    const QString toEntry = dir_.filePath("to-entry.desktop");
    QVERIFY(QFile::link(entry, toEntry));
    QCOMPARE(resolveShortcut(toEntry).value_or("none"), real);
    // A dangling link names the missing file, so the load can say which.
    const QString dangling = dir_.filePath("dangling.csv");
    QVERIFY(QFile::link(dir_.filePath("missing.csv"), dangling));
    QCOMPARE(resolveShortcut(dangling).value_or("none"), dir_.filePath("missing.csv"));
}

void TestShortcut::plainFilesStandForThemselves()
{
    const QString file = dir_.filePath("plain.csv");
    QVERIFY(testsupport::writeFile(file, "a\r\n"));
    QCOMPARE(resolveShortcut(file).value_or("none"), file);
    // Relative names become full paths.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    const std::optional<QString> relative = resolveShortcut("plain.csv");
    QDir::setCurrent(before);
    QCOMPARE(relative.value_or("none"), file);
    // A file that does not exist is still named: the load reports it.
    QCOMPARE(resolveShortcut(dir_.filePath("nothing.csv")).value_or("none"),
             dir_.filePath("nothing.csv"));
}

QTEST_MAIN(TestShortcut)
#include "tst_shortcut.moc"
