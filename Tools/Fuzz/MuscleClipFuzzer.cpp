// Fuzz target: read the input as a muscle clip blob followed by a
// compressed rotation curve, through the stream reader, the byte-swapped
// reader and the guided reader (over the sample's type tree, in both byte
// orders). Every clip read is sampled forward, backward and curve by curve
// and its root motion read; every curve read is decompressed. Counts the
// data cannot back must end in empty arrays or refused curves, never in a
// read past an array.

#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/ClipSampling.h"
#include "Runtime/Animation/Motivo/MuscleClipReaders.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Support/MuscleClipFixtures.h"
#include "Tools/Fuzz/FuzzRuntime.h"

#include <bit>
#include <cstdint>

namespace
{
using namespace Nuvra;
using namespace Nuvra::Motivo;

volatile uint64_t g_Sink = 0;

void KeepFloat(float value)
{
    g_Sink = g_Sink + std::bit_cast<uint32_t>(value);
}

using Testing::ClipAndCurve;

// What a player and the root-motion readers do with a clip.
void Exercise(const ClipAndCurve& read)
{
    QuaternionCurve curve;
    if (read.m_Curve.DecompressQuaternionCurve(curve) && curve.curve.GetKeyCount() > 0)
        KeepFloat(curve.curve.GetKey(curve.curve.GetKeyCount() - 1).value.w);

    // Only a clip the check accepts is played, as its owner would.
    if (read.m_Clip.IsNull() || !ValidateClipMuscleConstant(*read.m_Clip))
        return;
    const ClipMuscleConstant& constant = *read.m_Clip;
    const Clip& clip = *constant.m_Clip;
    memory::MotivoAllocator allocator(kMemAnimation);
    const uint32_t curveCount = GetClipCurveCount(clip);
    ClipMemory* memory = CreateClipMemory(clip, curveCount, allocator);
    ClipOutput* output = CreateClipOutput(clip, allocator);
    for (float time : {0.0f, 0.3f, 1.0f, 0.1f, -2.0f, 1.0e9f})
    {
        SampleClip(clip, time, *memory, *output);
        if (curveCount > 0)
            KeepFloat(output->m_Values[curveCount - 1]);
    }
    for (uint32_t curve = 0; curve <= curveCount && curve < 64; ++curve)
        KeepFloat(EvaluateClipCurve(clip, 0.4f, *memory, curve));
    // The readers follow stored indexes of the humanoid table.
    KeepFloat(EvaluateMotionX(constant, *memory, 0.2f).q.w);
    KeepFloat(EvaluateRootX(constant, *memory, 0.6f).t.x);
    KeepFloat(EvaluateGoalX(constant, *memory, kRightHandGoal, 0.6f).q.x);
    KeepFloat(GetMotionStopX(constant).q.w);
    KeepFloat(GetRootStartX(constant).t.y);
    g_Sink = g_Sink + (ClipHasMotionCurves(constant) ? 1 : 0);
    DestroyClipOutput(output, allocator);
    DestroyClipMemory(memory, allocator);
}

template <class Reader> void ReadStream(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data, data + size);
    MemoryCacheReader provider(bytes);
    memory::ChainedAllocator allocator;
    Reader reader(kTransferNoFlags, kMemSerialization);
    reader.SetBlobAllocator(&allocator);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    ClipAndCurve read;
    read.Transfer(reader);
    reader.GetCachedReader().Close();
    Exercise(read);
}

const TypeTree& SampleTree()
{
    static TypeTree tree = [] {
        TypeTree built;
        memory::ChainedAllocator allocator;
        ClipAndCurve sample;
        sample.m_Clip.Set(Testing::MakeSampleMuscleClip(allocator));
        sample.m_Curve = Testing::MakeSampleCompressedCurve();
        TypeTreeGenerator generator(built, kTransferNoFlags);
        generator.BeginNode("Base", ClipAndCurve::kTypeName, &sample, kMetaNoFlags);
        sample.Transfer(generator);
        generator.EndNode();
        return built;
    }();
    return tree;
}

void ReadGuided(const uint8_t* data, size_t size, uint32_t flags)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data, data + size);
    MemoryCacheReader provider(bytes);
    memory::ChainedAllocator allocator;
    TypeTreeGuidedReader reader(flags, kMemSerialization, SampleTree().Root(), 0, bytes.size());
    reader.SetBlobAllocator(&allocator);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    ClipAndCurve read;
    if (reader.BeginTransfer("Base", ClipAndCurve::kTypeName, nullptr, 0) != TypeTreeGuidedReader::kFieldAbsent)
    {
        read.Transfer(reader);
        reader.EndTransfer();
    }
    reader.GetCachedReader().Close();
    Exercise(read);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Nuvra::Fuzz::StartFuzzRuntime(*argc, *argv);
    Nuvra::Motivo::InitializeHumanCurveNames();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadStream<BinaryStreamReader>(data, size);
    ReadStream<SwappedBinaryStreamReader>(data, size);
    ReadGuided(data, size, kTransferNoFlags);
    ReadGuided(data, size, kTransferSwapEndian);
    return 0;
}
