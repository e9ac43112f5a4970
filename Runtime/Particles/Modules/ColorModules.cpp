#include "Runtime/Particles/Modules/ColorModules.h"

#include "Runtime/Serialize/StructTransferInstantiation.h"

namespace Nuvra
{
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
} // namespace Nuvra
