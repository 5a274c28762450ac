#include "tests/fuzz/FuzzTargets.h"

// One fuzzer per corpus folder: the build names it in VORLEX_FUZZ_NAME.
namespace {
constexpr FuzzFunction kTarget = FindFuzzTarget(VORLEX_FUZZ_NAME);
static_assert(kTarget != nullptr, "a corpus folder without a fuzz target");
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return kTarget(data, size);
}
