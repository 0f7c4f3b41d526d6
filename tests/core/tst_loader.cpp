/*
 * Tests whole-file CSV loading through readCsvFile, which takes a path, a 1-based start row and a
 * fallback ANSI code page, fills a LoadedText and returns a LoadOutcome. The cases cover line
 * ends, start-row skipping, bad paths, kernel files that report no size, unreadable files, NUL
 * bytes, a 100 MiB line and all five encodings. Each case writes its fixture into the shared
 * temporary directory, loads it, and checks the status before the lines. linesOf turns the stored
 * lines back into strings for comparison.
 */
#include "document/loader.h"

#include "../testsupport.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

class TestLoader : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    // The ANSI rows decode through this 1252 code page, so a lone byte such as 0xE9 comes out as
    // é.
    std::shared_ptr<const CodePage> ansi_ = CodePage::get(1252);

    // Each call joins the name into the temporary directory and overwrites any earlier fixture of
    // that name. A write failure aborts the whole run through qFatal.
    QString write(const char *name, const QByteArray &content)
    {
        const QString p = dir_.filePath(QString::fromLatin1(name));
        if (!testsupport::writeFile(p, content))
            qFatal("cannot write fixture");
        return p;
    }

    // Reads lines by index from 0 to size() - 1, so an empty store gives an empty list.
    static QStringList linesOf(const LineStore &store)
    {
        QStringList out;
        for (std::size_t i = 0; i < store.size(); ++i)
            out << store.lineText(i);
        return out;
    }

