/*
 * Tints particle colours by a gradient read at the particle's age or at its speed. Each Update
 * builds one GradientReader, which bakes gradient tables up front where the mode needs them, then
 * multiplies the sampled colour into the caller's array. That array must therefore already hold
 * the base colours, and running both modules stacks their tints. The blend weight comes from the
 * particle's own seed, so nothing is stored between steps.
 */
#include "Runtime/Particles/Modules/ColorModules.h"

#include "Runtime/Particles/ParticleSharedRoutines.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/XorshiftRandom.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
constexpr float kAgeToUnit = 0.01f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// A baked table read like a gradient's keys: the 16-bit time clamped to the
// table, the first segment ending at or after it, the weight from the
// segment's stored scale.
uint32_t ReadBakedGradient(const OptimizedGradient& table, float t)
{
    const uint32_t count = std::min<uint32_t>(table.m_Count, OptimizedGradient::kMaxKeys);
    // One key makes no segment to interpolate. White leaves the colour unchanged in Tint.
    if (count < 2)
        return kWhite;
    const float clamped = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f; // NaN reads as 0
    uint32_t q = static_cast<uint32_t>(clamped * 65535.0f + 0.5f);
    // Clamping to the first and last keys keeps q at or above the segment's start, so the unsigned
    // subtraction below cannot wrap around.
    q = std::clamp(q, table.m_Times[0], table.m_Times[count - 1]);
    uint32_t k = 1;
    while (k < count - 1 && table.m_Times[k] < q)
        ++k;
    const uint32_t f = (table.m_Reciprocals[k] * (q - table.m_Times[k - 1])) >> 16;
    return LerpPacked(table.m_Colors[k - 1], table.m_Colors[k], f);
}

// The gradient's colour at (t, w): baked tables for the gradient modes, the
// shared colour evaluation for the colour modes.
struct GradientReader
{
    // Baking happens once here, so a reader belongs outside the particle loop. It keeps a
    // reference, so the gradient must outlive it.
    explicit GradientReader(const MinMaxGradient& g) : gradient(g)
    {
        if (g.minMaxState == kMinMaxGradientGradient || g.minMaxState == kMinMaxGradientTwoGradients)
            g.BakeGradients(tables);
    }
    ColorRGBA32 At(float t, uint32_t w) const
    {
        switch (gradient.minMaxState)
        {
        case kMinMaxGradientGradient:
            return ColorRGBA32::FromUInt32(ReadBakedGradient(tables[0], t));
        case kMinMaxGradientTwoGradients:
            // Weight 0 gives the colour of tables[1], and larger weights move towards tables[0].
            return ColorRGBA32::FromUInt32(
                LerpPacked(ReadBakedGradient(tables[1], t), ReadBakedGradient(tables[0], t), w));
        default:
            return gradient.EvaluateColor32(t, w);
        }
    }
    const MinMaxGradient& gradient;
    OptimizedGradient tables[2] = {};
};

// c × (k + 1) / 256 per channel: white keeps the colour, black gives 0.
inline ColorRGBA32 Tint(const ColorRGBA32& c, const ColorRGBA32& k)
{
    // Integer arithmetic without a division: 200 tinted by 127 gives 200 * 128 / 256 = 100.
    auto m = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * (b + 1u)) >> 8); };
    return ColorRGBA32(m(c.r, k.r), m(c.g, k.g), m(c.b, k.b), m(c.a, k.a));
}
} // namespace

template <class TransferFunction> void ColorModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(gradient, "gradient");
}

void ColorBySpeedModule::Validate()
{
    KeepSpeedRangeOpenByStart(range);
}

template <class TransferFunction> void ColorBySpeedModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(gradient, "gradient");
    transfer.Transfer(range, "range", kMetaVectorNode);
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(ColorModule)
NUVRA_INSTANTIATE_STRUCT_TRANSFER(ColorBySpeedModule)

void ColorModule::Update(const ParticleStorage& particles, ColorRGBA32* colors, size_t first, size_t end) const
{
    const GradientReader reader(gradient);
    for (size_t i = first; i < end; ++i)
    {
        // Restarting the stream from the stored seed gives a particle the same weight in every
        // step, so its colour does not flicker between the two gradients.
        XorshiftRandom stream = ParticleRandomStream(particles.randomSeed[i], kStreamColorOverLifetime);
        const uint32_t w = XorshiftRandom::ToColorWeight(stream.Get());
        // Age runs from 0 to 100, so an age of 25 reads the gradient at 0.25.
        colors[i] = Tint(colors[i], reader.At(particles.age[i] * kAgeToUnit, w));
    }
}

void ColorBySpeedModule::Update(const ParticleStorage& particles, ColorRGBA32* colors, size_t first,
                                size_t end) const
{
    const GradientReader reader(gradient);
    const SpeedRemap remap = GetSpeedRangeRemap(range.x, range.y);
    for (size_t i = first; i < end; ++i)
    {
        // A stream constant other than the one in ColorModule keeps the two modules' weights
        // apart.
        XorshiftRandom stream = ParticleRandomStream(particles.randomSeed[i], kStreamColorBySpeed);
        const uint32_t w = XorshiftRandom::ToColorWeight(stream.Get());
        // Speed is taken from the sum of stored and animated velocity, the motion actually seen.
        const float t = SpeedRangeTime(Magnitude(particles.velocity[i] + particles.animatedVelocity[i]), remap);
        colors[i] = Tint(colors[i], reader.At(t, w));
    }
}
} // namespace Nuvra
