// Managed allocation and string conversion against glibc.
//
// Each case runs as "<Case>/reference" (glibc) and "<Case>/vorpex"; after the
// table the program prints vorpex time as a multiple of the reference.
//
// Allocation: a managed object of 32, 64 or 256 bytes (zeroed, C++
// constructed, reclaimed by the collector, collections included in the
// time) against malloc of the same size, zeroed and freed at once (glibc's
// best case: the block is reused immediately).
// Conversion: a 4 KiB mixed-script UTF-8 text to UTF-16 (counting, then
// decoding into a buffer) against iconv into a buffer of the same size.

#include "Platform/Vorpex/ClassBuilder.h"
#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/UnicodeText.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
template <size_t Size>
struct BenchObject : System::Object
{
    using VorpexBase = System::Object;
    unsigned char m_Payload[Size - sizeof(System::Object)];

    static Vorpex::ScriptingClass* VorpexClass()
    {
        static Vorpex::ClassSlot slot;
        static const std::string name = "BenchObject" + std::to_string(Size);
        return Vorpex::EnsureClass(slot, {Vorpex::ClassKind::kReference, "Bench", name.c_str(), "Bench.dll", 0},
                                   [](Vorpex::ScriptingClass* klass) { Vorpex::ClassBuilder<BenchObject> builder(klass); });
    }
};

template <size_t Size>
void AllocateManaged(benchmark::State& state)
{
    Vorpex::ScriptingClass* klass = BenchObject<Size>::VorpexClass();
    for (auto _ : state)
        benchmark::DoNotOptimize(Vorpex::AllocateObject(klass));
}

template <size_t Size>
void AllocateMalloc(benchmark::State& state)
{
    for (auto _ : state)
    {
        void* memory = std::malloc(Size);
        std::memset(memory, 0, Size);
        benchmark::DoNotOptimize(memory);
        std::free(memory);
    }
}

BENCHMARK(AllocateMalloc<32>)->Name("Allocate32/reference");
BENCHMARK(AllocateManaged<32>)->Name("Allocate32/vorpex");
BENCHMARK(AllocateMalloc<64>)->Name("Allocate64/reference");
BENCHMARK(AllocateManaged<64>)->Name("Allocate64/vorpex");
BENCHMARK(AllocateMalloc<256>)->Name("Allocate256/reference");
BENCHMARK(AllocateManaged<256>)->Name("Allocate256/vorpex");

const std::string& MixedText()
{
    static const std::string text = [] {
        const std::string piece = "Turret fires \xC3\xA0 la cadence \xE2\x82\xAC 2 \xCE\xB1\xCE\xB2 \xF0\x9F\x8E\xAE ok. ";
        std::string result;
        while (result.size() + piece.size() <= 4096)
            result += piece;
        return result;
    }();
    return text;
}

void ConvertVorpex(benchmark::State& state)
{
    const std::string& text = MixedText();
    std::vector<char16_t> units(text.size());
    for (auto _ : state)
    {
        const size_t count = Vorpex::CountUtf16Units(text.data(), text.size());
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(Vorpex::DecodeUtf8ToUtf16(text.data(), text.size(), units.data()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void ConvertIconv(benchmark::State& state)
{
    const std::string& text = MixedText();
    std::vector<char16_t> units(text.size());
    iconv_t converter = iconv_open("UTF-16LE", "UTF-8");
    for (auto _ : state)
    {
        char* in = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        char* out = reinterpret_cast<char*>(units.data());
        size_t outLeft = units.size() * sizeof(char16_t);
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(iconv(converter, &in, &inLeft, &out, &outLeft));
    }
    iconv_close(converter);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(ConvertIconv)->Name("Utf8ToUtf16/reference");
BENCHMARK(ConvertVorpex)->Name("Utf8ToUtf16/vorpex");

// Prints each case's vorpex CPU time as a multiple of its reference.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            // Single runs, or the mean of repetitions when only aggregates are reported.
            const bool isMean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if ((run.run_type != Run::RT_Iteration && !isMean) || run.error_occurred || run.iterations == 0)
                continue;
            const std::string name = run.run_name.str();
            const size_t slash = name.find('/');
            if (slash == std::string::npos)
                continue;
            m_Times[name.substr(0, slash)][name.substr(slash + 1)] =
                run.cpu_accumulated_time / static_cast<double>(run.iterations);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nvorpex CPU time as a multiple of the glibc reference (lower is better):\n");
        for (const auto& [caseName, variants] : m_Times)
        {
            auto reference = variants.find("reference");
            auto vorpex = variants.find("vorpex");
            if (reference != variants.end() && vorpex != variants.end() && reference->second > 0)
                std::printf("  %-14s %6.2f x\n", caseName.c_str(), vorpex->second / reference->second);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> m_Times;
};
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    // The collector starts on the main thread, which runs every case.
    Nuvra::Vorpex::InitializeCollector();
    benchmark::Initialize(&argc, argv);
    Nuvra::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
