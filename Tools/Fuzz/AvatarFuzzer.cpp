// Fuzz target: read the input as a stored Avatar through the stream reader,
// the byte-swapped reader and the guided reader over the current layout and
// over the oldest one (in both byte orders), then let the avatar check its
// consistency. Any input must end in an avatar whose every stored index
// lies inside the table it points into, never a crash or undefined
// behaviour; the pose operations that follow those indices run on it.

#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Motivo/SkeletonPoseTransforms.h"
#include "Runtime/Animation/RegisterAnimationClasses.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Support/AvatarFixtures.h"
#include "Tools/Fuzz/FuzzRuntime.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
using namespace Nuvra;
using namespace Nuvra::Motivo;

// Aborting is what makes the fuzzer record the input as a failure; the text on stderr tells which
// rule was broken.
void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Accepts -1 and every index below count: with a count of 3, -1 to 2 pass while -2 and 3 fail, and
// with a count of 0 only -1 passes. The comparison is made in 64 bits so that a count above the
// int32_t range does not turn negative.
void CheckIndices(const int32_t* entries, size_t entryCount, uint32_t count, const char* what)
{
    for (size_t i = 0; i < entryCount; ++i)
    {
        if (entries[i] < -1 || static_cast<int64_t>(entries[i]) >= static_cast<int64_t>(count))
            Fail(what);
    }
}

// The order matters. The consistency check runs first, because the index rules are promised only
// after it; the tables are then tested, and only then does the pose code follow them. A bad index
// therefore stops the run with a named reason rather than as a stray memory access later on.
void Exercise(Avatar& avatar, memory::Allocator& scratch)
{
    avatar.CheckConsistency();
    const AvatarConstant* constant = avatar.GetAvatarConstant();
    // ReadGuided calls in only when it has a blob, so a missing one here means that a stream read
    // left none or that the consistency check dropped it.
    if (constant == nullptr)
        Fail("a read left no blob");
    const uint32_t avatarNodes = AvatarSkeletonNodeCount(*constant);
    const uint32_t humanNodes = HumanSkeletonNodeCount(*constant);
    CheckIndices(constant->m_HumanSkeletonIndexArray.data(), constant->m_HumanSkeletonIndexArray.size(),
                 avatarNodes, "human index outside the avatar skeleton");
    CheckIndices(constant->m_HumanSkeletonReverseIndexArray.data(),
                 constant->m_HumanSkeletonReverseIndexArray.size(), humanNodes,
                 "reverse index outside the human skeleton");
    CheckIndices(constant->m_RootMotionSkeletonIndexArray.data(),
                 constant->m_RootMotionSkeletonIndexArray.size(), avatarNodes,
                 "root-motion index outside the avatar skeleton");
    // A single field, tested as a table of one entry.
    CheckIndices(&constant->m_RootMotionBoneIndex, 1, avatarNodes,
                 "root-motion bone outside the avatar skeleton");
    if (const Human* human = constant->m_Human.Get())
    {
        CheckIndices(human->m_HumanBoneIndex.data(), kHumanBoneCount, humanNodes,
                     "bone outside the human skeleton");
        // These entries point into the collider array, so its size is the limit here and not the
        // node count of the human skeleton.
        CheckIndices(human->m_ColliderIndex.data(), kHumanBoneCount,
                     static_cast<uint32_t>(human->m_ColliderArray.size()),
                     "collider index outside the colliders");
        for (const Hand* hand : {human->m_LeftHand.Get(), human->m_RightHand.Get()})
        {
            if (hand != nullptr)
                CheckIndices(hand->m_HandBoneIndex.data(), kHandBoneCount, humanNodes,
                             "hand bone outside the human skeleton");
        }
    }
    // Applies to human avatars only; a generic one may have a table of another size.
    if (avatar.IsHuman() && constant->m_HumanSkeletonIndexArray.size() != humanNodes)
        Fail("a human index table of the wrong size survived the consistency check");

    // What the evaluation does with the tables: the human pose written into
    // an avatar pose through the index table, and the avatar's global pose.
    if (constant->m_AvatarSkeleton.IsNull())
        return;
    const Skeleton& skeleton = *constant->m_AvatarSkeleton;
    // Sized by the avatar skeleton and taken from the caller's scratch allocator, which therefore
    // has to outlive this call; nothing here frees it.
    SkeletonPose* global = CreateSkeletonPose(skeleton, scratch);
    if (const SkeletonPose* local = constant->m_AvatarSkeletonPose.Get())
        SkeletonPoseComputeGlobal(skeleton, *local, *global);
    // IsHuman stands in for a null test on m_Human, so it must not answer true without a human
    // blob.
    if (avatar.IsHuman() && !constant->m_Human->m_SkeletonPose.IsNull())
    {
        const SkeletonPose& humanPose = *constant->m_Human->m_SkeletonPose;
        // The smaller of the two sizes, so that neither array is read past its end: a pose of 20
        // entries with a table of 25 copies 20.
        const uint32_t count =
            static_cast<uint32_t>(humanPose.m_X.size() < constant->m_HumanSkeletonIndexArray.size()
                                      ? humanPose.m_X.size()
                                      : constant->m_HumanSkeletonIndexArray.size());
        // The destination has one entry per avatar node, the same limit the index table was tested
        // against above. Entries of -1 passed that test too, so they also reach this copy.
        SkeletonPoseCopyIndexed(humanPose, *global, count, constant->m_HumanSkeletonIndexArray.data());
    }
}

