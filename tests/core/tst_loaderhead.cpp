// The import wizard's preview reads only the first lines of a file, but they must be the
// very lines a load of the whole file gives: same encoding, same decoding, same line breaks.

#include "../linesupport.h"
#include "../testsupport.h"

#include "document/loader.h"

#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using testsupport::linesOf;

// Tests readCsvHead, which reads at most maxLines lines into a LoadedText. It is checked against
// hand-made fixtures and against readCsvFile on random files.
class TestLoaderHead : public QObject
{
    Q_OBJECT

private slots:
    void firstLines_data();
    void firstLines();
    void sameLinesAsALoad();
    void badInput_data();
    void badInput();

private:
    // Overwrites any earlier fixture of the same name and aborts the run with qFatal when the
    // write fails.
    QString write(const QString &name, const QByteArray &content)
    {
        const QString p = dir_.filePath(name);
        if (!testsupport::writeFile(p, content))
            qFatal("cannot write fixture");
        return p;
    }

    // Holds every fixture for one test object's life, so each name must be unique within a test or
    // it replaces an earlier file.
    QTemporaryDir dir_;
    std::shared_ptr<const CodePage> ansi_ = CodePage::get(1252);
};

void TestLoaderHead::firstLines_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("fewer lines than asked") << QByteArray("a\r\nb") << 25 << 4 << QStringList{"a", "b"};
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc\r\n") << 2 << 4 << QStringList{"a", "b"};
    QTest::newRow("cut after a CR whose LF follows") << QByteArray("a\r\nb") << 1 << 4 << QStringList{"a"};
    QTest::newRow("CR alone") << QByteArray("a\rb\rc") << 2 << 4 << QStringList{"a", "b"};
    // Each empty line uses up one of the three allowed lines, so "x" is never reached.
    QTest::newRow("empty lines count") << QByteArray("\n\n\nx") << 3 << 4 << QStringList{"", "", ""};
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF" "é\r\nx\r\n") << 1 << 2 << QStringList{"é"};
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE" "a\0\r\0\n\0\xAC\x20\r\0", 12) << 2 << 0
                               << QStringList{"a", "€"};
    // Ten bytes: the mark plus four units. The CR and LF units are recognised as one break in
    // big-endian order.
    QTest::newRow("UTF-16 BE, a CR LF unit pair")
        << QByteArray("\xFE\xFF\0a\0\r\0\n\0b", 10) << 2 << 1 << QStringList{"a", "b"};
    // In little-endian order the bytes 0D 0A form a single unit, not CR and LF, so breaks must be
    // found on whole units rather than raw bytes.
    QTest::newRow("UTF-16 character 0x0A0D is no line break")
        << QByteArray("\xFF\xFE\x0D\x0A" "b\0", 6) << 1 << 0 << QStringList{QString(QChar(0x0A0D)) + "b"};
    QTest::newRow("ANSI") << QByteArray("\xE9t\xE9\r\n\x80") << 1 << 4 << QStringList{"été"};
    // The encoding is decided on the file's first 16 KiB, as a load decides it: a UTF-8
    // character below the lines shown still makes them UTF-8.
    QTest::newRow("UTF-8 decided below the lines shown")
        << QByteArray("a\r\n") + QByteArray(8000, 'x') + "\r\n\xC3\xA9" << 1 << 3 << QStringList{"a"};
    // The length 8 keeps the NUL byte, and fromLatin1 with length 5 builds the expected first line
    // including the NUL, ESC and tab.
    QTest::newRow("NUL and control characters kept")
        << QByteArray("a\0\x1B\tb\r\nc", 8) << 1 << 4 << QStringList{QString::fromLatin1("a\0\x1B\tb", 5)};
}

void TestLoaderHead::firstLines()
{
    QFETCH(QByteArray, content);
    QFETCH(int, maxLines);
    QFETCH(int, encoding);
    QFETCH(QStringList, lines);
    LoadedText text;
    QCOMPARE(readCsvHead(write(QStringLiteral("head.csv"), content), std::size_t(maxLines), *ansi_, text).status,
             LoadStatus::Ok);
    QCOMPARE(int(text.encoding), encoding);
    QCOMPARE(linesOf(text.lines), lines);
    // A head read has no start row, so nothing is ever marked skipped.
    QVERIFY(!text.linesSkipped);
}

