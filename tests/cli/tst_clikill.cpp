// tabvou-cli convert killed (SIGKILL) at random moments while it replaces an existing file:
// every time, the target holds exactly its old content or exactly the new one. The
// temporary files the killed runs leave are recognisable and go with the next write.
#include "document/safefile.h"

#include "../testsupport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

class TestCliKill : public QObject
{
    Q_OBJECT

private slots:
    void killedConvertLeavesOldOrNew()
    {
        QTemporaryDir dir;
        // About 12 MB: long enough a run that kills land in every phase (load, rebuild,
        // write, flush, rename).
        QByteArray source;
        source.reserve(13 * 1024 * 1024);
        for (int i = 0; i < 150000; ++i)
            source += "row " + QByteArray::number(i) + ",\"quoted, text\"," + QByteArray::number(i * 7) +
                      ",more text to make the line longer,and a last field\n";
        const QString in = dir.filePath("in.csv");
        QVERIFY(testsupport::writeFile(in, source));
        const QStringList args{"convert", in, dir.filePath("out.csv"), "--to-sep", ";"};

        // The new content: one complete run on a fresh target, timed to spread the kills.
        QElapsedTimer clock;
        clock.start();
        testsupport::CliRun run = testsupport::runCli(args);
        const qint64 runMs = std::max<qint64>(clock.elapsed(), 20);
        QCOMPARE(run.exitCode, 0);
        const QByteArray newContent = testsupport::readFile(dir.filePath("out.csv"));
        QVERIFY(newContent.startsWith("row 0;quoted, text;0;"));
        const QByteArray oldContent = "the old content\r\nof the target\r\n";

        int old = 0;
        int complete = 0;
        for (int attempt = 0; attempt < 40; ++attempt) {
            QVERIFY(testsupport::writeFile(dir.filePath("out.csv"), oldContent));
            QProcess process;
            process.start(testsupport::cliPath(), args);
            QVERIFY(process.waitForStarted());
            QThread::usleep(QRandomGenerator::global()->bounded(quint64(runMs) * 1200));
            process.kill();
            QVERIFY(process.waitForFinished(60000));
            const QByteArray now = testsupport::readFile(dir.filePath("out.csv"));
            QVERIFY2(now == oldContent || now == newContent,
                     qPrintable(QStringLiteral("attempt %1: the target holds %2 bytes of neither content")
                                    .arg(attempt)
                                    .arg(now.size())));
            (now == oldContent ? old : complete) += 1;
            for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
                QVERIFY2(name == "in.csv" || name == "out.csv" ||
                             name.startsWith(SafeFile::temporaryNamePrefix("out.csv")),
                         qPrintable(name));
        }
        qInfo("%d runs killed before the replacement, %d after it", old, complete);

        // A complete run replaces the target and removes what the killed runs left.
        run = testsupport::runCli(args);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(testsupport::readFile(dir.filePath("out.csv")), newContent);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"in.csv", "out.csv"}));
    }
};

QTEST_GUILESS_MAIN(TestCliKill)
#include "tst_clikill.moc"
