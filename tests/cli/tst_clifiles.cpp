// tabvou-cli split-cols, split-rows, append and merge through the real binary: the files they
// write byte for byte, what they print, and the exit codes scripts rely on.

#include "../testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace testsupport;

// Runs split-cols, split-rows, append and merge, then compares printed lines, exit codes and
// written bytes. A fresh folder per case lets filesInFolder assert the whole folder content.
class TestCliFiles : public QObject
{
    Q_OBJECT

private slots:
    // Every case gets a folder of its own.
    void init()
    {
        // Replacing the pointer destroys the previous QTemporaryDir, which removes its folder, so
        // no file from an earlier case is left over.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    void splitColsWritesTwoPairedFiles();
    void splitColsKeepsEncodingAndSkippedLines();
    void splitColsPreview();
    void splitColsRefusals_data();
    void splitColsRefusals();
    void splitRowsWritesNumberedFiles();
    void splitRowsHeadersAndSkippedLines();
    void splitRowsRefusals_data();
    void splitRowsRefusals();
    void appendUtf8WithoutMarkToUtf16();
    void appendFirstLineOptions_data();
    void appendFirstLineOptions();
    void appendFailuresLeaveNoOutput_data();
    void appendFailuresLeaveNoOutput();
    void mergeBesideTheDocument();
    void mergeUsage();

private:
    QString path(const QString &name) const { return dir_->filePath(name); }
    // Warns instead of failing because QVERIFY returns from the enclosing function, which only
    // works in a void function; a write failure then shows up in the later comparisons.
    QString file(const QString &name, const QByteArray &bytes) const
    {
        const QString p = path(name);
        if (!writeFile(p, bytes))
            qWarning("could not write %s", qPrintable(p));
        return p;
    }
    // Lists only regular files, by name; folders made by a case, such as "1" and "2" in
    // splitColsRefusals, are not listed.
    QStringList filesInFolder() const { return QDir(dir_->path()).entryList(QDir::Files, QDir::Name); }

    std::unique_ptr<QTemporaryDir> dir_;
};

// "--col 3" sends columns 1 to 2 to the first file and column 3 onward to the second. Row 3 "2,x"
// gets an empty line in the second file. Row 4's "extra" lies past the three header columns, so it
// is dropped. Both rows are printed after the two file names.
void TestCliFiles::splitColsWritesTwoPairedFiles()
{
    const QString in =
        file(QStringLiteral("sales.csv"), "id,name,price\n1,\"Smith, J\",3\n2,x\n3,y,4,extra\n");
    const CliRun run = runCli({"split-cols", in, "--col", "3"});
    QCOMPARE(run.exitCode, 0);
    const QString first = path(QStringLiteral("_1_sales.csv"));
    const QString second = path(QStringLiteral("_2_sales.csv"));
    // The two names, then the line that lacked a field and the one whose field past the columns
    // neither file holds; every line gave one line to each file.
    QCOMPARE(run.lines(), (QStringList{first, second, "Row 3: 2,x", "Row 4: 3,y,4,extra"}));
    QCOMPARE(readFile(first), QByteArray("id,name\r\n1,\"Smith, J\"\r\n2,x\r\n3,y\r\n"));
    QCOMPARE(readFile(second), QByteArray("price\r\n3\r\n\r\n4\r\n"));

    // Merged back, the pair gives the document again.
    const QString merged = path(QStringLiteral("merged.csv"));
    // Merging the pair appends each line of the second file to the matching line of the first. The
    // empty line becomes a trailing empty field, "2,x,", and "extra" is not restored.
    const CliRun back = runCli({"merge", first, merged, second});
    QCOMPARE(back.exitCode, 0);
    QCOMPARE(readFile(merged), QByteArray("id,name,price\r\n1,\"Smith, J\",3\r\n2,x,\r\n3,y,4\r\n"));
}

void TestCliFiles::splitColsKeepsEncodingAndSkippedLines()
{
    const QString in = file(QStringLiteral("t.csv"), utf16File(QStringLiteral("Title \u00e9\r\na;b;c\r\n1;2;3\r\n")));
    const CliRun run =
        runCli({"split-cols", in, "--col", "2", "--prefix", "??", "--start-row", "2", "--quote", "all"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines(), (QStringList{path(QStringLiteral("11t.csv")), path(QStringLiteral("22t.csv"))}));
    // The document writer puts the lines above the start row in front of each file.
    QCOMPARE(readFile(path(QStringLiteral("11t.csv"))), utf16File(QStringLiteral("Title \u00e9\r\n\"a\"\r\n\"1\"\r\n")));
    QCOMPARE(readFile(path(QStringLiteral("22t.csv"))),
             utf16File(QStringLiteral("Title \u00e9\r\n\"b\";\"c\"\r\n\"2\";\"3\"\r\n")));
}

// --preview prints the names it would use and writes nothing, so only the input is left in the
// folder. The second run names the input by its bare file name, and the printed names come out
// bare too.
void TestCliFiles::splitColsPreview()
{
    const QString in = file(QStringLiteral("p.csv"), "a,b\n");
    const CliRun run = runCli({"split-cols", in, "--col", "2", "--preview", "--prefix", "x?"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines(), (QStringList{path(QStringLiteral("x1p.csv")), path(QStringLiteral("x2p.csv"))}));
    QCOMPARE(filesInFolder(), QStringList{"p.csv"});

    // Relative in, relative out.
    const CliRun relative = runCli({"split-cols", "p.csv", "--col", "2", "--preview"}, dir_->path());
    QCOMPARE(relative.lines(), (QStringList{"_1_p.csv", "_2_p.csv"}));
}

// Every row with exit code 1 starts with the same "Nothing to do" text. Column 1 would leave the
// first file with no columns, column 3 of two would leave the second empty, and a prefix needs a
// "?". The preview row shows the full two-reason message.
void TestCliFiles::splitColsRefusals_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QString nothing = "Nothing to do because: 1. you did not load a file or;";
    QTest::newRow("first column") << QByteArray("a,b\n") << QStringList{"--col", "1"} << 1 << nothing;
    QTest::newRow("beyond the last column") << QByteArray("a,b\n") << QStringList{"--col", "3"} << 1 << nothing;
    QTest::newRow("one column") << QByteArray("a\nb\n") << QStringList{"--col", "2"} << 1 << nothing;
    QTest::newRow("prefix without ?") << QByteArray("a,b\n") << QStringList{"--col", "2", "--prefix", "x"}
                                      << 1 << nothing;
    QTest::newRow("preview without ?")
        << QByteArray("a,b\n") << QStringList{"--col", "2", "--prefix", "x", "--preview"} << 1
        << "Nothing to do because: 1. you did not load a file or; 2. the prefix does not contain a question mark.";
    // A prefix that climbs out of its folder could name the document itself.
    QTest::newRow("names the document") << QByteArray("a,b\n")
                                        << QStringList{"--col", "2", "--prefix", "?/../"} << 1
                                        << "A split file would overwrite the open file:";
    // A missing --col and an unknown --quote value are usage errors and exit with 2.
    QTest::newRow("no column") << QByteArray("a,b\n") << QStringList{} << 2 << "--col K is required";
    QTest::newRow("bad quote") << QByteArray("a,b\n") << QStringList{"--col", "2", "--quote", "some"} << 2
                               << "--quote takes none, all or alpha";
}

// Folders "1" and "2" exist so that the "?/../" prefix resolves to real paths that lead back to
// in.csv. Every refusal must leave in.csv unchanged and add no file.
void TestCliFiles::splitColsRefusals()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString in = file(QStringLiteral("in.csv"), content);
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("1")));
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("2")));
    const CliRun run = runCli(QStringList{"split-cols", in} + options);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.startsWith(("tabvou-cli: " + message).toUtf8()), run.err.constData());
    QCOMPARE(filesInFolder(), QStringList{"in.csv"});
    QCOMPARE(readFile(in), content);
}

