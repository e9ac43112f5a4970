#pragma once
// XorshiftRandom: the particle system's random generator, four 32-bit words
// advanced by one xorshift step per draw. Modules own one each; values that
// must stay the same over a particle's life come from a fresh generator
// seeded with the particle's seed plus a per-use offset (ParticleRandomStream).
//
//   XorshiftRandom random(system.randomSeed);
//   uint32_t bits = random.Get();          // the new w
//   float unit = random.GetFloat();        // (w & 0x7FFFFF) / ~8388607, in [0, 1]
//
// A generator never seeded holds the seed-0 state (0, 1, 1812433254, 1900727103).

#include <bit>
#include <cstdint>

namespace Nuvra
{
struct XorshiftRandom
{
    static constexpr uint32_t kSeedMultiplier = 1812433253u;

    uint32_t x = 0;
    uint32_t y = 1;
    uint32_t z = 1812433254u;
    uint32_t w = 1900727103u;

    constexpr XorshiftRandom() = default;
    constexpr explicit XorshiftRandom(uint32_t seed) { SetSeed(seed); }

    constexpr void SetSeed(uint32_t seed)
    {
        x = seed;
        y = kSeedMultiplier * x + 1u;
        z = kSeedMultiplier * y + 1u;
        w = kSeedMultiplier * z + 1u;
    }

    // One step; yields the new w.
    constexpr uint32_t Get()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }

    float GetFloat() { return ToUnit(Get()); }

    // The low 23 bits times the float whose bits are 0x34000001 (just above
    // 2^-23), so the all-ones pattern reaches 1 after rounding.
    static float ToUnit(uint32_t bits)
    {
        return static_cast<float>(bits & 0x7FFFFFu) * std::bit_cast<float>(0x34000001u);
    }
    // An 8-bit colour weight: bits 15 to 22 of a draw.
    static constexpr uint32_t ToColorWeight(uint32_t bits) { return (bits >> 15) & 0xFFu; }
};

// The per-particle stream offsets: a module that needs a value fixed for a
// particle's life seeds a generator with (particle seed + offset).
enum ParticleStreamOffset : int32_t
{
    kStreamStartSpeed = -1767223837,
    kStreamRotationSign = -13913692,
    kStreamInheritVelocity = 3401255,
    kStreamForce = 306581307,
    kStreamLimitVelocity = 322376503,
    kStreamColorOverLifetime = 1494990940,
    kStreamColorBySpeed = 1089181156,
    kStreamRotationOverLifetime = 1793934638,
    kStreamRotationBySpeed = -557535583,
    kStreamVelocityOverLifetime = -520366028,
    kStreamSizeOverLifetime = -1926462415,
    kStreamSizeBySpeed = -209354897,
    kStreamTextureSheetFrame = 326370691,
    kStreamTextureSheetRow = -1353703356,
    kStreamMeshChoice = -1135456673,
    // Closed-form rebuilds only: the shape placement of a batch particle.
    kStreamShapePlacement = 1172624719,
};

// A fresh generator for one particle and one use (32-bit wrap-around sum).
constexpr XorshiftRandom ParticleRandomStream(uint32_t particleSeed, int32_t offset)
{
    return XorshiftRandom(particleSeed + static_cast<uint32_t>(offset));
}

// The first unit value of a particle's stream for one use.
inline float ParticleStreamUnit(uint32_t particleSeed, int32_t offset)
{
    XorshiftRandom stream = ParticleRandomStream(particleSeed, offset);
    return stream.GetFloat();
}

// The first n unit values of a particle's stream for one use (the per-axis
// weights of the vector modules).
inline void ParticleStreamUnits(uint32_t particleSeed, int32_t offset, float* out, int n)
{
    XorshiftRandom stream = ParticleRandomStream(particleSeed, offset);
    for (int k = 0; k < n; ++k)
        out[k] = stream.GetFloat();
}

// The process-wide automatic seed: every generator of a system whose seed is
// 0 takes the next value (the first call gives 1), so two such systems
// differ. Main thread only: systems reseed on wake-up and restarts.
uint32_t NextAutomaticSeed();
// The seed itself, or the next automatic seed for 0.
inline uint32_t ResolveParticleSeed(uint32_t seed) { return seed != 0 ? seed : NextAutomaticSeed(); }
} // namespace Nuvra
