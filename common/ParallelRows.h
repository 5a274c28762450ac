#pragma once

#include <functional>

// Work on the rows first .. last - 1 spread over worker threads, its results
// taken up one by one on the calling thread in row order.
//
// work(thread, row) runs on worker thread `thread` (0 .. threads - 1); a thread
// does its rows one at a time and in increasing order, so state kept per thread
// (a cache) needs no lock. It writes its result where only that row's take
// looks. It returns false when no later row needs working on.
//
// take(row) runs on the calling thread, for every row in turn, as soon as that
// row's work is done; it returns false to stop: no later row is taken, and the
// workers stop at their next row.
//
// An exception thrown by work(row) is thrown again from here, on the calling
// thread, once every row before it was taken; rows after it are not taken. The
// workers are stopped and joined before anything leaves this function.
//
// With one thread (or fewer) the rows are worked on and taken in turn on the
// calling thread. threads is capped so that every thread has rows to do.
void RunRowsInParallel(int first, int last, int threads, const std::function<bool(int thread, int row)>& work,
                       const std::function<bool(int row)>& take);

// The thread count of "as many as the machine has cores".
int ProcessorThreadCount();
