#pragma once

#include <QString>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

// Asks the kernel to drop a file's pages from its cache, so that the next read
// comes from the disk (a cold open). The file is flushed first: dirty pages
// would stay. Where the temporary folder lives in memory (tmpfs) nothing is
// dropped, and the result tells so.
inline bool DropFromPageCache(const QString& path)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool dropped = ::fdatasync(fd) == 0 && ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return dropped;
}

// Drops the file from the page cache outside the timed part of an iteration;
// false (the benchmark marked skipped) where that cannot be done.
inline bool StartColdRead(benchmark::State& state, const QString& path)
{
    state.PauseTiming();
    const bool dropped = DropFromPageCache(path);
    state.ResumeTiming();
    if (!dropped)
        state.SkipWithError("the page cache cannot be dropped here");
    return dropped;
}
