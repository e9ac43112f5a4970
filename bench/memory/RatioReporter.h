#pragma once
// A console reporter that also prints, after the usual table, each
// benchmark's time as a multiple of its reference: benchmarks are named
// "<case>/<variant>" and the variant named by the reference ("glibc") is 1.0.
// Ratios use CPU time, which stays steady on a shared machine.
//
//   RatioReporter reporter("glibc");
//   benchmark::RunSpecifiedBenchmarks(&reporter);
//
//   AllocFree16B/String        1.21 x glibc

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace Nuvra
{
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit RatioReporter(std::string referenceVariant) : m_ReferenceVariant(std::move(referenceVariant)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Timing
    {
        double m_TotalNanoseconds = 0;
        int m_RunCount = 0;
    };
    std::string m_ReferenceVariant;
    std::vector<std::string> m_CaseOrder;
    std::map<std::string, std::vector<std::pair<std::string, Timing>>> m_Cases; // case -> variants in run order
};
} // namespace Nuvra
