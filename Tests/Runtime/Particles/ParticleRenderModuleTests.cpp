// The modules that shape what is drawn and how particles spin: rotation over
// lifetime and by speed, colour, size and texture-sheet frames, through the
// system's render-value evaluation.

#include "Runtime/Particles/Modules/ColorModules.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/RotationModules.h"
#include "Runtime/Particles/Modules/SizeModules.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/ParticleSharedModules.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Tests/Runtime/Particles/ParticleModuleBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// The eight render modules of a fresh system, all off.
struct RenderModules
{
    // The struct owns the module set. Creating it here and releasing it in the destructor frees it
    // on each way out of a test, including the early return of a failed ASSERT.
    RenderModules() : modules(CreateSharedModules()) {}
    ~RenderModules() { DestroySharedModules(modules); }
    ParticleSharedModules* modules;
};

// Three parallel arrays with one entry per particle: index i in each belongs to particle i of the
// storage that was evaluated.
struct RenderValues
{
    std::vector<ColorRGBA32> colors;
    std::vector<float> sizes;
    std::vector<float> frames;
};

// Runs the system's render evaluation over the whole storage and returns what it wrote. The
// storage is taken as const, so tints, scales and frames show up only in the result.
RenderValues Evaluate(const ParticleStorage& particles, ParticleSharedModules& modules)
{
    const size_t n = particles.GetCount();
    // The arrays must have their full length before the call, which writes through raw pointers.
    // Frames start at -1, a value no test accepts, so an entry left unwritten can't pass for frame
    // 0.
    RenderValues out{std::vector<ColorRGBA32>(n), std::vector<float>(n), std::vector<float>(n, -1.0f)};
    ParticleSystem::EvaluateRenderValues(particles, modules, out.colors.data(), out.sizes.data(), out.frames.data(), 0,
                                         n);
    return out;
}

TEST(RotationModules, SpinsTakeTheSignOfTheStartRotation)
{
    // At 0 and 1 the sign no longer depends on the particle's seed, so one expected value fits all
    // twenty particles.
    for (float p : {0.0f, 1.0f})
    {
        SCOPED_TRACE(p);
        ModuleBench bench;
        bench.particles.EnableAngularVelocity();
        for (uint32_t seed = 1; seed <= 20; ++seed)
            bench.Add(Vector3f(), Vector3f(3.0f, 0.0f, 0.0f), 30.0f, 1.0f, seed * 7919u);
        // The two modules run one after the other on the same channel and their spins add up: 2 +
        // 1 = 3, or -2 - 1 = -3. If the second replaced the first, the result would be 1 or -1.
        // Both curves are constant, so neither the age of 30 percent nor the speed of 3 matters.
        RotationModule rotation;
        rotation.curve = MinMaxCurve::Constant(2.0f);
        rotation.Update(bench.settings, bench.state, bench.particles, 0, bench.particles.GetCount(), p);
        RotationBySpeedModule bySpeed;
        bySpeed.curve = MinMaxCurve::Constant(1.0f);
        bySpeed.Update(bench.settings, bench.state, bench.particles, 0, bench.particles.GetCount(), p);
        // randomizeRotationDirection 0: every spin is positive; 1: negative.
        for (size_t i = 0; i < bench.particles.GetCount(); ++i)
            EXPECT_EQ(bench.particles.angularVelocity[i], p == 0.0f ? 3.0f : -3.0f);
    }
}

TEST(RotationModules, ThreeDAxesShareTheCurveWhileTheClosedFormIntegratesZAlone)
{
    ModuleBench bench;
    bench.particles.Enable3DRotation();
    bench.particles.EnableAngularVelocity();
    bench.Add(Vector3f(), Vector3f(), 25.0f, 1.0f); // 0.25 s into a 1 s life
    RotationModule rotation;
    rotation.curve = MinMaxCurve::Constant(2.0f);
    rotation.Update(bench.settings, bench.state, bench.particles, 0, 1, 0.0f);
    EXPECT_EQ(bench.particles.angularVelocityX[0], 2.0f);
    EXPECT_EQ(bench.particles.angularVelocityY[0], 2.0f);
    EXPECT_EQ(bench.particles.angularVelocity[0], 2.0f);

    // Update wrote only velocities, so the rotation is still 0 here. The closed form then adds the
    // integral of the curve up to the particle's age: 2 per second over 0.25 s gives 0.5. X and Y
    // stay at 0 although their velocity channels are filled.
    rotation.StartParticles(bench.state, bench.particles, 0.0f);
    EXPECT_NEAR(bench.particles.rotation[0], 0.5f, 1e-5f);
    EXPECT_EQ(bench.particles.rotationX[0], 0.0f);
    EXPECT_EQ(bench.particles.rotationY[0], 0.0f);

    // Without the angular-velocity channel nothing changes.
    ModuleBench bare;
    // This bench enables no optional channel, so its angular-velocity array is empty. Update has
    // to leave it that way and must not index into it.
    bare.Add(Vector3f(), Vector3f());
    rotation.Update(bare.settings, bare.state, bare.particles, 0, 1, 0.0f);
    EXPECT_EQ(bare.particles.angularVelocity.size(), 0u);
}

