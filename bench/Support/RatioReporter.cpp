/*
 * Sums each variant's time per iteration while the benchmark library reports its runs, then prints
 * the variants of a case as multiples of the case's reference. ReportRuns may be called many times
 * and fills m_Cases and m_CaseOrder; Finalize reads both once the runs are over, so the ratios
 * follow the usual table. RunBenchmarksWithRatios puts the reporter between the library's start-up
 * and shutdown.
 */
#include "bench/Support/RatioReporter.h"

#include <algorithm>
#include <cstdio>

namespace Nuvra
{
void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
    {
        // Single runs, or the mean of repetitions when only aggregates are reported.
        const bool isMean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
        // A failed run has no usable time, and zero iterations would divide by zero below.
        if ((run.run_type != Run::RT_Iteration && !isMean) || run.error_occurred || run.iterations == 0)
            continue;
        std::string name = run.run_name.str();
        // Cases measured in wall-clock time carry "/real_time" and compare by
        // it; cases that time only their own part carry "/manual_time", whose
        // times the benchmark library keeps as real time.
        bool isWallClock = false;
        for (const std::string suffix : {"/real_time", "/manual_time"})
        {
            if (!isWallClock && name.ends_with(suffix))
            {
                name.erase(name.size() - suffix.size());
                isWallClock = true;
            }
        }
        // Multi-threaded runs carry a "/threads:N" suffix; the thread count
        // is already part of their case name.
        const size_t threadsSuffix = name.rfind("/threads:");
        if (threadsSuffix != std::string::npos)
            name.erase(threadsSuffix);
        const size_t slash = name.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string caseName = name.substr(0, slash);
        // Only the first slash splits, so arguments stay in the variant: "Copy/memcpy/64" gives
        // case "Copy" and variant "memcpy/64", which only a reference of that full name matches.
        const std::string variant = name.substr(slash + 1);
        auto& variants = m_Cases[caseName];
        // operator[] has just created an empty list for a new case. Noting the name here keeps the
        // order of the runs, which the sorted map loses.
        if (variants.empty())
            m_CaseOrder.push_back(caseName);
        auto found = std::find_if(variants.begin(), variants.end(),
                                  [&](const auto& entry) { return entry.first == variant; });
        if (found == variants.end())
        {
            variants.emplace_back(variant, Timing{});
            // emplace_back may move the storage, so the old iterator cannot be used.
            found = variants.end() - 1;
        }
        const double seconds = isWallClock ? run.real_accumulated_time : run.cpu_accumulated_time;
        // The accumulated seconds cover the whole run: 0.002 s over 1000 iterations adds 2000 ns.
        found->second.m_TotalNanoseconds += seconds * 1e9 / static_cast<double>(run.iterations);
        ++found->second.m_RunCount;
    }
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\nTime per case as a multiple of its reference (lower is better):\n");
    for (const std::string& caseName : m_CaseOrder)
    {
        const auto& variants = m_Cases[caseName];
        auto reference = std::find_if(variants.begin(), variants.end(), [&](const auto& entry) {
            return m_ReferenceVariants.count(entry.first) != 0;
        });
        // A case without a reference prints no ratios, and a zero average cannot be a divisor.
        if (reference == variants.end() || reference->second.Average() <= 0)
            continue;
        for (const auto& [variant, timing] : variants)
        {
            if (variant == reference->first)
                continue;
            const std::string label = caseName + "/" + variant;
            std::printf("  %-34s %6.2f x %s\n", label.c_str(), timing.Average() / reference->second.Average(),
                        reference->first.c_str());
        }
    }
    std::fflush(stdout);
}

int RunBenchmarksWithRatios(int argc, char** argv, std::set<std::string> referenceVariants)
{
    // Initialize takes the flags it knows out of argv; whatever is left makes the program end with
    // 1 before a benchmark runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(std::move(referenceVariants));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
} // namespace Nuvra
