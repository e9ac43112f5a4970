// The legacy emitter through a test subclass (the program registers only
// the abstract base): emission rate and carry, one-shot emission, reading
// and replacing particles with their limits.

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Tests/Runtime/Particles/ParticleTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra::Testing
{
namespace
{
// A concrete emitter: new particles live one second at the emitter.
class TestEmitter : public ParticleEmitter
{
public:
    using ParticleEmitter::ParticleEmitter;

protected:
    void InitParticles(size_t first, const Vector3f& velocity) override
    {
        // The list has already grown when this is called: entries before first are older particles
        // and must be left as they are, and those from first to the end are the new ones to fill.
        for (size_t i = first; i < Particles().size(); ++i)
        {
            LegacyParticle& p = Particles()[i];
            p = LegacyParticle();
            p.velocity = velocity;
            p.energy = p.startEnergy = 1.0f;
        }
    }
};

class LegacyEmitterTest : public ParticleSystemTest
{
protected:
    // The emitter is registered before its id is read, since the fixture keeps the id to find the
    // object again.
    TestEmitter& MakeEmitter()
    {
        auto* emitter = NUVRA_NEW(TestEmitter, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
        RegisterRuntimeObject(emitter);
        m_Objects.push_back(emitter->GetInstanceID());
        emitter->m_UseWorldSpace = false;
        return *emitter;
    }
};

// Builds a particle as a script would pass it, with a red value out of range and an alpha that
// does not fit a byte exactly, so that reading it back shows the clamping and rounding.
ScriptParticle Live(float energy, float x)
{
    ScriptParticle p{};
    p.position = Vector3f(x, 0.0f, 0.0f);
    p.energy = energy;
    p.rotation = 90.0f;
    p.color[0] = 2.0f; // clamped
    p.color[3] = 0.5f;
    return p;
}

TEST_F(LegacyEmitterTest, ThirtyPerSecondAtHundredthsCarriesUntilTheFourthFrame)
{
    TestEmitter& emitter = MakeEmitter();
    // Equal limits leave no room for a random rate.
    emitter.m_MinEmission = emitter.m_MaxEmission = 30.0f;
    emitter.m_MaxEnergy = 1.0f;
    // Each frame adds 0.3 of a particle. The carry runs 0.3, 0.6, 0.9, then 1.2 emits one and
    // keeps 0.2, and three frames later 1.1 emits the second.
    const size_t expected[] = {0, 0, 0, 1, 1, 1, 2};
    for (size_t frame = 0; frame < std::size(expected); ++frame)
    {
        emitter.EmitForFrame(0.01f);
        EXPECT_EQ(emitter.GetParticleCount(), expected[frame]) << "frame " << frame;
    }
}

TEST_F(LegacyEmitterTest, AOneShotEmitterEmitsOnceWhileItsParticlesLive)
{
    TestEmitter& emitter = MakeEmitter();
    emitter.m_OneShot = true;
    // For a one-shot emitter this is a number of particles and not a rate: as a rate, 0.1 seconds
    // would give only one.
    emitter.m_MinEmission = emitter.m_MaxEmission = 10.0f;
    emitter.EmitForFrame(0.1f);
    EXPECT_EQ(emitter.GetParticleCount(), 10u);
    emitter.EmitForFrame(0.1f);
    EXPECT_EQ(emitter.GetParticleCount(), 10u);
    // An empty assignment removes all particles, which makes the emitter ready to fire again.
    emitter.SetParticles(nullptr, 0);
    emitter.EmitForFrame(0.1f);
    EXPECT_EQ(emitter.GetParticleCount(), 10u) << "emits again once the particles are gone";
}

TEST_F(LegacyEmitterTest, ReadingOutsideTheListLogsAndWritesNothing)
{
    TestEmitter& emitter = MakeEmitter();
    // The middle particle has no energy and is dropped, so the one at x = 3 moves up to index 1.
    const ScriptParticle in[] = {Live(1.0f, 1.0f), Live(0.0f, 2.0f), Live(2.0f, 3.0f)};
    emitter.SetParticles(in, 3);
    ASSERT_EQ(emitter.GetParticleCount(), 2u) << "no energy, not kept";

    ScriptParticle out[2] = {};
    ASSERT_TRUE(emitter.GetParticles(out, 0, 2));
    EXPECT_EQ(out[1].position.x, 3.0f) << "the kept ones keep their order";
    EXPECT_FLOAT_EQ(out[0].rotation, 90.0f);
    EXPECT_EQ(out[0].color[0], 1.0f);
    // Colours are held as bytes: 0.5 times 255 is 127.5, which is rounded up to 128.
    EXPECT_FLOAT_EQ(out[0].color[3], 128.0f / 255.0f);

    // Capture starts after the valid read, so the two entries counted below belong to the two
    // failing reads.
    LogCapture log;
    ScriptParticle untouched[1] = {};
    // Start 1 plus count 2 reaches past the two particles held. The whole read is refused, not
    // shortened, and the next line does the same for a negative start.
    EXPECT_FALSE(emitter.GetParticles(untouched, 1, 2));
    EXPECT_FALSE(emitter.GetParticles(untouched, -1, 1));
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Reading out of bounds particles");
    EXPECT_EQ(untouched[0].energy, 0.0f);
}

TEST_F(LegacyEmitterTest, AssigningTwentyThousandKeepsTheFirstSixteenThousandTwoHundredFifty)
{
    TestEmitter& emitter = MakeEmitter();
    std::vector<ScriptParticle> many(20000, Live(1.0f, 0.0f));
    LogCapture log;
    emitter.SetParticles(many.data(), static_cast<int>(many.size()));
    // One message covers the whole call, and the 3750 particles above the limit are dropped while
    // the rest are still assigned.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "You are assigning more than 16250 particles");
    EXPECT_EQ(emitter.GetParticleCount(), 16250u);
}
} // namespace
} // namespace Nuvra::Testing
