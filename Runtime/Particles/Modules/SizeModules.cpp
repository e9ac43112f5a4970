/*
 * Scales draw sizes in place for two modules, one reading its curve at the particle's age and the
 * other at its remapped speed. Both MultiplySizes methods hand a small time function to the shared
 * Multiply loop, which evaluates the curve, floors the factor at zero and multiplies. Because
 * sizes are multiplied, not set, the array must already hold a size for each particle, and both
 * modules can run over it in turn.
 */
#include "Runtime/Particles/Modules/SizeModules.h"

#include "Runtime/Particles/ParticleSharedRoutines.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/XorshiftRandom.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

namespace Nuvra
{
namespace
{
constexpr float kAgeToUnit = 0.01f;

// Without fast forms mode 3 reads like mode 1 (the upper curve alone).
float SizeFactor(MinMaxCurve& curve, float t, float u)
{
    if (curve.minMaxState == kMinMaxTwoScalars && !curve.hasTwoSegmentForm)
        return curve.scalar * curve.maxCurve.EvaluateWithoutCache(t); // read-only: jobs share curves
    return curve.Evaluate(t, u);
}

template <class TimeOf>
void Multiply(MinMaxCurve& curve, const ParticleStorage& particles, float* sizes, size_t first, size_t end,
              int32_t offset, TimeOf timeOf)
{
    // A constant needs neither age nor random value, so one factor serves the whole range. A
    // negative or NaN scalar fails the comparison and gives 0.
    if (curve.minMaxState == kMinMaxScalar)
    {
        const float f = curve.scalar > 0.0f ? curve.scalar : 0.0f;
        for (size_t i = first; i < end; ++i)
            sizes[i] *= f;
        return;
    }
    for (size_t i = first; i < end; ++i)
    {
        // The random value comes from the particle's own seed, not from a running generator, so a
        // particle keeps its place between the two curves from call to call.
        const float f = SizeFactor(curve, timeOf(i), ParticleStreamUnit(particles.randomSeed[i], offset));
        // A curve dipping below 0 draws nothing there, never a mirrored size.
        sizes[i] *= f > 0.0f ? f : 0.0f;
    }
}
} // namespace

template <class TransferFunction> void SizeModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(curve, "curve");
}

void SizeBySpeedModule::Validate()
{
    // An empty or reversed range is opened from below: (5, 5) becomes (4.999, 5).
    KeepSpeedRangeOpenByStart(range);
}

template <class TransferFunction> void SizeBySpeedModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(curve, "curve");
    transfer.Transfer(range, "range", kMetaVectorNode);
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(SizeModule)
NUVRA_INSTANTIATE_STRUCT_TRANSFER(SizeBySpeedModule)

void SizeModule::MultiplySizes(const ParticleStorage& particles, float* sizes, size_t first, size_t end)
{
    const float* age = particles.age.data();
    Multiply(curve, particles, sizes, first, end, kStreamSizeOverLifetime,
             [age](size_t i) { return age[i] * kAgeToUnit; });
}

void SizeBySpeedModule::MultiplySizes(const ParticleStorage& particles, float* sizes, size_t first, size_t end)
{
    const SpeedRemap remap = GetSpeedRangeRemap(range.x, range.y);
    Multiply(curve, particles, sizes, first, end, kStreamSizeBySpeed, [&](size_t i) {
        // Speed is that of the summed vectors: (3, 0, 0) with an animated (0, 4, 0) gives 5, not
        // 7.
        return SpeedRangeTime(Magnitude(particles.velocity[i] + particles.animatedVelocity[i]), remap);
    });
}
} // namespace Nuvra
