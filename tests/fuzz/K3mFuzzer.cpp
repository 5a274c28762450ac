/*
 * Fuzzer entry point that hands each input to the .k3m transfer target.
 */
#include "tests/fuzz/K3mFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return FuzzK3m(data, size);
}
