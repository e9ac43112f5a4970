// Plain reads through BinaryStreamReader over MemoryCacheReader:
//   ReadRecords64MiB/<variant>: an array of records holding every kind of
//     field (about 64 MiB written) read back into the same array, against
//     memcpy of the written bytes.
//   ReadTypeless64MiB/<variant>: one 64 MiB typeless byte run, read into a
//     buffer of its size (whole blocks around the cache), against memcpy of
//     the same bytes.
//   GuidedRead64MiB/<variant>: the same records read through the type-tree
//     guided reader, walking their stored tree (the layout files of older
//     versions are read with), against the plain reader.

#include "bench/Support/RatioReporter.h"
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Serialize/EveryKindRecord.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

namespace Nuvra
{
namespace
{
// The code times three ways of moving the same serialized bytes: the plain stream reader, the
// type-tree guided reader and memcpy. Each source stream is built once, on first use, by writing a
// filled object with Write, and is shared read-only by the benchmarks that need it. A reader
// benchmark first does one checked read outside the timed loop, which builds the stream, fills the
// destination and skips the case on failure. The timed loop then repeats that read into the same
// object without checking again. Throughput is counted from the stream's size on each side, so the
// rates compare directly.
constexpr uint64_t kStreamBytes = uint64_t(64) << 20;

// One Transfer describes the layout for every direction: the writer, the plain reader, the tree
// generator and the guided reader all call it. It is not const because a reader fills m_Records
// through the same call that a writer reads it with. The field name passed here also ends up in
// the generated tree, so changing it changes that tree.
struct RecordList
{
    // RecordTree and ReadGuided both use this constant for the root node's type, which keeps the
    // stored tree and the read request in step.
    static constexpr const char* kTypeName = "RecordList";
    dynamic_array<EveryKindRecord> m_Records{kMemSerialization};
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Records, "m_Records");
    }
};

// The array goes through TransferTypelessBytes instead of transfer.Transfer, which makes it one
// raw run of bytes and not an array of elements with a type of their own.
struct TypelessRun
{
    static constexpr const char* kTypeName = "TypelessRun";
    dynamic_array<uint8_t> m_Bytes{kMemSerialization};
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferTypelessBytes(transfer, m_Bytes, "m_Bytes");
    }
};

// Serializes value under the root name "Base" and returns the stream. The provider fills the local
// array through the cached writer, so Finish has to come before the return.
template <class T> dynamic_array<uint8_t> Write(T& value)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    writer.Transfer(value, "Base");
    writer.GetCachedWriter().Finish();
    return bytes;
}

// Fills value from a stream made by Write and returns false if the cached reader met an error. The
// error flag is read after Close, so a failure noticed while closing counts too. The value may be
// partly filled when the result is false.
template <class T> bool Read(const dynamic_array<uint8_t>& bytes, T& value)
{
    MemoryCacheReader provider(bytes);
    BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    reader.Transfer(value, "Base");
    reader.GetCachedReader().Close();
    return !reader.GetCachedReader().HasError();
}

// The written records, made once: records are added until the stream holds
// 64 MiB.
const dynamic_array<uint8_t>& RecordBytes()
{
    // A function-local static runs its initializer once, on the first call. The benchmarks call
    // this before their loops, so building the stream is not timed.
    static const dynamic_array<uint8_t> bytes = []
    {
        RecordList list;
        const EveryKindRecord sample = EveryKindRecord::MakeSample(1);
        // The size of one record written alone serves as the estimate for all of them. The cast
        // drops const so that Write is instantiated for the plain record type.
        const uint64_t sampleBytes = Write(const_cast<EveryKindRecord&>(sample)).size();
        // The loop counts estimated bytes, not records, and rounds up: at 1000 bytes a record it
        // would add 67109 of them, with seeds 0, 30, 60 and so on from written % 97. The first
        // seed is 0 whatever the record size, and GuidedRead_Guided relies on that when it checks
        // the first record.
        for (uint64_t written = 0; written < kStreamBytes; written += sampleBytes)
            list.m_Records.push_back(EveryKindRecord::MakeSample(static_cast<int>(written % 97)));
        return Write(list);
    }();
    return bytes;
}

const dynamic_array<uint8_t>& TypelessBytes()
{
    static const dynamic_array<uint8_t> bytes = []
    {
        TypelessRun run;
        run.m_Bytes.resize(kStreamBytes);
        // The pattern keeps the low byte of i * 13, so index 20 gives 260 and stores 4. As 13 is
        // odd, all 256 byte values occur before the pattern repeats.
        for (uint64_t i = 0; i < kStreamBytes; ++i)
            run.m_Bytes[i] = static_cast<uint8_t>(i * 13);
        return Write(run);
    }();
    return bytes;
}

