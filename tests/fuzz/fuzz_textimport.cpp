// libFuzzer target: the text import of any file with any kind, start row, positions and
// separator (see fuzzbodies.h).
#include "fuzzbodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::textImport(data, size);
    return 0;
}
