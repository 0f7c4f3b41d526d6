#include "safefile.h"

#include "common/textutil.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    target_ = resolveTarget(path);
    const QFileInfo targetInfo(target_);
    if (targetInfo.isDir())
        return fail(EISDIR);

    tempName_ = QFile::encodeName(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() +
                                  QStringLiteral(".XXXXXX"));
    fd_ = ::mkstemp(tempName_.data());
    if (fd_ < 0)
        return fail(errno);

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
    if (!writeAllTo(fd_, bytes.data(), bytes.size()))
        return fail(errno);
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
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        fail(errno);
        ::unlink(tempName_.constData());
        return false;
    }
    if (::rename(tempName_.constData(), targetName_.constData()) != 0) {
        fail(errno);
        ::unlink(tempName_.constData());
        return false;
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
