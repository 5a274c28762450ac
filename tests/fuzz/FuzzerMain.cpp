#include "tests/fuzz/FuzzTargets.h"

#include <cstdlib>
#include <ctime>

// One fuzzer per corpus folder: the build names it in VORLEX_FUZZ_NAME.
namespace {
constexpr FuzzFunction kTarget = FindFuzzTarget(VORLEX_FUZZ_NAME);
static_assert(kTarget != nullptr, "a corpus folder without a fuzz target");
}  // namespace

// Freed memory waits in the address sanitizer's quarantine before it is used
// again; by default 256 MB of it, so each input's many small blocks come from
// memory not touched for a long time, a page fault per page. 32 MB is still
// far more than one input frees, so a block used after it was freed within an
// input is still caught.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=32";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Dates become local time many times an input; with the zone named, the C
    // library stops looking at /etc/localtime (a system call) for each.
    setenv("TZ", "UTC", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return kTarget(data, size);
}
