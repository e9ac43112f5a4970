/*
 * Builds repeatable pseudo-random poses from a seed and compares poses field by field. One
 * generator state is passed by reference through all the helpers, so a value depends on each draw
 * before it, and adding, dropping or reordering a draw changes everything drawn later. The
 * comparisons are layered: a pose is compared through its transforms, a transform through its
 * vectors, and the label grows on the way down so that a failure names the exact component.
 */
#include "Tests/Runtime/Animation/Motivo/Human/HumanPoseTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Nuvra::Motivo::Testing
{
namespace
{
// -1 .. 1, from a 32-bit xorshift.
float Next(uint32_t& state)
{
    // The state must not be zero: these shifts and exclusive-ors would keep it zero, and every
    // draw would be -1.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The low 24 bits fit a float exactly. A value of 0 gives -1 and 0x7FFFFF gives 0.
    return float(state & 0xFFFFFFu) / float(0x7FFFFF) - 1.0f;
}

// The draws are made one a statement, last component first: the order the
// poses' expected values were worked out with, whatever order a compiler
// gives a call's arguments.
float4 Vector(uint32_t& state)
{
    const float z = Next(state);
    const float y = Next(state);
    const float x = Next(state);
    return float4(x, y, z, 0.0f);
}

float4 Components(uint32_t& state)
{
    const float w = Next(state);
    const float z = Next(state);
    const float y = Next(state);
    const float x = Next(state);
    return float4(x, y, z, w);
}

xform RandomX(uint32_t& state)
{
    xform x;
    x.t = Vector(state);
    x.q = RandomRotation(state);
    const float4 scale = Vector(state);
    // Draws of -1 to 1 become scales of about 0.75 to 1.25, never zero or negative, so dividing by
    // a scale stays possible.
    x.s = float4(1.0f + 0.25f * scale.x, 1.0f + 0.25f * scale.y, 1.0f + 0.25f * scale.z, 1.0f);
    return x;
}

void RandomHand(HandPose& hand, uint32_t& state)
{
    hand.m_GrabX = RandomX(state);
    for (float& value : hand.m_DoFArray)
        value = Next(state);
    hand.m_Override = Next(state);
    hand.m_CloseOpen = Next(state);
    hand.m_InOut = Next(state);
    hand.m_Grab = Next(state);
}
} // namespace

float4 RandomRotation(uint32_t& state)
{
    float4 q = Components(state);
    // Moves w into 0.5 to 1, for example -0.6 to 0.8. The length is then at least 0.5, so the
    // division below cannot meet zero, and the rotation always has a positive w.
    q.w = 0.5f + 0.5f * std::fabs(q.w);
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return float4(q.x / length, q.y / length, q.z / length, q.w / length);
}

HumanPose RandomHumanPose(uint32_t seed)
{
    // The product wraps modulo 2^32, which is well defined for unsigned values. Adding 1 gives
    // seed 0 the state 1 instead of the zero the generator cannot leave.
    uint32_t state = seed * 2654435761u + 1u;
    HumanPose pose;
    pose.m_RootX = RandomX(state);
    pose.m_LookAtPosition = Vector(state);
    pose.m_LookAtWeight = Components(state);
    for (HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_X = RandomX(state);
        goal.m_WeightT = Next(state);
        goal.m_WeightR = Next(state);
        goal.m_HintT = Vector(state);
        goal.m_HintWeightT = Next(state);
    }
    RandomHand(pose.m_LeftHandPose, state);
    RandomHand(pose.m_RightHandPose, state);
    for (float& value : pose.m_DoFArray)
        value = Next(state);
    for (float4& value : pose.m_TDoFArray)
        value = Vector(state);
    return pose;
}

// The checks do not stop the test, so one call reports every component that differs, and a NaN
// fails. Rotations q and -q count as different here.
void ExpectFloat4Near(const float4& a, const float4& b, float tolerance, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what << ".x";
    EXPECT_NEAR(a.y, b.y, tolerance) << what << ".y";
    EXPECT_NEAR(a.z, b.z, tolerance) << what << ".z";
    EXPECT_NEAR(a.w, b.w, tolerance) << what << ".w";
}

void ExpectXformNear(const xform& a, const xform& b, float tolerance, const char* what)
{
    const std::string name(what);
    // The temporary strings live until the call returns, so passing their c_str() is valid.
    ExpectFloat4Near(a.t, b.t, tolerance, (name + ".t").c_str());
    ExpectFloat4Near(a.q, b.q, tolerance, (name + ".q").c_str());
    ExpectFloat4Near(a.s, b.s, tolerance, (name + ".s").c_str());
}

void ExpectPosesNear(const HumanPose& a, const HumanPose& b, float tolerance, bool everything)
{
    ExpectXformNear(a.m_RootX, b.m_RootX, tolerance, "root");
    for (int g = 0; g < kGoalCount; ++g)
    {
        const std::string name = "goal " + std::to_string(g);
        ExpectXformNear(a.m_GoalArray[size_t(g)].m_X, b.m_GoalArray[size_t(g)].m_X, tolerance, name.c_str());
        if (everything)
        {
            // Compared exactly whatever the tolerance, so everything suits operations that keep or
            // copy these fields unchanged.
            EXPECT_EQ(a.m_GoalArray[size_t(g)].m_WeightT, b.m_GoalArray[size_t(g)].m_WeightT) << name;
            EXPECT_EQ(a.m_GoalArray[size_t(g)].m_WeightR, b.m_GoalArray[size_t(g)].m_WeightR) << name;
            EXPECT_EQ(a.m_GoalArray[size_t(g)].m_HintT, b.m_GoalArray[size_t(g)].m_HintT) << name;
            EXPECT_EQ(a.m_GoalArray[size_t(g)].m_HintWeightT, b.m_GoalArray[size_t(g)].m_HintWeightT) << name;
        }
    }
    for (int j = 0; j < kMuscleCount; ++j)
        EXPECT_NEAR(a.m_DoFArray[size_t(j)], b.m_DoFArray[size_t(j)], tolerance) << "muscle " << j;
    for (int k = 0; k < kHandDoFCount; ++k)
    {
        EXPECT_NEAR(a.m_LeftHandPose.m_DoFArray[size_t(k)], b.m_LeftHandPose.m_DoFArray[size_t(k)], tolerance)
            << "left finger " << k;
        EXPECT_NEAR(a.m_RightHandPose.m_DoFArray[size_t(k)], b.m_RightHandPose.m_DoFArray[size_t(k)], tolerance)
            << "right finger " << k;
    }
    for (int k = 0; k < kTDoFCount; ++k)
        ExpectFloat4Near(a.m_TDoFArray[size_t(k)], b.m_TDoFArray[size_t(k)], tolerance,
                         ("translation " + std::to_string(k)).c_str());
    if (everything)
    {
        EXPECT_EQ(a.m_LookAtPosition, b.m_LookAtPosition);
        EXPECT_EQ(a.m_LookAtWeight, b.m_LookAtWeight);
        // Pointers to members let one loop body check both hands; a failure here does not say
        // which hand it was.
        for (const auto hand : {&HumanPose::m_LeftHandPose, &HumanPose::m_RightHandPose})
        {
            EXPECT_EQ((a.*hand).m_GrabX, (b.*hand).m_GrabX);
            EXPECT_EQ((a.*hand).m_Override, (b.*hand).m_Override);
            EXPECT_EQ((a.*hand).m_CloseOpen, (b.*hand).m_CloseOpen);
            EXPECT_EQ((a.*hand).m_InOut, (b.*hand).m_InOut);
            EXPECT_EQ((a.*hand).m_Grab, (b.*hand).m_Grab);
        }
    }
}
} // namespace Nuvra::Motivo::Testing
