#include "loader.h"

#include "common/filedescriptor.h"
#include "common/textutil.h"

#include "linescan.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads the whole file into memory; returns the byte count, or -1 with reason set.
qint64 readWhole(const QString &path, HugeMemory &memory, QString &reason)
{
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK opening a FIFO would wait for a writer that may never come; it is
    // refused below like anything else that is not a regular file.
    FileDescriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        reason = systemError(errno);
        return -1;
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) {
        reason = systemError(errno);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = S_ISDIR(st.st_mode) ? systemError(EISDIR) : QStringLiteral("not a regular file");
        return -1;
    }
    std::size_t capacity = std::size_t(st.st_size) + 4096;
    memory.allocate(capacity);
    std::size_t total = 0;
    for (;;) {
        if (total == capacity) { // the file grew while it was read
            capacity += capacity / 2;
            memory.grow(capacity, total);
        }
        const ssize_t got = ::read(fd.get(), memory.data() + total, capacity - total);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            reason = systemError(errno);
            return -1;
        }
        if (got == 0)
            break;
        total += std::size_t(got);
    }
    return qint64(total);
}

} // namespace

bool DeleteFirstLines(LineStore &lines, int startRow, LineStore &skipped, bool &linesSkipped)
{
    linesSkipped = false;
    const std::size_t k = startRow > 1 ? std::size_t(startRow - 1) : 0;
    if (k == 0)
        return true;
    if (k > lines.size())
        return false;
    skipped.clear();
    skipped.appendFrom(lines, 0, k);
    lines.erase(0, k);
    linesSkipped = true;
    return true;
}

namespace {

// Everything after the read: the file's bytes lie at the start of raw's memory.
LoadOutcome loadBytes(std::shared_ptr<TextChunk> raw, std::size_t size, int startRow, const CodePage &ansi,
                      LoadedText &out)
{
    LoadOutcome outcome;
    const std::string_view bytes(raw->memory.data(), size);
    out.encoding = detectEncoding(bytes);
    out.decoder = decoderForEncoding(out.encoding);

    // Bring the text to UTF-8 once. UTF-8 files and ASCII text are used in place.
    std::shared_ptr<TextChunk> chunk = raw;
    std::string_view text = bytes;
    switch (out.encoding) {
    case TextEncoding::Utf8Bom:
        text.remove_prefix(3);
        break;
    case TextEncoding::Utf8:
        break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const std::string_view units = bytes.substr(2);
        chunk = std::make_shared<TextChunk>();
        chunk->memory.allocate(maxUtf8FromUtf16(units.size()));
        const std::size_t n =
            utf16ToUtf8(units, out.encoding == TextEncoding::Utf16BE, chunk->memory.data());
        text = std::string_view(chunk->memory.data(), n);
        raw.reset();
        break;
    }
    case TextEncoding::Ansi:
        if (ansi.isUtf8() || (ansi.isSingleByte() && !hasNonAscii(bytes)))
            break;
        chunk = std::make_shared<TextChunk>();
        chunk->memory.allocate(CodePage::maxDecodedSize(bytes.size()));
        text = std::string_view(chunk->memory.data(), ansi.decodeInto(bytes, chunk->memory.data()));
        raw.reset();
        break;
    }
    chunk->used = std::size_t(text.data() + text.size() - chunk->memory.data());

    HugeArray<LineStore::Ref> refs;
    try {
        indexLines(text, refs);
    } catch (const std::exception &e) {
        outcome.reason = QString::fromUtf8(e.what());
        return outcome;
    }
    out.lines.adopt(std::move(chunk), std::move(refs));
    out.skipped.clear();
    if (!DeleteFirstLines(out.lines, startRow, out.skipped, out.linesSkipped)) {
        outcome.reason = QStringLiteral("the start row lies beyond the end of the file");
        return outcome;
    }
    outcome.status = out.lines.empty() ? LoadStatus::Empty : LoadStatus::Ok;
    return outcome;
}

} // namespace

LoadOutcome readCsvFile(const QString &path, int startRow, const CodePage &ansi, LoadedText &out)
{
    LoadOutcome outcome;
    auto raw = std::make_shared<TextChunk>();
    const qint64 size = readWhole(path, raw->memory, outcome.reason);
    if (size < 0)
        return outcome;
    return loadBytes(std::move(raw), std::size_t(size), startRow, ansi, out);
}

LoadOutcome readCsvBytes(std::string_view bytes, int startRow, const CodePage &ansi, LoadedText &out)
{
    auto raw = std::make_shared<TextChunk>();
    raw->memory.allocate(bytes.size() + 1);
    if (!bytes.empty())
        std::memcpy(raw->memory.data(), bytes.data(), bytes.size());
    return loadBytes(std::move(raw), bytes.size(), startRow, ansi, out);
}
