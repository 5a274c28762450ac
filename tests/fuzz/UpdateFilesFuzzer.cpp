/*
 * The fuzzing engine's entry point, passing each input to the update-file readers.
 */
#include "tests/fuzz/UpdateFilesFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return FuzzUpdateFiles(data, size);
}
