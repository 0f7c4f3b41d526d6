#include "safefile.h"

#include "common/filedescriptor.h"
#include "common/textutil.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kTemporaryMarker[] = ".tabvou-save-";
constexpr int kRandomCharacters = 6;
// Every this many bytes written, the disk is asked to start writing them out, so that most
// of a large file is on disk by the time commit() flushes it, instead of all of it then.
constexpr std::size_t kWritebackStep = 16 * 1024 * 1024;
// Replaced files from this size on are freed by a thread of their own (ReplacedContent).
constexpr off_t kFreeAsideFrom = 16 * 1024 * 1024;

// The file a rename is about to replace, held open across the rename when the rename would
// free it. Freeing a large file, its blocks and its cached pages, takes about 0.4 s a
// gigabyte, and nothing that follows the rename needs it done: once the rename took the
// name, a thread of its own closes the last descriptor, and the freeing happens there.
// Small files, and files that keep another name, are left to the rename.
class ReplacedContent
{
public:
    explicit ReplacedContent(const char *name)
    {
        // Only a large regular file with this one name is opened: opening anything else
        // could have effects of its own.
        const auto worthIt = [](const struct stat &st) {
            return S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_size >= kFreeAsideFrom;
        };
        struct stat st;
        if (::lstat(name, &st) != 0 || !worthIt(st))
            return;
        fd_ = ::open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !worthIt(st)))
            ::close(std::exchange(fd_, -1));
    }
    ~ReplacedContent()
    {
        if (fd_ < 0)
            return;
        const int fd = fd_;
        try {
            std::thread([fd] { ::close(fd); }).detach();
        } catch (const std::system_error &) {
            ::close(fd);
        }
    }
    ReplacedContent(const ReplacedContent &) = delete;
    ReplacedContent &operator=(const ReplacedContent &) = delete;

private:
    int fd_ = -1;
};

// The file that is really written: a link is followed to its target.
QString resolveTarget(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (!target.isEmpty())
            return target;
    }
    return info.absoluteFilePath();
}

// "." + name + the marker, with the name cut (at a character's start) so that the whole
// temporary name still fits the file system's limit on a name's length.
QByteArray temporaryPrefix(const QByteArray &name)
{
    const qsizetype room = NAME_MAX - 1 - qsizetype(sizeof(kTemporaryMarker) - 1) - kRandomCharacters;
    qsizetype keep = name.size();
    if (keep > room) {
        keep = room;
        while (keep > 0 && (uchar(name.at(keep)) & 0xC0) == 0x80)
            --keep;
    }
    return '.' + name.left(keep) + kTemporaryMarker;
}

struct PathParts
{
    QByteArray folder; // without a trailing slash
    QByteArray prefix; // the temporary names' start
};

PathParts partsOf(const QString &path)
{
    const QFileInfo info(path);
    return {QFile::encodeName(info.absolutePath()), temporaryPrefix(QFile::encodeName(info.fileName()))};
}

QByteArray randomCharacters()
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray out(kRandomCharacters, 'x');
    for (char &c : out)
        c = alphabet[QRandomGenerator::global()->bounded(int(sizeof(alphabet) - 1))];
    return out;
}

