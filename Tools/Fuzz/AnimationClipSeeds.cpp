/*
 * Builds three animation clips in memory, turns each into a byte vector and destroys it before the
 * next is made, so the seeds hold plain bytes and no clip outlives the call. A clip passes from
 * NewClip through its accessors to Write, which runs the clip's own transfer code, so the seeds
 * follow the layout that code has now. The tree builder sends an empty clip through a type tree
 * generator instead, which yields the field descriptions rather than data.
 */
#include "Tools/Fuzz/AnimationClipSeeds.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Support/MuscleClipFixtures.h"

namespace Nuvra::Fuzz
{
namespace
{
// The caller owns the clip and has to pass it to DestroySingleObject.
AnimationClip* NewClip()
{
    return static_cast<AnimationClip*>(
        ProduceObject(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

QuaternionCurve Rotation(const char* path, float lastTime)
{
    QuaternionCurve curve;
    curve.path = path;
    curve.curve.AddKey(KeyframeQuat(0.0f, Quaternionf::Identity()));
    curve.curve.AddKey(KeyframeQuat(lastTime, Quaternionf::Identity()));
    return curve;
}

// Finish has to run before the copy, since the cached writer may still hold the last bytes until
// then.
std::vector<uint8_t> Write(AnimationClip& clip)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    clip.TransferWrite(writer);
    writer.GetCachedWriter().Finish();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
} // namespace

std::vector<std::vector<uint8_t>> MakeAnimationClipSeeds()
{
    std::vector<std::vector<uint8_t>> seeds;
    AnimationClip* empty = NewClip();
    seeds.push_back(Write(*empty));
    DestroySingleObject(empty);

    AnimationClip* compressed = NewClip();
    compressed->SetCompressed(true);
    compressed->GetRotationCurves().push_back(Rotation("Hips", 1.0f));
    compressed->GetRotationCurves().push_back(Rotation("Hips/Spine", 0.5f));
    seeds.push_back(Write(*compressed));
    DestroySingleObject(compressed);

    AnimationClip* full = NewClip();
    full->GetRotationCurves().push_back(Rotation("Hips", 1.0f));
    FloatCurve& root = full->GetFloatCurves().emplace_back();
    root.classID = 95;
    root.attribute = "MotionQ.w";
    root.curve.AddKey(Keyframe(0.0f, 1.0f));
    PPtrCurve& swap = full->GetPPtrCurves().emplace_back();
    swap.curve.push_back(PPtrKeyframe{0.25f, {}});
    full->SetMuscleClip(Testing::MakeSampleMuscleClip(full->GetClipAllocator()), 4096);
    GenericBinding& binding = full->GetBindingConstant().genericBindings.emplace_back();
    binding.classID = 95;
    binding.attribute = 1;
    for (float time : {0.25f, 0.75f})
    {
        // Taken afresh for each event, because growing the list may move the earlier ones.
        AnimationEvent& event = full->GetEvents().emplace_back();
        event.time = time;
        event.functionName = "OnStep";
        event.data = "left";
    }
    seeds.push_back(Write(*full));
    DestroySingleObject(full);
    return seeds;
}

TypeTree MakeAnimationClipTree(int version)
{
    TypeTree tree;
    AnimationClip* clip = NewClip();
    TypeTreeGenerator generator(tree, kTransferNoFlags);
    generator.BeginNode("Base", "AnimationClip", clip, kMetaNoFlags);
    clip->TransferTypeTree(generator);
    generator.EndNode();
    DestroySingleObject(clip);
    // Only the root node's version changes; the fields below it are those of the current layout
    // whatever version is asked for.
    tree.GetNode(0u).m_Version = static_cast<int16_t>(version);
    return tree;
}
} // namespace Nuvra::Fuzz
