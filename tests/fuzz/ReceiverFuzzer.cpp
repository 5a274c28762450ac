#include "tests/fuzz/ReceiverFuzzTargets.h"

// One fuzzer per reader; the build names it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
#if defined(VORLEX_FUZZ_TAVIK6)
    return FuzzTavik6(data, size);
#elif defined(VORLEX_FUZZ_TAVIK6_20)
    return FuzzTavik6_20(data, size);
#elif defined(VORLEX_FUZZ_V9)
    return FuzzKytralV9(data, size);
#else
    return FuzzK3r(data, size);
#endif
}
