/*
 * TjoxMRU keeps a most-recent-first list of files plus the list of their folders, stored in the
 * MRU section of an ini file named by SetIniFile. Adding a path puts it first, drops the earlier
 * copy and ignores empty paths. A second instance on the same file reads back the same lists.
 * SetMaxItems cuts the file list at once and the folder list on the next add.
 */
#include "settings/joxmru.h"
#include "settings/tinifile.h"

#include "../testsupport.h"

class TestJoxMRU : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    // dir_ lives as long as the test object, so every slot uses the same ini path.
    QString ini() const { return dir_.filePath("tabvou.ini"); }

private slots:
    // init runs before each slot, so each one starts without an ini file.
    void init() { QFile::remove(ini()); }

    void newestFirstWithoutRepeats()
    {
        TjoxMRU mru;
        mru.SetIniFile(ini());
        mru.AddItem(QStringLiteral("/a/one.csv"));
        mru.AddItem(QStringLiteral("/b/two.csv"));
        mru.AddItem(QStringLiteral("/a/one.csv"));
        mru.AddItem(QString());
        QCOMPARE(mru.FileItems(), (QStringList{"/a/one.csv", "/b/two.csv"}));
        QCOMPARE(mru.FolderItems(), (QStringList{"/a/", "/b/"}));

        // A new instance opened on the same file sees what the first one added, with no explicit
        // save call.
        TjoxMRU again;
        again.SetIniFile(ini());
        QCOMPARE(again.FileItems(), mru.FileItems());
        QCOMPARE(again.FolderItems(), mru.FolderItems());
        const TIniFile stored(ini());
        QCOMPARE(stored.ReadSectionValues(QStringLiteral("MRU")),
                 (QStringList{"wpath=1", "Count=2", "F0=/a/one.csv", "F1=/b/two.csv", "CountFo=2", "Fo0=/a/",
                              "Fo1=/b/"}));
    }

    void lengthIsLimited()
    {
        TjoxMRU mru;
        mru.SetIniFile(ini());
        mru.SetMaxItems(3);
        for (const char *f : {"/x/1.csv", "/x/2.csv", "/x/3.csv", "/y/4.csv"})
            mru.AddItem(QString::fromLatin1(f));
        // With a limit of 3, the four adds leave the three newest, newest first.
        QCOMPARE(mru.FileItems(), (QStringList{"/y/4.csv", "/x/3.csv", "/x/2.csv"}));
        mru.SetMaxItems(1);
        QCOMPARE(mru.FileItems(), QStringList{"/y/4.csv"});
        QCOMPARE(mru.FolderItems().size(), 2); // cut at the next AddItem
        mru.SetMaxItems(0);
        // Zero is raised to 1.
        QCOMPARE(mru.MaxItems(), 1);
        mru.SetMaxItems(-1);
        for (int i = 0; i < 30; ++i)
            mru.AddItem(QStringLiteral("/z/%1.csv").arg(i));
        // With a limit of -1 the list is not cut: the one item kept plus 30 adds gives 31.
        QCOMPARE(mru.FileItems().size(), 31);
    }

    void missingKeysGiveEmptyEntries()
    {
        {
            TIniFile stored(ini());
            stored.WriteInteger(QStringLiteral("MRU"), QStringLiteral("Count"), 2);
            stored.WriteString(QStringLiteral("MRU"), QStringLiteral("F0"), QStringLiteral("/only.csv"));
        }
        TjoxMRU mru;
        mru.SetIniFile(ini());
        // Count says 2 but only F0 exists, so the missing F1 reads as an empty entry. With no
        // folder keys written, the folder list is empty.
        QCOMPARE(mru.FileItems(), (QStringList{"/only.csv", ""}));
        QVERIFY(mru.FolderItems().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestJoxMRU)
#include "tst_joxmru.moc"
