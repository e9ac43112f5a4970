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
// Coroutine step: MoveNext of a managed enumerator whose body yields a
// managed object forever, against resuming a bare C++20 coroutine (frame
// from operator new) that stores a pointer and suspends.
// Full collection: the pause of one full collection while 1M managed
// objects of 32 bytes are live, against freeing 1M malloc'd 32-byte blocks
// (allocated outside the timing). Wall-clock time for this pair: the
// collector may mark on helper threads.

#include "Platform/Vorpex/ClassBuilder.h"
#include "Platform/Vorpex/GCVector.h"
#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/UnicodeText.h"

#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <coroutine>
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

// A bare C++20 coroutine: the least a resumable step can cost.
struct BareGenerator
{
    struct promise_type
    {
        BareGenerator get_return_object() { return BareGenerator{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(void* value) noexcept
        {
            m_Current = value;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() { std::terminate(); }
        void* m_Current = nullptr;
    };
    using Handle = std::coroutine_handle<promise_type>;
    Handle m_Handle;
};

BareGenerator YieldForeverBare(void* value)
{
    for (;;)
        co_yield value;
}

Vorpex::ManagedEnumerator YieldForeverManaged(System::Object* value)
{
    for (;;)
        co_yield value;
}

void StepBare(benchmark::State& state)
{
    int target = 0;
    BareGenerator generator = YieldForeverBare(&target);
    for (auto _ : state)
    {
        generator.m_Handle.resume();
        benchmark::DoNotOptimize(generator.m_Handle.promise().m_Current);
    }
    generator.m_Handle.destroy();
}

void StepManaged(benchmark::State& state)
{
    System::Object* yielded = Vorpex::AllocateObject(BenchObject<32>::VorpexClass());
    Vorpex::CoroutineEnumerator* enumerator = YieldForeverManaged(yielded);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(enumerator->MoveNext());
        benchmark::DoNotOptimize(enumerator->get_Current());
    }
    enumerator->Stop();
}

BENCHMARK(StepBare)->Name("CoroutineStep/reference");
BENCHMARK(StepManaged)->Name("CoroutineStep/vorpex");

constexpr size_t kLiveObjects = 1000000;
constexpr size_t kBlockSize = 32;

void FreeMallocBlocks(benchmark::State& state)
{
    std::vector<void*> blocks(kLiveObjects);
    for (auto _ : state)
    {
        state.PauseTiming();
        for (void*& block : blocks)
            block = std::malloc(kBlockSize);
        state.ResumeTiming();
        for (void* block : blocks)
            std::free(block);
    }
}

void CollectLiveObjects(benchmark::State& state)
{
    // The traceable vector is a root: every object stays live.
    Vorpex::GCVector<System::Object*> live(kLiveObjects);
    Vorpex::ScriptingClass* klass = BenchObject<kBlockSize>::VorpexClass();
    for (System::Object*& object : live)
        object = Vorpex::AllocateObject(klass);
    for (auto _ : state)
        Vorpex::CollectGarbage();
}

BENCHMARK(FreeMallocBlocks)->Name("FullCollection1M/reference")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CollectLiveObjects)->Name("FullCollection1M/vorpex")->UseRealTime()->Unit(benchmark::kMillisecond);

// Prints each case's vorpex time as a multiple of its reference: CPU time,
// or wall-clock time for the cases that run on real time.
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    // The collector starts on the main thread, which runs every case.
    Nuvra::Vorpex::InitializeCollector();
    return Nuvra::RunBenchmarksWithRatios(argc, argv, {"reference"});
}
