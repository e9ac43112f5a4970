/*
 * Builds avatar blobs for tests, writes them in the current or an older stored layout, and
 * flattens a blob to text lines for comparison. Both kinds of rig start with the skeleton, which
 * also fills the string table and the name list, then add poses, call CreateAvatarConstant and
 * attach the name IDs last. The blob's records come from the caller's allocator, so its memory
 * must outlive the blob. On writing, StoredAvatar::Transfer wraps the constant in
 * StoredConstantLayout, which picks the fields by version.
 */
#include "Tests/Support/AvatarFixtures.h"

#include "Runtime/Animation/Motivo/PathHash.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <cmath>
#include <cstdio>

namespace Nuvra::Testing
{
namespace
{
using namespace Motivo;

// The constant's fields as a given version stored them.
struct StoredConstantLayout
{
    static constexpr const char* kTypeName = "AvatarConstant";

    // Borrowed from the StoredAvatar; the wrapper lives for a single Transfer call.
    AvatarConstant* m_Constant;
    int m_Version;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The current layout is left to the constant's own Transfer, so only the older layouts are
        // spelled out here.
        if (m_Version >= AvatarConstant::kVersion)
        {
            m_Constant->Transfer(transfer);
            return;
        }
        AvatarConstant& c = *m_Constant;
        transfer.SetVersion(m_Version);
        // One flag drives both differences of version 1: the skeleton goes out as "m_Skeleton"
        // instead of "m_AvatarSkeleton", and the root-motion block below is left out. Version 2
        // has the new names and the block. The order of the calls is the stored order, so it must
        // not change.
        const bool oldNames = m_Version <= AvatarConstant::kLastVersionWithoutRootMotionSkeleton;
        transfer.Transfer(c.m_AvatarSkeleton, oldNames ? "m_Skeleton" : "m_AvatarSkeleton");
        transfer.Transfer(c.m_AvatarSkeletonPose, oldNames ? "m_SkeletonPose" : "m_AvatarSkeletonPose");
        transfer.Transfer(c.m_DefaultPose, "m_DefaultPose");
        transfer.Transfer(c.m_SkeletonNameIDArray, "m_SkeletonNameIDArray");
        transfer.Transfer(c.m_Human, "m_Human");
        transfer.Transfer(c.m_HumanSkeletonIndexArray, "m_HumanSkeletonIndexArray");
        transfer.Transfer(c.m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
        transfer.Transfer(c.m_RootMotionBoneX, "m_RootMotionBoneX");
        // A root-motion skeleton in the constant is silently dropped from version 1 data; the bone
        // index and its transform above are still written.
        if (!oldNames)
        {
            transfer.Transfer(c.m_RootMotionSkeleton, "m_RootMotionSkeleton");
            transfer.Transfer(c.m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose");
            transfer.Transfer(c.m_RootMotionSkeletonIndexArray, "m_RootMotionSkeletonIndexArray");
        }
        // Pads after the last array, so that the string table following the constant starts
        // aligned.
        transfer.Align();
    }
};

// Node i gets translation (i, 2 i, 3 i), a rotation about x growing with i
// and scale (1, 1, 1 + i / 10).
SkeletonPose* MakeNumberedPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    SkeletonPose* pose = CreateSkeletonPose(skeleton, allocator);
    for (uint32_t i = 0; i < skeleton.m_NodeCount; ++i)
    {
        const float f = static_cast<float>(i);
        pose->m_X[i].t = float4(f, 2.0f * f, 3.0f * f, 0.0f);
        // The quaternion holds the sine and cosine of half the angle, so node i turns by 0.1 i
        // radians: node 2 has half angle 0.1 and turns by 0.2. Node 0 has no rotation. The length
        // stays 1 for every i.
        pose->m_X[i].q = float4(std::sin(0.05f * f), 0.0f, 0.0f, std::cos(0.05f * f));
        pose->m_X[i].s = float4(1.0f, 1.0f, 1.0f + 0.1f * f, 1.0f);
    }
    return pose;
}

// One node of a rig before it becomes a skeleton node.
struct RigNode
{
    // Borrowed; the string must stay alive and unmoved until MakeRigSkeleton returns.
    const char* m_Name;
    // Index into the same node list, -1 for the root.
    int32_t m_Parent;
};

// A skeleton of the nodes with path-hash IDs; the paths and the names go
// into the table of strings and the name IDs into names.
Skeleton* MakeRigSkeleton(const std::vector<RigNode>& nodes, memory::Allocator& allocator, TOSVector& tos,
                          std::vector<uint32_t>& names)
{
    Skeleton* skeleton = CreateSkeleton(static_cast<uint32_t>(nodes.size()), 0, allocator);
    std::vector<std::string> paths(nodes.size());
    // Parents must come before their children in the list, because a child extends the path
    // already built for its parent.
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const RigNode& node = nodes[i];
        skeleton->m_Node[i].m_ParentId = node.m_Parent;
        // The root skips this and keeps the empty path, whatever its name, so its ID is the hash
        // of the empty path.
        if (node.m_Parent >= 0)
        {
            const std::string& parentPath = paths[static_cast<size_t>(node.m_Parent)];
            // Children of the root get their bare name without a leading slash: "Hips" below the
            // root stays "Hips", and "Spine" below that becomes "Hips/Spine".
            paths[i] = parentPath.empty() ? node.m_Name : parentPath + "/" + node.m_Name;
        }
        skeleton->m_ID[i] = PathHashFromState(AppendPathHash(kEmptyPathState, paths[i].c_str()));
        tos[skeleton->m_ID[i]] = paths[i].c_str();
        // One entry per node, duplicates included, so an index into names is also a node index.
        names.push_back(NameHash(node.m_Name));
        tos[names.back()] = node.m_Name;
    }
    return skeleton;
}

// A skeleton of the given nodes of source, parents remapped.
Skeleton* MakeSubSkeleton(const Skeleton& source, const std::vector<int32_t>& sourceNodes,
                          memory::Allocator& allocator)
{
    Skeleton* skeleton = CreateSkeleton(static_cast<uint32_t>(sourceNodes.size()), 0, allocator);
    for (size_t i = 0; i < sourceNodes.size(); ++i)
    {
        // IDs are copied rather than rehashed, so a node has the same ID in both skeletons, even
        // when its ancestors are left out.
        skeleton->m_ID[i] = source.m_ID[sourceNodes[i]];
        const int32_t sourceParent = source.m_Node[sourceNodes[i]].m_ParentId;
        // Only earlier entries are searched, so a parent must be listed before its child. With
        // source nodes 1 to 8 of the humanoid rig, Chest (node 3, parent 2) becomes node 2 with
        // parent 1. A node whose parent isn't listed, such as Hips there, keeps the parent
        // CreateSkeleton gave it.
        for (size_t j = 0; j < i; ++j)
        {
            if (sourceNodes[j] == sourceParent)
                skeleton->m_Node[i].m_ParentId = static_cast<int32_t>(j);
        }
    }
    return skeleton;
}

void SetNameIDs(AvatarConstant& constant, const std::vector<uint32_t>& names, memory::Allocator& allocator)
{
    // The IDs are copied into the allocator because names is a local of the calling builder, while
    // the constant goes on pointing at them.
    auto* ids = static_cast<uint32_t*>(allocator.Allocate(names.size() * sizeof(uint32_t), 4));
    for (size_t i = 0; i < names.size(); ++i)
        ids[i] = names[i];
    constant.m_SkeletonNameIDArray.m_Count = static_cast<uint32_t>(names.size());
    constant.m_SkeletonNameIDArray.m_Data.Set(ids);
}

std::string Numbers(const float* values, size_t count)
{
    std::string text;
    char buffer[32];
    for (size_t i = 0; i < count; ++i)
    {
        // Nine significant digits tell any two different finite floats apart, so equal text means
        // equal values: 0.1f prints as 0.100000001. The longest result, with separator, sign and
        // exponent, fits the buffer.
        std::snprintf(buffer, sizeof(buffer), "%s%.9g", i == 0 ? "" : " ", values[i]);
        text += buffer;
    }
    return text;
}

std::string Numbers(const int32_t* values, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += (i == 0 ? "" : " ") + std::to_string(values[i]);
    return text;
}

std::string Describe(const xform& x)
{
    // Reads four floats from each x on, so the fourth component of the translation and the scale
    // is compared as well.
    return Numbers(&x.t.x, 4) + " | " + Numbers(&x.q.x, 4) + " | " + Numbers(&x.s.x, 4);
}

void DescribeSkeleton(std::vector<std::string>& lines, const char* what, const Skeleton* skeleton)
{
    // A missing skeleton still gives a line, so a comparison shows it as a difference instead of
    // shifting the lines after it.
    if (skeleton == nullptr)
    {
        lines.push_back(std::string(what) + ": none");
        return;
    }
    std::string text = std::string(what) + ":";
    // Each node prints as (parent, axes index, ID).
    for (uint32_t i = 0; i < skeleton->m_NodeCount; ++i)
        text += " (" + std::to_string(skeleton->m_Node[i].m_ParentId) + "," +
                std::to_string(skeleton->m_Node[i].m_AxesId) + "," + std::to_string(skeleton->m_ID[i]) + ")";
    text += " axes " + std::to_string(skeleton->m_AxesArray.size());
    lines.push_back(text);
}

void DescribePose(std::vector<std::string>& lines, const char* what, const SkeletonPose* pose)
{
    if (pose == nullptr)
    {
        lines.push_back(std::string(what) + ": none");
        return;
    }
    std::string text = std::string(what) + ": " + std::to_string(pose->m_X.size()) + " nodes";
    for (const xform& x : pose->m_X)
        text += "; " + Describe(x);
    lines.push_back(text);
}

void DescribeIndices(std::vector<std::string>& lines, const char* what, const BlobArray<int32_t>& array)
{
    // An empty array prints as "[]".
    lines.push_back(std::string(what) + ": [" + Numbers(array.data(), array.size()) + "]");
}
} // namespace

