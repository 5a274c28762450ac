/*
 * Hands each libFuzzer input, unchanged, to the data file round trip.
 */
#include "tests/fuzz/DataFileFuzzTarget.h"

// libFuzzer calls this once per input; FuzzDataFile always returns 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return FuzzDataFile(data, size);
}
