/*
 * Tests that WriteLinesEncoded turns line stores into files. Loaded CSV text written back must
 * match a line-by-line rendering with CR LF, and skipped lines must come first. A failed or
 * impossible write must leave the old file and its folder as they were. Each test writes into the
 * temporary directory dir_ and passes the 1252 code page as the ANSI one. bigLines and bigFile
 * build inputs large enough to cross the size limits the failure tests set. Writing through a
 * symbolic link must change the target's content while the link and its 0640 mode stay.
 */
#include "document/loader.h"
#include "document/textwriter.h"

#include "../testsupport.h"

#include <QFileInfo>

#include <sys/stat.h>

class TestTextWriter : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    std::shared_ptr<const CodePage> ansi_ = CodePage::get(1252);

    // Builds 4000 lines of 1000 bytes each, about 4 MB, so the write crosses the 100 KB limit of
    // failedWriteKeepsTheOldFile long before it ends.
    static LineStore bigLines()
    {
        LineStore lines;
        const std::string line(1000, 'n');
        for (int i = 0; i < 4000; ++i)
            lines.append(line);
        return lines;
    }

    // About 3 MB of lines as a file holds them; every 1000th line is empty.
    static QByteArray bigFile(const QByteArray &lineEnd)
    {
        QByteArray text;
        for (int i = 0; i < 40000; ++i) {
            // Rows 999, 1999 and so on stay empty, so the written-back text must keep blank lines.
            // Every other row carries its own number, which makes each row's text unique.
            if (i % 1000 != 999)
                text += "row " + QByteArray::number(i) + ",value " + QByteArray(60, 'v');
            text += lineEnd;
        }
        return text;
    }

private slots:
    // A document written back as it was loaded goes out straight from the loaded text; the
    // bytes must be exactly what line by line gives: every line, then CR LF.
    void loadedLinesWrittenBack_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("editedLine"); // -1: none
        QTest::addColumn<QByteArray>("expected");
        const QByteArray crlf = bigFile("\r\n");
        QTest::newRow("as loaded") << crlf << 1 << -1 << crlf;
        QTest::newRow("start row 3") << crlf << 3 << -1 << crlf;
        // LF input still comes out with CR LF, so the expected bytes are the CR LF file.
        QTest::newRow("LF line ends") << bigFile("\n") << 1 << -1 << crlf;
        QByteArray edited = crlf;
        const QByteArray line = "row 20000,value " + QByteArray(60, 'v');
        // Only the row numbered 20000 matches this text, so exactly one line of the expected bytes
        // becomes "edited".
        edited.replace(edited.indexOf(line), line.size(), "edited");
        QTest::newRow("one line edited") << crlf << 1 << 20000 << edited;
        // A last line with no line end still gets CR LF when written.
        QTest::newRow("no final line end") << crlf + "tail" << 1 << -1 << crlf + "tail\r\n";
    }

    void loadedLinesWrittenBack()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, startRow);
        QFETCH(int, editedLine);
        QFETCH(QByteArray, expected);
        const QString source = dir_.filePath("source.csv");
        QVERIFY(testsupport::writeFile(source, file));
        LoadedText text;
        QCOMPARE(readCsvFile(source, startRow, *ansi_, text).status, LoadStatus::Ok);
        QCOMPARE(text.encoding, TextEncoding::Ansi);
        if (editedLine >= 0)
            text.lines.set(std::size_t(editedLine - (startRow - 1)), "edited");
        const QString p = dir_.filePath("written.csv");
        // The skipped lines go in front only when the load skipped any; otherwise the first
        // pointer is null.
        QVERIFY(WriteLinesEncoded(p, {text.linesSkipped ? &text.skipped : nullptr, &text.lines},
                                  TextEncoding::Utf8, false, *ansi_));
        QCOMPARE(testsupport::readFile(p), expected);
    }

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
        QString error;
        bool ok = true;
        {
            // The limit's block ends right after the write, so the limit only covers that call and
            // not the reads that check the result.
            testsupport::FileSizeLimit limit(100 * 1024);
            QVERIFY(limit.ok());
            ok = WriteLinesEncoded(p, bigLines(), TextEncoding::Utf8, true, *ansi_, &error);
        }
        QVERIFY(!ok);
        QVERIFY(!error.isEmpty());
        QCOMPARE(testsupport::readFile(p), QByteArray("old content\r\n"));
        // Listing hidden files too shows that no temporary file of any kind stays next to
        // keep.csv.
        QCOMPARE(QDir(dir_.filePath("full")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"keep.csv"});
    }

    // The same when the text goes out straight from a loaded document.
    void failedWriteOfLoadedLinesKeepsTheOldFile()
    {
        const QString source = dir_.filePath("loaded.csv");
        QVERIFY(testsupport::writeFile(source, bigFile("\r\n")));
        LoadedText text;
        QCOMPARE(readCsvFile(source, 1, *ansi_, text).status, LoadStatus::Ok);
        bool ok = true;
        {
            // 1 MB is below the roughly 3 MB the loaded text needs, so writing over its own source
            // file fails part way through.
            testsupport::FileSizeLimit limit(1024 * 1024);
            QVERIFY(limit.ok());
            ok = WriteLinesEncoded(source, text.lines, TextEncoding::Utf8, false, *ansi_);
        }
        QVERIFY(!ok);
        QCOMPARE(testsupport::readFile(source), bigFile("\r\n"));
    }

    void missingFolderFails()
    {
        LineStore lines;
        lines.append("x");
        QString error;
        QVERIFY(!WriteLinesEncoded(dir_.filePath("no/such/folder/x.csv"), lines, TextEncoding::Utf8,
                                   true, *ansi_, &error));
        QVERIFY(!error.isEmpty());
    }

    void permissionsAndLinksAreKept()
    {
        const QString target = dir_.filePath("target.csv");
        QVERIFY(testsupport::writeFile(target, "old\r\n"));
        // A mode other than the usual default lets the test see whether the write kept it.
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0640) == 0);
        const QString link = dir_.filePath("link.csv");
        QVERIFY(QFile::link(target, link));
        LineStore lines;
        lines.append("new");
        QVERIFY(WriteLinesEncoded(link, lines, TextEncoding::Utf8, true, *ansi_));
        // The link must still be a link, and the new bytes must land in its target rather than in
        // a new file at the link's path.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(testsupport::readFile(target), QByteArray("new\r\n"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0640);
    }
};

QTEST_GUILESS_MAIN(TestTextWriter)
#include "tst_textwriter.moc"
