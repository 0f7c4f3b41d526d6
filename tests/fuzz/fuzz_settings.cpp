// libFuzzer target: any bytes as a settings file (see fuzzbodies.h).
#include "fuzzbodies.h"

#include "fuzzscratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::settings(data, size, fuzz::scratchFolder());
    return 0;
}
