// Filling columns and the date and number formats through the real tabvou-cli binary: the
// written bytes, the reported records, random numbers by range, width and seed, and the
// refusals with their exit codes.

#include "../testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <set>

using namespace testsupport;

namespace {

// The lines as written back: the fixtures are plain ASCII, so they are read, and written, in
// the ANSI code page (Windows-1252, where the euro sign is 0x80).
QByteArray crlf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        // Each character becomes one byte: the euro sign becomes 0x80 and any other character its
        // low eight bits. The expected lines must therefore hold only characters up to U+00FF,
        // plus the euro sign.
        for (const QChar c : line)
            bytes += c == QChar(0x20AC) ? '\x80' : char(c.unicode());
        bytes += "\r\n";
    }
    return bytes;
}

// The no-break space and euro sign are used in the de_DE currency row.
const QString kNbsp = QStringLiteral("\u00A0");
const QString kEuro = QStringLiteral("\u20AC");

} // namespace

// One temporary folder serves every case. Fixtures come from the shared data folder, and only
// outputs are written to the temporary one.
class TestCliFill : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(dir_.isValid()); }
    void commands_data();
    void commands();
    void clipIsUtf8();
    void randomNumbers_data();
    void randomNumbers();
    void rowNumbersPadded();
    void refusedCommandsWriteNothing_data();
    void refusedCommandsWriteNothing();

private:
    // Gives the path of a fixture in the "cli" subfolder of the shared data folder.
    QString in(const char *name) { return dataPath(QStringLiteral("cli/") + QLatin1String(name)); }
    QTemporaryDir dir_;
};

