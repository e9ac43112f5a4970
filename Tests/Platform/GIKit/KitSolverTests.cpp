/*
 * Checks the solver on inputs small enough to work out by hand: projecting a cube environment,
 * adding lights to probes and texels, and packing colours as RGBM. Where a whole set of
 * coefficients is expected, it is built with AddAmbient or AddDirectionalLight of
 * SphericalHarmonicsL2, which ties the solver to that class's scaling and not to literal numbers.
 * Each test builds its own inputs, so the tests can run in any order.
 */
#include "Platform/GIKit/KitSolver.h"
#include "Platform/GIKit/KitTextures.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace Nuvra;
using namespace Nuvra::GIKit;

// Six faces of RGBA floats back to back: resolution 8 gives 8 x 8 x 6 x 4 = 1536 floats.
std::vector<float> ConstantCube(int resolution, float r, float g, float b)
{
    std::vector<float> faces(size_t(resolution) * resolution * 6 * 4);
    for (size_t i = 0; i < faces.size(); i += 4)
    {
        faces[i] = r;
        faces[i + 1] = g;
        faces[i + 2] = b;
        faces[i + 3] = 1.0f;
    }
    return faces;
}

TEST(KitSolver, ConstantEnvironmentProjectsToTheConstantTerm)
{
    // One texel a face and 64 must give the same answer, so the texel weights have to add up to
    // the whole sphere at either size.
    for (int resolution : {1, 8})
    {
        SphericalHarmonicsL2 sh;
        const std::vector<float> faces = ConstantCube(resolution, 1.0f, 0.5f, 0.25f);
        ProjectEnvironment(faces.data(), resolution, sh);

        SphericalHarmonicsL2 expected;
        expected.AddAmbient(ColorRGBA(1.0f, 0.5f, 0.25f, 1.0f));
        for (int i = 0; i < SphericalHarmonicsL2::kCoefficientCount; ++i)
            EXPECT_NEAR(sh.m_Coefficients[i], expected.m_Coefficients[i], 1e-5f) << "coefficient " << i;
    }
}

TEST(KitSolver, CubeDirectionsFollowTheFaceOrder)
{
    const Vector3f axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // At resolution 1 the single texel's centre is the face's centre, so its direction is the
    // face's axis.
    for (int face = 0; face < 6; ++face)
        EXPECT_TRUE(CompareApproximately(CubeTexelDirection(face, 0, 0, 1), axes[face], 1e-6f)) << face;
}

TEST(KitSolver, DirectionalLightGivesTheDirectionalLightCoefficients)
{
    LightRecord light;
    light.m_Kind = kLightDirectional;
    light.m_Direction = Float4{0.0f, -0.6f, -0.8f, 0.0f};
    light.m_Colour = Float4{1.0f, 0.5f, 0.25f, 1.0f};
    SolveInputs inputs;
    inputs.m_Lights = &light;
    inputs.m_LightCount = 1;
    const Float4 position{3.0f, 4.0f, 5.0f, 1.0f};
    float out[kProbeCoefficientCount];
    SolveProbes(inputs, &position, 1, out);

    SphericalHarmonicsL2 expected;
    // A light's m_Direction is the way it travels, while this call takes the way towards the
    // light, hence the flipped signs.
    expected.AddDirectionalLight(Vector3f(0.0f, 0.6f, 0.8f), ColorRGBA(1.0f, 0.5f, 0.25f, 1.0f));
    for (int i = 0; i < kProbeCoefficientCount; ++i)
        EXPECT_FLOAT_EQ(out[i], expected.m_Coefficients[i]) << "coefficient " << i;
}

// Point and spot lights reach only what their range and cone hold.
TEST(KitSolver, LocalLightsStopAtTheirRangeAndCone)
{
    LightRecord point;
    point.m_Kind = kLightPoint;
    point.m_Position = Float4{0, 0, 0, 1};
    point.m_Colour = Float4{1, 1, 1, 1};
    point.m_Range = 2.0f;
    LightRecord spot = point;
    spot.m_Kind = kLightSpot;
    spot.m_Direction = Float4{0, 0, 1, 0};
    spot.m_ConeAngle = 0.5f;
    spot.m_InnerAngle = 0.4f;

    struct Case
    {
        const LightRecord* light;
        Vector3f position;
        bool lit;
    } cases[] = {
        {&point, {1, 0, 0}, true},  {&point, {3, 0, 0}, false}, {&spot, {0, 0, 1}, true},
        {&spot, {1, 0, 0.1f}, false}, {&spot, {0, 0, -1}, false},
    };
    for (const Case& c : cases)
    {
        SphericalHarmonicsL2 sh;
        AddLight(*c.light, c.position, sh);
        // Coefficient 0 is red's constant term, which stays at zero unless the light reaches the
        // position.
        EXPECT_EQ(sh.m_Coefficients[0] > 0.0f, c.lit) << c.position.x << " " << c.position.z;
    }
}

TEST(KitSolver, TexelFacingALightGetsItAndOneFacingAwayDoesNot)
{
    LightRecord light;
    light.m_Kind = kLightDirectional;
    light.m_Direction = Float4{0, -1, 0, 0};
    light.m_Colour = Float4{0.5f, 0.5f, 0.5f, 1};
    SolveInputs inputs;
    inputs.m_Lights = &light;
    inputs.m_LightCount = 1;
    EXPECT_FLOAT_EQ(SolveTexel(inputs, Vector3f(), Vector3f(0, 1, 0)).r, 0.5f);
    EXPECT_FLOAT_EQ(SolveTexel(inputs, Vector3f(), Vector3f(0, -1, 0)).r, 0.0f);
}

TEST(KitSolver, RGBMKeepsColoursWithinItsRange)
{
    uint8_t texel[4];
    EncodeRGBM(ColorRGBA(2.5f, 1.25f, 0.0f, 1.0f), texel);
    // Alpha carries the multiplier as a fraction of kRGBMRange; the tolerance covers rounding to 8
    // bits.
    const float m = texel[3] / 255.0f * kRGBMRange;
    EXPECT_NEAR(texel[0] / 255.0f * m, 2.5f, 0.03f);
    EXPECT_NEAR(texel[1] / 255.0f * m, 1.25f, 0.03f);
    EXPECT_EQ(texel[2], 0);
}
} // namespace
