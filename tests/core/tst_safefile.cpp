// The writer every file goes through: its recognisable temporary files and their clean-up,
// writers of one file at the same time, backups made at the moment of the replacement, long
// names and copies.
#include "document/safefile.h"

#include "../testsupport.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool write(const QString &path, std::string_view text, const QString &backup = QString())
{
    SafeFile file;
    if (!file.open(path))
        return false;
    file.keepBackup(backup);
    return file.write(text) && file.commit();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

bool isTemporaryOf(const QString &name, const QString &target)
{
    const QString prefix = SafeFile::temporaryNamePrefix(target);
    return name.startsWith(prefix) && name.size() == prefix.size() + 6;
}

struct stat statOf(const QString &path)
{
    struct stat st{};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

} // namespace

class TestSafeFile : public QObject
{
    Q_OBJECT

private slots:
    // While a write is under way its temporary file lies beside the target under a name
    // that tells what it is; afterwards only the target is left.
    void temporaryFileIsRecognisable()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("data.csv");
        QVERIFY(testsupport::writeFile(target, "old"));
        SafeFile file;
        QVERIFY(file.open(target));
        QVERIFY(file.write("new"));
        const QStringList during = entries(dir.path());
        QCOMPARE(during.size(), 2);
        QCOMPARE(during.at(1), QStringLiteral("data.csv"));
        QVERIFY2(isTemporaryOf(during.at(0), "data.csv"), qPrintable(during.at(0)));
        QVERIFY(during.at(0).startsWith(".data.csv.tabvou-save-"));
        QCOMPARE(testsupport::readFile(target), QByteArray("old"));
        QVERIFY(file.commit());
        QCOMPARE(entries(dir.path()), QStringList{"data.csv"});
        QCOMPARE(testsupport::readFile(target), QByteArray("new"));
    }

    // Temporary files that a killed writer left are removed by the next write of the same
    // file; other files, and other targets' temporary files, stay.
    void staleTemporariesAreRemoved()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("data.csv");
        QVERIFY(testsupport::writeFile(target, "old"));
        const QStringList stale{".data.csv.tabvou-save-a1B2c3", ".data.csv.tabvou-save-zzzzzz"};
        const QStringList kept{".data.csv.tabvou-save-short", ".data.csv.tabvou-save-toolong", ".data.csv.xyz",
                               ".other.csv.tabvou-save-a1B2c3", "data.~csv"};
        for (const QString &name : stale + kept)
            QVERIFY(testsupport::writeFile(dir.filePath(name), "left behind"));
        QVERIFY(QDir(dir.path()).mkdir(".data.csv.tabvou-save-folder"));
        QVERIFY(write(target, "new"));
        QStringList want = kept + QStringList{"data.csv", ".data.csv.tabvou-save-folder"};
        want.sort();
        QStringList got = entries(dir.path());
        got.sort();
        QCOMPARE(got, want);
        QCOMPARE(testsupport::readFile(target), QByteArray("new"));
    }

    // Two writers of one file at once: neither takes the other's temporary file for a stale
    // one, and the last commit wins.
    void writersAtTheSameTime()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("data.csv");
        SafeFile first;
        SafeFile second;
        QVERIFY(first.open(target));
        QVERIFY(first.write("first"));
        QVERIFY(second.open(target));
        QVERIFY(second.write("second"));
        QCOMPARE(entries(dir.path()).size(), 2);
        QVERIFY(first.commit());
        QCOMPARE(testsupport::readFile(target), QByteArray("first"));
        QVERIFY(second.commit());
        QCOMPARE(testsupport::readFile(target), QByteArray("second"));
        QCOMPARE(entries(dir.path()), QStringList{"data.csv"});
    }

    // A name as long as the file system allows still gets a temporary file (its name cut at
    // a character's start) and a clean-up.
    void longestNames()
    {
        QTemporaryDir dir;
        const QString name = QString(123, QChar(0xE9)) + QStringLiteral("x.csv"); // 251 bytes
        QCOMPARE(QFile::encodeName(name).size(), 251);
        const QString target = dir.filePath(name);
        const QString prefix = SafeFile::temporaryNamePrefix(name);
        QVERIFY(QFile::encodeName(prefix).size() + 6 <= 255);
        QCOMPARE(QString::fromUtf8(QFile::encodeName(prefix)), prefix); // no character cut in half
        QVERIFY(testsupport::writeFile(dir.filePath(prefix + "Stale1"), "left behind"));
        QVERIFY(write(target, "content"));
        QCOMPARE(entries(dir.path()), QStringList{name});
        QCOMPARE(testsupport::readFile(target), QByteArray("content"));
    }

    // The backup holds the content the target had just before the replacement, as a file
    // of its own; an older backup of that name is replaced.
    void backupAtTheReplacement_data()
    {
        QTest::addColumn<QString>("backupFolder"); // empty: beside the target
        QTest::newRow("beside the file") << QString();
        // Another file system: no second name can be made there, so the content is copied.
        QTest::newRow("another file system") << QStringLiteral("/dev/shm");
    }

    void backupAtTheReplacement()
    {
        QFETCH(QString, backupFolder);
        QTemporaryDir dir;
        std::unique_ptr<QTemporaryDir> other;
        if (!backupFolder.isEmpty()) {
            if (!QFileInfo(backupFolder).isDir())
                QSKIP("no second file system to put a backup on");
            other = std::make_unique<QTemporaryDir>(backupFolder + "/tabvou-test-XXXXXX");
            QVERIFY(other->isValid());
        }
        const QString target = dir.filePath("data.csv");
        const QString backup = (other ? other->path() : dir.path()) + "/data.~csv";
        QVERIFY(testsupport::writeFile(target, "version 1"));
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(testsupport::writeFile(backup, "version 0"));
        QVERIFY(write(target, "version 2", backup));
        QCOMPARE(testsupport::readFile(target), QByteArray("version 2"));
        QCOMPARE(testsupport::readFile(backup), QByteArray("version 1"));
        QCOMPARE(statOf(backup).st_nlink, nlink_t(1));
        QCOMPARE(statOf(target).st_nlink, nlink_t(1));
        QCOMPARE(statOf(backup).st_mode & 0777, mode_t(0640));
        QVERIFY(write(target, "version 3", backup));
        QCOMPARE(testsupport::readFile(backup), QByteArray("version 2"));
        QCOMPARE(entries(dir.path()), other ? QStringList{"data.csv"} : QStringList({"data.csv", "data.~csv"}));
        if (other)
            QCOMPARE(entries(other->path()), QStringList{"data.~csv"});
    }

    // The backup comes last, after the new text is safely written: a write that fails
    // leaves the file and its older backup as they were.
    void failedWriteKeepsTheOlderBackup()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("data.csv");
        const QString backup = dir.filePath("data.~csv");
        QVERIFY(testsupport::writeFile(target, "current"));
        QVERIFY(testsupport::writeFile(backup, "older"));
        {
            testsupport::FileSizeLimit limit(64 * 1024);
            QVERIFY(limit.ok());
            QVERIFY(!write(target, std::string(256 * 1024, 'x'), backup));
        }
        QCOMPARE(testsupport::readFile(target), QByteArray("current"));
        QCOMPARE(testsupport::readFile(backup), QByteArray("older"));
        QCOMPARE(entries(dir.path()), QStringList({"data.csv", "data.~csv"}));
    }

    // What may stand under the backup name: a link is replaced by the backup (the file it
    // points at stays as it was), an empty folder gives way, a folder with files in it
    // stops the write.
    void whatStandsUnderTheBackupName()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("data.csv");
        const QString backup = dir.filePath("data.~csv");
        const QString elsewhere = dir.filePath("elsewhere.txt");
        QVERIFY(testsupport::writeFile(target, "one"));
        QVERIFY(testsupport::writeFile(elsewhere, "not a backup"));
        QVERIFY(QFile::link(elsewhere, backup));
        QVERIFY(write(target, "two", backup));
        QVERIFY(!QFileInfo(backup).isSymLink());
        QCOMPARE(testsupport::readFile(backup), QByteArray("one"));
        QCOMPARE(testsupport::readFile(elsewhere), QByteArray("not a backup"));

        QVERIFY(QFile::remove(backup));
        QVERIFY(QDir(dir.path()).mkdir("data.~csv"));
        QVERIFY(write(target, "three", backup));
        QCOMPARE(testsupport::readFile(backup), QByteArray("two"));

        QVERIFY(QFile::remove(backup));
        QVERIFY(QDir(dir.path()).mkpath("data.~csv/inside"));
        SafeFile file;
        QVERIFY(file.open(target));
        file.keepBackup(backup);
        QVERIFY(file.write("four"));
        QVERIFY(!file.commit());
        QVERIFY(!file.error().isEmpty());
        QCOMPARE(testsupport::readFile(target), QByteArray("three"));
        QCOMPARE(entries(dir.path()), QStringList({"data.csv", "data.~csv", "elsewhere.txt"}));
    }

    // A document reached through a link: the file it points at gets the new content and the
    // backup beside the link the old one; the link stays a link. A file that is not there
    // yet gets no backup.
    void backupOfALinkedFileAndOfANewFile()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("real"));
        const QString real = dir.filePath("real/data.csv");
        const QString link = dir.filePath("data.csv");
        QVERIFY(testsupport::writeFile(real, "old"));
        QVERIFY(QFile::link(real, link));
        QVERIFY(write(link, "new", dir.filePath("data.~csv")));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(testsupport::readFile(real), QByteArray("new"));
        QCOMPARE(testsupport::readFile(dir.filePath("data.~csv")), QByteArray("old"));

        QVERIFY(write(dir.filePath("fresh.csv"), "first", dir.filePath("fresh.~csv")));
        QVERIFY(!QFileInfo::exists(dir.filePath("fresh.~csv")));
    }

    // Large files take other paths: their text is handed to the disk while later parts
    // are still being written, and a large file that a rename replaces is freed after the
    // rename instead of within it. Every byte must still land where it belongs: in the
    // target, in the backup, and nowhere when the write fails half-way.
    void largeFiles()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("big.csv");
        const QString backup = dir.filePath("big.~csv");
        const auto content = [](char seed, std::size_t size) {
            std::string pattern(251, '\0');
            for (std::size_t i = 0; i < pattern.size(); ++i)
                pattern[i] = char(seed + char(i));
            std::string text;
            text.reserve(size + pattern.size());
            while (text.size() < size)
                text += pattern;
            text.resize(size);
            return text;
        };
        // Uneven pieces, one of them larger than the step at which writing out starts.
        const auto writeInPieces = [&](const std::string &text, const QString &backupName) {
            SafeFile file;
            if (!file.open(target))
                return false;
            file.keepBackup(backupName);
            const std::size_t pieces[] = {1, 3 * 1024 * 1024 + 3, 17 * 1024 * 1024 + 11};
            std::size_t at = 0;
            for (std::size_t k = 0; at < text.size(); k = (k + 1) % 3) {
                const std::size_t piece = std::min(pieces[k], text.size() - at);
                if (!file.write(std::string_view(text).substr(at, piece)))
                    return false;
                at += piece;
            }
            return file.commit();
        };
        const std::string first = content('a', 20 * 1024 * 1024 + 5);
        const std::string second = content('b', 22 * 1024 * 1024 + 1);
        const std::string third = content('c', 19 * 1024 * 1024 + 7);
        QVERIFY(writeInPieces(first, backup));
        QVERIFY(writeInPieces(second, backup));
        QVERIFY(writeInPieces(third, backup)); // replaces a large backup
        QVERIFY(testsupport::readFile(target) == QByteArray::fromStdString(third));
        QVERIFY(testsupport::readFile(backup) == QByteArray::fromStdString(second));
        QVERIFY(writeInPieces(first, QString())); // replaces a large target
        QVERIFY(testsupport::readFile(target) == QByteArray::fromStdString(first));
        {
            testsupport::FileSizeLimit limit(18 * 1024 * 1024);
            QVERIFY(limit.ok());
            QVERIFY(!writeInPieces(second, backup));
        }
        QVERIFY(testsupport::readFile(target) == QByteArray::fromStdString(first));
        QVERIFY(testsupport::readFile(backup) == QByteArray::fromStdString(second));
        QCOMPARE(entries(dir.path()), QStringList({"big.csv", "big.~csv"}));
    }

    void copies()
    {
        QTemporaryDir dir;
        const QString from = dir.filePath("from.ini");
        const QString to = dir.filePath("to.ini");
        QByteArray big(3 * 1024 * 1024 + 17, 'b');
        big[5] = '\0';
        QVERIFY(testsupport::writeFile(from, big));
        QVERIFY(QFile::setPermissions(from, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(testsupport::writeFile(to, "old"));
        QVERIFY(copyFileSafely(from, to));
        QCOMPARE(testsupport::readFile(to), big);
        QCOMPARE(statOf(to).st_mode & 0777, mode_t(0600));
        QString error;
        QVERIFY(!copyFileSafely(dir.path(), to, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!copyFileSafely(dir.filePath("missing"), to, &error));
        QCOMPARE(testsupport::readFile(to), big);
        QCOMPARE(entries(dir.path()), QStringList({"from.ini", "to.ini"}));
    }
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
