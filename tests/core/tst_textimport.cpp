// The text import's engine: positions read from a marked row or a template, the blanks
// inserted and the fixed-width cuts (in characters, whatever the bytes), the work list from
// its start row on, the crippled row's repair and the target written with its backup.

#include "../linesupport.h"
#include "../testsupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "ops/textimport.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using testsupport::linesOf;
using testsupport::storeOf;

// Registers ImportPositions as a meta type so the data tables can carry position lists in their
// columns.
Q_DECLARE_METATYPE(ImportPositions)

namespace {

// The import functions take UTF-8 bytes, and toStdString gives the string's UTF-8 encoding.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

// Each test is a private slot, several paired with a data table; dir_ is one folder for the whole
// test object.
class TestTextImport : public QObject
{
    Q_OBJECT

private slots:
    void markedPositions_data();
    void markedPositions();
    void typedPositions_data();
    void typedPositions();
    void cuts_data();
    void cuts();
    void cutsAgreeWithFieldByField();
    void blanks_data();
    void blanks();
    void importFromStartRow_data();
    void importFromStartRow();
    void delimitedKeepsBytes();
    void progressReachesTheEnd();
    void quotedCutsOutgrowTheirFirstGuess();
    void repairReplacesOnlyARealRow();
    void targetWrittenWithBackup();
    void failedWriteKeepsTheTarget();
    void sourceNotRewrittenWithoutBackup();

private:
    // Created once with the test object and shared by the cases that use it;
    // targetWrittenWithBackup expects out.csv not to exist when it starts.
    QTemporaryDir dir_;
};

// Positions are the 1-based character index of each separator in the marked row: in "ab,cde,f" the
// commas are characters 3 and 7.
void TestTextImport::markedPositions_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("separator"); // empty: the blanks of kind 1
    QTest::addColumn<ImportPositions>("positions");
    QTest::newRow("commas") << "ab,cde,f" << "," << ImportPositions{3, 7};
    // é takes two bytes in UTF-8 but counts as one character, so the positions match those of the
    // plain row.
    QTest::newRow("accents count one character") << "éa,çde,f" << "," << ImportPositions{3, 7};
    // The emoji takes four bytes and one character, so the comma is character 2.
    QTest::newRow("four-byte character") << "😀,x" << "," << ImportPositions{2};
    // The two-byte separator is found as one character each time, at 3 and 6.
    QTest::newRow("separator of two bytes") << "ab§cd§" << "§" << ImportPositions{3, 6};
    QTest::newRow("none marked") << "abcdef" << "," << ImportPositions{};
    QTest::newRow("separator at the start") << ",abc" << "," << ImportPositions{1};
    QTest::newRow("blanks") << "abc def ghi" << "" << ImportPositions{4, 8};
    // Positions count from the trimmed text, "abc def", where the blank is character 4.
    QTest::newRow("blanks at both ends are trimmed") << "  abc def  " << "" << ImportPositions{4};
    // Two blanks in a row mark two positions, 4 and 5, with an empty field between.
    QTest::newRow("two blanks: an empty field") << "abc  def" << "" << ImportPositions{4, 5};
    // The tab is counted as an ordinary character, so the blank is character 6.
    QTest::newRow("tab is no blank separator") << "ab\tcd ef" << "" << ImportPositions{6};
}

void TestTextImport::markedPositions()
{
    QFETCH(QString, row);
    QFETCH(QString, separator);
    QFETCH(ImportPositions, positions);
    // An empty separator picks the blank kind, which takes no separator argument.
    if (separator.isEmpty())
        QCOMPARE(blankPositions(utf8(row)), positions);
    else
        QCOMPARE(separatorPositions(utf8(row), utf8(separator)), positions);
}

