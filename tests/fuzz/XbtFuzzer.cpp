/*
 * The fuzzing engine's entry point, passing each input to the block transfer.
 */
#include "tests/fuzz/XbtFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return FuzzXbtTransfer(data, size);
}
