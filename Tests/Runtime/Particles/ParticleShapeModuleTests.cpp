// Where the shape module starts particles and which way they leave: the
// primitive shapes as a table of properties every placed particle must
// have, the placement through the emission matrix, the rotation-axis
// fallbacks, the repeat of a fixed seed and the bounds estimate.

#include "Runtime/Core/Math/MinMaxAABB.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Tests/Runtime/Particles/ParticleModuleBench.h"
#include "Tests/Runtime/Particles/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace Nuvra::Testing
{
namespace
{
constexpr float kDegrees = 3.1415927f / 180.0f;
constexpr int kSamples = 300;

// kSamples particles at the origin with speed 1 along +Z, placed by shape.
void Place(ShapeModule& shape, ModuleBench& bench, const Matrix4x4f* emission = nullptr)
{
    for (int i = 0; i < kSamples; ++i)
        bench.Add(Vector3f(), Vector3f(0.0f, 0.0f, 1.0f));
    Matrix4x4f identity;
    identity.SetIdentity();
    shape.random = XorshiftRandom(99);
    shape.PlaceNewParticles(bench.settings, bench.state, bench.particles, emission ? *emission : identity, 0);
}

float AngleFromZ(const Vector3f& d)
{
    return std::acos(std::clamp(d.z / Magnitude(d), -1.0f, 1.0f));
}

TEST(ShapeModule, EachPrimitivePlacesWithinItsShapeAndLeavesAlongItsDirection)
{
    struct Case
    {
        const char* name;
        std::function<void(ShapeModule&)> set;
        // Checked for every placed particle (position p, velocity v).
        std::function<void(const Vector3f& p, const Vector3f& v)> check;
    };
    const float tan25 = std::tan(25.0f * kDegrees);
    const Case cases[] = {
        {"default cone base", [](ShapeModule&) {},
         [&](const Vector3f& p, const Vector3f& v) {
             // On the unit disc, tilted outwards in proportion to the distance
             // from the centre: 25 degrees at the rim.
             EXPECT_EQ(p.z, 0.0f);
             EXPECT_LE(Magnitude(p), 1.0f + 1e-5f);
             const Vector3f expected = Normalize(Vector3f(p.x * std::sin(25.0f * kDegrees),
                                                          p.y * std::sin(25.0f * kDegrees), std::cos(25.0f * kDegrees)));
             ExpectVectorNear(v, expected, 1e-5f);
             EXPECT_NEAR(std::tan(AngleFromZ(v)), tan25 * Magnitude(p), 1e-4f);
         }},
        {"disc of a quarter arc", [](ShapeModule& s) { s.type = kShapeDisc; s.arc = 90.0f; },
         [](const Vector3f& p, const Vector3f& v) {
             const float polar = std::atan2(p.y, p.x);
             EXPECT_GE(polar, -1e-6f);
             EXPECT_LE(polar, 90.0f * kDegrees + 1e-5f);
             EXPECT_EQ(p.z, 0.0f);
             ExpectVectorNear(v, Normalize(p), 1e-5f);
         }},
        {"line of radius 2", [](ShapeModule& s) { s.type = kShapeLine; s.radius = 2.0f; },
         [](const Vector3f& p, const Vector3f& v) {
             EXPECT_LE(std::fabs(p.x), 2.0f);
             EXPECT_EQ(p.y, 0.0f);
             EXPECT_EQ(p.z, 0.0f);
             ExpectVectorNear(v, Vector3f(0.0f, 1.0f, 0.0f), 0.0f);
         }},
        {"flat box", [](ShapeModule& s) { s.type = kShapeBox; s.boxZ = 0.0f; },
         [](const Vector3f& p, const Vector3f& v) {
             EXPECT_LE(std::fabs(p.x), 0.5f);
             EXPECT_LE(std::fabs(p.y), 0.5f);
             EXPECT_EQ(p.z, 0.0f);
             ExpectVectorNear(v, Vector3f(0.0f, 0.0f, 1.0f), 0.0f);
         }},
        {"hemisphere surface", [](ShapeModule& s) { s.type = kShapeHemisphereSurface; s.radius = 3.0f; },
         [](const Vector3f& p, const Vector3f& v) {
             EXPECT_NEAR(Magnitude(p), 3.0f, 1e-4f);
             EXPECT_GE(p.z, 0.0f);
             ExpectVectorNear(v, Normalize(p), 1e-5f);
         }},
        {"sphere volume", [](ShapeModule& s) { s.type = kShapeSphere; s.radius = 2.0f; },
         [](const Vector3f& p, const Vector3f&) { EXPECT_LE(Magnitude(p), 2.0f + 1e-5f); }},
        {"cone volume", [](ShapeModule& s) { s.type = kShapeConeVolume; s.length = 4.0f; },
         [](const Vector3f& p, const Vector3f& v) {
             // Inside the cone that widens from the unit disc, up to length 4.
             EXPECT_GE(p.z, 0.0f);
             EXPECT_LE(p.z, 4.0f + 1e-4f);
             EXPECT_LE(std::hypot(p.x, p.y), 1.0f + p.z * std::tan(25.0f * kDegrees) + 1e-4f);
             EXPECT_LE(AngleFromZ(v), 25.0f * kDegrees + 1e-5f);
         }},
        {"cone base rim", [](ShapeModule& s) { s.type = kShapeConeBaseRim; },
         [](const Vector3f& p, const Vector3f& v) {
             EXPECT_NEAR(Magnitude(p), 1.0f, 1e-5f);
             EXPECT_NEAR(AngleFromZ(v), 25.0f * kDegrees, 1e-4f);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShapeModule shape;
        c.set(shape);
        ModuleBench bench;
        Place(shape, bench);
        for (size_t i = 0; i < bench.particles.GetCount(); ++i)
        {
            c.check(bench.particles.position[i], bench.particles.velocity[i]);
            EXPECT_NEAR(Magnitude(bench.particles.velocity[i]), 1.0f, 1e-5f) << "the speed is kept";
        }
    }
}

TEST(ShapeModule, ARandomConeDirectionKeepsTheDiscPositionAndTheConeAngle)
{
    ShapeModule plain;
    ShapeModule random;
    random.randomDirection = true;
    ModuleBench a, b;
    Place(plain, a);
    Place(random, b);
    int tiltedElsewhere = 0;
    for (size_t i = 0; i < a.particles.GetCount(); ++i)
    {
        // The first particle takes the same first two draws: the same place.
        if (i == 0)
            ExpectVectorNear(b.particles.position[i], a.particles.position[i], 0.0f);
        EXPECT_EQ(b.particles.position[i].z, 0.0f);
        EXPECT_LE(Magnitude(b.particles.position[i]), 1.0f + 1e-5f);
        EXPECT_LE(AngleFromZ(b.particles.velocity[i]), 25.0f * kDegrees + 1e-5f) << "not a sphere direction";
        // The tilt no longer follows the particle's own place on the disc.
        const Vector3f& p = b.particles.position[i];
        const Vector3f own = Normalize(Vector3f(p.x * std::sin(25.0f * kDegrees), p.y * std::sin(25.0f * kDegrees),
                                                std::cos(25.0f * kDegrees)));
        if (Magnitude(b.particles.velocity[i] - own) > 1e-3f)
            ++tiltedElsewhere;
    }
    EXPECT_GT(tiltedElsewhere, kSamples * 9 / 10);
}

TEST(ShapeModule, TheEmissionMatrixTurnsAndScalesPointAndDirectionButDoesNotMove)
{
    ShapeModule shape;
    shape.type = kShapeLine;
    Matrix4x4f emission;
    emission.SetTRS(Vector3f(100.0f, 0.0f, 0.0f), EulerToQuaternion(Vector3f(0.0f, 0.0f, 90.0f * kDegrees),
                                                                    kRotationOrderZXY),
                    Vector3f(1.0f, 1.0f, 1.0f));
    ModuleBench bench;
    Place(shape, bench, &emission);
    for (size_t i = 0; i < bench.particles.GetCount(); ++i)
    {
        // Line x turns onto y; the origin the initial module set stays.
        EXPECT_NEAR(bench.particles.position[i].x, 0.0f, 1e-5f);
        ExpectVectorNear(bench.particles.velocity[i], Vector3f(-1.0f, 0.0f, 0.0f), 1e-5f);
    }
}

TEST(ShapeModule, TheRotationAxisFallsBackForAForwardDirection)
{
    // A box leaves along +Z: the axis comes from the offset, and for an
    // offset on the Z axis it is (0, 1, 0).
    ShapeModule shape;
    shape.type = kShapeBox;
    ModuleBench bench;
    bench.particles.EnableRotationAxis();
    bench.Add(Vector3f(), Vector3f(0.0f, 0.0f, 1.0f));
    bench.Add(Vector3f(), Vector3f(0.0f, 0.0f, 1.0f));
    shape.boxX = 2.0f;
    shape.boxY = 0.0f;
    shape.boxZ = 0.0f;
    Matrix4x4f identity;
    identity.SetIdentity();
    shape.random = XorshiftRandom(5);
    shape.PlaceNewParticles(bench.settings, bench.state, bench.particles, identity, 0);
    for (size_t i = 0; i < 2; ++i)
    {
        const float x = bench.particles.position[i].x;
        ASSERT_GT(std::fabs(x), 0.1f);
        // (0, 0, 1) × (x, 0, 0) = (0, x, 0), normalised.
        ExpectVectorNear(bench.particles.rotationAxis[i], Vector3f(0.0f, x > 0.0f ? 1.0f : -1.0f, 0.0f), 1e-6f);
    }
    shape.boxX = 0.0f;
    bench.particles.position[0] = Vector3f();
    shape.PlaceNewParticles(bench.settings, bench.state, bench.particles, identity, 0);
    ExpectVectorNear(bench.particles.rotationAxis[0], Vector3f(0.0f, 1.0f, 0.0f), 0.0f);
}

TEST(ShapeModule, BoundsHoldTheShapeAndEveryReachablePoint)
{
    ShapeModule shape; // cone base, radius 1, 25 degrees
    MinMaxAABB box;
    shape.ExpandBounds(box, Vector3f(2.0f, 2.0f, 2.0f), 0.0f, 10.0f);
    const float s = std::sin(25.0f * kDegrees);
    ExpectVectorNear(box.m_Min, Vector3f(-2.0f - 10.0f * s, -2.0f - 10.0f * s, 0.0f), 1e-4f);
    ExpectVectorNear(box.m_Max, Vector3f(2.0f + 10.0f * s, 2.0f + 10.0f * s, 10.0f), 1e-4f);

    shape.type = kShapeLine;
    shape.randomDirection = true;
    // Random directions use the travel's absolute values.
    shape.ExpandBounds(box, Vector3f(1.0f, 1.0f, 1.0f), -0.5f, -1.0f);
    ExpectVectorNear(box.m_Min, Vector3f(-2.0f, -1.1f, -1.1f), 1e-5f);
    ExpectVectorNear(box.m_Max, Vector3f(2.0f, 1.1f, 1.1f), 1e-5f);
}

TEST_F(ParticleSystemTest, ARestartedSimulateWithAFixedSeedRepeatsTheStartPositions)
{
    ParticleSystem& system = MakeSystem("Shape seed");
    system.GetSettings().randomSeed = 4242;
    system.GetSettings().startDelay.SetScalar(0.0f);
    system.GetEmissionModule().rate.SetScalar(50.0f);
    system.GetShapeModule().type = kShapeSphere;
    system.Simulate(true, 0.5f);
    const ParticleStorage& first = system.GetParticles();
    std::vector<Vector3f> before(first.position.begin(), first.position.end());
    ASSERT_GT(before.size(), 10u);
    system.Simulate(true, 0.5f);
    const ParticleStorage& again = system.GetParticles();
    ASSERT_EQ(again.GetCount(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        ExpectVectorNear(again.position[i], before[i], 0.0f);
    // And the shape does place them: not all at the origin line.
    float spread = 0.0f;
    for (const Vector3f& p : before)
        spread = std::max(spread, std::fabs(p.x));
    EXPECT_GT(spread, 0.1f);
}
} // namespace
} // namespace Nuvra::Testing
