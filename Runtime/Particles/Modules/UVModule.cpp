#include "Runtime/Particles/Modules/UVModule.h"

#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/XorshiftRandom.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
void UVModule::Validate()
{
    animationType = std::clamp(animationType, static_cast<int32_t>(kWholeSheet), static_cast<int32_t>(kSingleRow));
    tilesX = tilesX < 2 ? 1 : tilesX;
    tilesY = tilesY < 2 ? 1 : tilesY;
    // Whole cycles only; anything below 2 (NaN included) runs once.
    const float whole = std::trunc(cycles);
    cycles = whole >= 2.0f ? whole : 1.0f;
    rowIndex = std::clamp(rowIndex, 0, tilesY - 1);
    frameOverTime.SetScalar(ClampSetting(frameOverTime.scalar, 0.0f, 1.0f));
}

template <class TransferFunction> void UVModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(frameOverTime, "frameOverTime");
    transfer.Transfer(tilesX, "tilesX");
    transfer.Transfer(tilesY, "tilesY");
    transfer.Transfer(animationType, "animationType");
    transfer.Transfer(rowIndex, "rowIndex");
    transfer.Transfer(cycles, "cycles");
    transfer.Transfer(randomRow, "randomRow");
    transfer.Align();
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(UVModule)

void UVModule::ComputeFrames(const ParticleStorage& particles, float* frames, size_t first, size_t end)
{
    constexpr float kAgeToUnit = 0.01f;
    // The settings as validated; values a script set past the clamps run
    // once over a single cell rather than dividing by zero.
    const int32_t rows = tilesY > 0 ? tilesY : 1;
    const float rowHeight = 1.0f / static_cast<float>(rows);
    const float runs = cycles >= 1.0f ? cycles : 1.0f;
    const int32_t row = std::clamp(rowIndex, 0, rows - 1);
    const float fixedRowStart = rowHeight * std::floor(static_cast<float>(rows) * rowHeight * static_cast<float>(row));
    for (size_t i = first; i < end; ++i)
    {
        const uint32_t seed = particles.randomSeed[i];
        const float w = ParticleStreamUnit(seed, kStreamTextureSheetFrame);
        const float t = particles.age[i] * kAgeToUnit;
        const float a = frameOverTime.minMaxState == kMinMaxTwoScalars ? frameOverTime.EvaluateStart(t, w)
                                                                       : frameOverTime.Evaluate(t, w);
        const float x = runs * a;
        float v = x - std::floor(x);
        if (!(v >= 0.0f && v < 1.0f))
            v = 0.0f; // a NaN or infinite animation value shows the first frame
        if (animationType != kSingleRow)
        {
            frames[i] = v;
            continue;
        }
        float rowStart = fixedRowStart;
        if (randomRow)
        {
            const float r = ParticleStreamUnit(seed, kStreamTextureSheetRow);
            // The unit value reaches 1 for the all-ones draw: that row would
            // lie past the sheet, so it is the last row.
            const float pick = std::min(std::floor(static_cast<float>(rows) * r), static_cast<float>(rows - 1));
            rowStart = rowHeight * pick;
        }
        frames[i] = rowStart + v * rowHeight;
    }
}
} // namespace Nuvra
