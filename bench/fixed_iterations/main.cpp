// One measurement of the benchmarks, run alone for a fixed number of
// iterations, for counting its instructions under callgrind: counts do not
// depend on the machine's load as times do, and Google Benchmark 1.7 takes a
// minimum time, not an iteration count, on its command line. Run through
// scripts/bench-instructions.sh.
//
//     tarnlink_bench_fixed --list
//     tarnlink_bench_fixed NAME ITERATIONS

#include <cstdio>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "comparison.h"
#include "tarnlink/TarnCommandFactory.h"

namespace {

constexpr char kUsage[] = "usage: tarnlink_bench_fixed --list | NAME ITERATIONS\n";

void ListMeasurements()
{
    for (const TarnLinkBench::Measurement& measurement : TarnLinkBench::Measurements()) {
        std::printf("%s\n", measurement.name.c_str());
    }
}

bool RegisterFixed(const std::string& name, benchmark::IterationCount iterations)
{
    for (const TarnLinkBench::Measurement& measurement : TarnLinkBench::Measurements()) {
        if (measurement.name == name) {
            benchmark::RegisterBenchmark(measurement.name.c_str(), measurement.run)->Iterations(iterations);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--list") {
        ListMeasurements();
        return 0;
    }
    const long long iterations = argc == 3 ? std::atoll(argv[2]) : 0;
    if (iterations <= 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    int benchmarkArgc = 1;
    benchmark::Initialize(&benchmarkArgc, argv);
    if (!RegisterFixed(argv[1], iterations)) {
        std::fprintf(stderr, "no measurement named '%s'\n", argv[1]);
        return 2;
    }
    if (!TarnLink::TarnCommandFactory::Initialize()) {
        std::fputs("Initialize failed\n", stderr);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TarnLink::TarnCommandFactory::Terminate();
    return 0;
}