// Valid text is one or more whole, unsigned numbers above zero, separated by blanks and strictly
// ascending; anything else gives no value.
void TestTextImport::typedPositions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<ImportPositions>("positions");
    QTest::newRow("example") << "1 45 60 90 100" << true << ImportPositions{1, 45, 60, 90, 100};
    QTest::newRow("extra blanks") << "  4   8 " << true << ImportPositions{4, 8};
    QTest::newRow("one") << "12" << true << ImportPositions{12};
    QTest::newRow("empty") << "" << false << ImportPositions{};
    QTest::newRow("only blanks") << "   " << false << ImportPositions{};
    QTest::newRow("not a number") << "4 x 8" << false << ImportPositions{};
    QTest::newRow("zero") << "0 4" << false << ImportPositions{};
    QTest::newRow("negative") << "-4" << false << ImportPositions{};
    QTest::newRow("plus sign") << "+4" << false << ImportPositions{};
    QTest::newRow("fraction") << "4.5" << false << ImportPositions{};
    QTest::newRow("descending") << "45 1" << false << ImportPositions{};
    QTest::newRow("repeated") << "4 4" << false << ImportPositions{};
    // A number too large to hold is refused rather than cut down.
    QTest::newRow("too large") << "99999999999" << false << ImportPositions{};
}

void TestTextImport::typedPositions()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(ImportPositions, positions);
    const std::optional<ImportPositions> parsed = parsePositions(text);
    // The invalid rows must give no value at all, not an empty list.
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, positions);
}

// The positions are those of a marked row, where each earlier separator took one character, so
// piece k ends before character p-1-k of the line: "XYZUVWQ" with 3 and 7 gives characters 0-1,
// 2-4 and the rest, XY, ZUV and WQ.
void TestTextImport::cuts_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<ImportPositions>("positions");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("quoteAll");
    QTest::addColumn<QString>("expected");
    QTest::newRow("abc def ghij") << "abcdefghij" << ImportPositions{4, 8} << "," << false << "abc,def,ghij";
    QTest::newRow("marked «ab,cde,f»") << "XYZUVWQ" << ImportPositions{3, 7} << "," << false << "XY,ZUV,WQ";
    // Position 1 gives an empty first piece, position 45 ends the second after 43 characters
    // (45-1-1), and the last seven characters go to the third.
    QTest::newRow("template 1 45") << QString(50, QLatin1Char('a')) << ImportPositions{1, 45} << ";" << false
                                   << ";" + QString(43, QLatin1Char('a')) + ";aaaaaaa";
    // "  a b" and "   c d " lose their outer blanks; the final " " becomes an empty field.
    QTest::newRow("blanks around pieces go, inside stay")
        << "  a b   c d  " << ImportPositions{6, 14} << "," << false << "a b,c d,";
    QTest::newRow("accented characters never shift a cut")
        << "ééé1234ü" << ImportPositions{4, 9} << "," << false << "ééé,1234,ü";
    QTest::newRow("four-byte characters") << "😀😀x😀" << ImportPositions{2} << "|" << false << "😀|😀x😀";
    // Pieces past the line's end are empty, yet each position still writes its separator.
    QTest::newRow("short line: empty fields, same separators")
        << "ab" << ImportPositions{4, 8, 10} << "," << false << "ab,,,";
    QTest::newRow("empty line") << "" << ImportPositions{2, 3} << "," << false << ",,";
    QTest::newRow("line ends inside a field") << "abcde" << ImportPositions{4, 8} << "," << false << "abc,de,";
    // The first piece "a,b" holds the separator, so it is quoted.
    QTest::newRow("piece holding the separator is quoted")
        << "a,bcdef" << ImportPositions{4} << "," << false << "\"a,b\",cdef";
    // The first piece is a plus a quote; the quote is doubled and the piece quoted.
    QTest::newRow("piece holding a quote") << "a\"bcd" << ImportPositions{3} << ";" << false
                                           << "\"a\"\"\";bcd";
    QTest::newRow("quote mode quotes every piece") << "abcd" << ImportPositions{3} << "," << true
                                                   << "\"ab\",\"cd\"";
    // Positions 3 and 4 give the second piece an end of 4-1-1 = 2, its own start, so it is empty.
    QTest::newRow("adjacent positions give empty fields") << "abcd" << ImportPositions{3, 4} << ","
                                                          << false << "ab,,cd";
    // The accented character counts once: the first piece is 17 characters, the second ends at
    // 36-1-1 = 34 and takes "0123456789abcdefX".
    QTest::newRow("long ASCII runs around an accented character")
        << "abcdefghijklmnopé0123456789abcdefXYZ" << ImportPositions{18, 36} << "," << false
        << "abcdefghijklmnopé,0123456789abcdefX,YZ";
    QTest::newRow("pieces of a long line: quoted, trimmed, doubled quotes, all blank")
        << "ab,cd     xy    q\"r             0123456789abcdef" << ImportPositions{9, 18, 27, 36} << "," << false
        << "\"ab,cd\",xy,\"q\"\"r\",,0123456789abcdef";
    // The cut counts characters, not separators: the second piece ";;cd" holds the two-character
    // separator and is quoted.
    QTest::newRow("separator of two characters") << "ab;;cd" << ImportPositions{3} << ";;" << false
                                                 << "ab;;\";;cd\"";
    // The tab inside "a\tbc" is the separator, so that piece is quoted; the single blank between
    // positions 5 and 7 trims to an empty piece.
    QTest::newRow("tab separator: trimmed at the ends, quoted inside")
        << "a\tbc d" << ImportPositions{5, 7} << "\t" << false << "\"a\tbc\"\t\td";
}