// The base part.txt gets its extension replaced by "dat" and a "_N" suffix. Ten lines in three
// files come out as 4, 3 and 3. The report gives 0-based first and last row numbers, both
// included.
void TestCliFiles::splitRowsWritesNumberedFiles()
{
    QByteArray content;
    for (int i = 0; i < 10; ++i)
        content += "r" + QByteArray::number(i) + "\n";
    const QString in = file(QStringLiteral("in.csv"), content);
    const QString base = path(QStringLiteral("part.txt"));
    const CliRun run = runCli({"split-rows", in, base, "--files", "3", "--ext", "dat"});
    QCOMPARE(run.exitCode, 0);
    const QString p1 = path(QStringLiteral("part_1.dat"));
    const QString p2 = path(QStringLiteral("part_2.dat"));
    const QString p3 = path(QStringLiteral("part_3.dat"));
    QCOMPARE(run.lines(), (QStringList{"File1: |" + p1 + "| from Row: 0 to: 3", "File2: |" + p2 + "| from Row: 4 to: 6",
                                       "File3: |" + p3 + "| from Row: 7 to: 9"}));
    QCOMPARE(readFile(p1), QByteArray("r0\r\nr1\r\nr2\r\nr3\r\n"));
    QCOMPARE(readFile(p2), QByteArray("r4\r\nr5\r\nr6\r\n"));
    QCOMPARE(readFile(p3), QByteArray("r7\r\nr8\r\nr9\r\n"));
}

