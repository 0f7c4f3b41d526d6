#pragma once

// Small helpers the test units share.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

namespace testsupport {

inline QString dataPath(const QString &name)
{
    return QStringLiteral(TABVOU_TEST_DATA "/") + name;
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

struct CliRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    // stdout split into lines (the last, empty piece after the final newline dropped).
    QStringList lines() const
    {
        QStringList list = QString::fromUtf8(out).split(QLatin1Char('\n'));
        if (!list.isEmpty() && list.last().isEmpty())
            list.removeLast();
        return list;
    }
};

// Runs the real tabvou-cli binary. workingDirectory lets a test pass relative paths.
inline CliRun runCli(const QStringList &args, const QString &workingDirectory = QString())
{
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(TABVOU_CLI_PATH), args);
    CliRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace testsupport