Avatar* NewAvatar()
{
    return static_cast<Avatar*>(ProduceObject(Avatar::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// The Reader type alone decides the byte order. No tree is involved, so the input is taken to be
// in the current field order, with its version read from the data.
template <class Reader> void ReadStream(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data, data + size);
    MemoryCacheReader provider(bytes);
    Reader reader(kTransferNoFlags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    Avatar* avatar = NewAvatar();
    avatar->Transfer(reader);
    reader.GetCachedReader().Close();
    // A fresh allocator for each read, so poses do not pile up over a long run.
    memory::ChainedAllocator scratch;
    Exercise(*avatar, scratch);
    DestroySingleObject(avatar);
}

// Here the tree, not the avatar's code, says which fields the bytes hold, and the flags choose the
// byte order. The reader is given the tree's root, so the tree has to live through the whole call.
void ReadGuided(const uint8_t* data, size_t size, const TypeTree& tree, uint32_t flags)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data, data + size);
    MemoryCacheReader provider(bytes);
    TypeTreeGuidedReader reader(flags, kMemSerialization, tree.Root(), 0, bytes.size());
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    Avatar* avatar = NewAvatar();
    // EndTransfer pairs only with a root that was found; without one the avatar keeps the state it
    // was produced in.
    if (reader.BeginTransfer("Base", "Avatar", nullptr, 0) != TypeTreeGuidedReader::kFieldAbsent)
    {
        avatar->Transfer(reader);
        reader.EndTransfer();
    }
    reader.GetCachedReader().Close();
    // A guided read that found no blob field leaves none; that is allowed.
    if (avatar->GetAvatarConstant() != nullptr)
    {
        memory::ChainedAllocator scratch;
        Exercise(*avatar, scratch);
    }
    DestroySingleObject(avatar);
}

// The tree of a stored avatar of the given layout version.
TypeTree StoredTree(int version)
{
    TypeTree tree;
    Testing::StoredAvatar* stored = Testing::MakeStoredAvatar();
    // Set before the transfer, so the generator records the fields that this version stores.
    stored->m_Version = version;
    TypeTreeGenerator generator(tree, kTransferNoFlags);
    generator.BeginNode("Base", "Avatar", stored, kMetaNoFlags);
    stored->Transfer(generator);
    generator.EndNode();
    DestroySingleObject(stored);
    return tree;
}

const TypeTree& CurrentTree()
{
    // Built on the first call and kept for the run. That first call comes from an input, after the
    // runtime and the animation classes are set up; a global object would be built before them.
    static const TypeTree s_Tree = StoredTree(AvatarConstant::kVersion);
    return s_Tree;
}

const TypeTree& OldestTree()
{
    static const TypeTree s_Tree = StoredTree(1);
    return s_Tree;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Classes are registered from within the runtime's start, and the avatar's own class setup
    // follows once that is done.
    Nuvra::Fuzz::StartFuzzRuntime(*argc, *argv, [] { Nuvra::RegisterAnimationClasses(); });
    Nuvra::Avatar::InitializeClass();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadStream<BinaryStreamReader>(data, size);
    ReadStream<SwappedBinaryStreamReader>(data, size);
    // With the two stream reads above, each input is read six times: two trees, each in both byte
    // orders.
    for (const TypeTree* tree : {&CurrentTree(), &OldestTree()})
    {
        ReadGuided(data, size, *tree, kTransferNoFlags);
        ReadGuided(data, size, *tree, kTransferSwapEndian);
    }
    return 0;
}
