#include "document/textwriter.h"

#include "../testsupport.h"

#include <QFileInfo>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

class TestTextWriter : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    std::shared_ptr<const CodePage> ansi_ = CodePage::get(1252);

    static LineStore bigLines()
    {
        LineStore lines;
        const std::string line(1000, 'n');
        for (int i = 0; i < 4000; ++i)
            lines.append(line);
        return lines;
    }

private slots:
    void skippedLinesGoInFront()
    {
        LineStore skipped;
        skipped.append("h1");
        skipped.append("h2");
        LineStore body;
        body.append("b");
        const QString p = dir_.filePath("front.csv");
        QVERIFY(WriteLinesEncoded(p, {&skipped, &body}, TextEncoding::Utf8, true, *ansi_));
        QCOMPARE(testsupport::readFile(p), QByteArray("h1\r\nh2\r\nb\r\n"));
    }

    // A write that fails half-way (here: the file size limit, as a full disk would) leaves
    // the old file as it was and no temporary file behind.
    void failedWriteKeepsTheOldFile()
    {
        QVERIFY(QDir(dir_.path()).mkpath("full"));
        const QString p = dir_.filePath("full/keep.csv");
        QVERIFY(testsupport::writeFile(p, "old content\r\n"));
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 100 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString error;
        const bool ok = WriteLinesEncoded(p, bigLines(), TextEncoding::Utf8, true, *ansi_, &error);
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(!ok);
        QVERIFY(!error.isEmpty());
        QCOMPARE(testsupport::readFile(p), QByteArray("old content\r\n"));
        QCOMPARE(QDir(dir_.filePath("full")).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.csv"});
    }

    void missingFolderFails()
    {
        LineStore lines;
        lines.append("x");
        QString error;
        QVERIFY(!WriteLinesEncoded(dir_.filePath("no/such/folder/x.csv"), lines, TextEncoding::Utf8, true,
                                   *ansi_, &error));
        QVERIFY(!error.isEmpty());
    }

    void permissionsAndLinksAreKept()
    {
        const QString target = dir_.filePath("target.csv");
        QVERIFY(testsupport::writeFile(target, "old\r\n"));
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0640) == 0);
        const QString link = dir_.filePath("link.csv");
        QVERIFY(QFile::link(target, link));
        LineStore lines;
        lines.append("new");
        QVERIFY(WriteLinesEncoded(link, lines, TextEncoding::Utf8, true, *ansi_));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(testsupport::readFile(target), QByteArray("new\r\n"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0640);
    }
};

QTEST_GUILESS_MAIN(TestTextWriter)
#include "tst_textwriter.moc"
