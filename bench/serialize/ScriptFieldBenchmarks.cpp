// Script field transfer against a hand-written serializer:
//   ScriptFields10k/<variant>: 10 000 instances of a 20-field script class
//     (eight ints, eight floats, a string, a Vector3, an int array of four,
//     an object reference) written through one BinaryStreamWriter and read
//     back through one BinaryStreamReader. CommandLists runs the class's
//     cached command lists; HandWritten moves the same fields in the same
//     layout through the same CachedWriter and CachedReader. Both produce
//     identical bytes (checked before the run).
//   ScriptFieldListBuild/<variant>: the one-time build of the class's
//     command cache (reader and writer lists), reported apart.
//   ScriptFieldReads10k/<variant>: the same data read back only. PlainRead
//     is the reference; GuidedRead reads it through the class's own type
//     tree (each field found by name); SwappedRead reads a big-endian copy
//     (the bytes reversed value by value by a hand-written converter).

#include "bench/Support/RatioReporter.h"
#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/Vorpex.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptClassCache.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Scripting/Serialize/ScriptFieldTransfer.h"
#include "Runtime/Scripting/Serialize/ScriptTransferCommands.h"
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/SwappedBinaryStreamReader.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeGuidedReader.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
// Used both in the class registration and in the list of images that SetUp opens, so the two names
// cannot drift apart.
constexpr const char* kBenchImage = "Assembly-Bench.dll";
constexpr int kInstanceCount = 10000;

// The field order is a contract. WriteByHand, ReadByHand and SwapInstance each spell out this
// layout by hand, so a field added, moved or retyped here has to be changed in the registration
// below and in all three.
class BenchScript : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(BenchScript, NuvraEngine::ScriptBehaviour)
    int32_t m_I0, m_I1, m_I2, m_I3, m_I4, m_I5, m_I6, m_I7;
    // The eight floats, like the eight ints before them, have to stay adjacent: MakeInstances
    // indexes from the first one, and the hand-written code moves each group as one 32-byte block.
    float m_F0, m_F1, m_F2, m_F3, m_F4, m_F5, m_F6, m_F7;
    System::String* m_Name;
    NuvraEngine::Vector3 m_Position;
    System::ArrayOf<int32_t>* m_Values;
    // MakeInstances leaves this unset, so the reference costs its bytes in the stream without a
    // real target object behind it.
    NuvraEngine::ScriptBehaviour* m_Target;
};

VORPEX_BEGIN_CLASS(BenchScript, "Bench", "BenchScript", kBenchImage, kTypeAttributePublic)
    VORPEX_FIELD(m_I0, kFieldPublic)
    VORPEX_FIELD(m_I1, kFieldPublic)
    VORPEX_FIELD(m_I2, kFieldPublic)
    VORPEX_FIELD(m_I3, kFieldPublic)
    VORPEX_FIELD(m_I4, kFieldPublic)
    VORPEX_FIELD(m_I5, kFieldPublic)
    VORPEX_FIELD(m_I6, kFieldPublic)
    VORPEX_FIELD(m_I7, kFieldPublic)
    VORPEX_FIELD(m_F0, kFieldPublic)
    VORPEX_FIELD(m_F1, kFieldPublic)
    VORPEX_FIELD(m_F2, kFieldPublic)
    VORPEX_FIELD(m_F3, kFieldPublic)
    VORPEX_FIELD(m_F4, kFieldPublic)
    VORPEX_FIELD(m_F5, kFieldPublic)
    VORPEX_FIELD(m_F6, kFieldPublic)
    VORPEX_FIELD(m_F7, kFieldPublic)
    VORPEX_FIELD(m_Name, kFieldPublic)
    VORPEX_FIELD(m_Position, kFieldPublic)
    VORPEX_FIELD(m_Values, kFieldPublic)
    VORPEX_FIELD(m_Target, kFieldPublic)
VORPEX_END_CLASS()

// The instances live in a managed array, so the collector keeps them.
System::ArrayOf<BenchScript*>* s_Instances = nullptr;
// Filled in by SetUp before the first command-list transfer, then passed to every
// TransferScriptFields call in this file.
ScriptClassCache* s_ScriptCache = nullptr;

