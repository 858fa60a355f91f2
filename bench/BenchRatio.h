#pragma once
// Shared by the benchmark programs: runs the registered benchmarks with interleaved
// repetitions (a machine that gets busier during the run favours neither side), keeps each
// benchmark's time (the median of its repetitions, or its single run) and prints ratios against
// the reference measured in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace BenchRatio {

using Times = std::map<std::string, double>;

class Reporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so a saved report stays readable.
    Reporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && run.run_type != Run::RT_Iteration) continue;
            const auto& name = run.run_name;
            times[name.function_name + (name.args.empty() ? "" : "/" + name.args)] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    Times times;
};

// Initializes, runs and shuts down the library; flags given on the command line win.
inline Times RunAll(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.times;
}

// "what: ours / reference = r (target <= t: met)"; nothing when either did not run.
inline void PrintRatio(const Times& times, const std::string& ours, const std::string& reference, double target,
                       const char* what) {
    auto a = times.find(ours);
    auto b = times.find(reference);
    if (a == times.end() || b == times.end() || b->second <= 0) return;
    const double r = a->second / b->second;
    std::printf("%-48s ratio %6.2f  (target <= %.2f: %s)\n", what, r, target, r <= target ? "met" : "MISSED");
}

// "what: ours / reference = r", for a figure that has no target of its own (a floor, a context).
inline void PrintRatio(const Times& times, const std::string& ours, const std::string& reference, const char* what) {
    auto a = times.find(ours);
    auto b = times.find(reference);
    if (a == times.end() || b == times.end() || b->second <= 0) return;
    std::printf("%-48s ratio %6.2f  (for comparison)\n", what, a->second / b->second);
}

}  // namespace BenchRatio
