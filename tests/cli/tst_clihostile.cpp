// tabvou-cli info, fields, check and convert on hostile files (tests/hostilefiles.h): a clear
// one-line refusal or a sound result, never a crash or a hang, never a changed input, and
// no output file unless the command succeeded.
#include "../hostilefiles.h"

#include <QFileInfo>
#include <QProcess>

#include <atomic>
#include <thread>

namespace {

// Runs tabvou-cli with arguments given as raw bytes (QProcess passes only UTF-8): the shell
// makes each argument with printf, the x keeping line breaks at its end from being dropped.
testsupport::CliRun runCliBytes(const QList<QByteArray> &args)
{
    QByteArray script;
    QByteArray call = "exec \"$0\"";
    for (qsizetype i = 0; i < args.size(); ++i) {
        QByteArray escaped;
        for (const char c : args.at(i))
            escaped +=
                '\\' + QByteArray::number(static_cast<unsigned char>(c), 8).rightJustified(3, '0');
        const QByteArray var = "a" + QByteArray::number(i);
        script += var + "=\"$(printf '" + escaped + "x')\"; " + var + "=\"${" + var + "%x}\"; ";
        call += " \"$" + var + "\"";
    }
    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(script + call),
                                              testsupport::cliPath()});
    testsupport::CliRun run;
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

class TestCliHostile : public QObject
{
    Q_OBJECT

private slots:
    void hostileInput_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < hostile::cases().size(); ++i)
            QTest::newRow(hostile::cases().at(i).title) << i;
    }

    void hostileInput()
    {
        QFETCH(int, index);
        const hostile::Case &c = hostile::cases().at(index);
        QTemporaryDir dir;
        QVERIFY(hostile::make(dir.path(), c));
        const QByteArray before = hostile::state(dir.path(), c);
        const QByteArray in = hostile::pathOf(dir.path(), c);
        const QByteArray out = QFile::encodeName(dir.path()) + "/out\n" + c.name;

        const auto refused = [&](const testsupport::CliRun &run, const char *command) {
            QVERIFY2(run.exitCode == 1,
                     qPrintable(QStringLiteral("%1: exit %2").arg(command).arg(run.exitCode)));
            QVERIFY2(run.err.startsWith("tabvou-cli: ") && run.err.endsWith('\n'), run.err.constData());
            QVERIFY(run.out.isEmpty());
        };

        const testsupport::CliRun info = runCliBytes({"info", in});
        const testsupport::CliRun fields = runCliBytes({"fields", in});
        const testsupport::CliRun check = runCliBytes({"check", in});
        const testsupport::CliRun convert = runCliBytes({"convert", in, out, "--no-trim"});
        if (c.lines < 0) {
            refused(info, "info");
            refused(fields, "fields");
            refused(check, "check");
            refused(convert, "convert");
        } else {
            QCOMPARE(info.exitCode, 0);
            QVERIFY2(info.out.contains("\nlines: " + QByteArray::number(c.lines) + "\n"),
                     info.out.constData());
            QCOMPARE(fields.exitCode, 0);
            QCOMPARE(fields.out.count('\n'), c.lines);
            QVERIFY2(check.exitCode == 0 || check.exitCode == 3, check.err.constData());
            QCOMPARE(convert.exitCode, 0);
            QVERIFY(convert.err.isEmpty());
            QFile written(QFile::decodeName(out));
            QVERIFY(written.open(QIODevice::ReadOnly));
            QVERIFY(written.readAll() == c.convertedNoTrim);
            QVERIFY(QFile::remove(QFile::decodeName(out)));
        }
        QCOMPARE(hostile::state(dir.path(), c), before);
        // Nothing else was made or left behind beside the input.
        QCOMPARE(hostile::entries(dir.path()), QList<QByteArray>{c.name});
        hostile::remove(dir.path(), c);
    }

    // A file that shrinks and grows while it is read gives a result or a refusal, each run.
    void fileChangingWhileRead()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath("moving.csv");
        QByteArray full;
        for (int i = 0; i < 200000; ++i)
            full += "a," + QByteArray::number(i) + ",c\r\n";
        QVERIFY(testsupport::writeFile(in, full));
        std::atomic<bool> stop{false};
        std::thread changer([&] {
            for (int round = 0; !stop; ++round) {
                QFile f(in);
                if (!f.open(QIODevice::ReadWrite))
                    continue;
                f.resize(round % 2 ? full.size() / (round % 7 + 2) : 0);
                if (round % 3 == 0)
                    f.write(full);
            }
        });
        const QByteArray name = QFile::encodeName(in);
        const QByteArray out = QFile::encodeName(dir.filePath("out.csv"));
        for (int run = 0; run < 12; ++run) {
            const testsupport::CliRun r =
                run % 2 ? runCliBytes({"info", name}) : runCliBytes({"convert", name, out});
            QVERIFY2(r.exitCode == 0 || r.exitCode == 1, r.err.constData());
        }
        stop = true;
        changer.join();
    }
};

QTEST_GUILESS_MAIN(TestCliHostile)
#include "tst_clihostile.moc"