// The first element of "args" is the command; commands() puts IN and OUT after it and the rest
// follows. "written" is the expected file as lines, and "reported" the records printed as not
// handled.
void TestCliFill::commands_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("args"); // after the command's IN and OUT
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("reported");

    const QString entries = dataPath(QStringLiteral("cli/fill_entries.txt"));
    // fill.csv: a,b / 1,2 / 3
    QTest::newRow("edit column below the captions, line break as a space")
        << "fill.csv" << QStringList{"edit-column", "--col", "2", "--value", "v\nw", "--header"}
        << QStringList{"a,b", "1,v w", "3"} << QStringList{"Row 3: 3"};
    // Row 1 is the caption line, so it gets Z. Row 9 does not exist and is ignored without any
    // report.
    QTest::newRow("edit column, listed rows with the caption line")
        << "fill.csv" << QStringList{"edit-column", "--col", "1", "--rows", "9,1", "--value", "Z"}
        << QStringList{"Z,b", "1,2", "3"} << QStringList{};
    // Without --value the column is emptied, and the one-field line "3" becomes an empty line.
    QTest::newRow("edit column, empty value") << "fill.csv" << QStringList{"edit-column", "--col", "1"}
                                              << QStringList{",b", ",2", ""} << QStringList{};
    // Without --header the caption line is filled too. The third line has no column 2, so it is
    // reported and left as it was.
    QTest::newRow("fill from a file, surplus unused")
        << "fill.csv" << QStringList{"fill-column", "--col", "2", "--file", entries}
        << QStringList{"a,x", "1,\"y,z\"", "3"} << QStringList{"Row 3: 3"};
    QTest::newRow("fill from a file, surplus added")
        << "fill.csv" << QStringList{"fill-column", "--col", "2", "--file", entries, "--surplus", "add"}
        << QStringList{"a,x", "1,\"y,z\"", "3", ",extra"} << QStringList{"Row 3: 3"};
    // The quoted entry is stored as its value q"r. With --quote all it is written quoted again,
    // with the inner quote doubled.
    QTest::newRow("fill the first column, quoted entry read as its value")
        << "fill.csv" << QStringList{"fill-column", "--col", "1", "--file", entries, "--quote", "all"}
        << QStringList{"\"x\",\"b\"", "\"y,z\",\"2\"", "\"q\"\"r\""} << QStringList{};
    // With --header the caption line gets "nr" and numbering starts at 1 below it. Without it,
    // numbering starts at 0 on the first line and --caption "No" appears nowhere.
    QTest::newRow("row numbers with the caption line")
        << "fill.csv" << QStringList{"row-numbers", "--header"} << QStringList{"nr,a,b", "1,1,2", "2,3"}
        << QStringList{};
    QTest::newRow("row numbers, own caption, no caption line")
        << "fill.csv" << QStringList{"row-numbers", "--caption", "No"} << QStringList{"0,a,b", "1,1,2", "2,3"}
        << QStringList{};

    // formats.csv: when,paid,note / 7-3-18,"1.234,5",a / 31-12-2018 10:30 PM,12-,b /
    // 31-04-2018,1.5,c / 2018,
    QTest::newRow("dates to yyyy/mm/dd")
        << "formats.csv"
        << QStringList{"date-format", "--cols", "1", "--to", "yyyy-mm-dd", "--new-sep", "/", "--header"}
        << QStringList{"when,paid,note", "2018/03/07,\"1.234,5\",a", "2018/12/31 10:30 PM,12-,b",
                       "31-04-2018,1.5,c", "2018,"}
        << QStringList{"Row 4: 31-04-2018,1.5,c"};
    // --all also touches the caption and number fields, but they are not dates and stay as they
    // are. The "d-m" choice writes day and month without leading zeros, as in 3-7-18.
    QTest::newRow("dates, every field, d-m")
        << "formats.csv" << QStringList{"date-format", "--all", "--to", "mm-dd-yy", "--day-month", "d-m"}
        << QStringList{"when,paid,note", "3-7-18,\"1.234,5\",a", "12-31-18 10:30 PM,12-,b",
                       "31-04-2018,1.5,c", "2018,"}
        << QStringList{"Row 4: 31-04-2018,1.5,c"};
    // "1.234,5" becomes "1,234.50" and the trailing-minus "12-" becomes "-12.00". The empty last
    // field becomes "0.00", while "1.5" is reported and left as it was.
    QTest::newRow("numbers eu to us")
        << "formats.csv" << QStringList{"number-format", "--cols", "2", "--decimals", "2", "--thousands", "--header"}
        << QStringList{"when,paid,note", "7-3-18,\"1,234.50\",a", "31-12-2018 10:30 PM,-12.00,b",
                       "31-04-2018,1.5,c", "2018,0.00"}
        << QStringList{"Row 4: 31-04-2018,1.5,c"};
    QTest::newRow("numbers, currency en_US")
        << "formats.csv"
        << QStringList{"number-format", "--cols", "2", "--decimals", "2", "--currency", "--locale", "en_US",
                       "--header"}
        << QStringList{"when,paid,note", "7-3-18,\"$1,234.50\",a", "31-12-2018 10:30 PM,-$12.00,b",
                       "31-04-2018,1.5,c", "2018,$0.00"}
        << QStringList{"Row 4: 31-04-2018,1.5,c"};
    // The currency sign follows a no-break space. Fields holding the decimal comma are quoted, and
    // --minus back puts the sign after the euro.
    QTest::newRow("numbers, currency de_DE, minus at the back")
        << "formats.csv"
        << QStringList{"number-format", "--cols", "2", "--change", "eu", "--decimals", "1", "--currency",
                       "--locale", "de_DE", "--minus", "back", "--header"}
        << QStringList{"when,paid,note", "7-3-18,\"1.234,5" + kNbsp + kEuro + "\",a",
                       "31-12-2018 10:30 PM,\"12,0" + kNbsp + kEuro + "-\",b", "31-04-2018,1.5,c",
                       "2018,\"0,0" + kNbsp + kEuro + "\""}
        << QStringList{"Row 4: 31-04-2018,1.5,c"};
}

// Stderr is compared first so that a failing run shows its message rather than only a wrong exit
// code.
void TestCliFill::commands()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, args);
    QFETCH(QStringList, written);
    QFETCH(QStringList, reported);

    const QString out = dir_.filePath(QStringLiteral("out.csv"));
    QStringList command{args.first(), dataPath(QStringLiteral("cli/") + fixture), out};
    command += args.mid(1);
    const CliRun run = runCli(command);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines(), reported);
    QCOMPARE(readFile(out), crlf(written));
}

