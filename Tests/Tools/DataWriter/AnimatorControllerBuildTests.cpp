// An animator controller in content: its blob, names and clip list given
// field by field are stored with the blob's size, and the loaded controller
// binds its clips.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Core/Utilities/Crc32.h"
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
} // namespace
} // namespace Nuvra::Testing
