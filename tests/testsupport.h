#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <string>
#include <string_view>

#include <sys/resource.h>

// Small helpers shared by the test programs.
namespace testsupport {

// The fixture folder and the tabvou-cli binary come from the environment CTest gives every
// test, not from the compiler's command line: then a test's object does not depend on where
// the tree lies, and every checkout of the project shares one compiler cache.
inline QString dataDir()
{
    return qEnvironmentVariable("TABVOU_TEST_DATA");
}

inline QString dataPath(const QString &name)
{
    return dataDir() + QLatin1Char('/') + name;
}

inline QString cliPath()
{
    return qEnvironmentVariable("TABVOU_CLI_PATH");
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline QByteArray bytes(std::string_view s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}
inline QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// One run of the real tabvou-cli binary.
struct CliRun
{
    int exitCode = -1; // -1 when it did not finish normally
    QByteArray out;
    QByteArray err;
    // stdout as lines, without the empty piece after the final newline.
    QStringList lines() const
    {
        QStringList list = QString::fromUtf8(out).split(QLatin1Char('\n'));
        if (!list.isEmpty() && list.last().isEmpty())
            list.removeLast();
        return list;
    }
};

// One run of a program (the tool that reads the files a test wrote, for one).
// workingDirectory lets a test pass relative paths, as a user types them.
inline CliRun runProgram(const QString &program, const QStringList &args,
                         const QString &workingDirectory = QString())
{
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, args);
    CliRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

inline CliRun runCli(const QStringList &args, const QString &workingDirectory = QString())
{
    return runProgram(cliPath(), args, workingDirectory);
}

// While it lives, no file of this process may grow beyond limit bytes: a write beyond it
// fails as on a full disk (also for root, whom no folder right stops). The signal the
// kernel sends then is ignored, so the write just reports the failure.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit small = previous_;
        small.rlim_cur = limit;
        ok_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool ok() const { return ok_; }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
    bool ok_ = false;
};

// A settings file as the settings store writes it: the UTF-16 LE byte order mark, then
// the text in UTF-16 LE.
inline QByteArray utf16File(const QString &text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(encoder(text));
}

// A settings file's text (UTF-16 LE after its byte order mark); empty when it has no mark.
inline QString utf16FileText(const QString &path)
{
    const QByteArray bytes = readFile(path);
    if (!bytes.startsWith("\xFF\xFE"))
        return QString();
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

} // namespace testsupport
