// The sanitizers' settings for every test program of the sanitizer build.
// They are compiled in because a test's environment from ctest cannot carry
// more than one variable through test discovery.

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=1";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

// Allocations Qt keeps for the life of the process (locale data, plugins).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6Core\n"
           "leak:libQt6Gui\n"
           "leak:libfontconfig\n";
}
