#include "textwriter.h"

#include "common/textutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kFlushAt = 8 * 1024 * 1024;

bool writeAll(int fd, const char *data, std::size_t size)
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

// Writes UTF-8 lines, each followed by CR LF. Lines that still lie in memory as the file was
// read, one after the other with their CR LF between them, go out from there in one piece
// instead of being copied into the buffer first: saving a document as it was loaded then
// costs about what copying the file costs.
class Utf8LineWriter
{
public:
    Utf8LineWriter(int fd, std::string &buffer) : fd_(fd), buffer_(buffer) {}

    bool add(std::string_view line)
    {
        // Both lines hold a byte, so the two bytes between them lie next to bytes of the
        // lines themselves and may be read.
        if (runBegin_ && !line.empty() && line.data() == runEnd_ + 2 && runEnd_[0] == '\r' &&
            runEnd_[1] == '\n') {
            runEnd_ = line.data() + line.size();
            return true;
        }
        if (!closeRun())
            return false;
        if (!line.empty()) {
            runBegin_ = line.data();
            runEnd_ = runBegin_ + line.size();
            return true;
        }
        buffer_.append("\r\n", 2);
        return flushWhenFull();
    }

    bool finish()
    {
        return closeRun() && writeAll(fd_, buffer_.data(), buffer_.size()) && clearBuffer();
    }

private:
    static constexpr std::size_t kDirectRun = 1024 * 1024;

    bool clearBuffer()
    {
        buffer_.clear();
        return true;
    }
    bool flushWhenFull()
    {
        if (buffer_.size() < kFlushAt)
            return true;
        return writeAll(fd_, buffer_.data(), buffer_.size()) && clearBuffer();
    }
    bool closeRun()
    {
        if (!runBegin_)
            return true;
        const std::size_t size = std::size_t(runEnd_ - runBegin_);
        bool ok = true;
        if (size >= kDirectRun)
            ok = writeAll(fd_, buffer_.data(), buffer_.size()) && clearBuffer() &&
                 writeAll(fd_, runBegin_, size);
        else
            buffer_.append(runBegin_, size);
        runBegin_ = nullptr;
        buffer_.append("\r\n", 2);
        return ok && flushWhenFull();
    }

    int fd_;
    std::string &buffer_;
    const char *runBegin_ = nullptr;
    const char *runEnd_ = nullptr;
};

} // namespace

bool WriteLinesEncoded(const QString &path, std::initializer_list<const LineStore *> parts,
                       TextEncoding encoding, bool withMark, const CodePage &ansi, QString *error)
{
    auto fail = [&](int err) {
        if (error)
            *error = systemError(err);
        return false;
    };
    const QString target = resolveTarget(path);
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir())
        return fail(EISDIR);

    QByteArray temp = QFile::encodeName(targetInfo.absolutePath() + QStringLiteral("/.") +
                                        targetInfo.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return fail(errno);

    struct stat st;
    const QByteArray targetName = QFile::encodeName(target);
    mode_t mode;
    if (::stat(targetName.constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);

    std::string buffer;
    buffer.reserve(kFlushAt + 1024 * 1024);
    if (withMark)
        buffer.append(byteOrderMark(encoding));
    const bool utf8 = encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8Bom;
    bool ok = true;
    Utf8LineWriter utf8Writer(fd, buffer);
    for (const LineStore *lines : parts) {
        if (!lines)
            continue;
        for (std::size_t i = 0, n = lines->size(); i < n && ok; ++i) {
            if (utf8) {
                ok = utf8Writer.add(lines->line(i));
                continue;
            }
            encodeText(lines->line(i), encoding, ansi, buffer);
            encodeText("\r\n", encoding, ansi, buffer);
            if (buffer.size() >= kFlushAt) {
                ok = writeAll(fd, buffer.data(), buffer.size());
                buffer.clear();
            }
        }
    }
    int err = 0;
    if (ok && !(utf8 ? utf8Writer.finish() : writeAll(fd, buffer.data(), buffer.size())))
        ok = false;
    if (!ok)
        err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.constData(), targetName.constData()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        return fail(err);
    }
    return true;
}