void TestTextImport::cuts()
{
    QFETCH(QString, line);
    QFETCH(ImportPositions, positions);
    QFETCH(QString, separator);
    QFETCH(bool, quoteAll);
    QFETCH(QString, expected);
    WriteOptions options;
    options.dq = quoteAll;
    std::string out;
    cutFixedWidth(out, utf8(line), positions, utf8(separator), options);
    QCOMPARE(QString::fromStdString(out), expected);

    // Every line gets one separator per position, whatever its length.
    if (!quoteAll && !line.contains(separator) && !line.contains(QLatin1Char('"')))
        QCOMPARE(QString::fromStdString(out).count(separator), qsizetype(positions.size()));
}

void TestTextImport::cutsAgreeWithFieldByField()
{
    // Random lines of letters, blanks, separators, quotes and characters of two and four
    // bytes, cut at random positions, against the cut done the slow way: the line's
    // characters counted one by one, each piece trimmed and quoted by itself.
    const QStringList alphabet{"a", "b", "1", " ", "\t", ",", "\"", "é", "😀"};
    // A fixed seed makes every run try the same 3000 lines.
    QRandomGenerator random(18);
    for (int round = 0; round < 3000; ++round) {
        QString line;
        for (int n = int(random.bounded(70)); n > 0; --n)
            line += alphabet.at(int(random.bounded(alphabet.size())));
        ImportPositions positions;
        // Positions start between 1 and 12 and climb by 1 to 20 while below 90, so they often lie
        // past the line's end.
        for (int p = 1 + int(random.bounded(12)); p < 90; p += 1 + int(random.bounded(20)))
            positions.push_back(p);
        // Counting code points makes the emoji one character, as the cut counts it.
        const QList<uint> chars = line.toUcs4();
        QString expected;
        qsizetype from = 0;
        for (std::size_t k = 0; k <= positions.size(); ++k) {
            // Piece k ends at its position less one less k, capped at the line's length; e.g.
            // positions 4 and 8 on "abcdefghij" end the first two pieces at 3 and 6.
            const qsizetype to = k < positions.size()
                                     ? std::min(chars.size(), qsizetype(positions[k]) - 1 - qsizetype(k))
                                     : chars.size();
            // A piece whose end falls before its start is empty rather than a negative length.
            const QList<uint> piece = chars.mid(from, std::max<qsizetype>(to - from, 0));
            QString field = QString::fromUcs4(reinterpret_cast<const char32_t *>(piece.constData()), piece.size());
            // Characters up to code 32, blank and tab among them, are trimmed from both ends.
            while (!field.isEmpty() && field.front().unicode() <= 32)
                field.remove(0, 1);
            while (!field.isEmpty() && field.back().unicode() <= 32)
                field.chop(1);
            // Only a comma or a quote makes a piece quoted, with its quotes doubled.
            if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')))
                field = QLatin1Char('"') + field.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
            if (k > 0)
                expected += QLatin1Char(',');
            expected += field;
            // from never moves back, so a later piece can't reread characters an earlier one took.
            from = std::max(from, to);
        }
        // out starts with text of its own, checking that the cut appends rather than replaces.
        std::string out = "kept:";
        cutFixedWidth(out, utf8(line), positions, ",", WriteOptions{});
        QCOMPARE(QString::fromStdString(out), QStringLiteral("kept:") + expected);
    }
}

