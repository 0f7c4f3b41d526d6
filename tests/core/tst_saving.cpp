/*
 * Tests the save path: how a backup name is made from a document path, how a backup count plans
 * the name the next save should use while leaving the document where it is, and how lines are
 * rebuilt for a new separator and column count. The sequence test plans each backup with
 * MaakBackUp and passes the planned name to WriteLinesEncoded, so a backup only appears as the
 * writer replaces the document. The value-by-value test builds its expected lines independently,
 * with TNewCSV and PrepareForSave, and compares them with the rebuild byte for byte.
 */
#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/backup.h"
#include "document/newcsv.h"
#include "document/saverebuild.h"
#include "document/textwriter.h"

#include "../testsupport.h"

// Each private slot is a test function; a slot with a _data twin runs once for every row that twin
// adds.
class TestSaving : public QObject
{
    Q_OBJECT

private slots:
    // The tilde goes after the last dot of the file name itself; with no dot, ".~" is appended at
    // the end.
    void backupNames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("backup");
        QTest::newRow("csv") << "/d/data.csv"
                             << "/d/data.~csv";
        // Only the last extension is marked: "a.tar.txt" becomes "a.tar.~txt", not "a.~tar.txt".
        QTest::newRow("two dots") << "/d/a.tar.txt"
                                  << "/d/a.tar.~txt";
        QTest::newRow("no extension") << "/d/data"
                                      << "/d/data.~";
        // The dot in the folder "d.x" is not taken as the extension, so the name still just gains
        // ".~".
        QTest::newRow("dot in folder only") << "/d.x/data"
                                            << "/d.x/data.~";
    }

    void backupNames()
    {
        QFETCH(QString, file);
        QFETCH(QString, backup);
        // With a count of 1 the expected names carry no number, unlike the numbered names
        // backupSequence expects when three backups are kept.
        QCOMPARE(BackupFileName(file, 1), backup);
    }

    // One backup: the previous file, replaced on every save. Three: numbered until all
    // exist, then the unnumbered name. None: nothing. Each save plans its backup and the
    // writer makes it as the new content replaces the old.
    void backupSequence_data()
    {
        QTest::addColumn<int>("backups");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("one") << 1 << QStringList{"data.csv", "data.~csv"};
        // Five saves with three backups: saves 2, 3 and 4 fill data.~csv1 to data.~csv3 with "1",
        // "2" and "3"; saves 5 and 6 then use data.~csv, which ends up holding "5".
        QTest::newRow("three") << 3
                               << QStringList{"data.csv", "data.~csv", "data.~csv1", "data.~csv2",
                                              "data.~csv3"};
        // With no backups MaakBackUp answers NotWanted and the writer gets an empty backup name,
        // so only the document remains.
        QTest::newRow("none") << 0 << QStringList{"data.csv"};
    }

    void backupSequence()
    {
        QFETCH(int, backups);
        QFETCH(QStringList, files);
        QTemporaryDir dir;
        const QString doc = dir.filePath("data.csv");
        QVERIFY(testsupport::writeFile(doc, "1\r\n"));
        // Each save writes its own number as the only line, so a backup's content tells which save
        // it came before.
        for (int save = 2; save <= 6; ++save) {
            QString backup;
            const BackupResult r = MaakBackUp(doc, backups, &backup);
            QCOMPARE(r, backups > 0 ? BackupResult::Planned : BackupResult::NotWanted);
            QVERIFY(QFileInfo::exists(doc)); // planning moves nothing
            LineStore lines;
            lines.append(std::to_string(save));
            // The document is read back as "6\r\n", so the writer ends the single line with CR LF;
            // the backup name is passed only when backups are wanted.
            QVERIFY(WriteLinesEncoded(doc, {&lines}, TextEncoding::Utf8, false, *CodePage::get(1252),
                                      nullptr, backups > 0 ? backup : QString()));
        }
        QDir d(dir.path());
        // Hidden is included so that a dot-named file left behind by a save would make the listing
        // differ.
        QStringList got = d.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QStringList want = files;
        // Sorting the expected row lets it be compared with the name-sorted listing whatever order
        // the data row used.
        std::sort(want.begin(), want.end());
        QCOMPARE(got, want);
        QCOMPARE(testsupport::readFile(doc), QByteArray("6\r\n"));
        if (backups == 1)
            QCOMPARE(testsupport::readFile(dir.filePath("data.~csv")), QByteArray("5\r\n"));
        if (backups == 3) {
            QCOMPARE(testsupport::readFile(dir.filePath("data.~csv1")), QByteArray("1\r\n"));
            QCOMPARE(testsupport::readFile(dir.filePath("data.~csv3")), QByteArray("3\r\n"));
            QCOMPARE(testsupport::readFile(dir.filePath("data.~csv")), QByteArray("5\r\n"));
        }
    }

    // Planning for a file that does not exist reports Failed but still hands back the name it
    // would have used; for an existing file it plans, creates no backup and leaves the file
    // unchanged.
    void backupOfAMissingFileFails()
    {
        QTemporaryDir dir;
        QString name;
        QCOMPARE(MaakBackUp(dir.filePath("gone.csv"), 1, &name), BackupResult::Failed);
        QCOMPARE(name, dir.filePath("gone.~csv"));
        QVERIFY(testsupport::writeFile(dir.filePath("x.csv"), "x"));
        QCOMPARE(MaakBackUp(dir.filePath("x.csv"), 1, &name), BackupResult::Planned);
        QCOMPARE(testsupport::readFile(dir.filePath("x.csv")), QByteArray("x"));
        QVERIFY(!QFileInfo::exists(name));
    }

    void rebuild()
    {
        LineStore lines;
        lines.append("a,\"b;c\",d,extra");
        lines.append(" x ,y");
        lines.append("1,2,3");
        ScriptedPrompter prompter;
        PlainOperationContext context(prompter);
        const SaveRebuild r = rebuildForSave(lines, ",", ";", 3, WriteOptions{}, context);
        QCOMPARE(r.errors, 1);
        QCOMPARE(r.lines.size(), std::size_t(3));
        // "b;c" stays quoted because it holds the new separator ";".
        QCOMPARE(r.lines.lineText(0), QStringLiteral("a;\"b;c\";d"));
        // The blanks around x are gone and no empty third value is written for the missing column.
        QCOMPARE(r.lines.lineText(1), QStringLiteral("x;y"));
        QCOMPARE(r.lines.lineText(2), QStringLiteral("1;2;3"));
        QCOMPARE(lines.lineText(0), QStringLiteral("a,\"b;c\",d,extra")); // the document is left alone
        // The context is told that all three lines are done.
        QCOMPARE(context.lastDone, 3);
    }

    // However a line is rebuilt, it must read as every value split with the document
    // separator and written again for the new one, in the column count.
    void rebuildEqualsValueByValue_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("trim");
        QTest::addColumn<bool>("dq");
        QTest::addColumn<int>("columns");
        // Every separator pair runs with 0, 1, 3 and 5 columns, trimmed and untrimmed; zero
        // columns expects every rebuilt line to be empty.
        for (int columns : {0, 1, 3, 5}) {
            for (bool trim : {true, false}) {
                const QString suffix =
                    QStringLiteral(" %1 columns%2").arg(columns).arg(trim ? ", trimmed" : "");
                QTest::newRow(qPrintable("comma to semicolon" + suffix))
                    << ","
                    << ";" << trim << false << columns;
                QTest::newRow(qPrintable("comma kept" + suffix)) << ","
                                                                 << "," << trim << false << columns;
                QTest::newRow(qPrintable("semicolon to tab" + suffix))
                    << ";"
                    << "\t" << trim << false << columns;
                QTest::newRow(qPrintable("quote every value" + suffix))
                    << ","
                    << ";" << trim << true << columns;
                QTest::newRow(qPrintable("to a two-byte separator" + suffix))
                    << ","
                    << "§" << trim << false << columns;
            }
        }
    }

    void rebuildEqualsValueByValue()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, trim);
        QFETCH(bool, dq);
        QFETCH(int, columns);
        const std::string oldSep = from.toStdString();
        const std::string newSep = to.toStdString();
        WriteOptions options;
        options.trim = trim;
        options.dq = dq;
        // Lines made of the characters that matter: both separators, quotes, blanks and
        // control characters at any place, letters, digits, a two-byte letter.
        const char *const pieces[] = {",",    ";", "\t", "\"",       " ",
                                      "\x01", "a", "7",  "\xC3\xA9", "\xC2\xA7"};
        // A xorshift generator with a fixed seed, so every run builds the same 4000 lines and a
        // failing line can be reproduced.
        std::uint64_t seed = 0x9E3779B97F4A7C15ULL;
        auto next = [&seed] {
            seed ^= seed << 13;
            seed ^= seed >> 7;
            seed ^= seed << 17;
            return seed;
        };
        LineStore lines;
        for (int i = 0; i < 4000; ++i) {
            std::string line;
            // Lengths run from 0 to 11 pieces, so empty lines are among them.
            const int length = int(next() % 12);
            for (int k = 0; k < length; ++k)
                line += pieces[next() % std::size(pieces)];
            lines.append(line);
        }
        ScriptedPrompter prompter;
        PlainOperationContext context(prompter);
        const SaveRebuild r = rebuildForSave(lines, oldSep, newSep, columns, options, context);

        TNewCSV splitter;
        // The splitter uses the old separator with the double quote, the same reading the rebuild
        // must apply to the document.
        splitter.setDQUtf8("\"");
        splitter.setSeparatorUtf8(oldSep);
        long long errors = 0;
        QCOMPARE(r.lines.size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            splitter.SetSourceString(lines.line(i));
            std::string expected;
            for (int f = 0; f < columns; ++f) {
                // A field past the end of the record counts as one error and adds nothing; since
                // later fields are missing too, a short line gets no trailing separators.
                if (f >= splitter.FieldCount()) {
                    ++errors;
                    continue;
                }
                if (f > 0)
                    expected += newSep;
                // Each value is quoted and trimmed for the new separator by PrepareForSave, so the
                // rebuild has to match exactly that output.
                expected += PrepareForSave(splitter.field(f), newSep, options);
            }
            QVERIFY2(r.lines.line(i) == std::string_view(expected),
                     qPrintable(lines.lineText(i).toUtf8().toPercentEncoding() + " gave " +
                                r.lines.lineText(i).toUtf8().toPercentEncoding() + " instead of " +
                                QByteArray::fromStdString(expected).toPercentEncoding()));
        }
        QCOMPARE(r.errors, errors);
    }
};

QTEST_GUILESS_MAIN(TestSaving)
#include "tst_saving.moc"