// Removes the temporary files a killed writer left for a target: regular files whose name is
// the prefix and six characters, and that no living writer holds locked.
void removeStaleTemporaries(const PathParts &parts)
{
    DIR *dir = ::opendir(parts.folder.isEmpty() ? "/" : parts.folder.constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const std::size_t length = std::strlen(entry->d_name);
        if (length != std::size_t(parts.prefix.size()) + kRandomCharacters ||
            std::memcmp(entry->d_name, parts.prefix.constData(), std::size_t(parts.prefix.size())) != 0)
            continue;
        const FileDescriptor fd(::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st;
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// Flushes a folder's entries to disk, so a rename in it survives a power cut. File systems
// that can't flush a folder need nothing more; any other failure comes after the rename
// that already put the complete new file in place, so there is nothing to undo.
void syncFolder(const QByteArray &folder)
{
    const FileDescriptor fd(::open(folder.isEmpty() ? "/" : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

// Copies everything the descriptor reads into file.
bool copyInto(int fd, SafeFile &file)
{
    std::unique_ptr<char[]> buffer(new char[1 << 20]);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.get(), 1 << 20);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            return true;
        if (!file.write(std::string_view(buffer.get(), std::size_t(got))))
            return false;
    }
}

// Writes the bytes fd reads to path through a SafeFile, with the given permissions.
bool copyDescriptorTo(int fd, mode_t mode, const QString &path, QString *error)
{
    SafeFile copy;
    const auto fail = [&](int err) {
        if (error)
            *error = copy.error().isEmpty() ? systemError(err) : copy.error();
        return false;
    };
    if (!copy.open(path))
        return fail(errno);
    ::fchmod(copy.handle(), mode);
    if (!copyInto(fd, copy)) {
        const int err = errno;
        copy.abort();
        return fail(err);
    }
    return copy.commit() || fail(errno);
}

// Keeps target's present content under backup, replacing an older backup in one rename. A
// second name for the same file costs nothing; where the file system has no such names (or
// the backup lies on another one) the content is copied.
bool keepCopy(const QByteArray &target, const QString &backup, QString &error)
{
    const FileDescriptor source(::open(target.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (source.get() < 0) {
        if (errno == ENOENT)
            return true; // nothing to keep
        error = systemError(errno);
        return false;
    }
    struct stat st;
    if (::fstat(source.get(), &st) != 0) {
        error = systemError(errno);
        return false;
    }
    // While the second name exists under a temporary name it must not pass for a stale one.
    ::flock(source.get(), LOCK_EX | LOCK_NB);

    const QByteArray backupName = QFile::encodeName(backup);
    struct stat old;
    if (::lstat(backupName.constData(), &old) == 0) {
        // A link under the backup name is replaced, never followed; only an empty folder is
        // ever removed.
        if (S_ISDIR(old.st_mode))
            ::rmdir(backupName.constData());
        else if (S_ISLNK(old.st_mode))
            ::unlink(backupName.constData());
    }

    const PathParts parts = partsOf(backup);
    removeStaleTemporaries(parts);
    int err = 0;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray temp = parts.folder + '/' + parts.prefix + randomCharacters();
        if (::linkat(AT_FDCWD, target.constData(), AT_FDCWD, temp.constData(), AT_SYMLINK_FOLLOW) == 0) {
            const ReplacedContent olderBackup(backupName.constData());
            if (::rename(temp.constData(), backupName.constData()) == 0)
                return true;
            error = systemError(errno);
            ::unlink(temp.constData());
            return false;
        }
        err = errno;
        if (err != EEXIST)
            break;
    }
    if (err == EEXIST) {
        error = systemError(err);
        return false;
    }
    return copyDescriptorTo(source.get(), st.st_mode & 07777, backup, &error);
}

} // namespace

bool writeAllTo(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

QString SafeFile::temporaryNamePrefix(const QString &fileName)
{
    return QFile::decodeName(temporaryPrefix(QFile::encodeName(fileName)));
}

SafeFile::~SafeFile() { abort(); }

bool SafeFile::fail(int err)
{
    if (!failed_)
        error_ = systemError(err);
    failed_ = true;
    return false;
}

bool SafeFile::open(const QString &path)
{
    abort();
    failed_ = false;
    error_.clear();
    written_ = 0;
    writebackFrom_ = 0;
    target_ = resolveTarget(path);
    const QFileInfo targetInfo(target_);
    if (targetInfo.isDir())
        return fail(EISDIR);

    const PathParts parts = partsOf(target_);
    removeStaleTemporaries(parts);
    // The new file is locked before anything else; should a writer cleaning up in the same
    // moment have taken it for a stale one, its name no longer leads to it, and another is made.
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        tempName_ = parts.folder + '/' + parts.prefix + QByteArray(kRandomCharacters, 'X');
        const int fd = ::mkostemp(tempName_.data(), O_CLOEXEC);
        if (fd < 0)
            return fail(errno);
        struct stat own;
        struct stat named;
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &own) == 0 && ::stat(tempName_.constData(), &named) == 0 &&
            own.st_ino == named.st_ino && own.st_dev == named.st_dev) {
            fd_ = fd;
            break;
        }
        ::close(fd);
    }
    if (fd_ < 0)
        return fail(EEXIST);

    targetName_ = QFile::encodeName(target_);
    struct stat st;
    mode_t mode;
    if (::stat(targetName_.constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd_, mode);
    return true;
}

bool SafeFile::write(std::string_view bytes)
{
    if (fd_ < 0 || failed_)
        return false;
    while (!bytes.empty()) {
        const std::size_t piece = std::min(bytes.size(), kWritebackStep);
        if (!writeAllTo(fd_, bytes.data(), piece))
            return fail(errno);
        bytes.remove_prefix(piece);
        written_ += piece;
        if (written_ - writebackFrom_ >= kWritebackStep) {
            // Only a head start: where the file system can't do it, commit()'s flush does
            // all the work, and it is that flush that reports a failure.
            ::sync_file_range(fd_, off_t(writebackFrom_), off_t(written_ - writebackFrom_), SYNC_FILE_RANGE_WRITE);
            writebackFrom_ = written_;
        }
    }
    return true;
}

bool SafeFile::commit()
{
    if (fd_ < 0)
        return false;
    if (failed_) {
        abort();
        return false;
    }
    if (::fsync(fd_) != 0) {
        fail(errno);
        abort();
        return false;
    }
    if (!backupName_.isEmpty()) {
        QString reason;
        if (!keepCopy(targetName_, backupName_, reason)) {
            error_ = reason;
            failed_ = true;
            backupFailed_ = true;
            abort();
            return false;
        }
    }
    {
        const ReplacedContent oldContent(targetName_.constData());
        if (::rename(tempName_.constData(), targetName_.constData()) != 0) {
            fail(errno);
            abort();
            return false;
        }
    }
    // The data was flushed above, so closing has nothing left to report.
    ::close(fd_);
    fd_ = -1;
    const QByteArray folder = partsOf(target_).folder;
    syncFolder(folder);
    if (!backupName_.isEmpty()) {
        const QByteArray backupFolder = partsOf(backupName_).folder;
        if (backupFolder != folder)
            syncFolder(backupFolder);
    }
    return true;
}

void SafeFile::abort()
{
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(tempName_.constData());
}

bool copyFileSafely(const QString &from, const QString &to, QString *error)
{
    const FileDescriptor source(::open(QFile::encodeName(from).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (source.get() < 0 || ::fstat(source.get(), &st) != 0) {
        if (error)
            *error = systemError(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        if (error)
            *error = systemError(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return false;
    }
    return copyDescriptorTo(source.get(), st.st_mode & 07777, to, error);
}