// The marked row's blank positions say where a blank goes, counted in characters of the result:
// "123456789" with blanks at 4 and 8 becomes "123 456 789".
void TestTextImport::blanks_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("three fields") << QByteArray("123456789") << "abc def ghi" << QByteArray("123 456 789");
    // The line's own blank is kept as a character, and the inserted one still lands at character
    // 4.
    QTest::newRow("line with blanks of its own keeps them")
        << QByteArray("12 45678") << "abc def" << QByteArray("12  45678");
    // A line shorter than the positions gets one blank for each at its end: "12" gains two blanks.
    QTest::newRow("short line gets its blanks at the end")
        << QByteArray("12") << "abc def ghi" << QByteArray("12  ");
    QTest::newRow("empty field marked") << QByteArray("123456") << "abc  def" << QByteArray("123  456");
    // é and € take two and three bytes but count one character each.
    QTest::newRow("characters, not bytes") << QByteArray("ééé€€€") << "abc def" << QByteArray("ééé €€€");
    // Bytes that are not valid UTF-8 count one character each.
    QTest::newRow("invalid UTF-8 bytes count one each")
        << QByteArray("\xE9\xE9\xE9xyz") << "abc def" << QByteArray("\xE9\xE9\xE9 xyz");
    // A marked row without blanks gives no positions and leaves the line as it was.
    QTest::newRow("nothing marked") << QByteArray("abc") << "abcdef" << QByteArray("abc");
}

void TestTextImport::blanks()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, marked);
    QFETCH(QByteArray, expected);
    // insertBlanks appends to out, which starts empty here.
    std::string out;
    insertBlanks(out, std::string_view(line.constData(), std::size_t(line.size())),
                 blankPositions(utf8(marked)));
    QCOMPARE(testsupport::bytes(out), expected);
}

// startRow counts from 1 and every line before it is left out; kind selects how each remaining
// line is turned.
void TestTextImport::importFromStartRow_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QStringList>("expected");
    const int delimited = int(ImportKind::Delimited);
    QTest::newRow("kind 0, start row 3: two lines dropped")
        << delimited << 3 << QStringList{"c1;c2", "d1;d2", "e1;e2"};
    QTest::newRow("kind 0, start row 1") << delimited << 1
                                         << QStringList{"a1;a2", "b1;b2", "c1;c2", "d1;d2", "e1;e2"};
    QTest::newRow("kind 0, last row") << delimited << 5 << QStringList{"e1;e2"};
    // The blank kind inserts a blank at character 2: "d1;d2" becomes "d 1;d2".
    QTest::newRow("kind 1 from row 4") << int(ImportKind::Blanks) << 4 << QStringList{"d 1;d2", "e 1;e2"};
    // Fixed width cuts at position 2 with a comma: "b" and "1;b2"; the semicolon is not the
    // separator, so nothing is quoted.
    QTest::newRow("kind 2 from row 2") << int(ImportKind::FixedWidth) << 2
                                       << QStringList{"b,1;b2", "c,1;c2", "d,1;d2", "e,1;e2"};
}

void TestTextImport::importFromStartRow()
{
    QFETCH(int, kind);
    QFETCH(int, startRow);
    QFETCH(QStringList, expected);
    ImportRequest request;
    request.kind = ImportKind(kind);
    request.startRow = startRow;
    // One position and a comma serve the blank and fixed-width rows; the delimited rows come out
    // as they went in.
    request.positions = {2};
    request.separator = ",";
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const std::optional<LineStore> lines =
        importLines(storeOf({"a1;a2", "b1;b2", "c1;c2", "d1;d2", "e1;e2"}), request, context);
    QVERIFY(lines);
    QCOMPARE(linesOf(*lines), expected);
}

