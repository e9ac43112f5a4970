#pragma once
// A console reporter that also prints, after the usual table, each
// benchmark's time as a multiple of its case's reference. Benchmarks are
// named "<case>/<variant>"; in each case the variant whose name is one of the
// references counts as 1.0 (cases may have different references). Ratios use
// CPU time per iteration, averaged over repetitions, which stays steady on a
// shared machine (wall-clock or manual time for cases that ask for it);
// threaded runs compare only with the same thread count.
//
//   int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, {"glibc"}); }
//
//   AllocFree16B/String        1.21 x glibc

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Nuvra
{
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit RatioReporter(std::set<std::string> referenceVariants)
        : m_ReferenceVariants(std::move(referenceVariants))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Timing
    {
        double m_TotalNanoseconds = 0;
        int m_RunCount = 0;
        double Average() const { return m_RunCount > 0 ? m_TotalNanoseconds / m_RunCount : 0; }
    };
    std::set<std::string> m_ReferenceVariants;
    std::vector<std::string> m_CaseOrder;
    // case -> variants in run order
    std::map<std::string, std::vector<std::pair<std::string, Timing>>> m_Cases;
};

// A benchmark program's main body: parses the benchmark flags, runs every
// registered benchmark with a RatioReporter for the given references and
// answers the exit code.
int RunBenchmarksWithRatios(int argc, char** argv, std::set<std::string> referenceVariants);
} // namespace Nuvra
