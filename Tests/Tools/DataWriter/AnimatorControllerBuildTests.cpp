// An animator controller in content: its blob, names and clip list given
// field by field are stored with the blob's size, and the loaded controller
// binds its clips. An avatar's blob is stored the same way, and an animator
// in a scene keeps both.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialize/CopyBySerialization.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Tests/Tools/DataWriter/DataWriterTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Nuvra::Testing
{
namespace
{
using namespace DataWriter;
using json = nlohmann::json;

TEST(AnimatorControllerBuild, AControllerOfTwoLayersOverOneClipIsStoredAndBindsTheClip)
{
    ContentFolder content;
    TemporaryFolder output;
    const json keys = json::array({{{"time", 0.0f}, {"value", 1.0f}, {"inSlope", 0}, {"outSlope", 0}},
                                   {{"time", 1.0f}, {"value", 3.0f}, {"inSlope", 0}, {"outSlope", 0}}});
    const json clip = {
        {"id", "run"},
        {"class", "AnimationClip"},
        {"name", "Run"},
        {"fields",
         {{"m_FloatCurves",
           json::array(
               {{{"path", ""}, {"attribute", "Speed"}, {"classID", 95}, {"curve", {{"m_Curve", keys}}}}})}}}};
    const json layer = {{"data", {{"m_DefaultWeight", 1.0f}}}};
    const json controller = {
        {"id", "locomotion"},
        {"class", "AnimatorController"},
        {"name", "Locomotion"},
        {"fields",
         {{"m_Controller",
           {{"m_LayerArray", json::array({layer, layer})},
            {"m_StateMachineArray", json::array({{{"data", {{"m_MotionSetCount", 1}}}}})}}},
          {"m_TOS", json::array({{{"first", 7}, {"second", "Base Layer"}}})},
          {"m_AnimationClips", json::array({{{"ref", "run"}}})}}}};
    content.Write("project.json", R"({"managers": [], "scenes": ["scenes/Main.json"]})");
    content.Write("scenes/Main.json", json({{"objects", json::array({clip, controller})}}).dump());
    BuildOptions options;
    options.m_ContentRoot = content.Root();
    options.m_Destination = output.Path("Data");
    const BuildResult result = BuildDataFolder(options);
    ASSERT_TRUE(result.Succeeded()) << result.m_Error.Format();

    LoadedDataFolder loaded(output.Path("Data"));
    auto* stored = dynamic_cast<AnimatorController*>(
        loaded.Load("sharedassets0.assets", FindBuilt(result, "locomotion").m_PathID));
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->GetControllerConstant(), nullptr);
    EXPECT_EQ(stored->GetControllerConstant()->m_LayerArray.size(), 2u);
    EXPECT_EQ(stored->StringFromID(7), EngineString("Base Layer"));
    // The stored size is the blob's: a read fills one block of that size
    // to the byte.
    EXPECT_GT(stored->GetControllerSize(), 0u);
    dynamic_array<uint8_t> bytes(kMemSerialization);
    WriteObjectToBytes(*stored, bytes, kTransferNoFlags);
    auto* copy = static_cast<AnimatorController*>(
        ProduceObject(ClassIDs::AnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
    ReadObjectFromBytes(*copy, bytes, kTransferNoFlags);
    EXPECT_EQ(copy->GetBlobAllocator().GetBlockCount(), 1u);
    EXPECT_EQ(copy->GetBlobAllocator().GetTailCapacity(), stored->GetControllerSize());
    Motivo::memory::ChainedAllocator& blocks = copy->GetBlobAllocator();
    // Nothing is left in the block: one more byte opens a second one.
    blocks.Allocate(1, 1);
    EXPECT_EQ(blocks.GetBlockCount(), 2u);
    DestroySingleObject(copy);
    ASSERT_EQ(stored->GetAnimationClips().size(), 1u);
    const AnimationSetBindings* bindings = stored->GetAnimationSetBindings();
    ASSERT_NE(bindings, nullptr);
    ASSERT_EQ(bindings->m_FloatBindingCount, 1u);
    EXPECT_EQ(bindings->m_FloatBindings[0].attribute, Crc32("Speed", std::strlen("Speed")));
    EXPECT_NE(bindings->m_AnimationSet->m_Clips[0].m_Clip, nullptr);
}
TEST(AnimatorControllerBuild, AnAnimatorInASceneKeepsItsAvatarAndControllerAndTheAvatarItsSize)
{
    ContentFolder content;
    TemporaryFolder output;
    const json identity = {{"t", {{"x", 0}, {"y", 0}, {"z", 0}, {"w", 0}}},
                           {"q", {{"x", 0}, {"y", 0}, {"z", 0}, {"w", 1}}},
                           {"s", {{"x", 1}, {"y", 1}, {"z", 1}, {"w", 1}}}};
    json hips = identity;
    hips["t"]["y"] = 0.9f;
    const json pose = {{"data", {{"m_X", json::array({identity, hips})}}}};
    const json avatar = {
        {"id", "rig"},
        {"class", "Avatar"},
        {"name", "Rig"},
        {"fields",
         {{"m_Avatar",
           {{"m_AvatarSkeleton",
             {{"data",
               {{"m_Node", json::array({{{"m_ParentId", -1}, {"m_AxesId", -1}}, {{"m_ParentId", 0}, {"m_AxesId", -1}}})},
                {"m_ID", json::array({0, 1234})}}}}},
            {"m_AvatarSkeletonPose", pose},
            {"m_DefaultPose", pose},
            {"m_RootMotionBoneIndex", -1}}},
          {"m_TOS", json::array({{{"first", 1234}, {"second", "Hips"}}})}}}};
    const json controller = {
        {"id", "moves"},
        {"class", "AnimatorController"},
        {"name", "Moves"},
        {"fields",
         {{"m_Controller",
           {{"m_LayerArray", json::array({{{"data", {{"m_DefaultWeight", 1.0f}}}}})},
            {"m_StateMachineArray", json::array({{{"data", {{"m_MotionSetCount", 1}}}}})}}}}}};
    const json character = {
        {"id", "character"},
        {"class", "GameObject"},
        {"name", "Character"},
        {"fields", {{"m_IsActive", true}}},
        {"components",
         json::array({{{"id", "characterTransform"}, {"class", "Transform"}},
                      {{"id", "characterAnimator"},
                       {"class", "Animator"},
                       {"fields",
                        {{"m_Avatar", {{"ref", "rig"}}},
                         {"m_Controller", {{"ref", "moves"}}},
                         {"m_CullingMode", 1},
                         {"m_ApplyRootMotion", true}}}}})}};
    content.Write("project.json", R"({"managers": [], "scenes": ["scenes/Main.json"]})");
    content.Write("scenes/Main.json", json({{"objects", json::array({avatar, controller, character})}}).dump());
    BuildOptions options;
    options.m_ContentRoot = content.Root();
    options.m_Destination = output.Path("Data");
    const BuildResult result = BuildDataFolder(options);
    ASSERT_TRUE(result.Succeeded()) << result.m_Error.Format();

    LoadedDataFolder loaded(output.Path("Data"));
    auto* animator = dynamic_cast<Animator*>(loaded.Load("level0", FindBuilt(result, "characterAnimator").m_PathID));
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetCullingMode(), 1);
    EXPECT_TRUE(animator->GetApplyRootMotion());
    EXPECT_NE(animator->GetController(), nullptr);
    Avatar* rig = animator->GetAvatar();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(rig->GetAvatarConstant(), nullptr);
    const Motivo::Skeleton& skeleton = *rig->GetAvatarConstant()->m_AvatarSkeleton;
    ASSERT_EQ(skeleton.m_NodeCount, 2u);
    EXPECT_EQ(skeleton.m_Node[1].m_ParentId, 0);
    EXPECT_EQ(skeleton.m_ID[1], 1234u);
    EXPECT_FLOAT_EQ(rig->GetAvatarConstant()->m_DefaultPose->m_X[1].t.y, 0.9f);
    EXPECT_EQ(rig->GetTOS().at(1234), EngineString("Hips"));
    // The stored size is the blob's: the read took exactly one block.
    EXPECT_GT(rig->GetAvatarSize(), 0u);
    EXPECT_EQ(rig->GetBlobAllocator().GetBlockCount(), 1u);
    EXPECT_EQ(rig->GetBlobAllocator().GetTailCapacity(), rig->GetAvatarSize());
}
} // namespace
} // namespace Nuvra::Testing
