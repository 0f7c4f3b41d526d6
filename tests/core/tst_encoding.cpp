/*
 * Tests how CSV text is detected, decoded and written in five encodings, numbered 0 to 4 as in
 * writers_data: UTF-16 LE, UTF-16 BE, UTF-8 with mark, UTF-8, and ANSI. Detection looks only at
 * the head of the bytes: a mark decides, otherwise the first non-ASCII sequence decides. Writers
 * emit the mark if asked, then each line followed by CR LF, and readCsvFile reads the file back to
 * the same lines and encoding. Every load and write uses code page 1252 as the ANSI page, and all
 * files go into one temporary folder that lives as long as the test object.
 */
#include "document/encoding.h"
#include "document/loader.h"
#include "document/textwriter.h"

#include "../testsupport.h"

using testsupport::bytes;

class TestEncoding : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    // Code page 1252 is fetched once and passed as the ANSI code page to every write and load in
    // these tests.
    std::shared_ptr<const CodePage> cp1252_ = CodePage::get(1252);

    // Builds a path inside the temporary folder. QTemporaryDir deletes the folder with its files
    // when the test object is destroyed.
    QString path(const char *name) { return dir_.filePath(QString::fromLatin1(name)); }

private slots:
    void detect_data()
    {
        // The expected value is the detected encoding as a number, where 4 (ANSI) is the result
        // whenever nothing proves a mark or valid UTF-8.
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("encoding");
        QTest::newRow("empty") << QByteArray() << 4;
        // A single 0xFF is not a UTF-16 mark, which needs two bytes, so detection falls back to
        // ANSI.
        QTest::newRow("one byte") << QByteArray("\xFF", 1) << 4;
        QTest::newRow("pure ASCII") << QByteArray("a,b\r\nc,d\r\n") << 4;
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF" "a") << 2;
        QTest::newRow("UTF-8 mark only") << QByteArray("\xEF\xBB\xBF") << 2;
        QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFE" "a\0", 4) << 0;
        QTest::newRow("UTF-16 BE mark") << QByteArray("\xFE\xFF\0a", 4) << 1;
        QTest::newRow("two-byte sequence") << QByteArray("caf\xC3\xA9") << 3;
        // These rows follow the strict UTF-8 ranges. After E0 the next byte must be at least A0,
        // after ED at most 9F, after F0 at least 90 and after F4 at most 8F. F5 and C0 never start
        // a valid sequence.
        QTest::newRow("E0 sequence") << QByteArray("x\xE0\xA4\x85") << 3;
        QTest::newRow("E0 overlong") << QByteArray("x\xE0\x80\x85") << 4;
        QTest::newRow("three-byte euro") << QByteArray("\xE2\x82\xAC") << 3;
        QTest::newRow("ED surrogate range") << QByteArray("\xED\xA0\x80") << 4;
        QTest::newRow("ED allowed") << QByteArray("\xED\x9F\xBF") << 3;
        QTest::newRow("F0 four bytes") << QByteArray("\xF0\x9F\x98\x80") << 3;
        QTest::newRow("F0 too low") << QByteArray("\xF0\x8F\x98\x80") << 4;
        QTest::newRow("F4 in range") << QByteArray("\xF4\x8F\xBF\xBF") << 3;
        QTest::newRow("F4 too high") << QByteArray("\xF4\x90\x80\x80") << 4;
        QTest::newRow("F5 never") << QByteArray("\xF5\x80\x80\x80") << 4;
        QTest::newRow("C0 overlong") << QByteArray("\xC0\xAF") << 4;
        QTest::newRow("Latin-1 e acute") << QByteArray("caf\xE9") << 4;
        QTest::newRow("too many continuation bytes") << QByteArray("\xC3\xA9\xA9") << 4;
        QTest::newRow("truncated at the end") << QByteArray("abc\xE2\x82") << 4;
        // Only the first non-ASCII sequence is judged. A valid first sequence gives UTF-8 even if
        // later bytes are invalid, and an invalid first sequence gives ANSI even if later ones are
        // valid.
        QTest::newRow("first decides, later invalid") << QByteArray("\xC3\xA9 and \xE9") << 3;
        QTest::newRow("first invalid, later valid") << QByteArray("\xE9 and \xC3\xA9") << 4;
        // UTF-16 without a mark is not recognised; its zero bytes are ASCII, so the result is
        // ANSI.
        QTest::newRow("UTF-16 LE text without mark") << QByteArray("a\0b\0", 4) << 4;
        // Three rows place a two-byte sequence around the detection limit. Starting at the limit
        // it is never seen, and starting one byte before it the sequence is cut. Starting two
        // bytes before it, the sequence ends exactly at kDetectionBytes and is judged valid UTF-8.
        QByteArray late(int(kDetectionBytes), 'a');
        late += "\xC3\xA9";
        QTest::newRow("first non-ASCII beyond 16 KiB") << late << 4;
        QByteArray edge(int(kDetectionBytes) - 1, 'a');
        edge += "\xC3\xA9";
        QTest::newRow("sequence cut by the 16 KiB edge") << edge << 4;
        QByteArray inside(int(kDetectionBytes) - 2, 'a');
        inside += "\xC3\xA9";
        QTest::newRow("sequence ending at 16 KiB") << inside << 3;
    }

    void detect()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, encoding);
        QCOMPARE(int(detectEncoding(std::string_view(head.constData(), std::size_t(head.size())))), encoding);
    }

    void charsetNames()
    {
        // The ANSI decoder's name depends on the code page: 1252 is reported as latin1 and other
        // known pages as cpNNN. An unknown page gives an empty name.
        QCOMPARE(GetCharsetByEncoding(TextDecoder::Ansi, 1252), QStringLiteral("latin1"));
        QCOMPARE(GetCharsetByEncoding(TextDecoder::Ansi, 850), QStringLiteral("cp850"));
        QCOMPARE(GetCharsetByEncoding(TextDecoder::Ansi, 932), QStringLiteral("cp932"));
        QCOMPARE(GetCharsetByEncoding(TextDecoder::Ansi, 1), QString());
        QCOMPARE(GetCharsetByEncoding(TextDecoder::Utf8), QStringLiteral("utf8"));
        QCOMPARE(GetCharsetByEncoding(TextDecoder::Utf16LE), QStringLiteral("utf16le"));
        QCOMPARE(GetCharsetByEncoding(TextDecoder::Utf16BE), QStringLiteral("utf16"));
        // The status text puts the file's encoding label first and the decoder's charset name in
        // brackets after it.
        QCOMPARE(encodingStatusText(TextEncoding::Utf8, TextDecoder::Ansi, 1252),
                 QStringLiteral(" UTF-8 no BOM  [latin1]"));
        QCOMPARE(encodingStatusText(TextEncoding::Utf16LE, TextDecoder::Utf16LE, 1252),
                 QStringLiteral(" UTF-16 LE  [utf16le]"));
    }

    // The five writers, byte for byte: mark, text, CR LF after every line.
    void writers_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("expected");
        // The lengths are given explicitly because the bytes contain zeros. é is the unit 0x00E9
        // and € is 0x20AC, so the low byte AC comes first in LE and last in BE.
        QTest::newRow("UTF-16 LE") << 0 << QByteArray("\xFF\xFE" "a\0\xE9\0\r\0\n\0\xAC\x20\r\0\n\0", 16);
        QTest::newRow("UTF-16 BE") << 1 << QByteArray("\xFE\xFF\0a\0\xE9\0\r\0\n\x20\xAC\0\r\0\n", 16);
        QTest::newRow("UTF-8 mark") << 2 << QByteArray("\xEF\xBB\xBF" "a\xC3\xA9\r\n\xE2\x82\xAC\r\n");
        QTest::newRow("UTF-8") << 3 << QByteArray("a\xC3\xA9\r\n\xE2\x82\xAC\r\n");
        // In code page 1252, é is 0xE9 and € is 0x80.
        QTest::newRow("ANSI") << 4 << QByteArray("a\xE9\r\n\x80\r\n");
    }

    void writers()
    {
        QFETCH(int, encoding);
        QFETCH(QByteArray, expected);
        LineStore lines;
        // LineStore holds each line as UTF-8 bytes, so é and € are given here as their UTF-8
        // sequences.
        lines.append("a\xC3\xA9");
        lines.append("\xE2\x82\xAC");
        QVERIFY(WriteLinesEncoded(path("w.csv"), lines, TextEncoding(encoding), true, *cp1252_));
        QCOMPARE(testsupport::readFile(path("w.csv")), expected);

        // And each reads back to the same lines in the same encoding.
        LoadedText text;
        // The reload must detect the writer's own encoding: a mark for 0, 1 and 2, the valid é
        // sequence for 3, and for 4 the lone 0xE9 byte, which is not valid UTF-8.
        QCOMPARE(readCsvFile(path("w.csv"), 1, *cp1252_, text).status, LoadStatus::Ok);
        QCOMPARE(int(text.encoding), encoding == 3 ? 3 : encoding);
        QCOMPARE(text.lines.size(), std::size_t(2));
        QCOMPARE(text.lines.lineText(0), QStringLiteral("aé"));
        QCOMPARE(text.lines.lineText(1), QStringLiteral("€"));
    }

    void markIsLeftOutWhenNotAskedFor()
    {
        LineStore lines;
        lines.append("x");
        // With the mark flag false, the UTF-8-with-mark writer leaves out EF BB BF and writes only
        // the text and CR LF.
        QVERIFY(WriteLinesEncoded(path("m.csv"), lines, TextEncoding::Utf8Bom, false, *cp1252_));
        QCOMPARE(testsupport::readFile(path("m.csv")), QByteArray("x\r\n"));
    }

    // Every byte value survives a load and a save in ANSI, the five bytes Windows-1252
    // leaves undefined included.
    void ansiKeepsAllByteValues()
    {
        // Every byte value except CR and LF appears once on one line, 254 bytes in all, so the
        // whole range must decode into that single line.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                all.append(char(b));
        all += "\r\n";
        QVERIFY(testsupport::writeFile(path("all.csv"), all));
        LoadedText text;
        QCOMPARE(readCsvFile(path("all.csv"), 1, *cp1252_, text).status, LoadStatus::Ok);
        QCOMPARE(text.encoding, TextEncoding::Ansi);
        QCOMPARE(text.lines.size(), std::size_t(1));
        QCOMPARE(text.lines.lineText(0).at(0x80 - 2), QChar(0x20AC)); // 0x80 (after CR and LF were left out) is the euro sign
        QVERIFY(WriteLinesEncoded(path("all2.csv"), text.lines, TextEncoding::Ansi, true, *cp1252_));
        // Saving the decoded line again in ANSI must reproduce the file byte for byte, so each
        // byte maps to a character and back to the same byte.
        QCOMPARE(testsupport::readFile(path("all2.csv")), all);
    }

    void ansiWritesQuestionMarkForMissingCharacters()
    {
        LineStore lines;
        // 漢 has no place in code page 1252, so the writer puts ? in its place while a stays as it
        // is.
        lines.append("漢a");
        QVERIFY(WriteLinesEncoded(path("q.csv"), lines, TextEncoding::Ansi, true, *cp1252_));
        QCOMPARE(testsupport::readFile(path("q.csv")), QByteArray("?a\r\n"));
    }

    void otherCodePages()
    {
        const auto cp850 = CodePage::get(850);
        QVERIFY(cp850);
        // In code page 850, byte 0x82 is é in both directions.
        QCOMPARE(cp850->toUnicode("\x82"), QStringLiteral("é"));
        QCOMPARE(cp850->fromUnicode(QStringLiteral("é")), std::string("\x82"));
        const auto cp932 = CodePage::get(932);
        QVERIFY(cp932);
        // Code page 932 is a multi-byte page; the check is a round trip through its own encoder
        // and decoder.
        QVERIFY(!cp932->isSingleByte());
        const std::string sjis = cp932->fromUnicode(QStringLiteral("日本"));
        QCOMPARE(cp932->toUnicode(sjis), QStringLiteral("日本"));
        // An unknown code page number gives a null pointer rather than a page object.
        QVERIFY(!CodePage::get(123456));
    }

    // Invalid UTF-8 is kept byte for byte (and saved back unchanged in UTF-8); it shows
    // as U+FFFD, and becomes U+FFFD when written in UTF-16.
    void invalidUtf8IsKeptAsBytes()
    {
        // The first non-ASCII sequence, é, is valid, so the file loads as UTF-8. The following FF
        // and FE are invalid and each shows as its own U+FFFD.
        const QByteArray content("\xC3\xA9,\xFF\xFE,x\r\n");
        QVERIFY(testsupport::writeFile(path("bad.csv"), content));
        LoadedText text;
        QCOMPARE(readCsvFile(path("bad.csv"), 1, *cp1252_, text).status, LoadStatus::Ok);
        QCOMPARE(text.encoding, TextEncoding::Utf8);
        QCOMPARE(text.lines.lineText(0), QStringLiteral("é,\uFFFD\uFFFD,x"));
        QVERIFY(WriteLinesEncoded(path("bad2.csv"), text.lines, TextEncoding::Utf8, true, *cp1252_));
        QCOMPARE(testsupport::readFile(path("bad2.csv")), content);
        QVERIFY(WriteLinesEncoded(path("bad3.csv"), text.lines, TextEncoding::Utf16LE, true, *cp1252_));
        // In UTF-16 LE output, each of the two invalid bytes becomes FD FF, giving 18 bytes.
        QCOMPARE(testsupport::readFile(path("bad3.csv")),
                 QByteArray("\xFF\xFE\xE9\0,\0\xFD\xFF\xFD\xFF,\0x\0\r\0\n\0", 18));
    }

    // A UTF-16 file with an odd byte count: the stray last byte becomes U+FFFD; an unpaired
    // surrogate too.
    void oddUtf16()
    {
        // Nine bytes: the mark, a, CR LF, then one stray byte, which forms a second line holding a
        // single U+FFFD.
        QVERIFY(testsupport::writeFile(path("odd.csv"), QByteArray("\xFF\xFE" "a\0\r\0\n\0b", 9)));
        LoadedText text;
        QCOMPARE(readCsvFile(path("odd.csv"), 1, *cp1252_, text).status, LoadStatus::Ok);
        QCOMPARE(text.lines.size(), std::size_t(2));
        QCOMPARE(text.lines.lineText(1), QStringLiteral("\uFFFD"));

        // In big-endian order, D800 is a high surrogate followed by x rather than by a low
        // surrogate, so it becomes U+FFFD. D83D DE00 is a proper pair and decodes to U+1F600.
        QVERIFY(testsupport::writeFile(path("sur.csv"), QByteArray("\xFE\xFF\xD8\x00\0x\xD8\x3D\xDE\x00", 10)));
        QCOMPARE(readCsvFile(path("sur.csv"), 1, *cp1252_, text).status, LoadStatus::Ok);
        QCOMPARE(text.lines.lineText(0), QStringLiteral("\uFFFDx") + QString::fromUcs4(U"\U0001F600", 1));
    }

    // ASCII goes through in runs; what stands around and between the runs must come out as
    // it does one unit at a time, in both byte orders.
    void utf16RunsOfAscii_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("utf8");
        const QString emoji = QString::fromUcs4(U"\U0001F600", 1);
        QTest::newRow("ASCII only, not a multiple of eight") << QStringLiteral("abcdefghijklmnopqrs")
                                                             << QByteArray("abcdefghijklmnopqrs");
        // The runs of eight units are broken by single two-byte and three-byte characters, and the
        // tail is shorter than eight units.
        QTest::newRow("others between runs") << QStringLiteral("abcdefgh\u00E9ijklmnopq\u20AC1234567")
                                             << QByteArray("abcdefgh\xC3\xA9ijklmnopq\xE2\x82\xAC" "1234567");
        QTest::newRow("a pair across the eighth unit") << QStringLiteral("abcdefg") + emoji + QStringLiteral("abcdefgh")
                                                       << QByteArray("abcdefg\xF0\x9F\x98\x80" "abcdefgh");
        QTest::newRow("a lone surrogate after a run")
            << QStringLiteral("abcdefgh") + QChar(0xD800) + QStringLiteral("abcdefgh")
            << QByteArray("abcdefgh\xEF\xBF\xBD" "abcdefgh");
        // Ł is U+0141, whose low byte is the ASCII A. A unit must count as ASCII only when its
        // high byte is zero as well.
        QTest::newRow("a unit above 0xFF with an ASCII low byte") << QStringLiteral("abcdefg\u0141bcdefgh")
                                                                  << QByteArray("abcdefg\xC5\x81" "bcdefgh");
    }

    void utf16RunsOfAscii()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, utf8);
        for (const bool bigEndian : {false, true}) {
            QByteArray bytes;
            // Lays out each UTF-16 unit by hand in the chosen byte order, so the converter sees
            // raw bytes exactly as they would come from a file.
            for (const QChar c : text) {
                const char hi = char(c.unicode() >> 8);
                const char lo = char(c.unicode() & 0xFF);
                bytes.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
            }
            // The buffer is sized by maxUtf8FromUtf16 from the byte count. utf16ToUtf8 returns how
            // many bytes it wrote, and the string is cut to that length.
            std::string out(maxUtf8FromUtf16(std::size_t(bytes.size())), '\0');
            out.resize(utf16ToUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size())), bigEndian,
                                   out.data()));
            QCOMPARE(testsupport::bytes(out), utf8);
        }
    }
};

// Creates a QCoreApplication without a GUI and runs each private slot, the data functions feeding
// their matching tests.
QTEST_GUILESS_MAIN(TestEncoding)
#include "tst_encoding.moc"