void TestTextImport::delimitedKeepsBytes()
{
    // Quotes, blanks, tabs and bytes that are not UTF-8 go through untouched.
    const std::string odd("\" a \"\t,\xFF\x01 ");
    LineStore work;
    work.append("skip me");
    work.append(odd);
    ImportRequest request;
    // Start row 2 drops "skip me", so the odd line is the only one left.
    request.startRow = 2;
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const std::optional<LineStore> lines = importLines(std::move(work), request, context);
    QCOMPARE(lines->size(), std::size_t(1));
    QCOMPARE(std::string(lines->line(0)), odd);
}

void TestTextImport::progressReachesTheEnd()
{
    ImportRequest request;
    request.kind = ImportKind::FixedWidth;
    request.positions = {2};
    request.separator = ",";
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    QStringList many;
    // The default start row keeps all 500 lines.
    for (int i = 0; i < 500; ++i)
        many << QStringLiteral("line %1").arg(i);
    QVERIFY(importLines(storeOf(many), request, context));
    // The context keeps the last progress report; done must reach the total, both 500.
    QCOMPARE(context.lastDone, qint64(500));
    QCOMPARE(context.lastTotal, qint64(500));
}

void TestTextImport::quotedCutsOutgrowTheirFirstGuess()
{
    // Pieces full of quotes come out about three times as long as the lines they were cut
    // from: the new text outgrows its first room (on the heap, then mapped) and every line
    // must still read as it was written.
    ImportRequest request;
    request.kind = ImportKind::FixedWidth;
    // Start row 2 leaves "head" out, so line i of the result is the i-th generated line.
    request.startRow = 2;
    request.positions = {3};
    request.separator = ",";
    LineStore work;
    work.append("head");
    constexpr int kLines = 100000;
    // Every 1000th line is four quotes and the rest are a"b"c, so both pieces of every line are
    // quoted with doubled quotes.
    for (int i = 0; i < kLines; ++i)
        work.append(i % 1000 == 0 ? "\"\"\"\"" : "a\"b\"c");
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const std::optional<LineStore> lines = importLines(std::move(work), request, context);
    QVERIFY(lines);
    QCOMPARE(lines->size(), std::size_t(kLines));
    for (int i = 0; i < kLines; ++i) {
        // For a"b"c, position 3 gives a" and b"c, written as "a""" and "b""c"; four quotes give
        // two pieces of two quotes, each written as six quotes.
        const std::string_view expected = i % 1000 == 0 ? "\"\"\"\"\"\",\"\"\"\"\"\"" : "\"a\"\"\",\"b\"\"c\"";
        // Failing at the first mismatch keeps the report to one line instead of up to 100000.
        if (lines->line(std::size_t(i)) != expected)
            QFAIL(qPrintable(QStringLiteral("line %1: %2").arg(i).arg(QString::fromUtf8(lines->line(std::size_t(i))))));
    }
}

void TestTextImport::repairReplacesOnlyARealRow()
{
    // Row numbers passed to replaceRow count from 1.
    LineStore lines = storeOf({"a,b", "1,2,3", "4,5,6"});
    // The row as the user left it, control characters and all.
    const std::string repaired("a,b\x1B\t,");
    QVERIFY(replaceRow(lines, 1, repaired));
    QCOMPARE(std::string(lines.line(0)), repaired);
    // Row 0 and row 4 of a three-line store are no rows, so both calls return false and change
    // nothing.
    QVERIFY(!replaceRow(lines, 0, "x"));
    QVERIFY(!replaceRow(lines, 4, "x"));
    QCOMPARE(linesOf(lines).mid(1), (QStringList{"1,2,3", "4,5,6"}));
}

