#include "Runtime/Particles/Modules/UVModule.h"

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
} // namespace Nuvra