// Apart from the base class, nothing is transferred unless the transfer writes or generates a type
// tree. The calls for the size, the constant and the string table set their order in the file.
template <class TransferFunction> void StoredAvatar::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::kIsWriting || TransferFunction::kIsTypeTreeGenerator)
    {
        // The allocator is lent to the transfer just for the fields below and taken back at the
        // end, so the transfer keeps no pointer into this object.
        transfer.SetBlobAllocator(&m_Allocator);
        if (m_WithAvatarSize)
            transfer.Transfer(m_AvatarSize, "m_AvatarSize");
        // The default record is kept in m_Constant, so a later pass over the same object reuses it
        // instead of allocating another.
        if (m_Constant == nullptr)
            m_Constant = NewBlobRecord<AvatarConstant>(m_Allocator);
        StoredConstantLayout layout{m_Constant, m_Version};
        transfer.Transfer(layout, "m_Avatar");
        transfer.Transfer(m_TOS, "m_TOS");
        transfer.SetBlobAllocator(nullptr);
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(StoredAvatar)

StoredAvatar* MakeStoredAvatar()
{
    return static_cast<StoredAvatar*>(
        RegisterRuntimeObject(StoredAvatar::Produce(kMemBaseObject, kCreateObjectDefault)));
}

AvatarConstant* BuildGenericRig(memory::Allocator& allocator, TOSVector& tos, uint32_t nodeCount,
                                int32_t rootMotionBone)
{
    // Names start at 1 to match the node index: nodeCount 4 gives Bone1 to Bone3 below the root.
    // Both 0 and 1 give the root alone.
    std::vector<std::string> boneNames;
    for (uint32_t i = 1; i < nodeCount; ++i)
        boneNames.push_back("Bone" + std::to_string(i));
    return BuildGenericRig(allocator, tos, boneNames, rootMotionBone);
}

AvatarConstant* BuildGenericRig(memory::Allocator& allocator, TOSVector& tos, const std::vector<std::string>& boneNames,
                                int32_t rootMotionBone)
{
    std::vector<RigNode> nodes = {{"", -1}};
    // Name i becomes node i + 1 with node i as its parent. {"A", "B"} gives the paths "", "A" and
    // "A/B".
    for (size_t i = 0; i < boneNames.size(); ++i)
        nodes.push_back({boneNames[i].c_str(), static_cast<int32_t>(i)});
    std::vector<uint32_t> names;
    Skeleton* skeleton = MakeRigSkeleton(nodes, allocator, tos, names);
    Skeleton* rootMotion = nullptr;
    xform rootMotionX;
    if (rootMotionBone != -1)
    {
        // In a chain, the nodes from 0 to the bone are exactly the bone and its ancestors; bone 2
        // gives nodes 0, 1 and 2. The bone must be below the node count, since MakeSubSkeleton
        // indexes the source with it unchecked.
        std::vector<int32_t> chain;
        for (int32_t node = 0; node <= rootMotionBone; ++node)
            chain.push_back(node);
        rootMotion = MakeSubSkeleton(*skeleton, chain, allocator);
        rootMotionX.t = float4(0.0f, 1.0f, 0.0f, 0.0f);
    }
    AvatarConstant* constant = CreateAvatarConstant(skeleton, MakeNumberedPose(*skeleton, allocator),
                                                    CreateSkeletonPose(*skeleton, allocator), nullptr,
                                                    rootMotion, rootMotionBone, rootMotionX, allocator);
    // Set afterwards because CreateAvatarConstant takes no pose for the root-motion skeleton. The
    // numbered values make each node recognizable.
    if (rootMotion != nullptr)
        constant->m_RootMotionSkeletonPose.Set(MakeNumberedPose(*rootMotion, allocator));
    SetNameIDs(*constant, names, allocator);
    return constant;
}

const std::vector<int32_t>& HumanoidRigBones()
{
    // Position i in this list is node i of the human skeleton and node i + 1 of the avatar
    // skeleton: kHead, at position 4, is avatar node 5. Reordering it means reordering the node
    // list in BuildHumanoidRig too.
    static const std::vector<int32_t> s_Bones = {kHips, kSpine,        kChest,         kNeck,
                                                 kHead, kLeftUpperLeg, kRightUpperLeg, kLeftShoulder};
    return s_Bones;
}

AvatarConstant* BuildHumanoidRig(memory::Allocator& allocator, TOSVector& tos, uint32_t extraNodes)
{
    // Avatar nodes 1-8 are the human bones in HumanoidRigBones' order.
    std::vector<RigNode> nodes = {
        {"", -1},    {"Hips", 0},         {"Spine", 1},         {"Chest", 2},        {"Neck", 3},
        {"Head", 4}, {"LeftUpperLeg", 1}, {"RightUpperLeg", 1}, {"LeftShoulder", 3}, {"Prop", 0}};
    std::vector<std::string> extraNames;
    for (uint32_t i = 0; i < extraNodes; ++i)
        extraNames.push_back("Extra" + std::to_string(i));
    // Runs after extraNames is complete, because growing that vector could move its strings and
    // leave the name pointers in nodes dangling. The extra nodes start at index 10, after the
    // fixed ones.
    for (const std::string& name : extraNames)
        nodes.push_back({name.c_str(), 0});
    std::vector<uint32_t> names;
    Skeleton* skeleton = MakeRigSkeleton(nodes, allocator, tos, names);

    Human* human = NewBlobRecord<Human>(allocator);
    const std::vector<int32_t>& bones = HumanoidRigBones();
    std::vector<int32_t> humanNodes;
    // Avatar node 0 is the root and no human bone, hence the + 1. m_HumanBoneIndex holds human
    // skeleton nodes instead: kChest maps to 2, while its avatar node is 3. Bones outside the list
    // keep the record's default.
    for (size_t i = 0; i < bones.size(); ++i)
    {
        humanNodes.push_back(static_cast<int32_t>(i) + 1);
        human->m_HumanBoneIndex[bones[i]] = static_cast<int32_t>(i);
    }
    human->m_Skeleton.Set(MakeSubSkeleton(*skeleton, humanNodes, allocator));
    human->m_SkeletonPose.Set(MakeNumberedPose(*human->m_Skeleton, allocator));
    // Just the left hand gets a record; m_HasLeftHand below is set to match.
    human->m_LeftHand.Set(NewBlobRecord<Hand>(allocator));
    human->m_RootX.t = float4(0.0f, 0.9f, 0.0f, 0.0f);

    // Allocate returns raw memory, so each collider is constructed in place before its fields are
    // set. Both share one block because the array is a pointer and a count.
    auto* colliders = static_cast<Collider*>(allocator.Allocate(2 * sizeof(Collider), alignof(Collider)));
    new (colliders) Collider();
    new (colliders + 1) Collider();
    colliders[0].m_MaxLimitX = 30.0f;
    colliders[1].m_Type = 2;
    colliders[1].m_MinLimitX = -10.0f;
    human->m_ColliderArray.m_Count = 2;
    human->m_ColliderArray.m_Data.Set(colliders);
    // Positions in the collider array above: the hips use the one with the limit of 30, the chest
    // the one of type 2.
    human->m_ColliderIndex[kHips] = 0;
    human->m_ColliderIndex[kChest] = 1;

    auto* handle = static_cast<Handle*>(allocator.Allocate(sizeof(Handle), alignof(Handle)));
    new (handle) Handle();
    // A human bone number, as used to index m_HumanBoneIndex, not a skeleton node.
    handle->m_ParentHumanIndex = kHead;
    handle->m_ID = 7;
    handle->m_X.t = float4(0.0f, 0.1f, 0.05f, 0.0f);
    human->m_Handles.m_Count = 1;
    human->m_Handles.m_Data.Set(handle);
    human->m_Scale = 1.25f;
    human->m_FeetSpacing = 0.1f;
    human->m_HasLeftHand = true;
    human->m_HasTDoF = true;

    // The human rig has no root-motion skeleton, so it passes null, bone -1 and a default
    // transform.
    AvatarConstant* constant = CreateAvatarConstant(skeleton, MakeNumberedPose(*skeleton, allocator),
                                                    CreateSkeletonPose(*skeleton, allocator), human, nullptr,
                                                    -1, xform(), allocator);
    SetNameIDs(*constant, names, allocator);
    return constant;
}

dynamic_array<uint8_t> WriteObjectData(Object& object)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    object.TransferWrite(writer);
    // Must come before the return: it completes the cached output, and bytes may lack the last
    // part until then.
    writer.GetCachedWriter().Finish();
    return bytes;
}

