/*
 * Checks SpeedTree wind from a single curve lookup up to the manager that drives many winds from
 * the wind zones. Most tests take a settled wind at time 10, give it a target with SetTarget, move
 * time on with SetTime or Advance, and read the shader vectors from m_Outputs. SetTarget starts
 * its transitions at the wind's current time, so the time has to be set first. The random
 * generator, the zone list and the manager are shared state, so tests reset the first and take
 * their own entries out of the others.
 */
#include "Runtime/Meshes/SpeedTreeWind.h"

#include "Runtime/Core/Memory/PoolAllocator.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace Nuvra::Testing
{
namespace
{
// A wind that has reached direction +x at strength 0 at time 10.
SpeedTreeWind MakeSettledWind(float strengthResponse, float directionResponse)
{
    SpeedTreeWind wind;
    wind.m_StrengthResponse = strengthResponse;
    wind.m_DirectionResponse = directionResponse;
    wind.SetTime(10.0);
    return wind;
}

void ExpectVector(const Vector4f& v, float x, float y, float z, float w, const char* what)
{
    EXPECT_NEAR(v.x, x, 1e-5f) << what;
    EXPECT_NEAR(v.y, y, 1e-5f) << what;
    EXPECT_NEAR(v.z, z, 1e-5f) << what;
    EXPECT_NEAR(v.w, w, 1e-5f) << what;
}

// A curve is ten parameters in a row, and strength 0 to 1 maps to positions 0 to 9. Squares are
// used because they don't lie on a line: picking the nearest sample at 4.5 would give 16 or 25,
// and blending only the two end samples would give 40.5.
TEST(SpeedTreeWind, CurvesReadSampleNineAtFullStrengthAndInterpolateBetweenSamples)
{
    SpeedTreeWind wind;
    for (int32_t i = 0; i < 10; ++i)
        wind.m_Params[kWindParamGlobalBend + i] = static_cast<float>(i * i);
    EXPECT_FLOAT_EQ(wind.Curve(kWindParamGlobalBend, 1.0f), 81.0f);
    EXPECT_FLOAT_EQ(wind.Curve(kWindParamGlobalBend, 0.0f), 0.0f);
    // 9 x 0.5 = 4.5: halfway between samples 4 (16) and 5 (25).
    EXPECT_FLOAT_EQ(wind.Curve(kWindParamGlobalBend, 0.5f), 20.5f);
}

TEST(SpeedTreeWind, DirectionTransitionsTakeTheResponseTimeScaledByTheTurn)
{
    // The two response times differ, so a direction transition that used the strength's 4 would be
    // seen.
    SpeedTreeWind wind = MakeSettledWind(4.0f, 2.0f);
    wind.SetTarget(Vector3f(-1.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_DOUBLE_EQ(wind.m_DirectionStart, 10.0);
    EXPECT_DOUBLE_EQ(wind.m_DirectionEnd - wind.m_DirectionStart, 2.0) << "a reversal takes the full time";
    wind.SetTime(11.0);
    // Halfway through the turn. Starting again here would move the start to 11 and the end with
    // it, and a target repeated each frame would then never be reached.
    wind.SetTarget(Vector3f(-1.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_DOUBLE_EQ(wind.m_DirectionStart, 10.0) << "repeating the direction changes nothing";
    EXPECT_DOUBLE_EQ(wind.m_DirectionEnd, 12.0);

    // A quarter turn: l = 0.5, 2 x 0.5 + 0.5 x 2 x 0.5 = 1.5.
    SpeedTreeWind turn = MakeSettledWind(4.0f, 2.0f);
    turn.SetTarget(Vector3f(0.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_DOUBLE_EQ(turn.m_DirectionEnd - turn.m_DirectionStart, 1.5);
}

TEST(SpeedTreeWind, ZeroResponseTimesArriveAtOnce)
{
    SpeedTreeWind wind = MakeSettledWind(0.0f, 0.0f);
    wind.SetTarget(Vector3f(0.0f, 1.0f, 0.0f), 0.75f);
    // Advances to the very time at which the transition began and ended. A plain (time - start) /
    // (end - start) would be 0 / 0 here, so the zero length needs its own path.
    wind.Advance(true, 10.0);
    ExpectVector(wind.m_Outputs[kWindVector], 0.0f, 1.0f, 0.0f, 0.75f, "wind vector after a zero-length transition");
}

TEST(SpeedTreeWind, DisabledAdvanceGivesTheNeutralVectors)
{
    SpeedTreeWind wind = MakeSettledWind(0.0f, 0.0f);
    for (float& p : wind.m_Params)
        p = 3.0f;
    // An enabled advance at full strength first fills the outputs with other values, so the
    // disabled one has to overwrite them and can't pass by leaving them alone.
    wind.SetTarget(Vector3f(0.0f, 0.0f, 1.0f), 1.0f);
    wind.Advance(true, 11.0);
    wind.Advance(false, 12.0);
    for (int32_t i = 0; i < kWindVectorCount; ++i)
    {
        const Vector4f v = wind.m_Outputs[i];
        // Components not set below are expected at zero. The wind vector falls back to direction
        // +x at strength 0, although the wind was last blowing along +z.
        Vector4f expected;
        if (i == kWindVector)
            expected.x = 1.0f;
        if (i == kWindGlobal)
            expected.z = expected.w = 1.0f;
        if (i == kWindLeaf1Ripple || i == kWindLeaf2Ripple)
            expected.z = 1.0f;
        if (i == kWindFrondRipple)
            expected.w = 1.0f;
        ExpectVector(v, expected.x, expected.y, expected.z, expected.w, GetSpeedTreeWindPropertyName(i));
    }
}

TEST(SpeedTreeWind, OneScriptedAdvanceProducesTheFifteenVectors)
{
    SpeedTreeWind wind = MakeSettledWind(0.0f, 0.0f);
    // Each parameter holds its own index over 100, so an output tells which one it was read from:
    // 1.11 can only be parameter 111. The named ones set below break this pattern on purpose.
    for (int32_t i = 0; i < kWindParameterCount; ++i)
        wind.m_Params[i] = 0.01f * static_cast<float>(i);
    wind.m_Params[kWindParamGlobalHeight] = 4.0f;
    wind.m_Params[kWindParamAnchor] = 0.0f;
    wind.m_Params[kWindParamAnchor + 1] = 2.0f;
    wind.m_Params[kWindParamAnchor + 2] = 0.0f;
    wind.m_Params[kWindParamAnchorScale] = 0.5f;
    wind.m_AnchorOffset = 0.0f;
    wind.m_AnchorDistanceScale = 2.0f;
    wind.m_ScaleAdherenceY = 1;
    wind.SetTarget(Vector3f(0.0f, 0.0f, 1.0f), 1.0f);
    // No time passes in this call; it completes the zero-length transitions, so the next one runs
    // its whole half second at full strength.
    wind.Advance(true, 10.0);
    wind.Advance(true, 10.5); // dt 0.5 at w = 1: every curve is its sample 9, P[k] = k / 100

    const auto P = [](int32_t k) { return 0.01f * static_cast<float>(k); };
    // Phase m grows by dt times its speed curve, which fills parameters 10m to 10m + 9. At full
    // strength phase 0 is 0.5 x 0.09 = 0.045.
    const auto phase = [&](int32_t m) { return 0.5f * P(10 * m + 9); };
    const Vector4f* o = wind.m_Outputs;
    ExpectVector(o[kWindVector], 0.0f, 0.0f, 1.0f, 1.0f, "_ST_WindVector");
    // The third component is one over the global height: 1 / 4 = 0.25.
    ExpectVector(o[kWindGlobal], phase(0), P(111), 0.25f, P(101), "_ST_WindGlobal");
    ExpectVector(o[kWindBranch], phase(1), P(131), phase(2), P(164), "_ST_WindBranch");
    ExpectVector(o[kWindBranchTwitch], P(153), P(154), P(186), P(187), "_ST_WindBranchTwitch");
    ExpectVector(o[kWindBranchWhip], P(151), P(184), 0.0f, 0.0f, "_ST_WindBranchWhip");
    // (0, 2, 0) + (0, 0, 1) x 0.5 x 2 = (0, 2, 1).
    const float anchorLength = std::sqrt(5.0f);
    // The anchor is stored as a unit direction with its length in w.
    ExpectVector(o[kWindBranchAnchor], 0.0f, 2.0f / anchorLength, 1.0f / anchorLength, anchorLength,
                 "_ST_WindBranchAnchor");
    ExpectVector(o[kWindBranchAdherences], P(121), P(141) * 0.5f, P(174), 0.0f, "_ST_WindBranchAdherences");
    ExpectVector(o[kWindTurbulences], P(152), P(185), 0.0f, 0.0f, "_ST_WindTurbulences");
    ExpectVector(o[kWindLeaf1Ripple], phase(3), P(197), P(243), 0.0f, "_ST_WindLeaf1Ripple");
    ExpectVector(o[kWindLeaf1Tumble], phase(4), P(207), P(217), P(227), "_ST_WindLeaf1Tumble");
    // The second component divides by curve 5 at full strength, the same curve that drives phase 5
    // beside it: 10 x 2.38 / 0.59, about 40.3. The second leaf group does this with curve 8.
    ExpectVector(o[kWindLeaf1Twitch], P(237), 10.0f * P(238) / P(59), phase(5), 0.0f, "_ST_WindLeaf1Twitch");
    ExpectVector(o[kWindLeaf2Ripple], phase(6), P(253), P(299), 0.0f, "_ST_WindLeaf2Ripple");
    ExpectVector(o[kWindLeaf2Tumble], phase(7), P(263), P(273), P(283), "_ST_WindLeaf2Tumble");
    ExpectVector(o[kWindLeaf2Twitch], P(293), 10.0f * P(294) / P(89), phase(8), 0.0f, "_ST_WindLeaf2Twitch");
    ExpectVector(o[kWindFrondRipple], phase(9), P(309), P(310), P(311), "_ST_WindFrondRipple");

    // A zero twitch-rate curve gives 0, not a division by zero.
    for (int32_t i = 50; i < 60; ++i)
        wind.m_Params[i] = 0.0f;
    wind.Advance(true, 11.0);
    EXPECT_EQ(wind.m_Outputs[kWindLeaf1Twitch].y, 0.0f);
}

TEST(SpeedTreeWind, FirstGeneratorDrawFollowsTheSeed)
{
    ResetSpeedTreeWindRandom();
    // t = x ^ (x << 11) = 0 for x = 0; w' = w ^ (w >> 19) = 0x714ACB3F ^ 0xE29 = 0x714AC516.
    EXPECT_EQ(SpeedTreeWindRandom(), static_cast<float>(0x4AC516) / 8388608.0f);
    const float second = SpeedTreeWindRandom();
    EXPECT_GE(second, 0.0f);
    EXPECT_LT(second, 1.0f);
    ResetSpeedTreeWindRandom();
    EXPECT_EQ(SpeedTreeWindRandom(), static_cast<float>(0x4AC516) / 8388608.0f) << "a reset seeds again";
}

TEST(SpeedTreeWindManager, WindsFollowTheZonesAndEaseToZeroWithoutThem)
{
    SpeedTreeWindManager* manager = SpeedTreeWindManager::GetPtr();
    ASSERT_NE(manager, nullptr) << "start-up made the manager";
    ASSERT_NE(GetSpeedTreeLocalWindPool(), nullptr) << "start-up made the local-wind pool";

    SpeedTreeWind shared;
    // The manager works on the test's own object through this pointer, so the wind has to be
    // removed before it goes out of scope.
    manager->AddSharedWind(&shared);
    SpeedTreeLocalWind* near = manager->CreateLocalWind(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    SpeedTreeLocalWind* far = manager->CreateLocalWind(Vector3f(100.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);

    WindZone directional;
    directional.m_Mode = 0;
    directional.m_WindMain = 0.5f;
    // Length 2 on purpose: the wind vector must come out as a unit direction, with the strength
    // taken from m_WindMain alone.
    directional.m_Forward = Vector3f(0.0f, 0.0f, 2.0f);
    WindZone sphere;
    sphere.m_Mode = 1;
    // The near wind is about 3 units from the sphere's centre and the far one over 100, so a
    // radius of 5 reaches just the first.
    sphere.m_Radius = 5.0f;
    sphere.m_WindMain = 0.25f;
    sphere.m_Position = Vector3f(-3.0f, 0.5f, 0.0f);
    AddWindZone(&directional);
    AddWindZone(&sphere);

    manager->Update(1.0);
    ExpectVector(shared.m_Outputs[kWindVector], 0.0f, 0.0f, 1.0f, 0.5f, "shared wind: the directional zone");
    ExpectVector(far->m_Wind.m_Outputs[kWindVector], 0.0f, 0.0f, 1.0f, 0.5f, "far local wind: out of the sphere");
    // The sphere blows from (-3, 0.5, 0) toward (0, 0.5, 0): +x at 0.25, added to +z at 0.5.
    const float length = std::sqrt(0.25f * 0.25f + 0.5f * 0.5f);
    // The zones add up as vectors and the sum is split again: its length, about 0.559, is the
    // strength, and the direction is about (0.447, 0, 0.894).
    ExpectVector(near->m_Wind.m_Outputs[kWindVector], 0.25f / length, 0.0f, 0.5f / length, length,
                 "near local wind: both zones");

    // Without a request a wind only keeps the time.
    manager->Update(2.0);
    EXPECT_DOUBLE_EQ(shared.m_LastTime, 2.0);
    EXPECT_NEAR(shared.m_Outputs[kWindVector].w, 0.5f, 1e-6f);

    // A zone removed between frames no longer counts.
    RemoveWindZone(&directional);
    RemoveWindZone(&sphere);
    // With a response time the strength eases down instead of dropping at once. The update at 3
    // begins the transition and the one at 10 lies well past its end.
    shared.m_StrengthResponse = 2.0f;
    manager->RequestUpdate(&shared);
    manager->Update(3.0);
    // Asked for again, since an update without a request would only keep the time and leave the
    // old strength in the outputs.
    manager->RequestUpdate(&shared);
    manager->Update(10.0);
    ExpectVector(shared.m_Outputs[kWindVector], 0.0f, 0.0f, 1.0f, 0.0f, "no zones: strength 0, direction kept");

    manager->DestroyLocalWind(near);
    manager->DestroyLocalWind(far);
    manager->RemoveSharedWind(&shared);
}

// The ids themselves are checked in a fresh engine (the player start-up
// tests): tests here may make the name registry again.
TEST(SpeedTreeWind, StartUpKeepsTheTwoSheetLayouts)
{
    const int32_t* reduced = GetSpeedTreeReducedLayout();
    EXPECT_EQ(reduced[0], GetSpeedTreeWindPropertyId(16)) << "_WindEnabled first";
    EXPECT_EQ(reduced[1], GetSpeedTreeWindPropertyId(kWindVector));
    EXPECT_EQ(reduced[2], GetSpeedTreeWindPropertyId(kWindGlobal));
    EXPECT_EQ(reduced[3], GetSpeedTreeWindPropertyId(kWindBranchAdherences));
    const int32_t* full = GetSpeedTreeFullLayout();
    EXPECT_EQ(full[0], GetSpeedTreeWindPropertyId(16));
    // The full layout starts with the enabled flag, so vector i sits in slot i + 1.
    for (int32_t i = 0; i < kWindVectorCount; ++i)
        EXPECT_EQ(full[1 + i], GetSpeedTreeWindPropertyId(i)) << GetSpeedTreeWindPropertyName(i);
    EXPECT_STREQ(GetSpeedTreeWindPropertyName(15), "_ST_WindAnimation");
    // Pins the exact block size, so a change in what the pool is set up to hold shows up here.
    EXPECT_EQ(GetSpeedTreeLocalWindPool()->GetBlockSize(), 1904u);
}
} // namespace
} // namespace Nuvra::Testing