void MakeInstances()
{
    s_Instances = Vorpex::NewArray<BenchScript*>(kInstanceCount);
    for (int i = 0; i < kInstanceCount; ++i)
    {
        BenchScript* script = Vorpex::New<BenchScript>();
        // The pointers walk the adjacent members as if they were arrays. For i = 2 the ints become
        // 16 to 23 and the floats 1 to 8, so no two instances hold the same ints.
        int32_t* ints = &script->m_I0;
        float* floats = &script->m_F0;
        for (int k = 0; k < 8; ++k)
        {
            ints[k] = i * 8 + k;
            floats[k] = static_cast<float>(i) * 0.5f + static_cast<float>(k);
        }
        // The lengths, 6 and 14 bytes, are not multiples of four, so every instance exercises the
        // padding after the string: 6 grows to 8 and 14 to 16.
        script->m_Name = Vorpex::NewString(i % 2 == 0 ? "turret" : "sentinel-drone");
        script->m_Position = NuvraEngine::Vector3(1.0f, 2.0f, static_cast<float>(i));
        script->m_Values = Vorpex::NewArray<int32_t>(4);
        for (int k = 0; k < 4; ++k)
            (*script->m_Values)[k] = i + k;
        (*s_Instances)[i] = script;
    }
}

// ------------------------------------------------------- the hand-written one

void WriteByHand(CachedWriter& cache, BenchScript& script)
{
    // One instance takes 64 bytes of numbers, 4 of length, the padded string, 12 of position, 4 of
    // count, 16 of elements and 12 of reference: 120 bytes with "turret", 128 with
    // "sentinel-drone".
    cache.Write(&script.m_I0, 8 * sizeof(int32_t));
    cache.Write(&script.m_F0, 8 * sizeof(float));
    const EngineString name = ScriptingStringToUtf8(script.m_Name);
    // The stored length counts UTF-8 bytes, without the padding that Align adds after the text.
    cache.WriteValue(static_cast<int32_t>(name.size()));
    cache.Write(name.data(), name.size());
    cache.Align();
    cache.Write(&script.m_Position, sizeof(script.m_Position));
    // A null array is stored as a count of zero, so the stream cannot tell it from an empty one;
    // ReadByHand turns both into an empty array.
    const int32_t count = script.m_Values != nullptr ? script.m_Values->GetLength() : 0;
    cache.WriteValue(count);
    if (count != 0)
        cache.Write(script.m_Values->GetData(), static_cast<size_t>(count) * sizeof(int32_t));
    cache.WriteValue(GetManagedInstanceID(script.m_Target));
    // The second half of the reference: a 4-byte instance ID is followed by an 8-byte path ID,
    // here always zero.
    cache.WriteValue(int64_t(0));
}

void ReadByHand(BinaryStreamReader& reader, BenchScript& script)
{
    CachedReader& cache = reader.GetCachedReader();
    cache.Read(&script.m_I0, 8 * sizeof(int32_t));
    cache.Read(&script.m_F0, 8 * sizeof(float));
    int32_t length = 0;
    cache.ReadValue(length);
    // The length comes from the stream, so it is checked before it is used as a size; a count that
    // fails the check is treated as an empty string.
    if (!cache.CheckReadCount(length, 1))
        length = 0;
    char text[64];
    // At most 64 bytes are kept, and the rest is skipped so that the reader still lands on the
    // next field. A length of 100 would keep 64 and skip 36; the bench strings fit whole.
    const size_t kept = static_cast<size_t>(length) < sizeof(text) ? static_cast<size_t>(length) : sizeof(text);
    cache.Read(text, kept);
    cache.Skip(static_cast<size_t>(length) - kept);
    cache.Align();
    // The buffer has no terminator of its own, so strnlen bounds the search to the bytes just read
    // and also cuts the text at an embedded zero.
    script.m_Name = Vorpex::NewString(text, strnlen(text, kept));
    cache.Read(&script.m_Position, sizeof(script.m_Position));
    int32_t count = 0;
    cache.ReadValue(count);
    if (!cache.CheckReadCount(count, sizeof(int32_t)))
        count = 0;
    // The array is replaced only when its length differs. The instances already hold four
    // elements, so reading their own data back allocates no arrays, only strings.
    if (script.m_Values == nullptr || script.m_Values->GetLength() != count)
        script.m_Values = Vorpex::NewArray<int32_t>(count);
    if (count != 0)
        cache.ReadDirect(script.m_Values->GetData(), static_cast<size_t>(count) * sizeof(int32_t));
    int32_t instanceID = 0;
    int64_t pathID = 0;
    cache.ReadValue(instanceID);
    // The path ID is read only to move past its eight bytes; the lookup below uses the instance ID
    // alone.
    cache.ReadValue(pathID);
    script.m_Target = static_cast<NuvraEngine::ScriptBehaviour*>(ScriptingWrapperForInstanceID(instanceID, 0));
}