// Takes stored as non-const because writing can create its default constant.
bool WriteAvatarFile(const std::string& path, StoredAvatar& stored)
{
    SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
    writer.AddObject(stored, 1);
    return writer.WriteToFile(path.c_str());
}

std::vector<std::string> DescribeAvatarConstant(const AvatarConstant& constant)
{
    std::vector<std::string> lines;
    DescribeSkeleton(lines, "avatar skeleton", constant.m_AvatarSkeleton.Get());
    DescribePose(lines, "avatar pose", constant.m_AvatarSkeletonPose.Get());
    DescribePose(lines, "default pose", constant.m_DefaultPose.Get());
    std::string names = "name IDs:";
    for (uint32_t id : constant.m_SkeletonNameIDArray)
        names += " " + std::to_string(id);
    lines.push_back(names);
    // Without a human, one line replaces this whole block, so the two kinds of rig give different
    // line counts.
    if (const Human* human = constant.m_Human.Get())
    {
        lines.push_back("human root: " + Describe(human->m_RootX));
        DescribeSkeleton(lines, "human skeleton", human->m_Skeleton.Get());
        DescribePose(lines, "human pose", human->m_SkeletonPose.Get());
        for (const Hand* hand : {human->m_LeftHand.Get(), human->m_RightHand.Get()})
            lines.push_back(hand != nullptr ? "hand: " + Numbers(hand->m_HandBoneIndex.data(), kHandBoneCount)
                                            : "hand: none");
        for (const Handle& handle : human->m_Handles)
            lines.push_back("handle: " + Describe(handle.m_X) + " " +
                            std::to_string(handle.m_ParentHumanIndex) + " " + std::to_string(handle.m_ID));
        // The last part prints four consecutive floats from m_MinLimitX on, so it depends on the
        // order of the fields in Collider.
        for (const Collider& collider : human->m_ColliderArray)
            lines.push_back("collider: " + Describe(collider.m_X) + " " + std::to_string(collider.m_Type) +
                            " " + std::to_string(collider.m_XMotionType) + " " +
                            std::to_string(collider.m_YMotionType) + " " +
                            std::to_string(collider.m_ZMotionType) + " " + Numbers(&collider.m_MinLimitX, 4));
        lines.push_back("bone index: " + Numbers(human->m_HumanBoneIndex.data(), kHumanBoneCount));
        lines.push_back("bone mass: " + Numbers(human->m_HumanBoneMass.data(), kHumanBoneCount));
        lines.push_back("collider index: " + Numbers(human->m_ColliderIndex.data(), kHumanBoneCount));
        // Prints eight consecutive floats starting at m_Scale; a change to the fields of Human
        // there changes this line.
        lines.push_back("factors: " + Numbers(&human->m_Scale, 8));
        // Three digits: left hand, right hand, TDoF. A left hand and TDoF without a right hand
        // give "101".
        lines.push_back(std::string("flags: ") + (human->m_HasLeftHand ? "1" : "0") +
                        (human->m_HasRightHand ? "1" : "0") + (human->m_HasTDoF ? "1" : "0"));
    }
    else
    {
        lines.push_back("human: none");
    }
    DescribeIndices(lines, "human index", constant.m_HumanSkeletonIndexArray);
    // Printed although version 1 and 2 data leave it out, so comparing a loaded constant with its
    // source covers this table too.
    DescribeIndices(lines, "reverse index", constant.m_HumanSkeletonReverseIndexArray);
    lines.push_back("root motion bone: " + std::to_string(constant.m_RootMotionBoneIndex) + " " +
                    Describe(constant.m_RootMotionBoneX));
    DescribeSkeleton(lines, "root motion skeleton", constant.m_RootMotionSkeleton.Get());
    DescribePose(lines, "root motion pose", constant.m_RootMotionSkeletonPose.Get());
    DescribeIndices(lines, "root motion index", constant.m_RootMotionSkeletonIndexArray);
    return lines;
}
} // namespace Nuvra::Testing
