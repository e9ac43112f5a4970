#include "Runtime/Particles/Modules/RotationModules.h"

#include "Runtime/Serialize/StructTransferInstantiation.h"

#include <algorithm>

namespace Nuvra
{
template <class TransferFunction> void RotationModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(curve, "curve");
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
}

void RotationBySpeedModule::Validate()
{
    range.y = std::max(range.y, range.x + kMinSpeedRangeWidth);
}

template <class TransferFunction> void RotationBySpeedModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(curve, "curve");
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
    transfer.Transfer(range, "range", kMetaVectorNode);
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(RotationModule)
NUVRA_INSTANTIATE_STRUCT_TRANSFER(RotationBySpeedModule)
} // namespace Nuvra