// ------------------------------------------------------------------- runs

template <bool kCommandLists> void WriteAll(dynamic_array<uint8_t>& bytes)
{
    // Callers pass an empty array: ScriptFields clears its own before each pass and the others
    // hand over a fresh one.
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    for (int i = 0; i < kInstanceCount; ++i)
    {
        BenchScript* script = (*s_Instances)[i];
        // The variant is chosen at compile time, so the timed loop carries no branch for it.
        if constexpr (kCommandLists)
            TransferScriptFields(writer, script, BenchScript::VorpexClass(), s_ScriptCache);
        else
            WriteByHand(writer.GetCachedWriter(), *script);
    }
    // Has to come before anyone uses the array, since the cached writer may still hold the last
    // bytes until it is finished.
    writer.GetCachedWriter().Finish();
}

template <bool kCommandLists> void ReadAll(const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader provider(bytes);
    BinaryStreamReader reader;
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    for (int i = 0; i < kInstanceCount; ++i)
    {
        // The data is read back into the instances that wrote it, so a correct read leaves their
        // values unchanged and the next pass writes the same bytes.
        BenchScript* script = (*s_Instances)[i];
        if constexpr (kCommandLists)
            TransferScriptFields(reader, script, BenchScript::VorpexClass(), s_ScriptCache);
        else
            ReadByHand(reader, *script);
    }
    reader.GetCachedReader().Close();
}

template <bool kCommandLists> void ScriptFields(benchmark::State& state)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    for (auto _ : state)
    {
        bytes.clear();
        WriteAll<kCommandLists>(bytes);
        ReadAll<kCommandLists>(bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    // Counts instances, so the reported rate is script objects per second, each written and read
    // once.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kInstanceCount);
}

void ScriptFields_CommandLists(benchmark::State& state) { ScriptFields<true>(state); }
void ScriptFields_HandWritten(benchmark::State& state) { ScriptFields<false>(state); }

void ListBuild(benchmark::State& state)
{
    for (auto _ : state)
    {
        uint8_t depthError = 0;
        ScriptTransferCommandCache* cache = BuildScriptTransferCommandCache(BenchScript::VorpexClass(), depthError);
        benchmark::DoNotOptimize(cache);
        // Each pass frees what it built, so the next one starts from nothing. The cost of freeing
        // is part of the reported time.
        FreeScriptTransferCommandCache(cache);
    }
}

// ------------------------------------------------------------- reads only

dynamic_array<uint8_t>* s_Plain = nullptr;
dynamic_array<uint8_t>* s_Swapped = nullptr;
TypeTree* s_Tree = nullptr;
std::vector<uint64_t>* s_Starts = nullptr; // each instance's data, and the end

template <class T> void PutSwapped(dynamic_array<uint8_t>& out, const uint8_t*& in)
{
    // Copies the value last byte first: 01 00 00 00 becomes 00 00 00 01. The input pointer is a
    // reference and moves on by sizeof(T), so successive calls walk through the fields.
    for (size_t i = sizeof(T); i > 0; --i)
        out.push_back(in[i - 1]);
    in += sizeof(T);
}

// The bench class's stored layout, each value reversed; answers the end of
// the instance's data.
const uint8_t* SwapInstance(dynamic_array<uint8_t>& out, const uint8_t* in)
{
    // Covers the eight ints and the eight floats together; reversal depends only on the size,
    // which is four bytes for both.
    for (int i = 0; i < 16; ++i)
        PutSwapped<int32_t>(out, in);
    int32_t length = 0;
    // The length is taken from the unreversed input before PutSwapped moves the pointer past it,
    // because the code below needs it in native order.
    std::memcpy(&length, in, 4);
    PutSwapped<int32_t>(out, in);
    // Rounds up to a multiple of four: 6 gives 8 and 14 gives 16. The text and its padding are
    // single bytes, so they are copied in their order.
    const size_t padded = (static_cast<size_t>(length) + 3) & ~size_t(3);
    for (size_t i = 0; i < padded; ++i)
        out.push_back(in[i]);
    in += padded;
    for (int i = 0; i < 3; ++i)
        PutSwapped<float>(out, in);
    int32_t count = 0;
    std::memcpy(&count, in, 4);
    PutSwapped<int32_t>(out, in);
    for (int32_t i = 0; i < count; ++i)
        PutSwapped<int32_t>(out, in);
    PutSwapped<int32_t>(out, in);
    PutSwapped<int64_t>(out, in);
    return in;
}

void PlainRead(benchmark::State& state)
{
    for (auto _ : state)
        ReadAll<true>(*s_Plain);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kInstanceCount);
}

