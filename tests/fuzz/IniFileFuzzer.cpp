/*
 * Fuzzer entry point that hands each input to the settings-file target.
 */
#include "tests/fuzz/IniFileFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return FuzzIniFile(data, size);
}
