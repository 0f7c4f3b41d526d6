/*
 * Checks where the program keeps its settings. By default they go in the per-user data folder. A
 * marker file in the program folder can ask for portable mode, which is used only when that folder
 * can be written; otherwise the user gets one warning and the per-user folder is used. Each test
 * builds a SettingsLocation on a program folder, calls start with a ScriptedPrompter that records
 * every message, then inspects the chosen folders, the file names and the messages. Further tests
 * cover moving an old settings file out of the XDG config folder, choosing a work folder for
 * temporary files, and clearing that folder. init runs before every test, so start only sees what
 * the test itself creates.
 */
#include "common/prompter.h"
#include "settings/appsettings.h"
#include "settings/settingslocation.h"
#include "settings/tinifile.h"

#include "../testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using testsupport::readFile;
using testsupport::writeFile;

// Every test runs in a folder of its own: HOME, the XDG folders and TMPDIR point into it.
class TestPortable : public QObject
{
    Q_OBJECT

private:
    // Owned temporary root for one test. init replaces it, and destroying the old QTemporaryDir
    // removes the previous test's files.
    std::unique_ptr<QTemporaryDir> root_;
    QString at(const QString &relative) const { return root_->filePath(relative); }
    QString programFolder() const { return at(QStringLiteral("prog")); }
    // Ends in a slash, as the folders SettingsLocation reports do, so it compares equal to
    // settingsFolder and can be joined straight to a file name.
    QString userFolder() const { return at(QStringLiteral("data/Velmor/TabvoU/")); }
    // The same program path below the XDG config home; start is expected to move tabvou.ini from
    // here into userFolder().
    QString oldFolder() const { return at(QStringLiteral("config/Velmor/TabvoU/")); }

    // Writes the same Options/Portable key that writePortableMarker writes, so a test can fake a
    // marker left by an earlier run.
    static void setPortableMarker(const QString &folder, bool portable)
    {
        TIniFile(folder + QStringLiteral("/_pini.dat"))
            .WriteBool(QStringLiteral("Options"), QStringLiteral("Portable"), portable);
    }

    // TMPDIR as it was when the process started. init puts it back because QTemporaryDir makes its
    // folder under the temp path, which a test may have pointed below a regular file.
    QByteArray startTemp_;

private slots:
    void initTestCase() { startTemp_ = qgetenv("TMPDIR"); }

