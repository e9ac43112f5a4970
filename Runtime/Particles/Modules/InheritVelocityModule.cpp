#include "Runtime/Particles/Modules/InheritVelocityModule.h"

#include "Runtime/Serialize/StructTransferInstantiation.h"

namespace Nuvra
{
template <class TransferFunction> void InheritVelocityModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(m_Mode, "m_Mode");
    transfer.Transfer(m_Curve, "m_Curve");
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(InheritVelocityModule)
} // namespace Nuvra
