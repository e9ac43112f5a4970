/*
 * Checks a set of 27 coefficients, nine for each colour channel, against values worked out by
 * hand. One test compares single directional lights with a table; the other runs ambient, add,
 * weighted add and clear in turn on one object, so each step builds on what the last one left.
 */
#include "Runtime/Core/Math/SphericalHarmonicsL2.h"

#include <gtest/gtest.h>

using namespace Nuvra;

TEST(SphericalHarmonicsL2, DirectionalLightCoefficients)
{
    // The coefficients of a white light of unit direction d, in units of
    // 1/17: band 0 is 4; band 1 is 8·d; band 2 comes from 7.5·(xy, yz, xz),
    // 3.75·(3z² − 1)/2 and 3.75·(x² − y²).
    const float r = 0.70710677f;
    struct Case
    {
        Vector3f direction;
        // Indices 1 to 3 follow y, z and x; 4 to 8 follow xy, yz, z², xz and x² − y². For (0, r,
        // r), index 1 is 8 · 0.7071 ≈ 5.657 and index 8 is 3.75 · (0 − 0.5) = −1.875.
        float seventeenths[9];
    };
    const Case cases[] = {
        {Vector3f(0, 0, 1), {4, 0, 8, 0, 0, 0, 2.5f, 0, 0}},
        {Vector3f(0, -1, 0), {4, -8, 0, 0, 0, 0, -1.25f, 0, -3.75f}},
        {Vector3f(r, r, 0), {4, 5.656854f, 0, 5.656854f, 7.5f, 0, -1.25f, 0, 0}},
        {Vector3f(0, r, r), {4, 5.656854f, 5.656854f, 0, 0, 7.5f, 0.625f, 0, -1.875f}},
        {Vector3f(r, 0, r), {4, 0, 5.656854f, 5.656854f, 0, 0, 0.625f, 7.5f, 1.875f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.direction.x << ", " << c.direction.y << ", " << c.direction.z);
        SphericalHarmonicsL2 sh;
        // Red full, green half, blue a quarter: the channels are 9 floats apart.
        sh.AddDirectionalLight(c.direction, ColorRGBA(1.0f, 0.5f, 0.25f, 0.0f));
        const float channelScale[3] = {1.0f, 0.5f, 0.25f};
        for (int channel = 0; channel < 3; ++channel)
            for (int i = 0; i < 9; ++i)
                EXPECT_NEAR(c.seventeenths[i] / 17.0f * channelScale[channel],
                            sh.m_Coefficients[channel * 9 + i], 2e-6f)
                    << "channel " << channel << " coefficient " << i;
    }
}

TEST(SphericalHarmonicsL2, AmbientAddAndClearActOnTheRightCoefficients)
{
    SphericalHarmonicsL2 sh;
    sh.AddAmbient(ColorRGBA(0.1f, 0.2f, 0.3f, 0.9f));
    EXPECT_EQ(0.1f, sh.m_Coefficients[0]);
    EXPECT_EQ(0.2f, sh.m_Coefficients[9]);
    EXPECT_EQ(0.3f, sh.m_Coefficients[18]);
    for (int i = 0; i < 27; ++i)
    {
        // Ambient light may change just the first coefficient of each channel, and the alpha of
        // 0.9 must show up nowhere.
        if (i % 9 != 0)
        {
            EXPECT_EQ(0.0f, sh.m_Coefficients[i]) << i;
        }
    }

    SphericalHarmonicsL2 other;
    for (int i = 0; i < 27; ++i)
        other.m_Coefficients[i] = float(i);
    sh.Add(other);
    EXPECT_EQ(26.0f, sh.m_Coefficients[26]);
    EXPECT_FLOAT_EQ(9.2f, sh.m_Coefficients[9]);
    // 26 − 0.5 · 26 = 13 is exact, while 9.2 − 0.5 · 9 = 4.7 needs the rounding allowance of
    // EXPECT_FLOAT_EQ.
    sh.AddWeighted(other, -0.5f);
    EXPECT_EQ(13.0f, sh.m_Coefficients[26]);
    EXPECT_FLOAT_EQ(4.7f, sh.m_Coefficients[9]);

    sh.Clear();
    EXPECT_EQ(SphericalHarmonicsL2(), sh);
}
