// Level-of-detail selection: which levels a camera shows at an evaluation
// value, the fades, the per-renderer fade value, and camera states over a
// manual clock.

#include "Runtime/Camera/LODManager.h"
#include "Runtime/Core/Utilities/PlayerClock.h"

#include <gtest/gtest.h>

#include <bit>

namespace Nuvra::Testing
{
namespace
{
// Three levels below 10, 20 and 40; culled from 80 on.
LODGroupRecord MakeThreeLevelRecord()
{
    LODGroupRecord record;
    record.m_LevelCount = 3;
    record.m_UpperBounds[0] = 10.0f;
    record.m_UpperBounds[1] = 20.0f;
    record.m_UpperBounds[2] = 40.0f;
    record.m_CullingBound = 80.0f;
    return record;
}

// An orthographic camera evaluates every group at 2 x size / bias.
LODCameraParameters OrthographicForValue(float value)
{
    LODCameraParameters camera;
    camera.m_Orthographic = true;
    camera.m_OrthographicSize = value * 0.5f;
    return camera;
}

class LODManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Clock.SetSeconds(10.0);
        m_PreviousClock = SetPlayerClock(&m_Clock);
    }
    void TearDown() override { SetPlayerClock(m_PreviousClock); }

    // A fresh evaluation (the clock moves past the one-millisecond reuse).
    LODDataArray Evaluate(LODManager& manager, float value, int32_t cameraID = 1, float deltaTime = 0.1f)
    {
        m_Clock.Advance(0.01);
        return manager.EvaluateForCamera(OrthographicForValue(value), cameraID, deltaTime);
    }

    ManualPlayerClock m_Clock;
    PlayerClock* m_PreviousClock = nullptr;
};

TEST_F(LODManagerTest, OnlyTheReservedEntryAnswersNoGroupsAndNoFade)
{
    LODManager manager;
    const LODDataArray data = Evaluate(manager, 15.0f);
    ASSERT_EQ(data.m_Count, 1);
    EXPECT_EQ(data.m_Masks[0], 0);
    EXPECT_EQ(data.m_Fades[0], 0.0f);
    EXPECT_EQ(LODManager::ComputeLODFade(0, 0, data.m_Masks, data.m_Fades), 0.0f);
}

