#include "tests/fuzz/InstrumentFuzzTargets.h"
#include "tests/fuzz/ReceiverFuzzTargets.h"

// One fuzzer per decoder: the build names the target function.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return VORLEX_FUZZ_TARGET(data, size);
}
