#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/backup.h"
#include "document/saverebuild.h"

#include "../testsupport.h"

class TestSaving : public QObject
{
    Q_OBJECT

private slots:
    void backupNames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("backup");
        QTest::newRow("csv") << "/d/data.csv" << "/d/data.~csv";
        QTest::newRow("two dots") << "/d/a.tar.txt" << "/d/a.tar.~txt";
        QTest::newRow("no extension") << "/d/data" << "/d/data.~";
        QTest::newRow("dot in folder only") << "/d.x/data" << "/d.x/data.~";
    }

    void backupNames()
    {
        QFETCH(QString, file);
        QFETCH(QString, backup);
        QCOMPARE(BackupFileName(file, 1), backup);
    }

    // One backup: the previous file, replaced on every save. Three: numbered until all
    // exist, then the unnumbered name. None: nothing.
    void backupSequence_data()
    {
        QTest::addColumn<int>("backups");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("one") << 1 << QStringList{"data.csv", "data.~csv"};
        QTest::newRow("three") << 3
                               << QStringList{"data.csv", "data.~csv", "data.~csv1", "data.~csv2", "data.~csv3"};
        QTest::newRow("none") << 0 << QStringList{"data.csv"};
    }

    void backupSequence()
    {
        QFETCH(int, backups);
        QFETCH(QStringList, files);
        QTemporaryDir dir;
        const QString doc = dir.filePath("data.csv");
        for (int save = 1; save <= 5; ++save) {
            QVERIFY(testsupport::writeFile(doc, QByteArray::number(save)));
            const BackupResult r = MaakBackUp(doc, backups);
            QCOMPARE(r, backups > 0 ? BackupResult::Made : BackupResult::NotWanted);
        }
        QVERIFY(testsupport::writeFile(doc, "6"));
        QDir d(dir.path());
        QStringList got = d.entryList(QDir::Files, QDir::Name);
        QStringList want = files;
        std::sort(want.begin(), want.end());
        QCOMPARE(got, want);
        if (backups == 1)
            QCOMPARE(testsupport::readFile(dir.filePath("data.~csv")), QByteArray("5"));
        if (backups == 3) {
            QCOMPARE(testsupport::readFile(dir.filePath("data.~csv1")), QByteArray("1"));
            QCOMPARE(testsupport::readFile(dir.filePath("data.~csv")), QByteArray("5"));
        }
    }

    void backupOfAMissingFileFails()
    {
        QTemporaryDir dir;
        QString name;
        QCOMPARE(MaakBackUp(dir.filePath("gone.csv"), 1, &name), BackupResult::Failed);
        QCOMPARE(name, dir.filePath("gone.~csv"));
        QVERIFY(testsupport::writeFile(dir.filePath("x.csv"), "x"));
        QCOMPARE(MaakBackUp(dir.filePath("x.csv"), 1, &name), BackupResult::Made);
        QVERIFY(RestoreBackUp(name, dir.filePath("x.csv")));
        QCOMPARE(testsupport::readFile(dir.filePath("x.csv")), QByteArray("x"));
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
        QCOMPARE(r.lines.lineText(0), QStringLiteral("a;\"b;c\";d"));
        QCOMPARE(r.lines.lineText(1), QStringLiteral("x;y"));
        QCOMPARE(r.lines.lineText(2), QStringLiteral("1;2;3"));
        QCOMPARE(lines.lineText(0), QStringLiteral("a,\"b;c\",d,extra")); // the document is left alone
        QCOMPARE(context.lastDone, 3);
    }
};

QTEST_GUILESS_MAIN(TestSaving)
#include "tst_saving.moc"
