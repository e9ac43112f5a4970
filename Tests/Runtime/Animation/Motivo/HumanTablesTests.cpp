// The human body plan: its one name table, the bone-to-muscle map, the
// translation bones, and the defaults of humans, hands and human poses.

#include "Runtime/Animation/Motivo/Human.h"
#include "Runtime/Animation/Motivo/HumanPose.h"
#include "Runtime/Animation/Motivo/HumanTables.h"
#include "Runtime/Animation/Motivo/MotivoAllocator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <string>

namespace Nuvra::Motivo
{
namespace
{
TEST(HumanBodyPlanNames, EachLookUpReadsItsOwnRangeOfTheOneTable)
{
    // The entries sit at the start, inside and towards the end of the ranges, so a start that is
    // off by one returns a neighbouring name and fails.
    const struct
    {
        const char* m_Got;
        const char* m_Expected;
    } cases[] = {
        {GetFingerName(0), "Thumb"},
        {GetFingerName(4), "Little"},
        {GetPhalanxName(0), "Proximal"},
        {GetPhalanxName(2), "Distal"},
        {GetFingerValueName(0), "1 Stretched"},
        {GetFingerDoFName(1), "Spread"},
        {GetFingerDoFName(3), "3 Stretched"},
        {GetBoneName(0), "Hips"},
        {GetBoneName(8), "Chest"},
        {GetBoneName(23), "Jaw"},
        {GetMuscleName(0), "Spine Front-Back"},
        {GetMuscleName(16), "Jaw Close"},
        {GetMuscleName(39), "Left Forearm Stretch"},
        {GetMuscleName(51), "Right Hand In-Out"},
    };
    // Compares the text and not the pointers, so it does not matter where the strings are stored.
    for (const auto& c : cases)
        EXPECT_STREQ(c.m_Got, c.m_Expected);

    // 88 names, none missing or repeated: a shifted entry would show twice.
    std::set<std::string> distinct;
    for (const char* name : kBodyPlanNames)
    {
        // The null check has to stop the test here, because building a std::string from a null
        // pointer is undefined.
        ASSERT_NE(name, nullptr);
        distinct.insert(name);
    }
    EXPECT_EQ(distinct.size(), 88u);
}

TEST(HumanBodyPlan, EveryMuscleSitsInExactlyOneBoneColumn)
{
    int uses[kMuscleCount] = {};
    for (const auto& row : kBoneMuscleMap)
    {
        for (int32_t muscle : row)
        {
            // An entry of -1 marks a column without a muscle. Both bounds are asserted before the
            // value is used as an index into uses.
            ASSERT_GE(muscle, -1);
            ASSERT_LT(muscle, kMuscleCount);
            if (muscle >= 0)
                ++uses[muscle];
        }
    }
    // A count of 0 is a muscle no bone drives, and 2 is one that two columns would both claim.
    for (int32_t muscle = 0; muscle < kMuscleCount; ++muscle)
        EXPECT_EQ(uses[muscle], 1) << GetMuscleName(muscle);
    // The first word of a muscle's name is its bone's (Chest, Left Foot ...).
    EXPECT_STREQ(GetMuscleName(kBoneMuscleMap[kChest][0]), "Chest Front-Back");
    EXPECT_STREQ(GetMuscleName(kBoneMuscleMap[kLeftFoot][1]), "Left Foot Twist In-Out");
    EXPECT_STREQ(GetMuscleName(kBoneMuscleMap[kJaw][2]), "Jaw Left-Right");
}

TEST(HumanBodyPlan, TranslationEntriesNameTheirBonesAndNothingOutsideSeven)
{
    // Entry 7 is the first past the end and -1 the first below the start. The two extreme integers
    // check that the range test holds on both sides without overflow.
    const struct
    {
        int32_t m_Entry;
        int32_t m_Bone;
    } cases[] = {
        {0, kSpine},        {1, kChest},         {2, kNeck}, {3, kLeftUpperLeg}, {4, kRightUpperLeg},
        {5, kLeftShoulder}, {6, kRightShoulder}, {7, -1},    {-1, -1},           {INT_MIN, -1},
        {INT_MAX, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTDoFBone(c.m_Entry), c.m_Bone) << c.m_Entry;
}

TEST(HumanDefaults, HumanInitRestoresEveryDefaultAndMassesAddUpToOne)
{
    Human human;
    // Scribble over every value, then restore.
    human.m_RootX.t = float4(1.0f, 2.0f, 3.0f, 4.0f);
    // Any address that is not null will do here, as the test only asks IsNull afterwards and never
    // reads through the pointer.
    human.m_Skeleton.Set(reinterpret_cast<Skeleton*>(&human));
    // The count is raised with no handles behind it, so a reset has to clear it without visiting
    // the elements.
    human.m_Handles.m_Count = 3;
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        human.m_HumanBoneIndex[bone] = bone;
        human.m_ColliderIndex[bone] = bone;
        human.m_HumanBoneMass[bone] = 9.0f;
    }
    human.m_Scale = 3.0f;
    human.m_LegStretch = 2.0f;
    human.m_HasTDoF = true;
    HumanInit(human);

    EXPECT_EQ(human.m_RootX, xform());
    EXPECT_TRUE(human.m_Skeleton.IsNull());
    EXPECT_EQ(human.m_Handles.size(), 0u);
    EXPECT_TRUE(human.m_Handles.m_Data.IsNull());
    float sum = 0.0f;
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        EXPECT_EQ(human.m_HumanBoneIndex[bone], -1);
        EXPECT_EQ(human.m_ColliderIndex[bone], -1);
        sum += human.m_HumanBoneMass[bone];
    }
    // The sum of many rounded fractions need not be exactly 1, hence the tolerance, while the
    // single values below are compared exactly.
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    // Masses are stored as shares of the whole body: 24 out of 82.5 is about 0.291. The jaw has no
    // share of its own.
    EXPECT_EQ(human.m_HumanBoneMass[kChest], 24.0f / 82.5f);
    EXPECT_EQ(human.m_HumanBoneMass[kJaw], 0.0f);
    // The order here must match the list of expected values below, since the two are compared by
    // position and a failure prints just that position.
    const float factors[] = {human.m_Scale,         human.m_ArmTwist,   human.m_ForeArmTwist,
                             human.m_UpperLegTwist, human.m_LegTwist,   human.m_ArmStretch,
                             human.m_LegStretch,    human.m_FeetSpacing};
    const float expected[] = {1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.05f, 0.05f, 0.0f};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(factors[i], expected[i]) << i;
    EXPECT_FALSE(human.m_HasLeftHand || human.m_HasRightHand || human.m_HasTDoF);

