// Opening hostile files (tests/hostilefiles.h) through File > Open: the document loads and
// the grid paints it, or the window says why it can't; never a crash or a hang, and the
// file stays as it was.
#include "filesfixture.h"

#include "../hostilefiles.h"

class TestHostileFiles : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (!FilesFixture::freshSettings())
            QSKIP("runs only with the test's own HOME (ctest)");
    }

    void openInTheWindow_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < hostile::cases().size(); ++i)
            QTest::newRow(hostile::cases().at(i).title) << i;
    }

    void openInTheWindow()
    {
        QFETCH(int, index);
        const hostile::Case &c = hostile::cases().at(index);
        FilesFixture f;
        QVERIFY(hostile::make(f.data.path(), c));
        const QByteArray before = hostile::state(f.data.path(), c);
        // The name as the file dialog hands it over: bytes that are not UTF-8 don't survive.
        const QString path = QFile::decodeName(hostile::pathOf(f.data.path(), c));
        TMainForm &form = f.start();
        form.show();
        f.open(path);
        if (c.lines > 0) {
            QCOMPARE(f.prompter.messages(), QStringList());
            QCOMPARE(f.document().lineCount(), std::size_t(c.lines));
            QCOMPARE(f.document().fileName(), path);
            QCOMPARE(form.dbMode(), dbmBrowse);
            // The grid shows the rows: painting them must not take the long line's time.
            QVERIFY(!form.grab().isNull());
        } else if (c.lines == 0) {
            QCOMPARE(f.prompter.messages(), QStringList{"File is empty"});
            QCOMPARE(form.dbMode(), dbmInactive);
        } else {
            QCOMPARE(f.prompter.messages(), QStringList{"Error with loading " + path});
            QVERIFY(!f.document().loaded());
        }
        // Showing rows changes nothing, also rows with fewer fields than the first: the
        // window closes without a question.
        QVERIFY(!f.document().ldbChanged());
        const QStringList shown = f.prompter.messages();
        QVERIFY(f.closeAndDestroy());
        QCOMPARE(f.prompter.messages(), shown);
        QCOMPARE(hostile::state(f.data.path(), c), before);
        QCOMPARE(hostile::entries(f.data.path()), QList<QByteArray>{c.name});
        hostile::remove(f.data.path(), c);
    }
};

QTEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