void TestTextImport::targetWrittenWithBackup()
{
    // dir_ starts empty, so out.csv is new on the first write; the argument 1 turns backups on, 0
    // off.
    const QString target = dir_.filePath(QStringLiteral("out.csv"));
    const auto ansi = CodePage::get(1252);
    // A new target: no backup.
    ImportWrite written = writeImportFile(target, storeOf({"é1", "é2"}), TextEncoding::Utf8Bom, *ansi, 1,
                                          BackupFailure::Ignore);
    QVERIFY(written.written);
    // Each line ends in CR LF, and the UTF-8 mark leads the file.
    QCOMPARE(testsupport::readFile(target), QByteArray("\xEF\xBB\xBF" "é1\r\né2\r\n"));
    // The backup name puts a tilde in front of the extension, out.~csv, and none is made for a new
    // target.
    QVERIFY(!QFileInfo::exists(dir_.filePath(QStringLiteral("out.~csv"))));
    // Written again: the previous file is the backup, as a save keeps it.
    written = writeImportFile(target, storeOf({"x"}), TextEncoding::Ansi, *ansi, 1, BackupFailure::Ignore);
    QVERIFY(written.written);
    QCOMPARE(testsupport::readFile(target), QByteArray("x\r\n"));
    QCOMPARE(testsupport::readFile(dir_.filePath(QStringLiteral("out.~csv"))),
             QByteArray("\xEF\xBB\xBF" "é1\r\né2\r\n"));
    // Backups switched off.
    QVERIFY(writeImportFile(target, storeOf({"y"}), TextEncoding::Ansi, *ansi, 0, BackupFailure::Ignore).written);
    // With backups off no new backup is made, so the backup still holds the first file.
    QCOMPARE(testsupport::readFile(dir_.filePath(QStringLiteral("out.~csv"))),
             QByteArray("\xEF\xBB\xBF" "é1\r\né2\r\n"));
}

// A write that can't finish must bring the old target back and leave no backup beside it.
void TestTextImport::failedWriteKeepsTheTarget()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("full.csv"));
    QVERIFY(testsupport::writeFile(target, "old\r\n"));
    const auto ansi = CodePage::get(1252);
    QStringList big;
    // 2000 lines of 100 characters, far over the 4096-byte limit once written.
    for (int i = 0; i < 2000; ++i)
        big << QString(100, QLatin1Char('z'));
    ImportWrite written;
    {
        // The limit lasts only to the end of the block, so the checks below read and list files
        // without it.
        testsupport::FileSizeLimit full(4096);
        QVERIFY(full.ok());
        written = writeImportFile(target, storeOf(big), TextEncoding::Ansi, *ansi, 1, BackupFailure::Ignore);
    }
    // The failure is reported with a message.
    QVERIFY(!written.written);
    QVERIFY(!written.error.isEmpty());
    // The backup went back in place: the target is as it was, and nothing is left beside it.
    QCOMPARE(testsupport::readFile(target), QByteArray("old\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"full.csv"});
}

// BackupFailure::Refuse stops the write when no backup can be made, while Ignore writes anyway.
void TestTextImport::sourceNotRewrittenWithoutBackup()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("crippled.csv"));
    QVERIFY(testsupport::writeFile(source, "a,b\r\n1,2,3\r\n"));
    // A folder with something in it stands where the backup should go: it can't be made.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("crippled.~csv/inside")));
    const auto ansi = CodePage::get(1252);
    const ImportWrite refused = writeImportFile(source, storeOf({"a,b,", "1,2,3"}), TextEncoding::Ansi, *ansi,
                                                1, BackupFailure::Refuse);
    // The backup failure is reported and the source is left as it was.
    QVERIFY(refused.backupFailed);
    QVERIFY(!refused.written);
    QCOMPARE(testsupport::readFile(source), QByteArray("a,b\r\n1,2,3\r\n"));
    // An import's target is written all the same.
    const ImportWrite written = writeImportFile(source, storeOf({"a,b,", "1,2,3"}), TextEncoding::Ansi, *ansi,
                                                1, BackupFailure::Ignore);
    // With Ignore the backup failure is still reported, but the target is written.
    QVERIFY(written.backupFailed);
    QVERIFY(written.written);
    QCOMPARE(testsupport::readFile(source), QByteArray("a,b,\r\n1,2,3\r\n"));
}

// QTEST_GUILESS_MAIN builds main around a QCoreApplication; the moc include supplies the
// meta-object code for the Q_OBJECT class in this .cpp.
QTEST_GUILESS_MAIN(TestTextImport)
#include "tst_textimport.moc"
