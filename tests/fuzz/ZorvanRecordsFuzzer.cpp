/*
 * The fuzzing engine's entry point, passing each input to the record reader.
 */
#include "tests/fuzz/ZorvanFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return FuzzZorvanRecords(data, size);
}
