#include "Runtime/Particles/Modules/SizeModules.h"

#include "Runtime/Serialize/StructTransferInstantiation.h"

namespace Nuvra
{
template <class TransferFunction> void SizeModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(curve, "curve");
}

void SizeBySpeedModule::Validate()
{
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
} // namespace Nuvra
