#include "common/ParallelRows.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Rows handed to a thread at a time: few enough that the calling thread takes
// rows up close behind the workers, enough that handing them out costs nothing.
constexpr int kBatchRows = 32;

int BatchCount(int first, int last)
{
    return last > first ? (last - first + kBatchRows - 1) / kBatchRows : 0;
}

// The shared state of one run. Batches are handed out in order; each is marked
// done once its rows are worked on or known not to need it, so the calling
// thread never waits for a batch nobody will finish.
class RowRun {
public:
    RowRun(int first, int last, const std::function<bool(int, int)>& work)
        : m_first(first), m_last(last), m_work(work), m_stopAt(last), m_done(std::size_t(BatchCount(first, last)), 0)
    {
    }

    void Work(int thread)
    {
        for (;;) {
            const int batch = m_nextBatch.fetch_add(1);
            if (batch >= int(m_done.size()))
                return;
            const int begin = m_first + batch * kBatchRows;
            const int end = std::min(begin + kBatchRows, m_last);
            for (int row = begin; row < end && row < m_stopAt.load(); ++row) {
                if (!WorkOn(thread, row))
                    break;
            }
            {
                const std::lock_guard lock(m_mutex);
                m_done[std::size_t(batch)] = 1;
            }
            m_batchDone.notify_all();
        }
    }

    enum class Row { Ready, Failed, Past };

    // Waits until the work of row is done or known to be unneeded.
    Row WaitFor(int row)
    {
        const int batch = (row - m_first) / kBatchRows;
        if (batch > m_seenBatch) {
            std::unique_lock lock(m_mutex);
            m_batchDone.wait(lock, [&] { return m_done[std::size_t(batch)] != 0; });
            m_seenBatch = batch;
        }
        const int stopAt = m_stopAt.load();
        if (row >= stopAt)
            return Row::Past;
        // A failure stops the work right after its row.
        return row + 1 == stopAt && row == FailedRow() ? Row::Failed : Row::Ready;
    }

    void Stop() { StopFrom(m_first); }

    // Only once the workers are joined.
    void RethrowFailure() { std::rethrow_exception(m_failure); }

private:
    bool WorkOn(int thread, int row)
    {
        try {
            if (m_work(thread, row))
                return true;
            StopFrom(row + 1);
        } catch (...) {
            Fail(row, std::current_exception());
        }
        return false;
    }

    // Of two failures, the one at the earlier row counts.
    void Fail(int row, std::exception_ptr failure)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_failedRow < 0 || row < m_failedRow) {
                m_failedRow = row;
                m_failure = std::move(failure);
            }
        }
        StopFrom(row + 1);
    }

    int FailedRow()
    {
        const std::lock_guard lock(m_mutex);
        return m_failedRow;
    }

    void StopFrom(int row)
    {
        int current = m_stopAt.load();
        while (row < current && !m_stopAt.compare_exchange_weak(current, row)) {
        }
    }

    const int m_first, m_last;
    const std::function<bool(int, int)>& m_work;
    std::atomic<int> m_nextBatch{0};
    std::atomic<int> m_stopAt;  // no row from here on needs work
    std::mutex m_mutex;
    std::condition_variable m_batchDone;
    std::vector<char> m_done;  // per batch, under m_mutex
    int m_failedRow = -1;      // under m_mutex, as m_failure
    std::exception_ptr m_failure;
    int m_seenBatch = -1;  // of the calling thread: batches up to it are done
};

// Stops and joins the workers however the calling thread leaves.
class WorkerThreads {
public:
    WorkerThreads(RowRun& run, int count) : m_run(run)
    {
        try {
            for (int t = 0; t < count; ++t)
                m_threads.emplace_back([&run, t] { run.Work(t); });
        } catch (...) {
            Finish();
            throw;
        }
    }
    ~WorkerThreads() { Finish(); }
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    void Finish()
    {
        m_run.Stop();
        for (std::thread& thread : m_threads) {
            if (thread.joinable())
                thread.join();
        }
    }

private:
    RowRun& m_run;
    std::vector<std::thread> m_threads;
};

void RunRowsInTurn(int first, int last, const std::function<bool(int, int)>& work,
                   const std::function<bool(int)>& take)
{
    for (int row = first; row < last; ++row) {
        const bool more = work(0, row);
        if (!take(row) || !more)
            return;
    }
}

}  // namespace

void RunRowsInParallel(int first, int last, int threads, const std::function<bool(int thread, int row)>& work,
                       const std::function<bool(int row)>& take)
{
    threads = std::min(threads, BatchCount(first, last));
    if (threads <= 1) {
        RunRowsInTurn(first, last, work, take);
        return;
    }
    RowRun run(first, last, work);
    bool failed = false;
    {
        WorkerThreads workers(run, threads);
        for (int row = first; row < last; ++row) {
            const RowRun::Row state = run.WaitFor(row);
            failed = state == RowRun::Row::Failed;
            if (state != RowRun::Row::Ready || !take(row))
                break;
        }
    }
    if (failed)
        run.RethrowFailure();
}

int ProcessorThreadCount()
{
    return std::max(1, QThread::idealThreadCount());
}
