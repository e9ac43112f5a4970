// Fuzz target: read the input as a stored AnimationClip through the stream
// reader, the byte-swapped reader and the guided reader over the current
// layout and over the oldest one that still converts (in both byte
// orders), then ask the clip what players ask: its range and length, the
// events passed forward and backward across the whole clip and across a
// wrap, and whether it is a human motion; then what an animator does with
// it: the bindings of a set of the one clip, a sample into the set's memory
// and the clip's values, start and stop values. Any input must end in a
// clip whose muscle clip (when it keeps one) passed its check, never a
// crash or undefined behaviour.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Motivo/ClipValues.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"
#include "Runtime/Animation/RegisterAnimationClasses.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tools/Fuzz/AnimationClipSeeds.h"
#include "Tools/Fuzz/FuzzRuntime.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
using namespace Nuvra;

void CountEvent(AnimationEvent& event, void* context)
{
    // Touches the event so a stale one would be seen by the sanitizers.
    *static_cast<size_t*>(context) += event.functionName.size() + 1;
}

void PlayInASet(AnimationClip& clip, float time)
{
    Motivo::memory::ChainedAllocator allocator;
    dynamic_array<AnimationClip*> clips(kMemDynamicArray);
    clips.push_back(&clip);
    AnimationSetBindings* bindings = CreateAnimationSetBindingsForClips(clips, allocator);
    const Motivo::AnimationSet& set = *bindings->m_AnimationSet;
    Motivo::AnimationSetMemory* memory = Motivo::CreateAnimationSetMemory(set, true, allocator);
    const Motivo::ValueArrayConstant& constant = *set.m_ValueConstant;
    Motivo::ValueArray* defaults = Motivo::CreateValueArray(constant, allocator);
    Motivo::ValueArray* values = Motivo::CreateValueArray(constant, allocator);
    Motivo::ValueArrayMask* mask = Motivo::CreateValueArrayMask(constant, allocator);
    const Motivo::AnimationSetClip& record = set.m_Clips[0];
    if (record.m_Clip != nullptr && memory->m_ClipMemory[0] != nullptr)
    {
        Motivo::SampleClip(*record.m_Clip->m_Clip, time, *memory->m_ClipMemory[0], *memory->m_ClipOutput);
        Motivo::ValueArrayFromClip(*defaults, *memory->m_ClipOutput, record, set.m_ReferenceStride, *values, *mask,
                                   false);
        Motivo::SetValueArrayMask(*mask, true);
        Motivo::ValueArray* stop = Motivo::CreateValueArray(constant, allocator);
        Motivo::ValueArray* reference = Motivo::CreateValueArray(constant, allocator);
        Motivo::GetClipStartStopValues(*record.m_Clip, record, *mask, *values, *stop, *reference);
    }
    // The chained allocator frees everything at once.
}

void Exercise(AnimationClip& clip)
{
    const AnimationClip::Range range = clip.GetRange();
    (void)clip.GetLength();
    (void)clip.IsHumanMotion();
    (void)clip.GetApparentSpeed();
    size_t fired = 0;
    clip.FireAnimationEvents(&CountEvent, &fired, false, range.first - 1.0f, range.second + 1.0f);
    clip.FireAnimationEvents(&CountEvent, &fired, true, range.second + 1.0f, range.first - 1.0f);
    const float middle = range.first + (range.second - range.first) * 0.5f;
    clip.FireAnimationEvents(&CountEvent, &fired, false, middle, range.first);
    clip.FireAnimationEvents(&CountEvent, &fired, true, middle, range.second);
    if (const Motivo::ClipMuscleConstant* muscle = clip.GetMuscleClip())
    {
        if (!Motivo::ValidateClipMuscleConstant(*muscle))
        {
            std::fprintf(stderr, "a muscle clip that fails its check was kept\n");
            std::abort();
        }
    }
    PlayInASet(clip, middle);
}

AnimationClip* NewClip()
{
    return static_cast<AnimationClip*>(
        ProduceObject(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

template <class Reader> void ReadStream(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data, data + size);
    MemoryCacheReader provider(bytes);
    Reader reader(kTransferNoFlags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    AnimationClip* clip = NewClip();
    clip->Transfer(reader);
    reader.GetCachedReader().Close();
    Exercise(*clip);
    DestroySingleObject(clip);
}

void ReadGuided(const uint8_t* data, size_t size, const TypeTree& tree, uint32_t flags)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data, data + size);
    MemoryCacheReader provider(bytes);
    TypeTreeGuidedReader reader(flags, kMemSerialization, tree.Root(), 0, bytes.size());
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    AnimationClip* clip = NewClip();
    if (reader.BeginTransfer("Base", "AnimationClip", nullptr, 0) != TypeTreeGuidedReader::kFieldAbsent)
    {
        clip->Transfer(reader);
        reader.EndTransfer();
    }
    reader.GetCachedReader().Close();
    Exercise(*clip);
    DestroySingleObject(clip);
}

const TypeTree& CurrentTree()
{
    static const TypeTree s_Tree = Fuzz::MakeAnimationClipTree(AnimationClip::kVersion);
    return s_Tree;
}

const TypeTree& OldestTree()
{
    static const TypeTree s_Tree = Fuzz::MakeAnimationClipTree(AnimationClip::kLastVersionWithMotionCurveNames);
    return s_Tree;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Nuvra::Fuzz::StartFuzzRuntime(*argc, *argv, [] { Nuvra::RegisterAnimationClasses(); });
    Nuvra::Motivo::InitializeHumanCurveNames();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadStream<BinaryStreamReader>(data, size);
    ReadStream<SwappedBinaryStreamReader>(data, size);
    for (const TypeTree* tree : {&CurrentTree(), &OldestTree()})
    {
        ReadGuided(data, size, *tree, kTransferNoFlags);
        ReadGuided(data, size, *tree, kTransferSwapEndian);
    }
    return 0;
}