TEST(RotationModules, ABrokenSpeedRangeReadsAsTimeZeroNotNaN)
{
    ModuleBench bench;
    bench.particles.EnableAngularVelocity();
    bench.Add(Vector3f(), Vector3f(5.0f, 0.0f, 0.0f));
    RotationBySpeedModule bySpeed;
    // The ramp tells the outcomes apart: time 0 reads 1 and time 1 reads 3. A NaN that got through
    // to the velocity would fail EXPECT_NEAR too, since comparisons with NaN are false.
    bySpeed.curve = Ramp(1.0f, 3.0f);
    bySpeed.range = Vector2f(NAN, NAN);
    bySpeed.Update(bench.settings, bench.state, bench.particles, 0, 1, 0.0f);
    EXPECT_NEAR(bench.particles.angularVelocity[0], 1.0f, 1e-5f);
}

TEST(RenderValues, ColourModulesTintTheOutputOnly)
{
    RenderModules render;
    ParticleSharedModules& m = *render.modules;
    ModuleBench bench;
    bench.Add(Vector3f(), Vector3f());
    bench.particles.color[0] = ColorRGBA32(100, 100, 100, 100);

    m.color->enabled = true;
    // The gradient's state is left at its default, which reads maxColor alone. The tint multiplies
    // channel by channel: 100 * 255 / 255 stays 100, and 100 * 0 / 255 gives 0.
    m.color->gradient.maxColor = ColorRGBA32(255, 0, 0, 255);
    const RenderValues tinted = Evaluate(bench.particles, m);
    EXPECT_EQ(tinted.colors[0], ColorRGBA32(100, 0, 0, 100));
    EXPECT_EQ(bench.particles.color[0], ColorRGBA32(100, 100, 100, 100)) << "the stored colour stays";
    EXPECT_EQ(tinted.frames[0], 0.0f) << "no texture sheet: frame 0";

    // A gradient of a single colour key gives white for r, g and b; the
    // alpha keys still fade.
    m.color->gradient.minMaxState = kMinMaxGradientGradient;
    Gradient& g = m.color->gradient.maxGradient;
    g.m_NumColorKeys = 1;
    // The only colour key is black, so reading it would turn r, g and b to 0 instead of leaving
    // them at 200. Its alpha of 255 belongs to the start of the fade, and age 0 below reads
    // exactly that, which keeps alpha at 200.
    g.m_Keys[0] = ColorRGBA32(0, 0, 0, 255);
    g.m_Keys[1].a = 0;
    bench.particles.color[0] = ColorRGBA32(200, 200, 200, 200);
    bench.particles.age[0] = 0.0f;
    const RenderValues single = Evaluate(bench.particles, m);
    EXPECT_EQ(single.colors[0], ColorRGBA32(200, 200, 200, 200));
}

