// libFuzzer target: any line with any separator and quote character (see fuzzbodies.h).
#include "fuzzbodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::fields(data, size);
    return 0;
}
