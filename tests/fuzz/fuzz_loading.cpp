// libFuzzer target: any bytes as a file being opened (see fuzzbodies.h).
#include "fuzzbodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::loading(data, size);
    return 0;
}