// The stored tree of the records: their current layout.
const TypeTree& RecordTree()
{
    static const TypeTree tree = []
    {
        // An empty list is enough, because the tree describes the layout of the types and not the
        // values held.
        RecordList list;
        TypeTree generated;
        TypeTreeGenerator generator(generated, kTransferNoFlags);
        // The root node is opened and closed by hand around Transfer, which adds just the fields
        // below it. Its name has to stay "Base", the name ReadGuided asks for.
        generator.BeginNode("Base", RecordList::kTypeName, &list, kMetaNoFlags);
        list.Transfer(generator);
        generator.EndNode();
        return generated;
    }();
    return tree;
}

bool ReadGuided(const dynamic_array<uint8_t>& bytes, RecordList& list)
{
    MemoryCacheReader provider(bytes);
    // The reader is given the root of the static tree, which outlives it. The first call also
    // generates that tree, which happens in the benchmark's checked read and not in its timed
    // loop.
    TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, RecordTree().Root(), 0, bytes.size());
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    // EndTransfer is called only when BeginTransfer found the root. If it is absent the list stays
    // as it was and the result still depends on the reader's error flag alone, so a caller that
    // needs the records has to look at the list as well.
    if (reader.BeginTransfer("Base", RecordList::kTypeName, nullptr, TypeTreeGuidedReader::kAcceptAnyStoredType) !=
        TypeTreeGuidedReader::kFieldAbsent)
    {
        list.Transfer(reader);
        reader.EndTransfer();
    }
    reader.GetCachedReader().Close();
    return !reader.GetCachedReader().HasError();
}

void MemcpyOf(benchmark::State& state, const dynamic_array<uint8_t>& bytes)
{
    // The destination is sized once before the loop, so no allocation is timed.
    dynamic_array<uint8_t> destination(kMemSerialization);
    destination.resize(bytes.size());
    for (auto _ : state)
    {
        std::memcpy(destination.data(), bytes.data(), bytes.size());
        // These two calls make the compiler treat the copied bytes as used; without them it could
        // drop the memcpy.
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void ReadRecords_Reader(benchmark::State& state)
{
    const dynamic_array<uint8_t>& bytes = RecordBytes();
    RecordList list;
    if (!Read(bytes, list))
        return state.SkipWithError("the records did not read back");
    for (auto _ : state)
    {
        Read(bytes, list);
        benchmark::DoNotOptimize(list.m_Records.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void ReadRecords_memcpy(benchmark::State& state)
{
    MemcpyOf(state, RecordBytes());
}

void ReadTypeless_Reader(benchmark::State& state)
{
    const dynamic_array<uint8_t>& bytes = TypelessBytes();
    TypelessRun run;
    // The size is compared as well as the error flag, so a run that came back shorter or longer
    // also skips the case.
    if (!Read(bytes, run) || run.m_Bytes.size() != kStreamBytes)
        return state.SkipWithError("the byte run did not read back");
    for (auto _ : state)
    {
        Read(bytes, run);
        benchmark::DoNotOptimize(run.m_Bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void ReadTypeless_memcpy(benchmark::State& state)
{
    MemcpyOf(state, TypelessBytes());
}

void GuidedRead_Plain(benchmark::State& state)
{
    // The plain read is run again under the GuidedRead64MiB name so that the guided reader has a
    // baseline within its own group.
    ReadRecords_Reader(state);
}

void GuidedRead_Guided(benchmark::State& state)
{
    const dynamic_array<uint8_t>& bytes = RecordBytes();
    RecordList list;
    // The order matters: empty() is tested before element 0 is touched. MakeSample(0) is the
    // expected value because RecordBytes starts its seeds at 0.
    if (!ReadGuided(bytes, list) || list.m_Records.empty() || !(list.m_Records[0] == EveryKindRecord::MakeSample(0)))
        return state.SkipWithError("the records did not read back through their tree");
    for (auto _ : state)
    {
        ReadGuided(bytes, list);
        benchmark::DoNotOptimize(list.m_Records.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(ReadRecords_Reader)->Name("ReadRecords64MiB/BinaryStreamReader")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRecords_memcpy)->Name("ReadRecords64MiB/memcpy")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadTypeless_Reader)->Name("ReadTypeless64MiB/BinaryStreamReader")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadTypeless_memcpy)->Name("ReadTypeless64MiB/memcpy")->Unit(benchmark::kMillisecond);
BENCHMARK(GuidedRead_Plain)->Name("GuidedRead64MiB/PlainReader")->Unit(benchmark::kMillisecond);
BENCHMARK(GuidedRead_Guided)->Name("GuidedRead64MiB/TypeTreeGuidedReader")->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    // The two names are the variants, after the slash in the benchmark names, that serve as
    // baselines: memcpy for the two read groups and PlainReader for the guided one.
    return Nuvra::RunBenchmarksWithRatios(argc, argv, {"memcpy", "PlainReader"});
}
