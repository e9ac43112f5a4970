// Human poses from clip curve values: which human curve fills which field,
// the defaults of curves a clip lacks (also slots past the values), the
// normalised rotations, the start of the value deltas, and the unsigned
// order of the curve table.

#include "Runtime/Animation/Motivo/Human/HumanPoseFromCurves.h"

#include "Runtime/Animation/Motivo/HumanCurveNames.h"
#include "Tests/Runtime/Animation/Motivo/Human/HumanPoseTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Nuvra::Motivo
{
namespace
{
using Testing::ExpectFloat4Near;

// Human slot h read from clip curve h + 3 holding the value 1000 + h.
struct EveryCurve
{
    EveryCurve()
    {
        for (int32_t h = 0; h < kHumanCurveCount; ++h)
            constant.m_IndexArray[size_t(h)] = h + 3;
        values.resize(kHumanCurveCount + 3);
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = 1000.0f + float(i) - 3.0f;
    }
    ClipMuscleConstant constant;
    std::vector<float> values;
};

TEST(HumanPoseFromCurves, SlotsFillTheirFields)
{
    EveryCurve clip;
    HumanPose pose;
    HumanPoseFromCurveValues(clip.constant, clip.values.data(), uint32_t(clip.values.size()), pose);
    const struct
    {
        const char* m_Field;
        float m_Value;
        float m_Slot;
    } cases[] = {
        {"root t.x", pose.m_RootX.t.x, 7},          {"root t.y", pose.m_RootX.t.y, 8},
        {"root t.z", pose.m_RootX.t.z, 9},          {"goal 2 t.z", pose.m_GoalArray[2].m_X.t.z, 30},
        {"muscle 0", pose.m_DoFArray[0], 42},       {"muscle 51", pose.m_DoFArray[51], 93},
        {"left finger 0", pose.m_LeftHandPose.m_DoFArray[0], 94},
        {"right finger 19", pose.m_RightHandPose.m_DoFArray[19], 133},
        {"translation 0 x", pose.m_TDoFArray[0].x, 134}, {"translation 6 z", pose.m_TDoFArray[6].z, 154},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.m_Value, 1000.0f + c.m_Slot) << c.m_Field;
    EXPECT_EQ(pose.m_TDoFArray[6].w, 0.0f);
    EXPECT_EQ(pose.m_RootX.s, float4(1, 1, 1, 1));

    // Goal 2's rotation from slots 31-34, normalised.
    const float4 raw(1031.0f, 1032.0f, 1033.0f, 1034.0f);
    const float length = std::sqrt(raw.x * raw.x + raw.y * raw.y + raw.z * raw.z + raw.w * raw.w);
    ExpectFloat4Near(pose.m_GoalArray[2].m_X.q,
                     float4(raw.x / length, raw.y / length, raw.z / length, raw.w / length), 1e-6f, "goal 2 q");
}

TEST(HumanPoseFromCurves, ClipWithoutHumanCurvesGivesIdentitiesAndZeros)
{
    ClipMuscleConstant constant; // every slot -1
    HumanPose pose = Testing::RandomHumanPose(4);
    const HumanPose before = pose;
    const float values[2] = {5.0f, 6.0f};
    HumanPoseFromCurveValues(constant, values, 2, pose);
    HumanPose expected = before;
    expected.m_RootX = xform();
    for (int g = 0; g < kGoalCount; ++g)
    {
        expected.m_GoalArray[size_t(g)].m_X.t = float4();
        expected.m_GoalArray[size_t(g)].m_X.q = float4(0, 0, 0, 1);
    }
    expected.m_DoFArray = {};
    expected.m_LeftHandPose.m_DoFArray = {};
    expected.m_RightHandPose.m_DoFArray = {};
    for (float4& t : expected.m_TDoFArray)
        t = float4();
    Testing::ExpectPosesNear(pose, expected, 0.0f, true); // goal scales, weights and hints kept
}

TEST(HumanPoseFromCurves, RootRotationIsNormalisedAndSlotsPastTheValuesReadAsMissing)
{
    ClipMuscleConstant constant;
    for (int i = 0; i < 4; ++i)
        constant.m_IndexArray[size_t(10 + i)] = i;
    for (const float4& raw : {float4(0, 0, 0.7071f, 0.7071f), float4(0, 0, 2, 2)})
    {
        const float values[4] = {raw.x, raw.y, raw.z, raw.w};
        HumanPose pose;
        HumanPoseFromCurveValues(constant, values, 4, pose);
        ExpectFloat4Near(pose.m_RootX.q, float4(0, 0, 0.70710678f, 0.70710678f), 1e-5f, "root q");
    }
    // All four rotation curves at 0: no direction, the identity (not NaN).
    const float zeros[4] = {};
    HumanPose zero;
    HumanPoseFromCurveValues(constant, zeros, 4, zero);
    EXPECT_EQ(zero.m_RootX.q, float4(0, 0, 0, 1));

    // Stored slots naming values the source does not hold read as missing.
    constant.m_IndexArray[42] = 40;
    constant.m_IndexArray[13] = 1u << 30;
    HumanPose past;
    HumanPoseFromCurveValues(constant, zeros, 4, past);
    EXPECT_EQ(past.m_DoFArray[0], 0.0f);
    EXPECT_EQ(past.m_RootX.q, float4(0, 0, 0, 1));
}

TEST(HumanPoseFromCurves, DeltaStartAndReferencePose)
{
    ClipMuscleConstant constant;
    constant.m_IndexArray[kMuscleCurveStart + 5] = 1;
    ValueDelta deltas[2] = {{0.0f, 0.0f}, {0.25f, 0.75f}};
    constant.m_ValueArrayDelta.m_Count = 2;
    constant.m_ValueArrayDelta.m_Data.Set(deltas);
    HumanPose pose;
    HumanPoseFromDeltaStart(constant, constant.m_ValueArrayDelta, pose);
    EXPECT_EQ(pose.m_DoFArray[5], 0.25f);

    // A reference pose shorter than the slot reads the muscle as 0.
    float reference[2] = {0.0f, -0.5f};
    constant.m_ValueArrayReferencePose.m_Count = 2;
    constant.m_ValueArrayReferencePose.m_Data.Set(reference);
    HumanPoseFromReferencePose(constant, pose);
    EXPECT_EQ(pose.m_DoFArray[5], -0.5f);
    constant.m_ValueArrayReferencePose.m_Count = 1;
    HumanPoseFromReferencePose(constant, pose);
    EXPECT_EQ(pose.m_DoFArray[5], 0.0f);
}

TEST(HumanPoseFromCurves, CurveTableOrdersCrcsUnsigned)
{
    const HumanCurveId small{1, 0x7FFFFFFFu};
    const HumanCurveId large{0, 0x80000000u};
    EXPECT_TRUE(CompareHumanCurveCRC(small, large));
    EXPECT_FALSE(CompareHumanCurveCRC(large, small));
    EXPECT_FALSE(CompareHumanCurveCRC(large, large));

    InitializeHumanCurveNames();
    const HumanCurveId* table = GetHumanCurveTable();
    ASSERT_NE(table, nullptr);
    bool sawHigh = false;
    bool sawLow = false;
    for (int32_t i = 1; i < kHumanCurveCount; ++i)
        EXPECT_LE(table[i - 1].m_Id, table[i].m_Id) << i;
    for (int32_t i = 0; i < kHumanCurveCount; ++i)
    {
        (table[i].m_Id >= 0x80000000u ? sawHigh : sawLow) = true;
        EXPECT_EQ(FindHumanCurveIndex(table[i].m_Id), table[i].m_Index);
    }
    // The names hash to both halves, so a signed order would differ.
    EXPECT_TRUE(sawHigh);
    EXPECT_TRUE(sawLow);
    EXPECT_GE(table[kHumanCurveCount - 1].m_Id, 0x80000000u);
}
} // namespace
} // namespace Nuvra::Motivo
