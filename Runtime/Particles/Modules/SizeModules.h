#pragma once
// SizeModule and SizeBySpeedModule: scale the drawn size by a curve over the
// particle's normalised age or its speed remapped from `range`. They never
// change the stored sizes.

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

#include <cstddef>

namespace Nuvra
{
class ParticleStorage;
class SizeModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "SizeModule";

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // sizes[i] × max(curve at particle i's age, 0) for [first, end).
    void MultiplySizes(const ParticleStorage& particles, float* sizes, size_t first, size_t end);

    MinMaxCurve curve;
};

class SizeBySpeedModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "SizeBySpeedModule";

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // range.x becomes min(x, y − 0.001).
    void Validate();
    // sizes[i] × max(curve at particle i's remapped speed, 0) for [first, end).
    void MultiplySizes(const ParticleStorage& particles, float* sizes, size_t first, size_t end);

    MinMaxCurve curve;
    Vector2f range{0.0f, 1.0f};
};
} // namespace Nuvra
