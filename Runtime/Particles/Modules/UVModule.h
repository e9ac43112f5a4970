#pragma once
// UVModule: texture-sheet animation over tilesX × tilesY cells, across the
// whole sheet or along one row; read by the renderer only.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class ParticleStorage;
class UVModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "UVModule";
    enum AnimationType : int32_t
    {
        kWholeSheet = 0,
        kSingleRow = 1,
    };

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void Validate();
    // frames[i] in [0, 1): particle i's place in the whole animation, for
    // [first, end).
    void ComputeFrames(const ParticleStorage& particles, float* frames, size_t first, size_t end);

    MinMaxCurve frameOverTime;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    int32_t animationType = kWholeSheet;
    int32_t rowIndex = 0;
    float cycles = 1.0f;
    bool randomRow = true;
};
} // namespace Nuvra
