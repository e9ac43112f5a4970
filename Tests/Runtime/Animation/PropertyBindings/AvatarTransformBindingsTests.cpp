// Avatar transform bindings: the hierarchy walk (pre-order, path hashes,
// skeleton or name-list indices), which transforms the hierarchy variant
// binds and captures, the exposed transforms of the optimised variant
// (skinned meshes through the root-bone query), pose write-back, and a
// bone destroyed while bound.

#include "Runtime/Animation/PropertyBindings/AvatarTransformBindings.h"

#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/PathHash.h"
#include "Runtime/Animation/PropertyBindings/SkinnedMeshRootBone.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"
#include "Tests/Runtime/Animation/PropertyBindings/AvatarBindingsTestSupport.h"
#include "Tests/Support/AvatarFixtures.h"

#include <gtest/gtest.h>

#include <map>

namespace Nuvra::Testing
{
namespace
{
using namespace Motivo;

// Root-bone hashes by game object, standing in for skinned meshes.
class RootBoneTable final : public SkinnedMeshRootBoneQuery
{
public:
    // Installs itself and keeps the query that was there, which the destructor puts back. Tables
    // that overlap must therefore end in reverse order.
    RootBoneTable() : m_Previous(SetSkinnedMeshRootBoneQuery(this)) {}
    ~RootBoneTable() override { SetSkinnedMeshRootBoneQuery(m_Previous); }
    uint32_t GetRootBoneNameHash(GameObject& gameObject) override
    {
        // Uses find, not operator[], so asking about an unknown game object adds no entry; it
        // answers 0.
        auto found = m_RootBones.find(&gameObject);
        return found != m_RootBones.end() ? found->second : 0;
    }
    std::map<const GameObject*, uint32_t> m_RootBones;

private:
    SkinnedMeshRootBoneQuery* m_Previous;
};

// The destructor expects no live allocation, so each test has to destroy the bindings and poses it
// made with m_Allocator before it ends. Avatars come from m_Blob and are not counted.
class AvatarTransformBindingsTest : public ::testing::Test
{
protected:
    ~AvatarTransformBindingsTest() override { EXPECT_EQ(m_Allocator.m_Live, 0); }

    memory::ChainedAllocator m_Blob;
    TOSVector m_TOS;
    Motivo::Testing::CountingAllocator m_Allocator;
};

TEST_F(AvatarTransformBindingsTest, WalkIsPreOrderWithPathHashes)
{
    AvatarConstant* avatar = BuildGenericRig(m_Blob, m_TOS, 3, -1);
    HierarchyBuilder scene;
    Transform& bone1 = scene.Add("Bone1");
    Transform& bone2 = scene.Add("Bone2", &bone1);
    // Added after Bone2 but expected last in the list: pre-order finishes Bone1's subtree before
    // it reaches the next child of the root.
    Transform& other = scene.Add("Other");
    dynamic_array<BindingTransform> list(kMemTempAlloc);
    CollectBindingTransforms(scene.Root(), kEmptyPathState, list, *avatar, true);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].m_Transform, &scene.Root());
    EXPECT_EQ(list[0].m_PathHash, 0u);
    EXPECT_EQ(list[0].m_SkeletonIndex, 0);
    EXPECT_EQ(list[1].m_Transform, &bone1);
    EXPECT_EQ(list[2].m_Transform, &bone2);
    EXPECT_EQ(list[2].m_PathHash, PathHashOf("Bone1/Bone2"));
    EXPECT_EQ(list[2].m_SkeletonIndex, 2);
    EXPECT_EQ(list[3].m_Transform, &other);
    // The rig has three nodes and none is named by this path, so the transform is listed with
    // index -1, not left out.
    EXPECT_EQ(list[3].m_SkeletonIndex, -1);

