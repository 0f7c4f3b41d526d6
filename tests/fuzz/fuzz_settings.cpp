// libFuzzer target: any bytes as a settings file (see fuzzbodies.h).
#include "fuzzbodies.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Every run writes two small files: a memory-backed folder keeps that cheap (flushing a
// file to a real disk costs milliseconds).
const QString &scratchFolder()
{
    static QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/tabvou-fuzz-XXXXXX")
                                                       : QDir::tempPath() + QStringLiteral("/tabvou-fuzz-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::settings(data, size, scratchFolder());
    return 0;
}
