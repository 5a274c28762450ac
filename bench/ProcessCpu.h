#pragma once

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <cstdio>
#include <ctime>

// Processor time of the whole process so far, in milliseconds.
inline double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Pages the process touched for the first time so far (minor page faults):
// the memory an operation newly used, whatever allocator it went through.
inline long ProcessMinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Megabytes of first-touched memory per iteration, from the faults before
// the loop and after it, for memory in pages of 4 KiB (a huge page is one
// fault too: see ResidentMegabytes).
inline double FirstTouchMegabytes(long faultsBefore, long faultsAfter, long iterations)
{
    return iterations > 0 ? double(faultsAfter - faultsBefore) * 4096.0 / 1e6 / double(iterations) : 0.0;
}

// Page faults per iteration since faultsBefore (taken before the loop).
inline double FaultsPerIteration(long faultsBefore, long iterations)
{
    return iterations > 0 ? double(ProcessMinorFaults() - faultsBefore) / double(iterations) : 0.0;
}

// The memory the process holds now (its resident pages, of any size), in megabytes.
inline double ResidentMegabytes()
{
    long size = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

// The most memory the process has held so far (its peak resident size), in
// megabytes.
inline double PeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0 / 1e6;
}

// From here on, every block of 128 KiB or more comes fresh from the system and
// goes back to it when freed (the allocator no longer keeps freed large blocks
// for reuse), so that each run of an operation touches its memory as the first
// run in a new program does. It holds for the rest of the process: a benchmark
// that calls it runs after the others of its program.
inline void FreshLargeBlocks()
{
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}