void ReadSwappedOnce()
{
    MemoryCacheReader provider(*s_Swapped);
    SwappedBinaryStreamReader reader;
    reader.GetCachedReader().Open(&provider, 0, s_Swapped->size());
    // The same transfer call as in the plain read; the reader type alone decides that values are
    // swapped.
    for (int i = 0; i < kInstanceCount; ++i)
        TransferScriptFields(reader, (*s_Instances)[i], BenchScript::VorpexClass(), s_ScriptCache);
    reader.GetCachedReader().Close();
}

// Each instance is its own object's data, as in a serialized file.
void ReadGuidedOnce()
{
    MemoryCacheReader provider(*s_Plain);
    for (int i = 0; i < kInstanceCount; ++i)
    {
        const uint64_t start = (*s_Starts)[i];
        // Works for the last instance too, because s_Starts holds one entry more than there are
        // instances. With the bench strings, instance 0 covers bytes 0 to 120 and instance 1 bytes
        // 120 to 248.
        const uint64_t size = (*s_Starts)[i + 1] - start;
        // A reader is made for each instance, so its construction is part of the measured cost of
        // a guided read.
        TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, s_Tree->Root(), start, size);
        reader.GetCachedReader().Open(&provider, start, size);
        // The node name and type match those PrepareReads gave the tree's root; the fields are
        // then looked up beneath that node.
        reader.BeginTransfer("Base", "ScriptBehaviour", nullptr, 0);
        TransferScriptFields(reader, (*s_Instances)[i], BenchScript::VorpexClass(), s_ScriptCache);
        reader.EndTransfer();
        reader.GetCachedReader().Close();
    }
}

void SwappedRead(benchmark::State& state)
{
    for (auto _ : state)
        ReadSwappedOnce();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kInstanceCount);
}

void GuidedRead(benchmark::State& state)
{
    for (auto _ : state)
        ReadGuidedOnce();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kInstanceCount);
}

// Registration runs before main and only records the function. The data these cases read exists
// because main calls SetUp before it starts the benchmarks.
BENCHMARK(PlainRead)->Name("ScriptFieldReads10k/PlainRead")->Unit(benchmark::kMillisecond);
BENCHMARK(GuidedRead)->Name("ScriptFieldReads10k/GuidedRead")->Unit(benchmark::kMillisecond);
BENCHMARK(SwappedRead)->Name("ScriptFieldReads10k/SwappedRead")->Unit(benchmark::kMillisecond);

