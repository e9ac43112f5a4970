/*
 * Collects the time of each finished run while the console table is printed, then prints ratios
 * within each case. ReportRuns splits names at the first slash and stores nanoseconds per
 * iteration in members that outlive the call, since results arrive over several calls; Finalize
 * divides them by the case's reference.
 */
#include "bench/hashes/ReferenceRatioReporter.h"

#include <cstdio>

namespace Nuvra
{
void ReferenceRatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
    {
        if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
            continue;
        const std::string name = run.run_name.str();
        const size_t slash = name.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string caseName = name.substr(0, slash);
        auto& variants = m_Cases[caseName];
        // An empty list means a new case. The map sorts by name, so the order of first appearance
        // is kept separately.
        if (variants.empty())
            m_CaseOrder.push_back(caseName);
        // Seconds over all iterations become nanoseconds for one: 0.5 s over 1,000,000 gives 500.
        variants.emplace_back(name.substr(slash + 1),
                              run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations));
    }
}

void ReferenceRatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\nTime per case as a multiple of its reference (lower is better):\n");
    for (const std::string& caseName : m_CaseOrder)
    {
        const auto& variants = m_Cases[caseName];
        const std::pair<std::string, double>* reference = nullptr;
        for (const auto& variant : variants)
        {
            if (m_ReferenceVariants.count(variant.first) != 0)
                reference = &variant;
        }
        if (reference == nullptr || reference->second <= 0)
            continue;
        for (const auto& [variant, nanoseconds] : variants)
        {
            if (&variant == &reference->first)
                continue;
            const std::string label = caseName + "/" + variant;
            std::printf("  %-34s %6.2f x %s\n", label.c_str(), nanoseconds / reference->second,
                        reference->first.c_str());
        }
    }
    std::fflush(stdout);
}
} // namespace Nuvra
