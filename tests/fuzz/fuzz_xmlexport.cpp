// libFuzzer target: any document exported as XML in any shape (see fuzzbodies.h).
#include "fuzzbodies.h"

#include "fuzzscratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::xmlExport(data, size, fuzz::scratchFolder());
    return 0;
}