// The input starts with a UTF-8 byte order mark and a title line. From start row 2 on there are
// five lines, head,er through 4,d, which split as three and two.
void TestCliFiles::splitRowsHeadersAndSkippedLines()
{
    const QString in =
        file(QStringLiteral("in.csv"), "\xEF\xBB\xBFTitle\nhead,er\n1,a\n2,b\n3,c\n4,d\n");
    const QString base = path(QStringLiteral("out.csv"));
    const CliRun plain = runCli({"split-rows", in, base, "--files", "2", "--start-row", "2"});
    QCOMPARE(plain.exitCode, 0);
    // Without --skipped the title above the start row is in no file; UTF-8 keeps its mark.
    QCOMPARE(readFile(path(QStringLiteral("out_1.csv"))), QByteArray("\xEF\xBB\xBFhead,er\r\n1,a\r\n2,b\r\n"));
    // The literal is split because "\xBF3c" would be read as one longer hex escape.
    QCOMPARE(readFile(path(QStringLiteral("out_2.csv"))), QByteArray("\xEF\xBB\xBF" "3,c\r\n4,d\r\n"));

    // With --headers and --skipped, both files start with the title and then the caption line. The
    // caption line is not repeated in the first file, which already begins with it.
    const CliRun both =
        runCli({"split-rows", in, base, "--files", "2", "--start-row", "2", "--headers", "--skipped"});
    QCOMPARE(both.exitCode, 0);
    // The title once at the top of each file, the caption line once in each.
    QCOMPARE(readFile(path(QStringLiteral("out_1.csv"))),
             QByteArray("\xEF\xBB\xBFTitle\r\nhead,er\r\n1,a\r\n2,b\r\n"));
    QCOMPARE(readFile(path(QStringLiteral("out_2.csv"))),
             QByteArray("\xEF\xBB\xBFTitle\r\nhead,er\r\n3,c\r\n4,d\r\n"));
}

// The input has six lines. A count below 1 is refused with one message. The two "Decrease Number
// of Files" rows show that 6 and 4 files over these lines are refused too.
void TestCliFiles::splitRowsRefusals_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("zero files") << QStringList{"--files", "0"} << "o.csv" << 1 << "Set the Number of Files to 1 or more";
    QTest::newRow("negative") << QStringList{"--files", "-3"} << "o.csv" << 1 << "Set the Number of Files to 1 or more";
    QTest::newRow("more files than lines") << QStringList{"--files", "6"} << "o.csv" << 1 << "Decrease Number of Files ";
    QTest::newRow("range past the end") << QStringList{"--files", "4"} << "o.csv" << 1 << "Decrease Number of Files ";
    // in_1.csv is the document: it is never replaced.
    QTest::newRow("the document's own file") << QStringList{"--files", "2"} << "in.csv" << 1
                                             << "A split file would overwrite the open file:";
    // A missing or non-numeric --files is a usage error with exit code 2.
    QTest::newRow("no count") << QStringList{} << "o.csv" << 2 << "--files N is required";
    QTest::newRow("count not a number") << QStringList{"--files", "two"} << "o.csv" << 2 << "--files must be";
}