    void init()
    {
        // A test may have pointed TMPDIR somewhere unusable.
        qputenv("TMPDIR", startTemp_);
        // The old root is deleted before the new one is made, so two roots never exist at once.
        root_.reset();
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        // prog stands for the program folder; tmp is where TMPDIR will point.
        for (const char *folder : {"home", "data", "config", "tmp", "prog"})
            QVERIFY(QDir().mkpath(at(QLatin1String(folder))));
        qputenv("HOME", at(QStringLiteral("home")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", at(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", at(QStringLiteral("config")).toLocal8Bit());
        qputenv("TMPDIR", at(QStringLiteral("tmp")).toLocal8Bit());
    }

    void firstStartUsesThePerUserFolder()
    {
        ScriptedPrompter prompter;
        SettingsLocation location(programFolder());
        location.start(prompter);
        QVERIFY(!location.isPortable());
        QCOMPARE(location.portableLabel(), QStringLiteral("not portable"));
        // init set XDG_DATA_HOME to the root's data folder, so the per-user folder lies below it,
        // and start has already created it.
        QCOMPARE(location.settingsFolder(), userFolder());
        QVERIFY(QFileInfo(userFolder()).isDir());
        QCOMPARE(location.iniFileName(), userFolder() + QStringLiteral("tabvou.ini"));
        QCOMPARE(location.historyFileName(), userFolder() + QStringLiteral("tabvou.dat"));
        // A plain first start shows no message at all.
        QVERIFY(prompter.shown().empty());

        // All defaults at start; the file appears at exit, in UTF-16 LE with its mark.
        AppSettings settings;
        settings.load(location.iniFileName());
        QCOMPARE(settings.stringValue(Key::sep), QStringLiteral(","));
        // load on a missing file only gives defaults and does not create the file; save does.
        QVERIFY(!QFile::exists(location.iniFileName()));
        settings.save(location.iniFileName());
        QVERIFY(readFile(location.iniFileName()).startsWith("\xFF\xFE[\0W\0"));

        // When portable mode is off, the marker records Portable as 0, so the next start also
        // stays in the per-user folder.
        location.writePortableMarker();
        QCOMPARE(TIniFile(programFolder() + QStringLiteral("/_pini.dat"))
                     .ReadString(QStringLiteral("Options"), QStringLiteral("Portable"), QString()),
                 QStringLiteral("0"));
    }

    void userFolderFollowsXdgRules_data()
    {
        QTest::addColumn<QByteArray>("dataHome"); // empty: unset
        QTest::addColumn<QString>("expected");    // below the test's root folder
        QTest::newRow("set") << QByteArray("data") << "data/Velmor/TabvoU/";
        // With XDG_DATA_HOME unset, the XDG base directory rules fall back to HOME/.local/share.
        QTest::newRow("unset") << QByteArray() << "home/.local/share/Velmor/TabvoU/";
        // This value is put in literally, not below the root. A relative XDG_DATA_HOME must be
        // ignored, which gives the same fallback as unset.
        QTest::newRow("relative, so ignored")
            << QByteArray("relative/share") << "home/.local/share/Velmor/TabvoU/";
    }
    void userFolderFollowsXdgRules()
    {
        QFETCH(QByteArray, dataHome);
        if (dataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else if (dataHome.startsWith("relative"))
            qputenv("XDG_DATA_HOME", dataHome);
        else
            qputenv("XDG_DATA_HOME", at(QString::fromLatin1(dataHome)).toLocal8Bit());
        ScriptedPrompter prompter;
        SettingsLocation location(programFolder());
        location.start(prompter);
        // Drops the root path and the slash after it. For example, with root /t/r,
        // /t/r/home/.local/share/... becomes home/.local/share/..., the form the rows use.
        QTEST(location.settingsFolder().mid(root_->path().size() + 1), "expected");
        QVERIFY(QFileInfo(location.settingsFolder()).isDir());
    }

    void portableInAWritableFolder()
    {
        setPortableMarker(programFolder(), true);
        ScriptedPrompter prompter;
        SettingsLocation location(programFolder());
        location.start(prompter);
        QVERIFY(location.isPortable());
        QCOMPARE(location.portableLabel(), QStringLiteral("portable"));
        // In portable mode the settings folder is the program folder plus a slash, and both file
        // names are built from it.
        QCOMPARE(location.settingsFolder(), programFolder() + u'/');
        QCOMPARE(location.iniFileName(), programFolder() + QStringLiteral("/tabvou.ini"));
        QCOMPARE(location.historyFileName(), programFolder() + QStringLiteral("/tabvou.dat"));
        // Only start has run, yet the program folder's main settings file now holds options/test
        // with this value, so start wrote into that file.
        QCOMPARE(TIniFile(location.iniFileName())
                     .ReadString(QStringLiteral("options"), QStringLiteral("test"), QString()),
                 QStringLiteral("het wil!"));
        QVERIFY(prompter.shown().empty());
        QVERIFY2(!QFileInfo::exists(userFolder()), "portable mode keeps out of the per-user folder");
    }

    // Tests may run as root, whom file rights don't stop. So the unwritable cases are made of
    // things no one can write through: a program folder below a regular file, and a main
    // settings file that is a folder. Only a user other than root gets the read-only row.
    void portableInAnUnwritableFolder_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("program folder below a regular file") << "under-file";
        QTest::newRow("settings file is a folder") << "ini-is-folder";
        QTest::newRow("read-only program folder") << "read-only";
    }
    void portableInAnUnwritableFolder()
    {
        QFETCH(QString, how);
        QString program = programFolder();
        ScriptedPrompter prompter;
        std::unique_ptr<SettingsLocation> location;
        if (how == u"under-file") {
            // No marker can exist there, so this is the menu item "Portable" switched on.
            QVERIFY(writeFile(at(QStringLiteral("afile")), "x"));
            program = at(QStringLiteral("afile/prog"));
            location = std::make_unique<SettingsLocation>(program);
            location->start(prompter);
            QVERIFY(!location->isPortable());
            // Switching portable mode on while running goes through the same check as a marker
            // found at start and must give the same single warning.
            location->SetPortable(true, prompter);
        } else {
            setPortableMarker(program, true);
            if (how == u"ini-is-folder") {
                // A folder with the settings file's name can't be opened as a file, even by root.
                QVERIFY(QDir().mkpath(program + QStringLiteral("/tabvou.ini")));
            } else {
                // geteuid rather than getuid, because file access checks use the effective user.
                if (::geteuid() == 0)
                    QSKIP("root writes into read-only folders");
                // Leaves the owner read and search rights only, with no write.
                QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
            }
            location = std::make_unique<SettingsLocation>(program);
            location->start(prompter);
            // Gives write back so QTemporaryDir can delete the marker and the folder when the test
            // ends.
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Each row produces exactly this one message, as a warning with this title.
        QCOMPARE(prompter.messages(),
                 QStringList{QStringLiteral("You don't have rights to set Tabvo in Portable Mode")});
        QCOMPARE(prompter.shown().front().kind, MessageKind::Warning);
        QCOMPARE(prompter.shown().front().title, QStringLiteral("Tabvo"));
        QVERIFY(!location->isPortable());
        QCOMPARE(location->portableLabel(), QStringLiteral("not portable"));
        // After the failed attempt, both folder and file names are the per-user ones, as on a
        // normal start.
        QCOMPARE(location->settingsFolder(), userFolder());
        QCOMPARE(location->iniFileName(), userFolder() + QStringLiteral("tabvou.ini"));
        QVERIFY(QFileInfo(userFolder()).isDir());
    }

    void fallbackIsRememberedWhereTheMarkerCanBeWritten()
    {
        setPortableMarker(programFolder(), true);
        // The main settings file is a folder, so portable mode fails, while _pini.dat beside it
        // can still be rewritten.
        QVERIFY(QDir().mkpath(programFolder() + QStringLiteral("/tabvou.ini")));
        ScriptedPrompter prompter;
        {
            SettingsLocation location(programFolder());
            location.start(prompter);
            // The marker written here records the fallback, so the next start does not try
            // portable mode again.
            location.writePortableMarker(); // when the main window goes
        }
        SettingsLocation again(programFolder());
        again.start(prompter);
        QVERIFY(!again.isPortable());
        // Still only the one warning from the first start; the second start reads the rewritten
        // marker and stays quiet.
        QCOMPARE(prompter.messages().size(), 1);
    }

    void movesTheOldSettingsFile_data()
    {
        QTest::addColumn<bool>("otherFileInOldFolder");
        QTest::addColumn<bool>("newFileExists");
        QTest::newRow("alone") << false << false;
        QTest::newRow("old folder holds more") << true << false;
        // A different per-user file already exists and is replaced by the old one.
        QTest::newRow("over an existing new file") << false << true;
    }
    void movesTheOldSettingsFile()
    {
        QFETCH(bool, otherFileInOldFolder);
        QFETCH(bool, newFileExists);
        QVERIFY(QDir().mkpath(oldFolder()));
        TIniFile(oldFolder() + QStringLiteral("tabvou.ini"))
            .WriteString(QStringLiteral("options"), QStringLiteral("sep"), QStringLiteral(";"));
        // The raw bytes are kept so the test can tell a moved file from one that was read and
        // written again.
        const QByteArray oldBytes = readFile(oldFolder() + QStringLiteral("tabvou.ini"));
        if (otherFileInOldFolder)
            QVERIFY(writeFile(oldFolder() + QStringLiteral("notes.txt"), "keep"));
        if (newFileExists)
            TIniFile(userFolder() + QStringLiteral("tabvou.ini"))
                .WriteString(QStringLiteral("options"), QStringLiteral("sep"), QStringLiteral("|"));

        ScriptedPrompter prompter;
        SettingsLocation location(programFolder());
        location.start(prompter);
        // The new file has exactly the old bytes in every row, including the row where another
        // file was there first.
        QCOMPARE(readFile(location.iniFileName()), oldBytes);
        QVERIFY(!QFile::exists(oldFolder() + QStringLiteral("tabvou.ini")));
        // The old folder is removed only when the move leaves it empty.
        QCOMPARE(QFileInfo::exists(oldFolder()), otherFileInOldFolder);
        // Only the settings file arrives in the per-user folder; notes.txt stays behind.
        QCOMPARE(QDir(userFolder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("tabvou.ini")});

        AppSettings settings;
        settings.load(location.iniFileName());
        QCOMPARE(settings.stringValue(Key::sep), QStringLiteral(";"));
    }

    void oldFileStaysWhenItCannotMove_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("per-user folder can't be made") << "blocked";
        QTest::newRow("both XDG folders are one") << "same";
    }
    void oldFileStaysWhenItCannotMove()
    {
        QFETCH(QString, how);
        if (how == u"blocked") {
            // XDG_DATA_HOME now lies below a regular file, so the per-user folder can never be
            // made.
            QVERIFY(writeFile(at(QStringLiteral("datafile")), "x"));
            qputenv("XDG_DATA_HOME", at(QStringLiteral("datafile/share")).toLocal8Bit());
        } else {
            // Data home and config home are the same folder, so the new place for the file is the
            // old one and a move would be onto itself.
            qputenv("XDG_DATA_HOME", at(QStringLiteral("config")).toLocal8Bit());
        }
        QVERIFY(QDir().mkpath(oldFolder()));
        const QString oldIni = oldFolder() + QStringLiteral("tabvou.ini");
        TIniFile(oldIni).WriteString(QStringLiteral("options"), QStringLiteral("sep"),
                                     QStringLiteral(";"));
        const QByteArray oldBytes = readFile(oldIni);

        ScriptedPrompter prompter;
        SettingsLocation location(programFolder());
        location.start(prompter);
        // In both cases the old file is still there, byte for byte, and no message is shown.
        QCOMPARE(readFile(oldIni), oldBytes);
        QVERIFY(prompter.shown().empty());
    }

    void workFolder_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("expected"); // below the root; empty: none
        const QString uid = QString::number(::getuid());
        // When the config home exists, the work folder goes below it.
        QTest::newRow("roaming folder exists") << "roaming"
                                               << "config/tabvou-temp/";
        // Otherwise the work folder goes below TMPDIR, named with the user id, so users who share
        // a temp folder each get their own.
        QTest::newRow("no roaming folder") << "temp" << QStringLiteral("tmp/tabvou-temp-") + uid + u'/';
        QTest::newRow("neither") << "neither"
                                 << "";
    }
    void workFolder()
    {
        QFETCH(QString, how);
        QFETCH(QString, expected);
        // Points the config home at a folder that doesn't exist, so the first choice is skipped;
        // setUpWorkFolder does not create it.
        if (how != u"roaming")
            qputenv("XDG_CONFIG_HOME", at(QStringLiteral("no-such-config")).toLocal8Bit());
        if (how == u"neither") {
            QVERIFY(writeFile(at(QStringLiteral("tmpfile")), "x"));
            // TMPDIR below a regular file rules out the second choice too.
            qputenv("TMPDIR", at(QStringLiteral("tmpfile/tmp")).toLocal8Bit());
        }
        ScriptedPrompter prompter;
        SettingsLocation location(programFolder());
        // setUpWorkFolder works without start having run.
        const bool ok = location.setUpWorkFolder(prompter);
        QCOMPARE(ok, !expected.isEmpty());
        if (expected.isEmpty()) {
            QCOMPARE(location.workFolder(), QString());
            QCOMPARE(prompter.messages(),
                     QStringList{QStringLiteral("Cannot create or find Windows temporary folder")});
            location.deleteTemporaryFiles(); // nothing to do, and no harm
            return;
        }
        QVERIFY(prompter.shown().empty());
        QCOMPARE(location.workFolder(), at(expected));
        QVERIFY(QFileInfo(location.workFolder()).isDir());
        // In the shared temp folder, the work folder gives its group and others neither read nor
        // write rights.
        if (how == u"temp")
            QCOMPARE(QFileInfo(location.workFolder()).permissions() &
                         (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                     QFile::Permissions());
    }

    void deletesOnlyTheTemporaryFiles()
    {
        ScriptedPrompter prompter;
        SettingsLocation location(programFolder());
        QVERIFY(location.setUpWorkFolder(prompter));
        const QString work = location.workFolder();
        for (const char *name :
             {"tmp1.txt", "TMPX.DAT", "tmpnoext", "other.txt", "mytmp.txt", "tmpdir/inner.tmp"}) {
            // Makes each name's parent folder first, so tmpdir/inner.tmp can be written.
            QVERIFY(QDir().mkpath(QFileInfo(work + QLatin1String(name)).absolutePath()));
            QVERIFY(writeFile(work + QLatin1String(name), "x"));
        }
        // The folder's neighbours are another program's business.
        QVERIFY(writeFile(at(QStringLiteral("config/tmpother.txt")), "x"));
        location.deleteTemporaryFiles();
        // tmp1.txt, TMPX.DAT and tmpnoext are gone, so the name test ignores case and extension.
        // mytmp.txt stays because tmp is not at its start, and the tmpdir folder stays with its
        // file inside.
        QCOMPARE(
            QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
            (QStringList{QStringLiteral("mytmp.txt"), QStringLiteral("other.txt"),
                         QStringLiteral("tmpdir")}));
        QVERIFY(QFile::exists(work + QStringLiteral("tmpdir/inner.tmp")));
        QVERIFY(QFile::exists(at(QStringLiteral("config/tmpother.txt"))));
    }
};

// No GUI is needed, only a core application for the event loop and file APIs.
QTEST_GUILESS_MAIN(TestPortable)
#include "tst_portable.moc"
