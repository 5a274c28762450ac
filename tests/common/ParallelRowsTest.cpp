/*
 * Tests RunRowsInParallel(first, last, threads, work, take): work(thread, row) runs rows on worker
 * threads, and take(row) receives finished rows one at a time. RowsRun counts how often each row
 * was worked and records the order of taken rows. The tests require each row in range to be worked
 * once and taken in ascending order, only after its work stored a result. A false return from work
 * or take ends the run after that row. An exception from work reaches the caller only if no
 * earlier row ended the run, and when several rows fail, the lowest row's exception wins.
 */
#include "common/ParallelRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct RowFailure : std::runtime_error {
    // The row is kept as a field so a test can tell which of several failures the run rethrew.
    explicit RowFailure(int row) : std::runtime_error("row " + std::to_string(row)), row(row) {}
    int row;
};

// One run: what each row's work saw, and the rows taken in the order taken.
// Work returns false at stopWorkAt and throws at the rows of failAt; take
// returns false at stopTakingAt.
struct RowsRun {
    RowsRun(int first, int last, int threads, int stopWorkAt = -1, int stopTakingAt = -1, std::vector<int> failAt = {})
        : first(first),
          worked(std::make_unique<std::atomic<int>[]>(std::size_t(std::max(last - first, 0)))),
          results(std::size_t(std::max(last - first, 0)), -1)
    {
        const auto work = [&](int thread, int row) {
            EXPECT_GE(thread, 0);
            EXPECT_LT(thread, threads);
            // Atomic because work runs on several threads; a count above 1 shows a row was worked
            // twice.
            worked[std::size_t(row - first)]++;
            for (int f : failAt) {
                if (row == f)
                    throw RowFailure(row);
            }
            // Each row writes only its own slot, so results needs no lock; take checks this value
            // to prove the work finished before the row was taken.
            results[std::size_t(row - first)] = row * 3;
            return row != stopWorkAt;
        };
        const auto take = [&](int row) {
            EXPECT_EQ(results[std::size_t(row - first)], row * 3) << "taken before its work was done";
            taken.push_back(row);
            return row != stopTakingAt;
        };
        // Only RowFailure is caught; any other exception escapes and fails the test.
        try {
            RunRowsInParallel(first, last, threads, work, take);
        } catch (const RowFailure& failure) {
            thrownRow = failure.row;
        }
    }

    int Worked(int row) const { return worked[std::size_t(row - first)].load(); }

    int first;
    std::unique_ptr<std::atomic<int>[]> worked;
    std::vector<int> results;
    std::vector<int> taken;
    int thrownRow = -1;
};

std::vector<int> Range(int from, int to)
{
    std::vector<int> rows;
    for (int row = from; row < to; ++row)
        rows.push_back(row);
    return rows;
}

TEST(RunRowsInParallel, TakesEveryRowInOrderAfterItsWork)
{
    for (int threads : {1, 2, 3, 8}) {
        // {0, 0} and {3, 2} are empty ranges, so nothing is taken, and {5, 6} is a single row.
        for (auto [first, last] : {std::pair{0, 0}, {5, 6}, {10, 75}, {0, 1000}, {3, 2}}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, rows " << first << " .. " << last);
            const RowsRun run(first, last, threads);
            EXPECT_EQ(run.taken, Range(first, last));
            EXPECT_EQ(run.thrownRow, -1);
            for (int row = first; row < last; ++row)
                ASSERT_EQ(run.Worked(row), 1) << row;
        }
    }
}

TEST(RunRowsInParallel, Stops)
{
    // In the two-failure case 901 is listed before 260, yet 260 is expected, so the lowest failing
    // row decides; the last two cases expect no exception because row 141 lies past the stop at
    // 140.
    const struct {
        const char* name;
        int stopWorkAt, stopTakingAt;
        std::vector<int> failAt;
        int lastTaken;  // rows first .. lastTaken are taken
        int thrown;
    } cases[] = {
        {"work done at a row", 700, -1, {}, 700, -1},
        {"taking stopped at a row", -1, 333, {}, 333, -1},
        {"failure", -1, -1, {512}, 511, 512},
        {"failure at the first row", -1, -1, {100}, 99, 100},
        {"two failures: the earlier counts", -1, -1, {901, 260}, 259, 260},
        {"failure after taking stopped", -1, 140, {141}, 140, -1},
        {"failure after the work was done", 140, -1, {141}, 140, -1},
    };
    for (int threads : {1, 4, 8}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << threads << " threads");
            const RowsRun run(100, 1100, threads, c.stopWorkAt, c.stopTakingAt, c.failAt);
            EXPECT_EQ(run.taken, Range(100, c.lastTaken + 1));
            EXPECT_EQ(run.thrownRow, c.thrown);
            // Rows past lastTaken may or may not have been worked, so only the taken rows are
            // checked.
            for (int row = 100; row <= c.lastTaken; ++row)
                ASSERT_EQ(run.Worked(row), 1) << row;
        }
    }
}

TEST(RunRowsInParallel, EachThreadWorksItsRowsInOrder)
{
    constexpr int kThreads = 6;
    std::vector<int> lastRow(kThreads, -1);
    const auto work = [&](int thread, int row) {
        // lastRow is indexed by thread number without a lock, relying on each thread number being
        // used by one thread at a time; the rows one thread sees must rise.
        EXPECT_GT(row, lastRow[std::size_t(thread)]);
        lastRow[std::size_t(thread)] = row;
        return true;
    };
    RunRowsInParallel(0, 5000, kThreads, work, [](int) { return true; });
}

}  // namespace
