#include "loader.h"

#include "common/filedescriptor.h"
#include "common/operationcontext.h"
#include "common/textutil.h"

#include "linescan.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens a regular file for reading; -1 with reason set when it can't be, or is no regular
// file (a pipe or a device would never end). size receives its size.
int openRegularFile(const QString &path, std::size_t &size, QString &reason)
{
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK opening a FIFO would wait for a writer that may never come; it is
    // refused below like anything else that is not a regular file.
    FileDescriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
        reason = systemError(errno);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = S_ISDIR(st.st_mode) ? systemError(EISDIR) : QStringLiteral("not a regular file");
        return -1;
    }
    size = std::size_t(st.st_size);
    return fd.release();
}

// How far a file may grow while it is read before the read gives up: as much again as it
// held when it was opened, and at least 64 MiB (a file of the kernel's reports says it has
// no bytes and holds a few). A file another program keeps writing would otherwise be read
// until memory ran out.
std::size_t growthLimit(std::size_t size)
{
    return size + std::max<std::size_t>(size, std::size_t(64) << 20);
}

// A load's progress: reading the file is most of the work; splitting it into lines (and
// decoding what is not UTF-8) takes the last part of the gauge.
constexpr qint64 kReadShare = 4; // of kReadShare + 1 parts
constexpr std::size_t kReadBlock = 4 * 1024 * 1024;

void reportLoad(OperationContext *context, std::size_t done, std::size_t size)
{
    if (context)
        context->progress(qint64(done) * kReadShare, qint64(std::max<std::size_t>(size, 1)) * (kReadShare + 1));
}

// Reads the whole file into memory; returns the byte count, or -1 with reason set.
qint64 readWhole(const QString &path, HugeMemory &memory, QString &reason, OperationContext *context)
{
    std::size_t size = 0;
    FileDescriptor fd(openRegularFile(path, size, reason));
    if (fd.get() < 0)
        return -1;
    const std::size_t limit = growthLimit(size);
    std::size_t capacity = size + 4096;
    memory.allocate(capacity);
    std::size_t total = 0;
    for (;;) {
        if (total == capacity) { // the file grew while it was read
            // One byte past the limit tells a file that ends right at it from one that goes on.
            if (total > limit) {
                reason = QStringLiteral("the file keeps growing while it is read");
                return -1;
            }
            capacity = std::min(capacity + capacity / 2, limit + 1);
            memory.grow(capacity, total);
        }
        const ssize_t got =
            ::read(fd.get(), memory.data() + total, std::min(capacity - total, kReadBlock));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            reason = systemError(errno);
            return -1;
        }
        if (got == 0)
            break;
        total += std::size_t(got);
        reportLoad(context, std::min(total, size), size);
    }
    return qint64(total);
}

// Brings bytes (the file from its first byte on, mark included) to UTF-8 once, as out's
// encoding says, and indexes its lines into out.lines. UTF-8 files and ASCII text are used
// in place, in raw's memory.
bool decodeAndIndex(std::shared_ptr<TextChunk> raw, std::string_view bytes, const CodePage &ansi,
                    LoadedText &out, QString &reason)
{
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
        reason = QString::fromUtf8(e.what());
        return false;
    }
    out.lines.adopt(std::move(chunk), std::move(refs));
    return true;
}

// The length of the part of text (the file's first bytes, mark included) that holds its
// first maxLines lines, each with its line break; nullopt when text ends before that. The
// breaks are the ones indexLines splits at, in UTF-16 files whole code units.
std::optional<std::size_t> headLength(std::string_view text, TextEncoding encoding, std::size_t maxLines)
{
    const bool utf16 = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
    const bool bigEndian = encoding == TextEncoding::Utf16BE;
    const std::size_t unit = utf16 ? 2 : 1;
    const std::size_t mark = byteOrderMark(encoding).size();
    auto at = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(text[i]);
        if (!utf16)
            return a;
        const auto b = static_cast<unsigned char>(text[i + 1]);
        return bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
    };
    const std::size_t end = text.size() - (text.size() - mark) % unit;
    std::size_t lines = 0;
    for (std::size_t i = mark; i < end; i += unit) {
        const char16_t c = at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        // Cutting right after a CR gives the same lines whether a LF follows it or not.
        if (++lines == maxLines)
            return i + unit;
        if (c == u'\r' && i + unit < end && at(i + unit) == u'\n')
            i += unit;
    }
    return std::nullopt;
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
    if (!decodeAndIndex(std::move(raw), bytes, ansi, out, outcome.reason))
        return outcome;
    out.skipped.clear();
    if (!DeleteFirstLines(out.lines, startRow, out.skipped, out.linesSkipped)) {
        outcome.reason = QStringLiteral("the start row lies beyond the end of the file");
        return outcome;
    }
    outcome.status = out.lines.empty() ? LoadStatus::Empty : LoadStatus::Ok;
    return outcome;
}

} // namespace

LoadOutcome readCsvFile(const QString &path, int startRow, const CodePage &ansi, LoadedText &out,
                        OperationContext *context)
{
    LoadOutcome outcome;
    auto raw = std::make_shared<TextChunk>();
    const qint64 size = readWhole(path, raw->memory, outcome.reason, context);
    if (size < 0)
        return outcome;
    outcome = loadBytes(std::move(raw), std::size_t(size), startRow, ansi, out);
    if (context)
        context->progress(1, 1);
    return outcome;
}

LoadOutcome readCsvBytes(std::string_view bytes, int startRow, const CodePage &ansi, LoadedText &out)
{
    auto raw = std::make_shared<TextChunk>();
    raw->memory.allocate(bytes.size() + 1);
    if (!bytes.empty())
        std::memcpy(raw->memory.data(), bytes.data(), bytes.size());
    return loadBytes(std::move(raw), bytes.size(), startRow, ansi, out);
}

LoadOutcome readCsvHead(const QString &path, std::size_t maxLines, const CodePage &ansi, LoadedText &out)
{
    LoadOutcome outcome;
    std::size_t size = 0;
    FileDescriptor fd(openRegularFile(path, size, outcome.reason));
    if (fd.get() < 0)
        return outcome;

    constexpr std::size_t kBlock = 64 * 1024;
    auto raw = std::make_shared<TextChunk>();
    raw->memory.allocate(kBlock);
    std::size_t total = 0;
    bool atEnd = false;
    std::optional<std::size_t> head;
    while (!atEnd && !head) {
        if (raw->memory.capacity() - total < kBlock)
            raw->memory.grow(raw->memory.capacity() * 2, total);
        const ssize_t got = ::read(fd.get(), raw->memory.data() + total, raw->memory.capacity() - total);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            outcome.reason = systemError(errno);
            return outcome;
        }
        atEnd = got == 0;
        total += std::size_t(got);
        // The encoding is decided on as many first bytes as a load looks at.
        if (total < kDetectionBytes && !atEnd)
            continue;
        const std::string_view bytes(raw->memory.data(), total);
        out.encoding = detectEncoding(bytes);
        head = maxLines > 0 ? headLength(bytes, out.encoding, maxLines) : std::optional<std::size_t>(0);
    }
    out.decoder = decoderForEncoding(out.encoding);
    const std::string_view bytes(raw->memory.data(), head.value_or(total));
    if (!decodeAndIndex(std::move(raw), bytes, ansi, out, outcome.reason))
        return outcome;
    out.skipped.clear();
    out.linesSkipped = false;
    outcome.status = out.lines.empty() ? LoadStatus::Empty : LoadStatus::Ok;
    return outcome;
}
