// Animation clips built from their curve lists: a compressed clip passes
// the read-back check and stores its rotations compressed; a clip the
// animator plays gets a muscle clip that samples as its keys do and one
// stored binding per curve group; a legacy clip gets neither; curve lists
// the animator cannot play fail the build naming the field.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Motivo/ClipSampling.h"
#include "Runtime/Animation/Motivo/HumanCurveNames.h"
#include "Runtime/Animation/Motivo/MotivoAllocator.h"
#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/Objects/Object.h"
#include "Tests/Tools/DataWriter/DataWriterTestSupport.h"
#include "Tools/DataWriter/AnimationClipDerivation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace Nuvra::Testing
{
namespace
{
using namespace DataWriter;
using json = nlohmann::json;

// Most tests here describe a clip as JSON, build a one-scene Data folder from it, load the clip
// back and inspect what the build derived. The walk clip is their common source, and the order of
// its curves fixes the curve numbers 0 to 8 that the checks use. The stepped-key test goes round
// the build and calls the derivation directly on a clip it makes in memory. Names are compared
// through their CRC-32, the form in which the bindings store them.
uint32_t Crc(const char* text)
{
    return Crc32(text, std::strlen(text));
}

class AnimationClipBuild : public ::testing::Test
{
protected:
    // A scene holding the one clip document.
    BuildResult Build(const json& clip)
    {
        // A test may call Build several times. The content file names and the destination stay the
        // same, so a result has to be inspected before the next call builds over it.
        m_Content.Write("project.json", R"({"managers": [], "scenes": ["scenes/Main.json"]})");
        // json::array is spelled out because a braced list on its own may be read as an object
        // when its elements look like key and value pairs.
        json scene = {{"objects", json::array({clip})}};
        m_Content.Write("scenes/Main.json", scene.dump());
        BuildOptions options;
        options.m_ContentRoot = m_Content.Root();
        options.m_Destination = m_Output.Path("Data");
        return BuildDataFolder(options);
    }

    static json Curve(const json& keys) { return {{"m_Curve", keys}, {"m_PreInfinity", 2}, {"m_PostInfinity", 2}}; }
    static json Vec(float x, float y, float z) { return {{"x", x}, {"y", y}, {"z", z}}; }
    static json Quat(float x, float y, float z, float w) { return {{"x", x}, {"y", y}, {"z", z}, {"w", w}}; }

    // Hips moving with eased keys, a rotation, and two animator values: a
    // muscle (humanoid) starting after the clip, and a parameter.
    static json WalkClip(bool legacy, bool compressed)
    {
        // The slopes differ between components, so a mixed-up component or a dropped slope shows
        // in the samples. For x between the first two keys, a cubic Hermite gives 0.4375 at 0.25
        // s, where a straight line would give 0.5.
        const json hipsKeys = json::array(
            {{{"time", 0.0f}, {"value", Vec(0, 0, 0)}, {"inSlope", Vec(0, 0, 0)}, {"outSlope", Vec(1, 2, 0)}},
             {{"time", 0.5f}, {"value", Vec(1, 0.5f, 0)}, {"inSlope", Vec(2, 0, 0)}, {"outSlope", Vec(2, 0, 0)}},
             {{"time", 1.0f}, {"value", Vec(2, 0, 1)}, {"inSlope", Vec(0, -1, 3)}, {"outSlope", Vec(0, 0, 0)}}});
        // A quaternion holds the sine and cosine of half the angle, so this is a turn of 0.5
        // radians about y, and already of unit length.
        const float s = std::sin(0.25f);
        const float c = std::cos(0.25f);
        const json turnKeys = json::array(
            {{{"time", 0.0f}, {"value", Quat(0, 0, 0, 1)}, {"inSlope", Quat(0, 0, 0, 0)}, {"outSlope", Quat(0, 0, 0, 0)}},
             {{"time", 1.0f}, {"value", Quat(0, s, 0, c)}, {"inSlope", Quat(0, 0, 0, 0)}, {"outSlope", Quat(0, 0, 0, 0)}}});
        // These keys span only 0.25 to 0.75 of a clip that lasts from 0 to 1, so the value must be
        // held on both sides: 0.5 before the first key and 0 after the last.
        const json muscleKeys = json::array({{{"time", 0.25f}, {"value", 0.5f}, {"inSlope", 0}, {"outSlope", -1}},
                                             {{"time", 0.75f}, {"value", 0.0f}, {"inSlope", 1}, {"outSlope", 0}}});
        // The last key lies at 0.6, so the value stays at 3 for the rest of the clip.
        const json speedKeys = json::array({{{"time", 0.0f}, {"value", 1.0f}, {"inSlope", 0}, {"outSlope", 0}},
                                            {{"time", 0.6f}, {"value", 3.0f}, {"inSlope", 0}, {"outSlope", 0}}});
        // Positions come first, then rotations, then floats, and the derived clip numbers its
        // curves in that order: Hips takes 0 to 2, Spine 3 to 6, the muscle 7 and Speed 8. A curve
        // added here shifts the indices used in the tests.
        json fields = {
            {"m_Legacy", legacy},
            {"m_Compressed", compressed},
            {"m_PositionCurves", json::array({{{"path", "Hips"}, {"curve", Curve(hipsKeys)}}})},
            {"m_RotationCurves", json::array({{{"path", "Hips/Spine"}, {"curve", Curve(turnKeys)}}})},
            {"m_FloatCurves",
             json::array({{{"path", ""}, {"attribute", "Spine Front-Back"}, {"classID", 95}, {"curve", Curve(muscleKeys)}},
                          {{"path", ""}, {"attribute", "Speed"}, {"classID", 95}, {"curve", Curve(speedKeys)}}})},
            {"m_SampleRate", 30.0f},
        };
        // The id is what FindBuilt looks up, what a "ref" names and what a build error reports as
        // its object.
        return {{"id", "walk"}, {"class", "AnimationClip"}, {"name", "Walk"}, {"fields", fields}};
    }

    AnimationClip* Load(const BuildResult& result, LoadedDataFolder& loaded)
    {
        // The build result turns the document's id into the path ID under which the clip is
        // stored. An object of another class comes back as null through the cast.
        return dynamic_cast<AnimationClip*>(loaded.Load("sharedassets0.assets", FindBuilt(result, "walk").m_PathID));
    }

    // The test framework constructs a new fixture for each test, so both folders are fresh per
    // test but shared by all builds within one.
    ContentFolder m_Content;
    TemporaryFolder m_Output;
};

TEST_F(AnimationClipBuild, AnAnimatorClipGetsAMuscleClipThatSamplesAsItsKeys)
{
    // Both storage forms must lead to the same derived data, so the whole set of checks runs for
    // each.
    for (const bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        const BuildResult result = Build(WalkClip(false, compressed));
        ASSERT_TRUE(result.Succeeded()) << result.m_Error.Format();
        LoadedDataFolder loaded(m_Output.Path("Data"));
        AnimationClip* clip = Load(result, loaded);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->IsCompressed(), compressed);
        // The rotation came back through the compressed list when compressed.
        ASSERT_EQ(clip->GetRotationCurves().size(), 1u);
        ASSERT_EQ(clip->GetRotationCurves()[0].curve.GetKeyCount(), 2);
        // The tolerance is wider for rotations than for the other curves because the compressed
        // form keeps them with less precision.
        EXPECT_NEAR(clip->GetRotationCurves()[0].curve.GetKey(1).value.y, std::sin(0.25f), 1e-3f);

        const Motivo::ClipMuscleConstant* muscle = clip->GetMuscleClip();
        ASSERT_NE(muscle, nullptr);
        // The stored size is what the read takes: the blob lands in the one
        // block reserved for it.
        EXPECT_GT(clip->GetMuscleClipSize(), 0u);
        EXPECT_EQ(clip->GetClipAllocator().GetBlockCount(), 1u);
        EXPECT_FLOAT_EQ(muscle->m_StartTime, 0.0f);
        // The length comes from the longest curves: Hips and Spine end at 1, although the muscle
        // ends at 0.75 and Speed at 0.6.
        EXPECT_FLOAT_EQ(muscle->m_StopTime, 1.0f);
        const Motivo::Clip& curves = *muscle->m_Clip;
        // Three position components, four rotation components, two values.
        ASSERT_EQ(Motivo::GetClipCurveCount(curves), 9u);
        // The array is indexed by human curve and holds the number of the clip curve that drives
        // it. Three position and four rotation components come before the floats, so the first
        // float is curve 7.
        EXPECT_EQ(muscle->m_IndexArray[Motivo::FindHumanCurveIndex(Crc("Spine Front-Back"))], 7);

        // Each curve component samples as the clip's keys evaluate.
        Motivo::memory::MotivoAllocator allocator(kMemAnimation);
        // The memory is sized for the clip's nine curves and must go back to the allocator it came
        // from, which happens after the loop. The loop uses EXPECT, so a wrong sample does not
        // skip that step.
        Motivo::ClipMemory* memory = Motivo::CreateClipMemory(curves, 9, allocator);
        // The times cover the hold before the muscle's first key (0 and 0.1), a key hit exactly
        // (0.5), both sides of the end of Speed (0.59 and 0.6) and the hold after both float
        // curves end (0.8 and 1).
        for (const float time : {0.0f, 0.1f, 0.3f, 0.5f, 0.59f, 0.6f, 0.8f, 1.0f})
        {
            SCOPED_TRACE(time);
            const Vector3f hips = clip->GetPositionCurves()[0].curve.EvaluateClamp(time);
            EXPECT_NEAR(Motivo::EvaluateClipCurve(curves, time, *memory, 0), hips.x, 1e-4f);
            EXPECT_NEAR(Motivo::EvaluateClipCurve(curves, time, *memory, 1), hips.y, 1e-4f);
            EXPECT_NEAR(Motivo::EvaluateClipCurve(curves, time, *memory, 2), hips.z, 1e-4f);
            const Quaternionf turn = clip->GetRotationCurves()[0].curve.EvaluateClamp(time);
            // The rotation's components are curves 3 to 6 in x, y, z, w order, so y is 4. It is
            // the component that carries the turn; x and z are zero in both keys.
            EXPECT_NEAR(Motivo::EvaluateClipCurve(curves, time, *memory, 4), turn.y, 1e-3f);
            EXPECT_NEAR(Motivo::EvaluateClipCurve(curves, time, *memory, 7),
                        clip->GetFloatCurves()[0].curve.EvaluateClamp(time), 1e-4f);
            EXPECT_NEAR(Motivo::EvaluateClipCurve(curves, time, *memory, 8),
                        clip->GetFloatCurves()[1].curve.EvaluateClamp(time), 1e-4f);
        }
        Motivo::DestroyClipMemory(memory, allocator);
        // The muscle holds its first value before its first key; start and stop values.
        EXPECT_FLOAT_EQ(muscle->m_ValueArrayDelta[7].m_Start, 0.5f);
        // Speed reaches 3 at 0.6 and holds it, so that is also its value at the stop time of 1.
        EXPECT_FLOAT_EQ(muscle->m_ValueArrayDelta[8].m_Stop, 3.0f);

        // One stored binding per curve group, in curve order.
        const auto& bindings = clip->GetBindingConstant().genericBindings;
        // Four groups cover the nine curves: 3 + 4 + 1 + 1.
        ASSERT_EQ(bindings.size(), 4u);
        // Position and rotation bindings carry a small fixed number as their attribute, while the
        // float curves carry the hash of their attribute's name.
        const struct
        {
            uint32_t m_Path;
            uint32_t m_Attribute;
            uint16_t m_ClassID;
        } expected[] = {{Crc("Hips"), 1, 4}, {Crc("Hips/Spine"), 2, 4}, {0, Crc("Spine Front-Back"), 95}, {0, Crc("Speed"), 95}};
        for (size_t i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(bindings[i].path, expected[i].m_Path);
            EXPECT_EQ(bindings[i].attribute, expected[i].m_Attribute);
            EXPECT_EQ(bindings[i].classID, expected[i].m_ClassID);
        }
    }
}

// Content cannot write an infinite slope, so the stepped key is made here.
TEST_F(AnimationClipBuild, ASteppedKeyHoldsItsValueUntilTheNextKey)
{
    // This clip belongs to no loaded folder, so the test has to destroy it itself, and only after
    // the last use of the curves that live inside it.
    auto* clip = static_cast<AnimationClip*>(
        ProduceObject(ClassIDs::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    FloatCurve& curve = clip->GetFloatCurves().emplace_back();
    curve.attribute = "Speed";
    curve.classID = ClassIDs::Animator;
    Keyframe first(0.0f, 1.0f);
    // The step is marked on both sides of the segment: an infinite slope out of the first key and
    // into the second.
    first.outSlope = std::numeric_limits<float>::infinity();
    Keyframe second(0.5f, 3.0f);
    second.inSlope = std::numeric_limits<float>::infinity();
    curve.curve.AddKey(first);
    curve.curve.AddKey(second);
    std::string error;
    ASSERT_TRUE(DeriveAnimationClipData(*clip, error)) << error;
    const Motivo::Clip& curves = *clip->GetMuscleClip()->m_Clip;
    Motivo::memory::MotivoAllocator allocator(kMemAnimation);
    Motivo::ClipMemory* memory = Motivo::CreateClipMemory(curves, 1, allocator);
    // Any blend towards 3 would show at 0.49, just before the second key. At exactly 0.5 the new
    // value already applies.
    EXPECT_FLOAT_EQ(Motivo::EvaluateClipCurve(curves, 0.25f, *memory, 0), 1.0f);
    EXPECT_FLOAT_EQ(Motivo::EvaluateClipCurve(curves, 0.49f, *memory, 0), 1.0f);
    EXPECT_FLOAT_EQ(Motivo::EvaluateClipCurve(curves, 0.5f, *memory, 0), 3.0f);
    Motivo::DestroyClipMemory(memory, allocator);
    DestroySingleObject(clip);
}

// The derived muscle clip replaces the document's, but how the clip plays
// stays as the document gave it: a looping state needs its clip's loop.
TEST_F(AnimationClipBuild, TheDocumentsPlaySettingsOutliveTheDerivedMuscleClip)
{
    json clip = WalkClip(false, false);
    // The stop time of 9 contradicts the curves, which end at 1, so the checks can tell a kept
    // setting from a derived one.
    clip["fields"]["m_MuscleClip"] = {{"m_LoopTime", true}, {"m_Mirror", true}, {"m_CycleOffset", 0.25f},
                                      {"m_StopTime", 9.0f}};
    const BuildResult result = Build(clip);
    ASSERT_TRUE(result.Succeeded()) << result.m_Error.Format();
    LoadedDataFolder loaded(m_Output.Path("Data"));
    // The muscle clip is part of the loaded clip, so the loaded folder has to stay alive while it
    // is read.
    const Motivo::ClipMuscleConstant* muscle = Load(result, loaded)->GetMuscleClip();
    ASSERT_NE(muscle, nullptr);
    EXPECT_TRUE(muscle->m_LoopTime);
    EXPECT_TRUE(muscle->m_Mirror);
    EXPECT_FLOAT_EQ(muscle->m_CycleOffset, 0.25f);
    // What the curves decide is derived, whatever the document said.
    EXPECT_FLOAT_EQ(muscle->m_StopTime, 1.0f);
    EXPECT_EQ(Motivo::GetClipCurveCount(*muscle->m_Clip), 9u);
}

TEST_F(AnimationClipBuild, ALegacyClipKeepsItsCurvesAndGetsNoMuscleClip)
{
    // The clip is both legacy and compressed, so its rotation list must survive the compressed
    // form even though no muscle clip is derived.
    const BuildResult result = Build(WalkClip(true, true));
    ASSERT_TRUE(result.Succeeded()) << result.m_Error.Format();
    LoadedDataFolder loaded(m_Output.Path("Data"));
    AnimationClip* clip = Load(result, loaded);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsLegacy());
    EXPECT_EQ(clip->GetRotationCurves().size(), 1u);
    EXPECT_EQ(clip->GetMuscleClip(), nullptr);
    EXPECT_TRUE(clip->GetBindingConstant().genericBindings.empty());
}

TEST_F(AnimationClipBuild, CurvesTheAnimatorCannotPlayFailTheBuild)
{
    const json eulerKeys = json::array({{{"time", 0.0f}, {"value", Vec(0, 90, 0)}, {"inSlope", Vec(0, 0, 0)},
                                         {"outSlope", Vec(0, 0, 0)}}});
    // The reference names the clip itself, the one object in the scene, so it resolves and the
    // failure can only come from the kind of curve. These curves are a bare list of keys without
    // the wrapper that Curve adds.
    const json pptrKeys = json::array({{{"time", 0.0f}, {"value", {{"ref", "walk"}}}}});
    const struct
    {
        const char* m_Field;
        json m_Curves;
    } cases[] = {
        {"m_EulerCurves", json::array({{{"path", "Hips"}, {"curve", Curve(eulerKeys)}}})},
        {"m_PPtrCurves", json::array({{{"path", ""}, {"attribute", "m_Sprite"}, {"classID", 212}, {"curve", pptrKeys}}})},
    };
    for (const auto& bad : cases)
    {
        SCOPED_TRACE(bad.m_Field);
        // Starting from a new walk clip each time keeps the field of an earlier case out of this
        // one.
        json clip = WalkClip(false, false);
        clip["fields"][bad.m_Field] = bad.m_Curves;
        const BuildResult result = Build(clip);
        ASSERT_FALSE(result.Succeeded());
        EXPECT_EQ(result.m_Error.m_Object, "walk");
        // The field is looked for in the message text, where the build names it, and not in the
        // error's separate field member.
        EXPECT_NE(result.m_Error.m_Message.find(bad.m_Field), std::string::npos) << result.m_Error.m_Message;
        // The same curves are fine on a legacy clip.
        clip["fields"]["m_Legacy"] = true;
        // Only the legacy flag differs from the build that just failed, so the refusal depends on
        // the animator having to play the curves.
        EXPECT_TRUE(Build(clip).Succeeded());
    }
}
} // namespace
} // namespace Nuvra::Testing
