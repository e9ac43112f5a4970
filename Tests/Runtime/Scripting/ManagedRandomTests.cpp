// NuvraEngine.Random over the engine's global generator. The pinned values
// were computed once by a separate program from the generator's definition
// (xorshift128, seeding multiplier 1812433253, unit scale 0x34000001).

#include "ScriptingAPI/Math/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace Nuvra
{
namespace
{
using NuvraEngine::Random;

TEST(ManagedRandom, SeedOneGivesThePinnedSequence)
{
    Random::set_seed(1);
    EXPECT_EQ(Random::get_seed(), 1);
    EXPECT_EQ(Random::get_value(), 0.999684691f);
    EXPECT_EQ(Random::get_value(), 0.774262786f);
    EXPECT_EQ(Random::get_value(), 0.680983841f);
    EXPECT_EQ(Random::get_value(), 0.460456192f);
    // The first word moves with every draw.
    EXPECT_NE(Random::get_seed(), 1);
}

TEST(ManagedRandom, StepsEachDrawTakes)
{
    // Range(5, 5) takes no step: the next value is the sequence's first.
    Random::set_seed(1);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::get_value(), 0.999684691f);

    // The circle and the sphere take two steps each.
    Random::set_seed(1);
    (void)Random::get_insideUnitCircle();
    EXPECT_EQ(Random::get_value(), 0.680983841f);
    Random::set_seed(1);
    (void)Random::get_onUnitSphere();
    EXPECT_EQ(Random::get_value(), 0.680983841f);
    Random::set_seed(1);
    (void)Random::Range(0.0f, 10.0f);
    EXPECT_EQ(Random::get_value(), 0.774262786f);
}

TEST(ManagedRandom, IntegerRangesInBothDirections)
{
    Random::set_seed(7);
    std::set<int32_t> downwards;
    std::set<int32_t> unit;
    for (int i = 0; i < 200; ++i)
    {
        downwards.insert(Random::Range(3, 0));
        unit.insert(Random::Range(0, 1));
    }
    EXPECT_EQ(downwards, (std::set<int32_t>{1, 2, 3}));
    EXPECT_EQ(unit, (std::set<int32_t>{0}));
}

TEST(ManagedRandom, BothEndsOfTheFloatRangeAreReachable)
{
    // Seeds whose first draw has the low 23 bits all clear, then all set.
    Random::set_seed(3351175);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), 1.0f);
    Random::set_seed(7597963);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), 0.0f);
    Random::set_seed(7597963);
    EXPECT_EQ(Random::get_value(), 1.0f);
}

TEST(ManagedRandom, SphereHeightUsesTheRangeFormula)
{
    // Seed 4's first unit float is 0.242983371: (1 - e) - e is 0.514033318,
    // where 1 - 2e would give 0.514033258.
    Random::set_seed(4);
    const NuvraEngine::Vector3 point = Random::get_onUnitSphere();
    EXPECT_EQ(point.z, 0.514033318f);
    EXPECT_NEAR(point.get_magnitude(), 1.0f, 1e-6f);
    Random::set_seed(4);
    EXPECT_LE(Random::get_insideUnitCircle().get_magnitude(), 1.0f);
}
} // namespace
} // namespace Nuvra
