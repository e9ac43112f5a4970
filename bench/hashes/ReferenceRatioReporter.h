#pragma once
// A console reporter that prints, after the usual table, each benchmark's
// time as a multiple of its case's reference. Benchmarks are named
// "<case>/<variant>"; in each case the variant that is one of the given
// reference names is 1.0 (cases may have different references).
//
//   ReferenceRatioReporter reporter({"zlib", "XXH3_64"});
//   benchmark::RunSpecifiedBenchmarks(&reporter);
//
//   Crc32_1KiB/Nuvra               1.02 x zlib

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Nuvra
{
class ReferenceRatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit ReferenceRatioReporter(std::set<std::string> referenceVariants)
        : m_ReferenceVariants(std::move(referenceVariants))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::set<std::string> m_ReferenceVariants;
    std::vector<std::string> m_CaseOrder;
    // case -> (variant, nanoseconds per iteration) in run order
    std::map<std::string, std::vector<std::pair<std::string, double>>> m_Cases;
};
} // namespace Nuvra