// The input is named in_1.csv so that the base "in.csv" can collide with it; after any refusal the
// folder must hold only that file, unchanged.
void TestCliFiles::splitRowsRefusals()
{
    QFETCH(QStringList, options);
    QFETCH(QString, base);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QByteArray content("a\nb\nc\nd\ne\nf\n");
    const QString in = file(QStringLiteral("in_1.csv"), content);
    const CliRun run = runCli(QStringList{"split-rows", in, path(base)} + options);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.startsWith(("tabvou-cli: " + message).toUtf8()), run.err.constData());
    QCOMPARE(filesInFolder(), QStringList{"in_1.csv"});
    QCOMPARE(readFile(in), content);
}

// The document is UTF-16 and the appended file is UTF-8 without a mark. The output stays UTF-16,
// the accented letters survive, and LF becomes CRLF. The appended first line has two fields like
// "Name,City", so "Anna" is written as it is, with no padding. Nothing is printed on success.
void TestCliFiles::appendUtf8WithoutMarkToUtf16()
{
    const QString in = file(QStringLiteral("doc.csv"), utf16File(QStringLiteral("Name,City\r\nZo\u00eb,K\u00f6ln\r\n")));
    // UTF-8 without a byte order mark: decoded as UTF-8 (the UTF-8 test), not as ANSI.
    const QString added = file(QStringLiteral("more.csv"), "J\xC3\xBCrgen,\xC3\x98rsted\nAnna\n");
    const QString out = path(QStringLiteral("out.csv"));
    const CliRun run = runCli({"append", in, out, added});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(readFile(out), utf16File(QStringLiteral("Name,City\r\nZo\u00eb,K\u00f6ln\r\nJ\u00fcrgen,\u00d8rsted\r\nAnna\r\n")));
}

// The document is "T / a;b / x;y", one.csv is "U / c;d / 1;2" and two.csv is "e / f;g".
// --start-row 2 is added unless the row gives its own. Under "all", U and e come out with an empty
// second field; under omit and skip both are gone. The quoted skip row matches the plain one, so
// --quote all leaves these lines unquoted. With start row 1 and skip, U and e stay, unpadded.
void TestCliFiles::appendFirstLineOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("expected");

    // The document keeps its own title above the start row; the appended files' lines
    // above it are dropped.
    // Each file is fitted by its first line: "U" has one field, so every line of its file is
    // rebuilt to the document's two.
    QTest::newRow("all") << QStringList{} << QByteArray("T\r\na;b\r\nx;y\r\nU;\r\nc;d\r\n1;2\r\ne;\r\nf;g\r\n");
    QTest::newRow("omit") << QStringList{"--first", "omit"} << QByteArray("T\r\na;b\r\nx;y\r\nc;d\r\n1;2\r\nf;g\r\n");
    QTest::newRow("skip") << QStringList{"--first", "skip"} << QByteArray("T\r\na;b\r\nx;y\r\nc;d\r\n1;2\r\nf;g\r\n");
    QTest::newRow("skip, quoted rebuild") << QStringList{"--first", "skip", "--quote", "all"}
                                          << QByteArray("T\r\na;b\r\nx;y\r\nc;d\r\n1;2\r\nf;g\r\n");
    QTest::newRow("skip, start row 1") << QStringList{"--first", "skip", "--start-row", "1"}
                                       << QByteArray("T\r\na;b\r\nx;y\r\nU\r\nc;d\r\n1;2\r\ne\r\nf;g\r\n");
}

void TestCliFiles::appendFirstLineOptions()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, expected);
    const QString in = file(QStringLiteral("in.csv"), "T\na;b\nx;y\n");
    const QString one = file(QStringLiteral("one.csv"), "U\nc;d\n1;2\n");
    const QString two = file(QStringLiteral("two.csv"), "e\nf;g\n");
    const QString out = path(QStringLiteral("out.csv"));
    QStringList args{"append", in, out, one, two};
    // Only rows without their own --start-row get the default of 2, so the "start row 1" row is
    // not given two values.
    if (!options.contains(QStringLiteral("--start-row")))
        args << "--start-row" << "2";
    const CliRun run = runCli(args + options);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(out), expected);
}

