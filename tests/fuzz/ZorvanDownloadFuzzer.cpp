/*
 * The fuzzing engine's entry point, passing each input to the current-generation download.
 */
#include "tests/fuzz/ZorvanDownloadFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return FuzzZorvanDownload(data, size);
}