TEST(RenderValues, ColourBySpeedReadsTheGradientAtTheClampedRemappedSpeed)
{
    RenderModules render;
    ParticleSharedModules& m = *render.modules;
    m.colorBySpeed->enabled = true;
    m.colorBySpeed->gradient.minMaxState = kMinMaxGradientGradient;
    Gradient& g = m.colorBySpeed->gradient.maxGradient;
    g.m_Keys[0] = ColorRGBA32(0, 0, 0, 255);
    g.m_Keys[1] = ColorRGBA32(255, 255, 255, 255);
    // Speed is remapped as (speed - 2) / (4 - 2) and clamped to 0..1. Speed 3 gives 0.5, so red is
    // about 127.5, and the tolerance of 2 below covers rounding.
    m.colorBySpeed->range = Vector2f(2.0f, 4.0f);
    ModuleBench bench;
    for (float speed : {0.0f, 3.0f, 10.0f})
        bench.Add(Vector3f(), Vector3f(speed, 0.0f, 0.0f));
    const RenderValues out = Evaluate(bench.particles, m);
    EXPECT_EQ(out.colors[0].r, 0) << "below the range: the gradient at 0";
    EXPECT_NEAR(out.colors[1].r, 128, 2);
    EXPECT_EQ(out.colors[2].r, 255) << "above the range: the gradient at 1";
}

