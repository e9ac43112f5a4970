#include "Runtime/Particles/Modules/ForceModule.h"

#include "Runtime/Serialize/StructTransferInstantiation.h"

namespace Nuvra
{
template <class TransferFunction> void ForceModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Transfer(randomizePerFrame, "randomizePerFrame");
    transfer.Align();
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(ForceModule)
} // namespace Nuvra
