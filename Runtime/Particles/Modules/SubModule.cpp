#include "Runtime/Particles/Modules/SubModule.h"

#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

namespace Nuvra
{
template <class TransferFunction> void SubModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(subEmitterBirth, "subEmitterBirth");
    transfer.Transfer(subEmitterBirth1, "subEmitterBirth1");
    transfer.Transfer(subEmitterCollision, "subEmitterCollision");
    transfer.Transfer(subEmitterCollision1, "subEmitterCollision1");
    transfer.Transfer(subEmitterDeath, "subEmitterDeath");
    transfer.Transfer(subEmitterDeath1, "subEmitterDeath1");
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(SubModule)
} // namespace Nuvra