bool PrepareReads()
{
    s_Plain = new dynamic_array<uint8_t>(kMemSerialization);
    WriteAll<true>(*s_Plain);
    s_Swapped = new dynamic_array<uint8_t>(kMemSerialization);
    s_Starts = new std::vector<uint64_t>{0};
    // Points into the plain data, which has to stay unchanged while the loop walks through it.
    const uint8_t* in = s_Plain->data();
    for (int i = 0; i < kInstanceCount; ++i)
    {
        in = SwapInstance(*s_Swapped, in);
        s_Starts->push_back(static_cast<uint64_t>(in - s_Plain->data()));
    }
    s_Tree = new TypeTree();
    TypeTreeGenerator generator(*s_Tree, kTransferNoFlags);
    generator.BeginNode("Base", "ScriptBehaviour", nullptr, kMetaNoFlags);
    // The tree is generated once from instance 0 and serves all of them, since it describes the
    // class's fields and not their values.
    TransferScriptFields(generator, (*s_Instances)[0], BenchScript::VorpexClass(), s_ScriptCache);
    generator.EndNode();
    // Reversal does not change sizes, so a difference means that SwapInstance no longer follows
    // the stored layout.
    if (s_Swapped->size() != s_Plain->size())
        return false;
    // Both reads must give back the values that wrote the data.
    for (void (*read)() : {&ReadSwappedOnce, &ReadGuidedOnce})
    {
        // Spoils one field before the string and one after it, so a read that did nothing would be
        // caught. Neither field is ever written as -1: both start at zero and grow with i.
        for (int i = 0; i < kInstanceCount; ++i)
            (*s_Instances)[i]->m_I0 = (*s_Instances)[i]->m_Position.z = -1;
        read();
        dynamic_array<uint8_t> again(kMemSerialization);
        // Writing the instances again and comparing bytes checks every field at once. When both
        // reads pass, the instances hold their original values for the benchmarks.
        WriteAll<true>(again);
        if (again.size() != s_Plain->size() || std::memcmp(again.data(), s_Plain->data(), again.size()) != 0)
            return false;
    }
    return true;
}

BENCHMARK(ScriptFields_HandWritten)->Name("ScriptFields10k/HandWritten")->Unit(benchmark::kMillisecond);
BENCHMARK(ScriptFields_CommandLists)->Name("ScriptFields10k/CommandLists")->Unit(benchmark::kMillisecond);
BENCHMARK(ListBuild)->Name("ScriptFieldListBuild/ReaderAndWriter")->Unit(benchmark::kMicrosecond);

bool SetUp()
{
    RecordMainThread();
    NuvraEngine::RegisterScriptingApiClasses();
    // The call creates the class, so that it exists before its image is opened below.
    BenchScript::VorpexClass();
    if (!StartScriptingRuntimeForDataFolder("/nonexistent/Data"))
        return false;
    const char* names[] = {NuvraEngine::kEngineImageName, kBenchImage};
    OpenScriptAssemblies(names, 2);
    // The engine API of this program lacks many modules' classes: their
    // "Unable to find type" lines are expected here.
    GetCommonScriptingClasses();
    // Both the cache and the instances have to be in place before the first WriteAll below.
    s_ScriptCache = FindOrBuildScriptClassCache(BenchScript::VorpexClass(), nullptr);
    MakeInstances();

    // Both serializers must produce the same bytes.
    dynamic_array<uint8_t> lists(kMemSerialization);
    dynamic_array<uint8_t> hand(kMemSerialization);
    WriteAll<true>(lists);
    WriteAll<false>(hand);
    // The sizes are compared first, so memcmp never reads past the shorter array.
    if (lists.size() != hand.size() || std::memcmp(lists.data(), hand.data(), lists.size()) != 0)
    {
        std::fprintf(stderr, "the two serializers wrote different bytes\n");
        return false;
    }
    if (!PrepareReads())
    {
        std::fprintf(stderr, "the guided or swapped read did not give back the written values\n");
        return false;
    }
    return true;
}
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    // Comes before SetUp, which allocates managed objects.
    Nuvra::Vorpex::InitializeCollector();
    if (!Nuvra::SetUp())
        return EXIT_FAILURE;
    // Names the variant that serves as the base of each group: HandWritten for the round trips and
    // PlainRead for the reads.
    return Nuvra::RunBenchmarksWithRatios(argc, argv, {"HandWritten", "PlainRead"});
}
