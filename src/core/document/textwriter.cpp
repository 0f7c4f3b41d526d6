#include "textwriter.h"

#include "common/operationcontext.h"
#include "common/textutil.h"
#include "safefile.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::size_t kFlushAt = 8 * 1024 * 1024;
// How many lines go out between two progress reports (and two looks at Stop).
constexpr std::size_t kReportEvery = 16384;

// Writes UTF-8 lines, each followed by CR LF. Lines that still lie in memory as the file was
// read, one after the other with their CR LF between them, go out from there in one piece
// instead of being copied into the buffer first: saving a document as it was loaded then
// costs about what copying the file costs.
class Utf8LineWriter
{
public:
    Utf8LineWriter(SafeFile &file, std::string &buffer) : file_(file), buffer_(buffer) {}

    bool add(std::string_view line)
    {
        // Both lines hold a byte, so the two bytes between them lie next to bytes of the
        // lines themselves and may be read.
        // A run stops growing at kFlushAt, so a file that lies in memory whole still goes
        // out in pieces, with progress reported between them.
        if (runBegin_ && !line.empty() && line.data() == runEnd_ + 2 && runEnd_[0] == '\r' &&
            runEnd_[1] == '\n' && std::size_t(runEnd_ - runBegin_) < kFlushAt) {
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
        return closeRun() && writeBuffer();
    }

private:
    static constexpr std::size_t kDirectRun = 1024 * 1024;

    bool writeBuffer()
    {
        const bool ok = file_.write(buffer_);
        buffer_.clear();
        return ok;
    }
    bool flushWhenFull() { return buffer_.size() < kFlushAt || writeBuffer(); }
    bool closeRun()
    {
        if (!runBegin_)
            return true;
        const std::size_t size = std::size_t(runEnd_ - runBegin_);
        bool ok = true;
        if (size >= kDirectRun)
            ok = writeBuffer() && file_.write(std::string_view(runBegin_, size));
        else
            buffer_.append(runBegin_, size);
        runBegin_ = nullptr;
        buffer_.append("\r\n", 2);
        return ok && flushWhenFull();
    }

    SafeFile &file_;
    std::string &buffer_;
    const char *runBegin_ = nullptr;
    const char *runEnd_ = nullptr;
};

} // namespace

bool WriteLinesEncoded(const QString &path, std::initializer_list<const LineStore *> parts,
                       TextEncoding encoding, bool withMark, const CodePage &ansi, QString *error,
                       const QString &backupName, bool *backupFailed, OperationContext *context)
{
    SafeFile file;
    file.keepBackup(backupName);
    if (backupFailed)
        *backupFailed = false;
    auto fail = [&] {
        if (error)
            *error = file.error();
        if (backupFailed)
            *backupFailed = file.backupFailed();
        return false;
    };
    if (!file.open(path))
        return fail();

    const bool utf8 = encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8Bom;
    // Room for the whole text of a small file (a settings file is written on every change),
    // and for a flush's worth of a large one.
    std::size_t estimate = 4;
    std::size_t total = 0;
    for (const LineStore *lines : parts) {
        if (lines) {
            estimate += lines->textBytes() + 2 * lines->size();
            total += lines->size();
        }
    }
    std::size_t done = 0;
    bool stopped = false;
    std::string buffer;
    buffer.reserve(std::min(utf8 ? estimate : 2 * estimate, kFlushAt + 1024 * 1024));
    if (withMark)
        buffer.append(byteOrderMark(encoding));
    bool ok = true;
    Utf8LineWriter utf8Writer(file, buffer);
    for (const LineStore *lines : parts) {
        if (!lines || stopped)
            continue;
        for (std::size_t i = 0, n = lines->size(); i < n && ok; ++i, ++done) {
            if (context && done % kReportEvery == 0) {
                context->progress(qint64(done), qint64(total));
                if (context->stopRequested()) {
                    stopped = true;
                    break;
                }
            }
            if (utf8) {
                ok = utf8Writer.add(lines->line(i));
                continue;
            }
            encodeText(lines->line(i), encoding, ansi, buffer);
            encodeText("\r\n", encoding, ansi, buffer);
            if (buffer.size() >= kFlushAt) {
                ok = file.write(buffer);
                buffer.clear();
            }
        }
    }
    if (stopped) {
        file.abort();
        return false;
    }
    if (ok)
        ok = utf8 ? utf8Writer.finish() : file.write(buffer);
    if (context && ok)
        context->progress(qint64(total), qint64(total));
    if (!ok || !file.commit())
        return fail();
    return true;
}

bool LineFileWriter::open(const QString &path, bool withMark)
{
    buffer_.clear();
    buffer_.reserve(kFlushAt + 64 * 1024);
    if (!file_.open(path))
        return false;
    if (withMark)
        buffer_.append(byteOrderMark(encoding_));
    return true;
}

bool LineFileWriter::add(std::string_view line)
{
    encodeText(line, encoding_, ansi_, buffer_);
    encodeText("\r\n", encoding_, ansi_, buffer_);
    return flushWhenFull();
}

bool LineFileWriter::add(const LineStore &lines)
{
    for (std::size_t i = 0, n = lines.size(); i < n; ++i)
        if (!add(lines.line(i)))
            return false;
    return true;
}

bool LineFileWriter::flushWhenFull()
{
    if (buffer_.size() < kFlushAt)
        return true;
    const bool ok = file_.write(buffer_);
    buffer_.clear();
    return ok;
}

bool LineFileWriter::commit()
{
    const bool ok = file_.write(buffer_);
    buffer_.clear();
    return ok && file_.commit();
}