TEST_F(LODManagerTest, SelectsLevelsByValueStartLevelAndFadeWord)
{
    struct Case
    {
        const char* name;
        int32_t maximumLevel;
        float value;
        uint32_t levelOneFade; // fade word of level 1
        uint8_t mask;
        float fade;
    };
    const Case cases[] = {
        {"finer than level 1's bound", 0, 15.0f, 0, 0b010, 0.0f},
        {"just inside the last level", 0, 39.0f, 0, 0b100, 0.0f},
        {"a bound must be strictly above", 0, 40.0f, 0, 0, 0.0f},
        {"beyond every level", 0, 45.0f, 0, 0, 0.0f},
        {"at the culling bound", 0, 80.0f, 0, 0, 0.0f},
        {"maximum level 2 hides the finer ones", 2, 5.0f, 0, 0b100, 0.0f},
        {"inside a cross-fade band of width 4", 0, 17.0f, MakeLODFadeWidth(4.0f), 0b110, 0.75f},
        {"outside the band", 0, 15.0f, MakeLODFadeWidth(4.0f), 0b010, 0.0f},
        {"percentage fade halfway", 0, 15.0f, kLODFadePercentage, 0b010, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LODManager manager;
        manager.SetMaximumLODLevel(c.maximumLevel);
        LODGroupRecord record = MakeThreeLevelRecord();
        record.m_FadeWords[1] = c.levelOneFade;
        const int32_t group = manager.AddGroup(record);
        const LODDataArray data = Evaluate(manager, c.value);
        ASSERT_EQ(data.m_Count, 2);
        EXPECT_EQ(data.m_Masks[group], c.mask);
        EXPECT_FLOAT_EQ(data.m_Fades[group], c.fade);
    }
}

TEST_F(LODManagerTest, PerspectiveValueScalesWithDistanceAndBias)
{
    LODManager manager;
    LODGroupRecord record = MakeThreeLevelRecord();
    record.m_ReferencePoint = Vector3f(0.0f, 0.0f, -7.5f);
    const int32_t group = manager.AddGroup(record);
    LODCameraParameters camera;
    camera.m_FieldOfView = 90.0f; // 2 x tan(45 degrees) = 2: v = 2 x distance / bias

    m_Clock.Advance(0.01);
    EXPECT_EQ(manager.EvaluateForCamera(camera, 1, 0.1f).m_Masks[group], 0b010); // v = 15
    manager.SetLODBias(2.0f);
    m_Clock.Advance(0.01);
    EXPECT_EQ(manager.EvaluateForCamera(camera, 1, 0.1f).m_Masks[group], 0b001); // v = 7.5
}

TEST_F(LODManagerTest, RendererFadeValues)
{
    struct Case
    {
        const char* name;
        uint8_t shown;
        float fade;
        uint32_t rendererMask;
        float expected;
    };
    const Case cases[] = {
        {"in no group", 0b010, 0.5f, 0, 0.0f},
        {"one level shown carries the percentage", 0b010, 0.5f, 0b010, -0.5f},
        {"a negative stored fade gives none", 0b010, -0.25f, 0b010, 0.0f},
        {"the finer level of a cross-fade", 0b110, 0.75f, 0b010, 0.75f},
        {"the coarser level takes the complement", 0b110, 0.75f, 0b100, 0.25f},
        {"clamped away from 0.5 below", 0b110, 0.5f, 0b010, 0.4999f},
        {"clamped away from 0", 0b110, 0.0f, 0b010, 0.0001f},
        {"clamped away from 1", 0b110, 0.0f, 0b100, 0.9999f},
        {"a renderer of both levels", 0b110, 0.75f, 0b110, 0.0f},
        {"three levels shown", 0b111, 0.75f, 0b001, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const uint8_t masks[2] = {0, c.shown};
        const float fades[2] = {0.0f, c.fade};
        EXPECT_FLOAT_EQ(LODManager::ComputeLODFade(1, c.rendererMask, masks, fades), c.expected);
    }
}

TEST_F(LODManagerTest, AnimatedCrossFadeStepsAndFadesOut)
{
    LODManager manager;
    LODGroupRecord record = MakeThreeLevelRecord();
    record.m_FadeWords[1] = kLODFadeAnimatedBothWays;
    record.m_FadeWords[2] = kLODFadeAnimated;
    const int32_t group = manager.AddGroup(record);

    LODDataArray data = Evaluate(manager, 5.0f);
    EXPECT_EQ(data.m_Masks[group], 0b001);
    // Coarser: level 1 fades in from level 0, by 0.1 / 0.5 per evaluation.
    data = Evaluate(manager, 15.0f);
    EXPECT_EQ(data.m_Masks[group], 0b011);
    EXPECT_FLOAT_EQ(data.m_Fades[group], 1.0f);
    data = Evaluate(manager, 15.0f);
    EXPECT_FLOAT_EQ(data.m_Fades[group], 0.8f);
    for (int i = 0; i < 6; ++i)
        data = Evaluate(manager, 15.0f);
    EXPECT_EQ(data.m_Masks[group], 0b010);
    EXPECT_EQ(data.m_Fades[group], 0.0f);

    // Beyond the culling bound with an animated last level: the last level
    // fades out through the culled bit, then only that bit stays.
    data = Evaluate(manager, 30.0f);
    EXPECT_EQ(data.m_Masks[group], 0b100);
    data = Evaluate(manager, 90.0f);
    EXPECT_EQ(data.m_Masks[group], 0b1100);
    EXPECT_FLOAT_EQ(data.m_Fades[group], 1.0f);
    for (int i = 0; i < 6; ++i)
        data = Evaluate(manager, 90.0f);
    EXPECT_EQ(data.m_Masks[group], 0b1000);
}

TEST_F(LODManagerTest, EvaluationWithinAMillisecondReusesTheAnswer)
{
    LODManager manager;
    const int32_t group = manager.AddGroup(MakeThreeLevelRecord());
    Evaluate(manager, 15.0f);
    m_Clock.Advance(0.0005);
    EXPECT_EQ(manager.EvaluateForCamera(OrthographicForValue(5.0f), 1, 0.1f).m_Masks[group], 0b010);
    m_Clock.Advance(0.001);
    EXPECT_EQ(manager.EvaluateForCamera(OrthographicForValue(5.0f), 1, 0.1f).m_Masks[group], 0b001);
}

TEST_F(LODManagerTest, ACameraNotCulledForLongerThanTheFadeStartsAfresh)
{
    // With an animated fade from level 0 the kept state starts a fade; a
    // dropped one answers the plain level.
    for (const double gap : {0.2, 0.6})
    {
        SCOPED_TRACE(gap);
        LODManager manager;
        LODGroupRecord record = MakeThreeLevelRecord();
        record.m_FadeWords[1] = kLODFadeAnimatedBothWays;
        const int32_t group = manager.AddGroup(record);
        Evaluate(manager, 5.0f, 1);
        m_Clock.Advance(gap);
        Evaluate(manager, 5.0f, 2); // another camera's cull drops stale states
        EXPECT_EQ(manager.GetCameraStateCount(), gap > LODManager::kFadeDuration ? 1 : 2);
        const LODDataArray data = Evaluate(manager, 15.0f, 1);
        EXPECT_EQ(data.m_Masks[group], gap > LODManager::kFadeDuration ? 0b010 : 0b011);
    }
}

TEST_F(LODManagerTest, CameraStatesFollowTheTableAndCameraRemoval)
{
    LODManager manager;
    Evaluate(manager, 15.0f);
    // A group added after the camera's state was made is evaluated with it.
    const int32_t group = manager.AddGroup(MakeThreeLevelRecord());
    const LODDataArray data = Evaluate(manager, 15.0f);
    ASSERT_EQ(data.m_Count, 2);
    EXPECT_EQ(data.m_Masks[group], 0b010);

    manager.RemoveCamera(1);
    EXPECT_EQ(manager.GetCameraStateCount(), 0);
}

// A record's level count beyond eight must not walk into the words after the
// bounds (the fade words) or after the fade words (the unused ones).
TEST_F(LODManagerTest, ALevelCountAboveEightReadsEightLevels)
{
    LODManager manager;
    LODGroupRecord record;
    record.m_LevelCount = 1000;
    for (int level = 0; level < kMaxLODLevels; ++level)
        record.m_UpperBounds[level] = static_cast<float>(level + 1);
    record.m_CullingBound = 1.0e30f;
    // Read as a ninth bound and ninth fade width, these would show a fade.
    record.m_FadeWords[0] = std::bit_cast<uint32_t>(1.0e9f);
    record.m_Unused0[0] = std::bit_cast<uint32_t>(2.0e9f);
    const int32_t group = manager.AddGroup(record);
    const LODDataArray data = Evaluate(manager, 50.0f);
    EXPECT_EQ(data.m_Masks[group], 0);
    EXPECT_EQ(data.m_Fades[group], 0.0f);
    // Within eight the levels answer as usual.
    EXPECT_EQ(Evaluate(manager, 7.5f).m_Masks[group], 0x80);
}

TEST_F(LODManagerTest, ForcedMaskWins)
{
    LODManager manager;
    LODGroupRecord record = MakeThreeLevelRecord();
    record.m_ForcedMask = 0b101;
    const int32_t group = manager.AddGroup(record);
    const LODDataArray data = Evaluate(manager, 500.0f);
    EXPECT_EQ(data.m_Masks[group], 0b101);
    EXPECT_EQ(data.m_Fades[group], 0.0f);
}
} // namespace
} // namespace Nuvra::Testing