// The clip has two entries, so the one-field third line has none and is reported. The written ü is
// the ANSI byte that crlf produces.
void TestCliFill::clipIsUtf8()
{
    // A clip is UTF-8 whatever its bytes look like (read as ANSI, its two bytes would be two
    // letters); its final line break adds no entry.
    const QString clip = dir_.filePath(QStringLiteral("clip.txt"));
    const QString out = dir_.filePath(QStringLiteral("clip-out.csv"));
    QVERIFY(writeFile(clip, "\xC3\xBC\r\n\"a\"\"b\"\r\n"));
    const CliRun run = runCli({"fill-column", in("fill.csv"), out, "--col", "1", "--clip", clip,
                               "--surplus", "add"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines(), QStringList({"Row 3: 3"}));
    QCOMPARE(readFile(out), crlf({QStringLiteral("ü,b"), "\"a\"\"b\",2", "3"}));
}

void TestCliFill::randomNumbers_data()
{
    QTest::addColumn<bool>("unique");
    QTest::addColumn<bool>("caption");
    QTest::newRow("drawn") << false << false;
    QTest::newRow("unique") << true << false;
    QTest::newRow("unique with caption") << true << true;
}

void TestCliFill::randomNumbers()
{
    QFETCH(bool, unique);
    QFETCH(bool, caption);
    // Twelve lines, one of them short: numbers 1 .. 12 (1 .. 11 below a caption), padded to
    // two digits.
    QByteArray source;
    for (int i = 0; i < 12; ++i)
        source += i == 5 ? "short\n" : "v" + QByteArray::number(i) + ",w\n";
    const QString file = dir_.filePath(QStringLiteral("twelve.csv"));
    QVERIFY(writeFile(file, source));
    QStringList args{"--zeros", "--seed", "18446744073709551615"};
    if (unique)
        args << "--unique";
    if (caption)
        args << "--caption" << " R ";
    const QString first = dir_.filePath(QStringLiteral("r1.csv"));
    const QString second = dir_.filePath(QStringLiteral("r2.csv"));
    QCOMPARE(runCli(QStringList{"random-column", file, first} + args).exitCode, 0);
    QCOMPARE(runCli(QStringList{"random-column", file, second} + args).exitCode, 0);
    QCOMPARE(readFile(first), readFile(second));

    // The output is split on CRLF with empty parts dropped, so the final line break adds no
    // element.
    const QStringList lines = QString::fromUtf8(readFile(first)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines.at(5).left(7), QStringLiteral("short,,"));
    const int m = caption ? 11 : 12;
    if (caption)
        QCOMPARE(lines.first(), QStringLiteral("v0,w,R"));
    std::set<int> seen;
    for (int i = caption ? 1 : 0; i < 12; ++i) {
        // section from the third field to the end also covers the short line, whose number follows
        // two empty fields.
        const QString number = lines.at(i).section(QLatin1Char(','), 2);
        QCOMPARE(number.size(), 2);
        QVERIFY(number.toInt() >= 1 && number.toInt() <= m);
        seen.insert(number.toInt());
    }
    // Unique draws over m lines from 1..m must yield m distinct numbers, so each value appears
    // exactly once.
    if (unique)
        QCOMPARE(int(seen.size()), m);

    // Another seed, another column.
    const QString third = dir_.filePath(QStringLiteral("r3.csv"));
    // Index 2 is the value after --seed; changing it to 0 must change the column.
    args[2] = QStringLiteral("0");
    QCOMPARE(runCli(QStringList{"random-column", file, third} + args).exitCode, 0);
    QVERIFY(readFile(third) != readFile(first));
}

// The largest number, 119, has three digits, so every number is padded to three, starting from 000
// on the first line.
void TestCliFill::rowNumbersPadded()
{
    QByteArray source;
    for (int i = 0; i < 120; ++i)
        source += "x\n";
    const QString file = dir_.filePath(QStringLiteral("many.csv"));
    const QString out = dir_.filePath(QStringLiteral("many-out.csv"));
    QVERIFY(writeFile(file, source));
    QCOMPARE(runCli({"row-numbers", file, out, "--zeros"}).exitCode, 0);
    const QByteArray written = readFile(out);
    QVERIFY(written.startsWith("000,x\r\n001,x\r\n"));
    QVERIFY(written.endsWith("119,x\r\n"));
}

// Exit code 1 marks refusals found against the document, and 2 marks options that do not parse. An
// empty message checks only the exit code.
void TestCliFill::refusedCommandsWriteNothing_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QString select = QStringLiteral("tabvou-cli: Please Select a Column to Operate on");
    const QString time = QStringLiteral("tabvou-cli: Time Separator or Space(s) are not allowded");
    QTest::newRow("edit without a column") << QStringList{"edit-column", "--value", "x"} << 1 << select;
    QTest::newRow("fill without a column") << QStringList{"fill-column", "--file", "x"} << 1 << select;
    QTest::newRow("dates without columns") << QStringList{"date-format"} << 1 << select;
    QTest::newRow("numbers without columns") << QStringList{"number-format"} << 1 << select;
    // formats.csv has three columns, so column 4 is refused.
    QTest::newRow("column past the count")
        << QStringList{"number-format", "--cols", "4"} << 1
        << "tabvou-cli: Column 4 does not exist: the file has 3 columns";
    QTest::newRow("blank separator") << QStringList{"date-format", "--all", "--new-sep", " "} << 1 << time;
    QTest::newRow("empty separator") << QStringList{"date-format", "--all", "--new-sep", ""} << 1 << time;
    QTest::newRow("time separator") << QStringList{"date-format", "--cols", "1", "--new-sep", ":"} << 1 << time;
    QTest::newRow("separator of two") << QStringList{"date-format", "--all", "--new-sep", "//"} << 2
                                      << "tabvou-cli: --new-sep takes one character";
    QTest::newRow("old separator of two") << QStringList{"date-format", "--all", "--old-sep", "--"} << 2
                                          << "tabvou-cli: --old-sep takes one character";
    QTest::newRow("columns and all") << QStringList{"date-format", "--all", "--cols", "1"} << 2
                                     << "tabvou-cli: give either --cols LIST or --all";
    QTest::newRow("unknown format") << QStringList{"date-format", "--all", "--to", "yyyymmdd"} << 2
                                    << "tabvou-cli: --to takes dd-mm-yyyy|dd-mm-yy|mm-dd-yyyy|mm-dd-yy|"
                                       "yyyy-mm-dd|yy-mm-dd";
    QTest::newRow("unknown order") << QStringList{"date-format", "--all", "--from", "dym"} << 2
                                   << "tabvou-cli: --from takes dmy|mdy|ymd";
    QTest::newRow("neither file nor clip") << QStringList{"fill-column", "--col", "1"} << 2
                                           << "tabvou-cli: give either --file F or --clip F";
    QTest::newRow("file and clip") << QStringList{"fill-column", "--col", "1", "--file", "a", "--clip", "b"}
                                   << 2 << "tabvou-cli: give either --file F or --clip F";
    QTest::newRow("unknown surplus") << QStringList{"fill-column", "--col", "1", "--file", "a", "--surplus", "yes"}
                                     << 2 << "tabvou-cli: --surplus takes ignore|add";
    QTest::newRow("fill file missing")
        << QStringList{"fill-column", "--col", "1", "--file", "/nonexistent/entries.txt"} << 1 << "";
    // The seed must fit an unsigned 64-bit value, so -1 and 2^64 are both usage errors.
    QTest::newRow("negative seed") << QStringList{"random-column", "--seed", "-1"} << 2
                                   << "tabvou-cli: --seed must be a whole number from 0 to 18446744073709551615";
    QTest::newRow("seed past 64 bits") << QStringList{"random-column", "--seed", "18446744073709551616"} << 2
                                       << "tabvou-cli: --seed must be a whole number from 0 to 18446744073709551615";
    QTest::newRow("decimals past 30") << QStringList{"number-format", "--cols", "2", "--decimals", "31"} << 2
                                      << "tabvou-cli: --decimals must be a whole number from 0 to 30";
    QTest::newRow("unknown change") << QStringList{"number-format", "--cols", "2", "--change", "us-us"} << 2
                                    << "tabvou-cli: --change takes eu-us|us-eu|eu|us";
    QTest::newRow("unknown minus") << QStringList{"number-format", "--cols", "2", "--minus", "left"} << 2
                                   << "tabvou-cli: --minus takes front|back";
    QTest::newRow("unknown locale") << QStringList{"number-format", "--cols", "2", "--locale", "xx_YY"} << 2
                                    << "tabvou-cli: unknown locale xx_YY";
}

// Only the first line of stderr is compared. refused.csv is written by no other case, so its
// absence shows that the refused run wrote nothing.
void TestCliFill::refusedCommandsWriteNothing()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    const QString out = dir_.filePath(QStringLiteral("refused.csv"));
    QStringList command{args.first(), in("formats.csv"), out};
    command += args.mid(1);
    const CliRun run = runCli(command);
    QCOMPARE(run.exitCode, exitCode);
    if (!message.isEmpty())
        QCOMPARE(QString::fromUtf8(run.err).split(QLatin1Char('\n')).first(), message);
    QVERIFY(run.out.isEmpty());
    QVERIFY(!QFile::exists(out));
}

QTEST_GUILESS_MAIN(TestCliFill)
#include "tst_clifill.moc"
