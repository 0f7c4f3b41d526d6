// The fuzz targets' checks on the fixtures and on every input that ever made a target fail
// (tests/fuzz/crashes/<target>/), so the normal test run keeps those faults away.
#include "../fuzz/fuzzbodies.h"

#include "../testsupport.h"

#include <QDirIterator>

class TestFuzzReplay : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch_;

    // Collects every file under the folder, hidden ones too, down through all subfolders, and
    // sorts the paths so that rows keep the same order and names from run to run; a folder that
    // does not exist gives an empty list.
    static QStringList filesUnder(const QString &folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        return files;
    }

    static QString crashFolder(const QString &target)
    {
        // Each target keeps its failing inputs in its own subfolder, found relative to the fixture
        // folder.
        return testsupport::dataPath(QStringLiteral("../fuzz/crashes/")) + target;
    }

private slots:
    void replay_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("file");
        const QStringList targets{"loading", "fields", "settings", "xmlexport", "textimport"};
        const QStringList fixtures = filesUnder(testsupport::dataDir());
        // Without this check an empty fixture folder would yield no rows, and the test would pass
        // while running nothing.
        QVERIFY(!fixtures.isEmpty());
        for (const QString &target : targets) {
            // Fixture rows are named by their path relative to the fixture folder, and kept crash
            // rows by their file name after "kept", so that every row name shows both the target
            // and its input.
            for (const QString &file : fixtures)
                QTest::newRow(qPrintable(target + ": " + QDir(testsupport::dataDir()).relativeFilePath(file)))
                    << target << file;
            for (const QString &file : filesUnder(crashFolder(target)))
                QTest::newRow(qPrintable(target + ": kept " + QFileInfo(file).fileName())) << target << file;
        }
    }

    void replay()
    {
        QFETCH(QString, target);
        QFETCH(QString, file);
        const QByteArray bytes = testsupport::readFile(file);
        // The path is held in fuzz::currentInput only while the body runs, and it is cleared once
        // the body returns.
        fuzz::currentInput() = file.toStdString();
        const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
        const auto size = std::size_t(bytes.size());
        // Any target name that matches none of the four checks falls through to xmlExport;
        // settings and xmlExport also get the shared scratch folder.
        if (target == QLatin1String("loading"))
            fuzz::loading(data, size);
        else if (target == QLatin1String("fields"))
            fuzz::fields(data, size);
        else if (target == QLatin1String("textimport"))
            fuzz::textImport(data, size);
        else if (target == QLatin1String("settings"))
            fuzz::settings(data, size, scratch_.path());
        else
            fuzz::xmlExport(data, size, scratch_.path());
        fuzz::currentInput().clear();
    }
};

QTEST_GUILESS_MAIN(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
