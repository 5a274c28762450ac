/*
 * Fuzzer entry point that hands each input to the rich-text round-trip target.
 */
#include "tests/fuzz/RtfFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return FuzzRtf(data, size);
}
