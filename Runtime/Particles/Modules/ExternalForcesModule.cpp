#include "Runtime/Particles/Modules/ExternalForcesModule.h"

#include "Runtime/Serialize/StructTransferInstantiation.h"

namespace Nuvra
{
template <class TransferFunction> void ExternalForcesModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(multiplier, "multiplier");
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(ExternalForcesModule)
} // namespace Nuvra
