// The main of the benchmarks whose links and timers need an event loop but no
// widgets.
#include "bench/RunBenchmarks.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