    // By the name list, a nested path matches no node's own name.
    list.clear();
    CollectBindingTransforms(scene.Root(), kEmptyPathState, list, *avatar, false);
    // The path of a direct child of the root is also its name, so Bone1 is still found at node 1.
    EXPECT_EQ(list[1].m_SkeletonIndex, 1);
    EXPECT_EQ(list[2].m_SkeletonIndex, -1);
}

TEST_F(AvatarTransformBindingsTest, HierarchyBindsHumanBonesFirstInPreOrder)
{
    AvatarConstant* avatar = BuildHumanoidRig(m_Blob, m_TOS);
    HierarchyBuilder scene;
    Transform& hips = scene.Add("Hips");
    // Same name and parent as the hips, hence the same path hash. Its position (5, 5, 5) would
    // show up in the bound pose if the wrong twin were taken.
    Transform& twin = scene.Add("Hips");
    Transform& spine = scene.Add("Spine", &hips);
    scene.Add("Prop");
    hips.SetLocalPosition(Vector3f(0.0f, 1.0f, 0.0f));
    twin.SetLocalPosition(Vector3f(5.0f, 5.0f, 5.0f));
    // Unit length, 0.36 + 0.64 = 1, so the same four numbers can be expected in the captured pose.
    spine.SetLocalRotation(Quaternionf(0.0f, 0.6f, 0.0f, 0.8f));

    dynamic_array<BindingTransform> list(kMemTempAlloc);
    CollectBindingTransforms(scene.Root(), kEmptyPathState, list, *avatar, true);
    // The root, the first Hips, its Spine, the second Hips and the Prop.
    EXPECT_EQ(list.size(), 5u); // both twins collected

    AvatarTransformBindings* bindings = CreateAvatarTransformBindings(scene.Root(), *avatar, m_Allocator);
    ASSERT_EQ(bindings->m_SkeletonNodeCount, 10u);
    EXPECT_EQ(bindings->m_ChangeMask, 3u);
    EXPECT_EQ(bindings->m_RootInstanceID, scene.Root().GetGameObject().GetInstanceID());
    // Node 0 is above the hips, so marked and bound; the prop is no human bone.
    EXPECT_EQ(bindings->m_Transforms[0], &scene.Root());
    EXPECT_EQ(bindings->m_Transforms[1], &hips);
    EXPECT_EQ(bindings->m_Transforms[2], &spine);
    EXPECT_EQ(bindings->m_Transforms[3], nullptr); // no chest in the scene
    // Prop exists in the scene and the rig has a node for it, but that node is not bound.
    EXPECT_EQ(bindings->m_Transforms[9], nullptr);
    ASSERT_NE(bindings->m_BoundPose, nullptr);
    // The first twin's position: the earlier transform in pre-order wins the node.
    EXPECT_EQ(bindings->m_BoundPose->m_X[1].t, float4(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(bindings->m_BoundPose->m_X[2].q, float4(0.0f, 0.6f, 0.0f, 0.8f));
    // Scale was never set on the hips; the fourth component is 1 here, where the position's is 0.
    EXPECT_EQ(bindings->m_BoundPose->m_X[1].s, float4(1.0f, 1.0f, 1.0f, 1.0f));
    DestroyAvatarTransformBindings(bindings, m_Allocator);
}

TEST_F(AvatarTransformBindingsTest, WithoutSkeletonOrHumanNothingIsBound)
{
    HierarchyBuilder scene;
    scene.Add("Hips");
    // An avatar record with nothing filled in: creation still returns a bindings object, which has
    // to be destroyed like any other.
    AvatarConstant* empty = NewBlobRecord<AvatarConstant>(m_Blob);
    AvatarTransformBindings* none = CreateAvatarTransformBindings(scene.Root(), *empty, m_Allocator);
    EXPECT_EQ(none->m_SkeletonNodeCount, 0u);
    EXPECT_EQ(none->m_Transforms, nullptr);
    EXPECT_EQ(none->m_BoundPose, nullptr);
    EXPECT_EQ(none->m_ChangeMask, 0u);
    DestroyAvatarTransformBindings(none, m_Allocator);

    // This rig has nodes but no human part, so the transform array and the pose exist while the
    // entries stay null.
    AvatarConstant* generic = BuildGenericRig(m_Blob, m_TOS, 3, -1);
    AvatarTransformBindings* unbound = CreateAvatarTransformBindings(scene.Root(), *generic, m_Allocator);
    EXPECT_NE(unbound->m_BoundPose, nullptr);
    EXPECT_EQ(unbound->m_Transforms[0], nullptr);
    EXPECT_EQ(unbound->m_ChangeMask, 0u);
    DestroyAvatarTransformBindings(unbound, m_Allocator);
}

TEST_F(AvatarTransformBindingsTest, HumanNodesOutsideTheSkeletonBindNothing)
{
    AvatarConstant* avatar = BuildHumanoidRig(m_Blob, m_TOS);
    // The rig has 10 nodes, so 40 lies past the end and -3 before the start. Both must be passed
    // over, not used as an index.
    avatar->m_HumanSkeletonIndexArray[0] = 40;
    avatar->m_HumanSkeletonIndexArray[1] = -3;
    HierarchyBuilder scene;
    Transform& hips = scene.Add("Hips");
    scene.Add("Spine", &hips);
    AvatarTransformBindings* bindings = CreateAvatarTransformBindings(scene.Root(), *avatar, m_Allocator);
    EXPECT_EQ(bindings->m_Transforms[0], nullptr); // the chain above a lost hips index is not marked
    EXPECT_EQ(bindings->m_Transforms[1], nullptr);
    EXPECT_EQ(bindings->m_Transforms[2], nullptr);
    DestroyAvatarTransformBindings(bindings, m_Allocator);
}

TEST_F(AvatarTransformBindingsTest, OptimizedVariantExposesSkinnedAndNamedChildren)
{
    // Must be installed before the bindings are created below, as the root bones are asked for at
    // that point.
    RootBoneTable rootBones;
    AvatarConstant* avatar = BuildGenericRig(m_Blob, m_TOS, 4, -1);
    HierarchyBuilder scene;
    // Names no node of the rig, so it can be exposed only through its skinned mesh.
    Transform& body = scene.Add("Body");
    Transform& bone1 = scene.Add("Bone1");
    Transform& plain = scene.Add("Plain");
    Transform& nested = scene.Add("Skinned", &plain);
    // The body's skinned mesh is rooted at node 3, the nested one's too,
    // but only direct children of the root are exposed.
    rootBones.m_RootBones[&body.GetGameObject()] = avatar->m_AvatarSkeleton->m_ID[3];
    rootBones.m_RootBones[&nested.GetGameObject()] = avatar->m_AvatarSkeleton->m_ID[3];
    // A root bone that names no node does not make a record.
    rootBones.m_RootBones[&plain.GetGameObject()] = 0x12345u;

    AvatarTransformBindings* bindings = CreateOptimizedAvatarBindings(scene.Root(), *avatar, m_Allocator);
    // Body qualifies by its root bone and Bone1 by its name. Plain fails on both counts, and
    // Skinned is one level too deep.
    ASSERT_EQ(bindings->m_ExposedTransformCount, 2u);
    EXPECT_EQ(bindings->m_ExposedTransforms[0].m_Transform, &body);
    // The two indices differ for a skinned child: Body is no node itself (-1) but follows node 3.
    // Bone1 is its own driver, so both of its indices are 1.
    EXPECT_EQ(bindings->m_ExposedTransforms[0].m_SkeletonIndex, -1);
    EXPECT_EQ(bindings->m_ExposedTransforms[0].m_DrivingNodeIndex, 3);
    EXPECT_EQ(bindings->m_ExposedTransforms[1].m_Transform, &bone1);
    EXPECT_EQ(bindings->m_ExposedTransforms[1].m_SkeletonIndex, 1);
    EXPECT_EQ(bindings->m_ExposedTransforms[1].m_DrivingNodeIndex, 1);
    // This variant fills just the exposed records, without a node count or a captured pose.
    EXPECT_EQ(bindings->m_SkeletonNodeCount, 0u);
    EXPECT_EQ(bindings->m_BoundPose, nullptr);

    // A destroyed exposed transform leaves its record empty.
    DestroyObjectChecked(&body.GetGameObject(), true);
    EXPECT_EQ(bindings->m_ExposedTransforms[0].m_Transform, nullptr);
    // The records do not move up when one is emptied, so Bone1 stays at index 1.
    EXPECT_EQ(bindings->m_ExposedTransforms[1].m_Transform, &bone1);
    DestroyAvatarTransformBindings(bindings, m_Allocator);
}

TEST_F(AvatarTransformBindingsTest, PoseWriteBackSkipsDestroyedBonesAndStartsAtFirstNode)
{
    AvatarConstant* avatar = BuildHumanoidRig(m_Blob, m_TOS);
    HierarchyBuilder scene;
    Transform& hips = scene.Add("Hips");
    Transform& spine = scene.Add("Spine", &hips);
    Transform& chest = scene.Add("Chest", &spine);
    AvatarTransformBindings* bindings = CreateAvatarTransformBindings(scene.Root(), *avatar, m_Allocator);
    // Dispatches the changes left from building the scene, so the bits checked below can come only
    // from the write-back.
    scene.Root().SendPendingChanges();

    SkeletonPose* pose = CreateSkeletonPose(*avatar->m_AvatarSkeleton, m_Allocator);
    for (uint32_t i = 0; i < pose->m_X.size(); ++i)
    {
        // The x coordinate is the node's index, so a written position shows which node it was
        // taken from.
        pose->m_X[i].t = float4(float(i), 0.0f, 0.0f, 0.0f);
        pose->m_X[i].q = float4(0.0f, 0.0f, 2.0f, 0.0f); // normalised on the way
    }

    // First node equal to the node count: nothing.
    SetTransformsFromPose(*bindings, *pose, uint32_t(bindings->m_SkeletonNodeCount));
    // Chest is node 3, so its x would be 3 had anything been written.
    EXPECT_EQ(chest.GetLocalPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(chest.GetPendingChangeBits(), 0u);

    // Destroyed while still bound: its slot has to be null before the next write, which passes
    // over node 3.
    DestroyObjectChecked(&chest.GetGameObject(), true);
    EXPECT_EQ(bindings->m_Transforms[3], nullptr);
    // Starts at node 2, the spine, so the hips at node 1 keep their position.
    SetTransformsFromPose(*bindings, *pose, 2);
    EXPECT_EQ(spine.GetLocalPosition(), Vector3f(2.0f, 0.0f, 0.0f));
    // The pose held (0, 0, 2, 0), of length 2; dividing by it gives (0, 0, 1, 0).
    EXPECT_EQ(spine.GetLocalRotation(), Quaternionf(0.0f, 0.0f, 1.0f, 0.0f));
    // No scale bit: a humanoid's write-back touches position and rotation.
    EXPECT_EQ(spine.GetPendingChangeBits(), kTransformChangePosition | kTransformChangeRotation);
    EXPECT_EQ(hips.GetLocalPosition(), Vector3f(0.0f, 0.0f, 0.0f)); // before the first node

    // The written values read back into a pose.
    SkeletonPose* read = CreateSkeletonPose(*avatar->m_AvatarSkeleton, m_Allocator);
    ReadTransformsIntoPose(*bindings, *read);
    EXPECT_EQ(read->m_X[2].t, float4(2.0f, 0.0f, 0.0f, 0.0f));
    // Node 3 has no transform any more, so its entry is expected to be a default xform.
    EXPECT_EQ(read->m_X[3], xform());
    DestroySkeletonPose(read, m_Allocator);
    DestroySkeletonPose(pose, m_Allocator);
    DestroyAvatarTransformBindings(bindings, m_Allocator);
}
} // namespace
} // namespace Nuvra::Testing