TEST(RenderValues, SizeCurvesScaleAndNeverMirror)
{
    // `expected` is the factor the curve should yield, not the final size; the check multiplies it
    // by the start size.
    struct Case
    {
        const char* name;
        MinMaxCurve curve;
        float agePercent;
        float expected;
    };
    const Case cases[] = {
        {"one to zero at three quarters", Ramp(1.0f, 0.0f), 75.0f, 0.25f},
        {"a dip below zero draws nothing", Ramp(1.0f, -1.0f), 100.0f, 0.0f},
        {"a negative constant draws nothing", MinMaxCurve::Constant(-2.0f), 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RenderModules render;
        render.modules->size->enabled = true;
        render.modules->size->curve = c.curve;
        ModuleBench bench;
        // A start size of 2 shows that the curve scales the size and doesn't replace it: at 75
        // percent the first ramp reads 0.25, so 0.5 is drawn. The stored size must stay 2, or
        // repeated evaluations would compound the factor.
        bench.Add(Vector3f(), Vector3f(), c.agePercent, 1.0f, 1, 2.0f);
        const RenderValues out = Evaluate(bench.particles, *render.modules);
        EXPECT_NEAR(out.sizes[0], 2.0f * c.expected, 1e-5f);
        EXPECT_EQ(bench.particles.size[0], 2.0f);
    }

    // By speed over (2, 4): speed 1 at 0, 3 at 0.5, 10 at 1.
    RenderModules render;
    // These particles keep the bench's default size of 1, so the expected sizes equal the curve
    // values. The motion is along Y here, so the module has to use the length of the velocity, not
    // its x.
    render.modules->sizeBySpeed->enabled = true;
    render.modules->sizeBySpeed->curve = Ramp(0.0f, 1.0f);
    render.modules->sizeBySpeed->range = Vector2f(2.0f, 4.0f);
    ModuleBench bench;
    for (float speed : {1.0f, 3.0f, 10.0f})
        bench.Add(Vector3f(), Vector3f(0.0f, speed, 0.0f));
    const RenderValues out = Evaluate(bench.particles, *render.modules);
    EXPECT_NEAR(out.sizes[0], 0.0f, 1e-5f);
    EXPECT_NEAR(out.sizes[1], 0.5f, 1e-5f);
    EXPECT_NEAR(out.sizes[2], 1.0f, 1e-5f);
}

TEST(RenderValues, TextureSheetFrames)
{
    // Frames are fractions of the whole sheet, from 0 at its start towards 1 at its end.
    struct Case
    {
        const char* name;
        MinMaxCurve frameOverTime;
        float cycles;
        int32_t animationType;
        int32_t tilesY;
        int32_t rowIndex;
        bool randomRow;
        float agePercent;
        float low;  // the frame lies in [low, high]
        float high;
    };
    // With cycles, the curve value is multiplied and wrapped: 0.5 * 2 = 1 wraps to 0, while 0.25 *
    // 2 = 0.5 stays. A single row covers 1 / tilesY of the sheet, so row 2 of 4 spans 0.5 to 0.75,
    // and 60 percent of life lands at 0.5 + 0.6 / 4 = 0.65.
    const Case cases[] = {
        {"default shows frame 0", MinMaxCurve(), 1.0f, UVModule::kWholeSheet, 1, 0, false, 40.0f, 0.0f, 0.0f},
        {"two cycles at half life", Ramp(0.0f, 1.0f), 2.0f, UVModule::kWholeSheet, 1, 0, false, 50.0f, 0.0f, 1e-5f},
        {"two cycles at a quarter", Ramp(0.0f, 1.0f), 2.0f, UVModule::kWholeSheet, 1, 0, false, 25.0f, 0.5f - 1e-5f,
         0.5f + 1e-5f},
        {"row 2 of 4", Ramp(0.0f, 1.0f), 1.0f, UVModule::kSingleRow, 4, 2, false, 60.0f, 0.5f, 0.75f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RenderModules render;
        UVModule& uv = *render.modules->uv;
        uv.enabled = true;
        uv.frameOverTime = c.frameOverTime;
        uv.cycles = c.cycles;
        uv.animationType = c.animationType;
        uv.tilesY = c.tilesY;
        uv.rowIndex = c.rowIndex;
        uv.randomRow = c.randomRow;
        ModuleBench bench;
        bench.Add(Vector3f(), Vector3f(), c.agePercent);
        const RenderValues out = Evaluate(bench.particles, *render.modules);
        EXPECT_GE(out.frames[0], c.low);
        EXPECT_LE(out.frames[0], c.high);
    }
}

TEST(RenderValues, RandomRowsStayOnTheSheetAndPerParticleChoicesHoldAcrossFrames)
{
    RenderModules render;
    ParticleSharedModules& m = *render.modules;
    m.uv->enabled = true;
    m.uv->animationType = UVModule::kSingleRow;
    m.uv->tilesY = 4;
    m.uv->frameOverTime = Ramp(0.0f, 1.0f);
    m.color->enabled = true;
    m.color->gradient.minMaxState = kMinMaxGradientTwoColors;
    m.color->gradient.minColor = ColorRGBA32(0, 0, 0, 255);
    m.size->enabled = true;
    m.size->curve.minMaxState = kMinMaxTwoScalars;
    // Each curve holds one key, so age has no influence and a particle's size factor depends only
    // on its own draw between 0.5 and 2.
    AnimationCurve::Keyframe lo(0.0f, 0.5f), hi(0.0f, 2.0f);
    m.size->curve.minCurve.Assign(&lo, &lo + 1);
    m.size->curve.maxCurve.Assign(&hi, &hi + 1);
    m.size->curve.SetScalar(1.0f);
    ModuleBench bench;
    // The product wraps modulo 2^32. The multiplier is odd, so the 200 seeds stay distinct while
    // spreading over the whole range.
    for (uint32_t seed = 1; seed <= 200; ++seed)
        bench.Add(Vector3f(), Vector3f(), 37.0f, 1.0f, seed * 2654435761u);
    // Regression: this seed's row stream starts with the all-ones draw, whose
    // unit value is 1; its row would lie past the sheet.
    constexpr uint32_t kStreamSeedOfUnitOne = 7597963u;
    // The stream id is subtracted because a particle's stream seed is its own seed plus that id;
    // the sum lands on the constant again, even if the unsigned subtraction wraps.
    const size_t edge = bench.Add(Vector3f(), Vector3f(), 37.0f, 1.0f,
                                  kStreamSeedOfUnitOne - static_cast<uint32_t>(kStreamTextureSheetRow));
    // Confirms the premise first. If the generator or the stream ids change, the test stops here
    // instead of passing without reaching the edge case.
    ASSERT_EQ(ParticleStreamUnit(bench.particles.randomSeed[edge], kStreamTextureSheetRow), 1.0f);
    const RenderValues first = Evaluate(bench.particles, m);
    // At 37 percent of life, row 3 gives 0.75 + 0.37 / 4 = 0.8425. An unclamped row 4 would give
    // 1.0925, beyond the limit of 1 checked below.
    EXPECT_GE(first.frames[edge], 0.75f) << "the last row";
    // Evaluates the same unchanged storage again. The exact comparisons hold only if row, colour
    // and size choices come from the stored seed; a generator that advanced between calls would
    // make them flicker.
    const RenderValues second = Evaluate(bench.particles, m);
    for (size_t i = 0; i < bench.particles.GetCount(); ++i)
    {
        EXPECT_GE(first.frames[i], 0.0f);
        EXPECT_LT(first.frames[i], 1.0f);
        EXPECT_EQ(first.frames[i], second.frames[i]);
        EXPECT_EQ(first.colors[i], second.colors[i]);
        EXPECT_EQ(first.sizes[i], second.sizes[i]);
    }
}
} // namespace
} // namespace Nuvra::Testing