    // A new human and a new hand are their defaults already.
    Human fresh;
    // Compares the masses bit for bit, so a new human and one reset by HumanInit must hold the
    // very same floats.
    EXPECT_EQ(std::memcmp(fresh.m_HumanBoneMass.data(), human.m_HumanBoneMass.data(),
                          sizeof(float) * kHumanBoneCount),
              0);
    EXPECT_EQ(fresh.m_Scale, 1.0f);
    Hand hand;
    for (int32_t node : hand.m_HandBoneIndex)
        EXPECT_EQ(node, -1);
}

TEST(HumanDefaults, ANewHumanPoseHasIdentityTransformsAndZeroValues)
{
    memory::MotivoAllocator allocator(kMemAnimation);
    HumanPose* pose = CreateHumanPose(allocator);
    ASSERT_NE(pose, nullptr);
    // Checks for a 16-byte boundary, which aligned four-float SIMD loads and stores need.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pose) % 16, 0u);
    EXPECT_EQ(pose->m_RootX, xform());
    EXPECT_EQ(pose->m_LookAtWeight, float4());
    for (const HumanGoal& goal : pose->m_GoalArray)
    {
        EXPECT_EQ(goal.m_X, xform());
        EXPECT_EQ(goal.m_WeightT + goal.m_WeightR + goal.m_HintWeightT, 0.0f);
        EXPECT_EQ(goal.m_HintT, float4());
    }
    // Both hands go through the same checks, so a default set for one side only is noticed.
    for (const HandPose* hand : {&pose->m_LeftHandPose, &pose->m_RightHandPose})
    {
        EXPECT_EQ(hand->m_GrabX, xform());
        for (float value : hand->m_DoFArray)
            EXPECT_EQ(value, 0.0f);
        EXPECT_EQ(hand->m_Override + hand->m_CloseOpen + hand->m_InOut + hand->m_Grab, 0.0f);
    }
    for (float muscle : pose->m_DoFArray)
        EXPECT_EQ(muscle, 0.0f);
    for (const float4& translation : pose->m_TDoFArray)
        EXPECT_EQ(translation, float4());
    // The pose goes back to the allocator it came from. The ASSERT above leaves early only when
    // there is no pose, so nothing is left behind then.
    DestroyHumanPose(pose, allocator);
}
} // namespace
} // namespace Nuvra::Motivo