// The second appended file is named by "added"; add.csv is always written and listed first. The
// missing second file must still stop all output.
void TestCliFiles::appendFailuresLeaveNoOutput_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("added"); // a file name in the folder; "missing.csv" does not exist
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty document") << QByteArray() << "add.csv" << 1
                                    << "The current file has no lines: there is nothing to append the files to.";
    QTest::newRow("file that can't be read") << QByteArray("a,b\n") << "missing.csv" << 1 << "Error with loading ";
    QTest::newRow("bad first option") << QByteArray("a,b\n") << "add.csv" << 2 << "--first takes all, omit or skip";
}

void TestCliFiles::appendFailuresLeaveNoOutput()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, added);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString in = file(QStringLiteral("in.csv"), document);
    file(QStringLiteral("add.csv"), "1,2\n");
    const QString out = path(QStringLiteral("out.csv"));
    QStringList args{"append", in, out, path(QStringLiteral("add.csv")), path(added)};
    // Only the usage row passes --first, with a value it does not accept.
    if (exitCode == 2)
        args << "--first" << "every";
    const CliRun run = runCli(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.startsWith(("tabvou-cli: " + message).toUtf8()), run.err.constData());
    // No row may leave a partial out.csv, not even when the first appended file was readable.
    QVERIFY(!QFile::exists(out));
}

// Merging into itself: each line is padded to the document's three columns before the added
// fields. "x" becomes "x,,,3,4", and "y,z", which has no partner, becomes "y,z,,,".
void TestCliFiles::mergeBesideTheDocument()
{
    const QString in = file(QStringLiteral("in.csv"), "a,b,c\nx\ny,z\n");
    const QString added = file(QStringLiteral("add.csv"), "1,2\n3,4\n");
    // OUT may be IN.
    const CliRun run = runCli({"merge", in, in, added});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(readFile(in), QByteArray("a,b,c,1,2\r\nx,,,3,4\r\ny,z,,,\r\n"));

    const QString longer = file(QStringLiteral("longer.csv"), "1\n2\n3\n");
    const QString two = file(QStringLiteral("two.csv"), "a,b\nc,d\n");
    const QString out = path(QStringLiteral("out.csv"));
    // The merged file is longer than the document, so its third line is given empty document
    // fields, ",,3".
    QCOMPARE(runCli({"merge", two, out, longer}).exitCode, 0);
    QCOMPARE(readFile(out), QByteArray("a,b,1\r\nc,d,2\r\n,,3\r\n"));

    // An empty merged file changes nothing.
    const QString empty = file(QStringLiteral("empty.csv"), "");
    // An empty merged file adds nothing, and out.csv is rewritten as the document alone with CRLF.
    QCOMPARE(runCli({"merge", two, out, empty}).exitCode, 0);
    QCOMPARE(readFile(out), QByteArray("a,b\r\nc,d\r\n"));
}

// Two merge files is a usage error with exit 2 and the synopsis. A missing merge file and an empty
// document each exit with 1. None of the three runs creates out.csv.
void TestCliFiles::mergeUsage()
{
    const QString in = file(QStringLiteral("in.csv"), "a\n");
    const QString added = file(QStringLiteral("add.csv"), "1\n");
    const QString out = path(QStringLiteral("out.csv"));
    const CliRun two = runCli({"merge", in, out, added, added});
    QCOMPARE(two.exitCode, 2);
    QVERIFY(two.err.contains("merge IN OUT FILE"));
    const CliRun missing = runCli({"merge", in, out, path(QStringLiteral("none.csv"))});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY(missing.err.startsWith("tabvou-cli: Error with loading "));
    const CliRun empty = runCli({"merge", file(QStringLiteral("e.csv"), ""), out, added});
    QCOMPARE(empty.exitCode, 1);
    QVERIFY(empty.err.startsWith("tabvou-cli: The current file has no lines"));
    QVERIFY(!QFile::exists(out));
}

QTEST_GUILESS_MAIN(TestCliFiles)
#include "tst_clifiles.moc"