private slots:
    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("no break at the end") << QByteArray("a\nb") << QStringList{"a", "b"};
        // The breaks are LF, CR LF and CR, giving three empty lines. A break at the very end adds
        // no fourth empty line.
        QTest::newRow("empty lines") << QByteArray("\n\r\n\r") << QStringList{"", "", ""};
        // LF followed by CR is not a pair, so the CR ends an empty line of its own.
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        // The first CR stands alone and ends an empty line, and the following CR LF is one break.
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
        QByteArray longLines;
        QStringList expected;
        for (int i = 0; i < 200; ++i) {
            const QByteArray l = QByteArray(i % 67, 'x') + QByteArray::number(i);
            // The break cycles through CR LF, LF and CR as i runs, so all three kinds mix across
            // the file.
            longLines += l + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
            expected << QString::fromLatin1(l);
        }
        QTest::newRow("many lines across blocks") << longLines << expected;
        // Thirty-one 'a' bytes put the first CR at offset 31 and its LF at 32. The second CR LF
        // falls at offsets 63 and 64.
        QTest::newRow("CR LF split over a block edge")
            << QByteArray(31, 'a') + "\r\n" + QByteArray(30, 'b') + "\r\nc"
            << QStringList{QString(31, 'a'), QString(30, 'b'), "c"};
    }

    void lineEnds()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, lines);
        LoadedText text;
        // Start row 1 skips nothing, so linesSkipped must stay false.
        QCOMPARE(readCsvFile(write("ends.csv", content), 1, *ansi_, text).status, LoadStatus::Ok);
        QCOMPARE(linesOf(text.lines), lines);
        QVERIFY(!text.linesSkipped);
    }

    void startRow_data()
    {
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("skipped");
        QTest::newRow("1") << 1 << int(LoadStatus::Ok) << QStringList{"l1", "l2", "l3", "l4", "l5"} << QStringList{};
        QTest::newRow("3") << 3 << int(LoadStatus::Ok) << QStringList{"l3", "l4", "l5"} << QStringList{"l1", "l2"};
        QTest::newRow("5") << 5 << int(LoadStatus::Ok) << QStringList{"l5"} << QStringList{"l1", "l2", "l3", "l4"};
        // Start row 6 passes all five lines: each one lands in skipped and none are kept, so the
        // status is Empty, not Failed.
        QTest::newRow("one beyond the end") << 6 << int(LoadStatus::Empty) << QStringList{}
                                            << QStringList{"l1", "l2", "l3", "l4", "l5"};
        // Start row 7 lies past even the end-of-file position and fails.
        QTest::newRow("two beyond the end") << 7 << int(LoadStatus::Failed) << QStringList{} << QStringList{};
    }

    void startRow()
    {
        QFETCH(int, startRow);
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, skipped);
        LoadedText text;
        const LoadOutcome outcome = readCsvFile(write("rows.csv", "l1\r\nl2\r\nl3\r\nl4\r\nl5\r\n"), startRow, *ansi_, text);
        QCOMPARE(int(outcome.status), status);
        // A failed load leaves the lines unspecified, so only the status is checked.
        if (outcome.status == LoadStatus::Failed)
            return;
        QCOMPARE(linesOf(text.lines), lines);
        QCOMPARE(linesOf(text.skipped), skipped);
        QCOMPARE(text.linesSkipped, !skipped.isEmpty());
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("missing") << dir_.filePath("no-such-file.csv") << int(LoadStatus::Failed);
        // A directory is refused just like a missing file.
        QTest::newRow("folder") << dir_.path() << int(LoadStatus::Failed);
        QTest::newRow("empty file") << write("empty.csv", {}) << int(LoadStatus::Empty);
        // A UTF-8 mark with nothing after it counts as an empty file, not a failure.
        QTest::newRow("UTF-8 mark only") << write("bom.csv", "\xEF\xBB\xBF") << int(LoadStatus::Empty);
        // The device is empty too, yet unlike the empty regular file it must fail.
        QTest::newRow("device") << QStringLiteral("/dev/null") << int(LoadStatus::Failed);
    }

    void badInput()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        LoadedText text;
        const LoadOutcome outcome = readCsvFile(path, 1, *ansi_, text);
        QCOMPARE(int(outcome.status), status);
        // Every failure must carry a reason text for the user.
        if (outcome.status == LoadStatus::Failed)
            QVERIFY(!outcome.reason.isEmpty());
    }

    // A file that says it is empty and holds text (the kernel's reports) is read to its end.
    void fileThatReportsNoSize()
    {
        // QFileInfo reports size 0 for these kernel files even though reading them yields text.
        // The test skips wherever that does not hold.
        if (QFileInfo(QStringLiteral("/proc/self/status")).size() != 0)
            QSKIP("no kernel report file that says it is empty");
        LoadedText text;
        QCOMPARE(readCsvFile(QStringLiteral("/proc/self/status"), 1, *ansi_, text).status, LoadStatus::Ok);
        QVERIFY(text.lines.size() > 3);
        QVERIFY(text.lines.line(0).starts_with("Name:"));
    }

    void unreadableFile()
    {
        const QString p = write("secret.csv", "a,b\r\n");
        // Leaves only owner write permission, so opening the file for reading should fail.
        QFile::setPermissions(p, QFileDevice::WriteOwner);
        QFile probe(p);
        // If the probe still opens the file, permissions are not enforced for this user and the
        // check would mean nothing.
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("running with rights that read any file");
        LoadedText text;
        QCOMPARE(readCsvFile(p, 1, *ansi_, text).status, LoadStatus::Failed);
    }

    void nulBytesAreKept()
    {
        QByteArray content(5000, '\0');
        content += "\nx";
        LoadedText text;
        QCOMPARE(readCsvFile(write("nul.bin", content), 1, *ansi_, text).status, LoadStatus::Ok);
        // The NUL bytes neither end the line nor the file: 5000 NULs and "x" make two lines.
        QCOMPARE(text.lines.size(), std::size_t(2));
        QCOMPARE(text.lines.line(0).size(), std::size_t(5000));
    }

    void hundredMegabyteLine()
    {
        // 104,857,600 bytes in one line, followed by a CR LF and a short line.
        QByteArray content(100 * 1024 * 1024, 'v');
        content += "\r\nshort";
        LoadedText text;
        QCOMPARE(readCsvFile(write("long.csv", content), 1, *ansi_, text).status, LoadStatus::Ok);
        QCOMPARE(text.lines.size(), std::size_t(2));
        QCOMPARE(text.lines.line(0).size(), std::size_t(100 * 1024 * 1024));
        QCOMPARE(text.lines.lineText(1), QStringLiteral("short"));
    }

    // The same lines, whichever way the file is encoded.
    void encodingsGiveTheSameLines_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("encoding");
        // Each row's int is the encoding the loader must report, in TextEncoding order: 0 UTF-16
        // LE, 1 UTF-16 BE, 2 UTF-8 with mark, 3 UTF-8, 4 ANSI.
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF" "é;x\r\n€\r\n") << 2;
        QTest::newRow("UTF-8 without mark") << QByteArray("é;x\r\n€\r\n") << 3;
        // The explicit length 18 keeps the embedded NULs. It counts two mark bytes plus eight
        // two-byte units: é, ;, x, CR, LF, €, CR, LF.
        QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE\xE9\0;\0x\0\r\0\n\0\xAC\x20\r\0\n\0", 18) << 0;
        QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\0\xE9\0;\0x\0\r\0\n\x20\xAC\0\r\0\n", 18) << 1;
        QTest::newRow("ANSI") << QByteArray("\xE9;x\r\n\x80\r\n") << 4;
    }

    void encodingsGiveTheSameLines()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, encoding);
        LoadedText text;
        QCOMPARE(readCsvFile(write("enc.csv", content), 1, *ansi_, text).status, LoadStatus::Ok);
        QCOMPARE(int(text.encoding), encoding);
        QCOMPARE(linesOf(text.lines), (QStringList{"é;x", "€"}));
    }
};

QTEST_GUILESS_MAIN(TestLoader)
#include "tst_loader.moc"