void TestLoaderHead::sameLinesAsALoad()
{
    // Files of every encoding and line break, larger than one read, against a full load.
    QRandomGenerator random(18);
    // The pieces mix one-byte, two-byte and four-byte UTF-8 text with separators, quotes, a tab
    // and ESC. This makes a head read cut inside multi-unit characters if it is wrong.
    const QStringList pieces{"a", "b", ",", ";", " ", "é", "€", "😀", "\t", "\x1b", "\"", "12"};
    const QList<QByteArray> breaks{"\r\n", "\n", "\r"};
    for (int round = 0; round < 60; ++round) {
        // Cycles all five TextEncoding values, twelve rounds each, in the order of the switch
        // below.
        const int encoding = round % 5;
        QString text;
        QList<QByteArray> lineBreaks;
        // Between 1 and 4000 lines of 0 to 59 pieces each, so many files outgrow a single read.
        const int lineCount = 1 + int(random.bounded(4000));
        for (int i = 0; i < lineCount; ++i) {
            const int length = int(random.bounded(60));
            for (int k = 0; k < length; ++k)
                text += pieces.at(int(random.bounded(pieces.size())));
            // Sometimes the last line has no break.
            if (i + 1 < lineCount || random.bounded(2))
                text += QString::fromLatin1(breaks.at(int(random.bounded(breaks.size()))));
        }
        QByteArray content;
        switch (TextEncoding(encoding)) {
        case TextEncoding::Utf16LE:
            // The mark is prepended by hand before the encoded text, so the loader sees the same
            // mark a fixture file would carry.
            content = "\xFF\xFE" + QByteArray(QStringEncoder(QStringConverter::Utf16LE)(text));
            break;
        case TextEncoding::Utf16BE:
            content = "\xFE\xFF" + QByteArray(QStringEncoder(QStringConverter::Utf16BE)(text));
            break;
        case TextEncoding::Utf8Bom:
            content = "\xEF\xBB\xBF" + text.toUtf8();
            break;
        case TextEncoding::Utf8:
            content = text.toUtf8();
            break;
        case TextEncoding::Ansi:
            content = QByteArray::fromStdString(ansi_->fromUnicode(text));
            break;
        }
        const QString path = write(QStringLiteral("random%1.csv").arg(round), content);
        LoadedText whole;
        QCOMPARE(readCsvFile(path, 1, *ansi_, whole).status, LoadStatus::Ok);
        const QStringList all = linesOf(whole.lines);
        // The limits take in the smallest cases, a random one from 1 to lineCount + 3, and the
        // exact and excess counts. mid(0, maxLines) stops at the list's end when the limit passes
        // it.
        for (const int maxLines : {1, 2, 25, int(random.bounded(lineCount + 3)) + 1, lineCount, lineCount + 7}) {
            LoadedText head;
            QCOMPARE(readCsvHead(path, std::size_t(maxLines), *ansi_, head).status, LoadStatus::Ok);
            QCOMPARE(head.encoding, whole.encoding);
            // The decoder choice must match too, not only the lines it produced.
            QCOMPARE(head.decoder, whole.decoder);
            QCOMPARE(linesOf(head.lines), all.mid(0, maxLines));
        }
    }
}

void TestLoaderHead::badInput_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::newRow("missing") << dir_.filePath("no-such-file.csv") << int(LoadStatus::Failed);
    QTest::newRow("folder") << dir_.path() << int(LoadStatus::Failed);
    // This device never ends and must fail rather than be read.
    QTest::newRow("device") << QStringLiteral("/dev/zero") << int(LoadStatus::Failed);
    QTest::newRow("empty file") << write("empty.csv", {}) << int(LoadStatus::Empty);
    // A UTF-16 mark with no units after it is Empty, as an empty file is.
    QTest::newRow("UTF-16 mark only") << write("mark.csv", "\xFF\xFE") << int(LoadStatus::Empty);
}

void TestLoaderHead::badInput()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    LoadedText text;
    // Twenty-five is the line limit used for every bad input; it plays no part in the outcome.
    const LoadOutcome outcome = readCsvHead(path, 25, *ansi_, text);
    QCOMPARE(int(outcome.status), status);
    if (outcome.status == LoadStatus::Failed)
        QVERIFY(!outcome.reason.isEmpty());
}

QTEST_GUILESS_MAIN(TestLoaderHead)
#include "tst_loaderhead.moc"
