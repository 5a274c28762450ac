/*
 * The fuzzing engine's entry point, passing each input to the store download.
 */
#include "tests/fuzz/StoreDownloadFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return FuzzStoreDownload(data, size);
}
