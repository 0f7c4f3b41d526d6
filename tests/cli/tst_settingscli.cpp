/*
 * Runs the settings subcommand of the command-line program as a separate process, with HOME,
 * XDG_DATA_HOME and XDG_CONFIG_HOME redirected into a fresh temporary folder, and checks what it
 * prints, its exit codes and the settings file it writes. init rebuilds that folder before each
 * case. run puts settings in front of the arguments and a program folder after them, so each case
 * starts with no settings and no portable file. Cases then look in the per-user folder below the
 * data folder, and in the prog folder, to see where the settings went.
 */
#include "../testsupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using testsupport::readFile;

// tabvou-cli settings, run as a user would, with HOME and the XDG folders in a folder of
// the test's own.
class TestSettingsCli : public QObject
{
    Q_OBJECT

private:
    // Replaced in init before every case, which deletes the old folder and everything the previous
    // case wrote.
    std::unique_ptr<QTemporaryDir> root_;
    QString at(const QString &relative) const { return root_->filePath(relative); }

    struct Result
    {
        // Stays -1 when the process does not finish in time, so any comparison with a real exit
        // code fails.
        int code = -1;
        QString out;
        QString err;
    };
    Result run(QStringList args)
    {
        // The program folder option points portable mode at the test's own prog folder, so
        // portable settings land there.
        args << QStringLiteral("--program-folder") << at(QStringLiteral("prog"));
        // prepend puts settings first, so every call reads settings <args> --program-folder
        // <prog>.
        args.prepend(QStringLiteral("settings"));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), at(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), at(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), at(QStringLiteral("config")));
        process.setProcessEnvironment(env);
        process.start(testsupport::cliPath(), args);
        // Waits up to 60 seconds; a hang yields a default Result instead of blocking the test.
        if (!process.waitForFinished(60000))
            return {};
        return Result{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                      QString::fromUtf8(process.readAllStandardError())};
    }

private slots:
    void init()
    {
        root_ = std::make_unique<QTemporaryDir>();
        for (const char *folder : {"home", "data", "config", "prog"})
            QVERIFY(QDir().mkpath(at(QLatin1String(folder))));
    }

    void setAndGetThroughTheSettingsFile()
    {
        // The expected per-user folder below XDG_DATA_HOME; it ends with a slash, so the file
        // names in the expected text are appended directly.
        const QString userFolder = at(QStringLiteral("data/Velmor/TabvoU/"));
        Result r = run({QStringLiteral("where")});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out,
                 QStringLiteral("mode: not portable\nsettings folder: %1\nsettings file: %1tabvou.ini\n"
                                "history file: %1tabvou.dat\n")
                     .arg(userFolder));

        // Before anything is set, the separator reads as a comma.
        QCOMPARE(run({QStringLiteral("get"), QStringLiteral("sep")}).out, QStringLiteral(",\n"));
        QCOMPARE(run({QStringLiteral("set"), QStringLiteral("options/sep"), QStringLiteral(";")}).code,
                 0);
        QCOMPARE(
            run({QStringLiteral("set"), QStringLiteral("Window/Width"), QStringLiteral("1234")}).code,
            0);
        QCOMPARE(
            run({QStringLiteral("set"), QStringLiteral("OColor"), QStringLiteral("$0000ffff")}).code, 0);
        // Keys match without regard to case and may carry their section, so OPTIONS/SEP finds the
        // value set through options/sep. The dollar value set for OColor reads back as the name
        // clYellow.
        QCOMPARE(run({QStringLiteral("get"), QStringLiteral("OPTIONS/SEP")}).out, QStringLiteral(";\n"));
        QCOMPARE(run({QStringLiteral("get"), QStringLiteral("OColor")}).out,
                 QStringLiteral("clYellow\n"));
        // The file must open with the UTF-16 little-endian byte order mark FF FE, then [options]
        // CRLF sep=; with two bytes per character: 2 + 16 × 2 = 34 bytes compared.
        QVERIFY(readFile(userFolder + QStringLiteral("tabvou.ini"))
                    .startsWith(
                        QByteArray("\xFF\xFE[\0o\0p\0t\0i\0o\0n\0s\0]\0\r\0\n\0s\0e\0p\0=\0;\0", 34)));

        const QString list = run({QStringLiteral("list")}).out;
        QVERIFY(list.contains(QStringLiteral("\nWindow/Width=1234\n")));
        // list also shows values that were never set, such as newfile/NewSep.
        QVERIFY(list.contains(QStringLiteral("\nnewfile/NewSep=,\n")));

        // Wrong keys and values are refused without touching the file.
        const QByteArray before = readFile(userFolder + QStringLiteral("tabvou.ini"));
        // A key given without its section is refused with exit code 2, and the error names the
        // full key Window/Width.
        Result bad = run({QStringLiteral("set"), QStringLiteral("Width"), QStringLiteral("9")});
        QCOMPARE(bad.code, 2);
        QVERIFY(bad.err.contains(QStringLiteral("Window/Width")));
        // A value the key cannot take and an unknown key also give exit code 2. Comparing the
        // file's bytes with before shows that none of the three refused calls wrote to it.
        QCOMPARE(run({QStringLiteral("set"), QStringLiteral("GL"), QStringLiteral("maybe")}).code, 2);
        QCOMPARE(run({QStringLiteral("get"), QStringLiteral("nosuchkey")}).code, 2);
        QCOMPARE(readFile(userFolder + QStringLiteral("tabvou.ini")), before);
    }

    void switchingPortableMode()
    {
        Result r = run({QStringLiteral("portable"), QStringLiteral("on")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith(QStringLiteral("mode: portable\nsettings folder: ") +
                                 at(QStringLiteral("prog/"))));
        QCOMPARE(run({QStringLiteral("where")}).out.section(u'\n', 0, 0),
                 QStringLiteral("mode: portable"));

        // The settings file can't be written: one warning, then the per-user folder.
        QVERIFY(QFile::remove(at(QStringLiteral("prog/tabvou.ini"))));
        // A folder made in place of the settings file means the file cannot be written.
        QVERIFY(QDir().mkpath(at(QStringLiteral("prog/tabvou.ini"))));
        r = run({QStringLiteral("where")});
        QCOMPARE(r.code, 0);
        // The error output must be exactly this one line, and the mode falls back to not portable
        // with the per-user folder.
        QCOMPARE(r.err, QStringLiteral("Tabvo: You don't have rights to set Tabvo in Portable Mode\n"));
        QVERIFY(r.out.startsWith(QStringLiteral("mode: not portable\nsettings folder: ") +
                                 at(QStringLiteral("data/Velmor/TabvoU/"))));

        r = run({QStringLiteral("portable"), QStringLiteral("off")});
        QCOMPARE(r.code, 0);
        // Once portable mode is off, where must print no warning at all.
        QCOMPARE(run({QStringLiteral("where")}).err, QString());
    }
};

QTEST_GUILESS_MAIN(TestSettingsCli)
#include "tst_settingscli.moc"
