#include "Runtime/Particles/Modules/ClampVelocityModule.h"

#include "Runtime/Serialize/StructTransferInstantiation.h"

#include <algorithm>

namespace Nuvra
{
void ClampVelocityModule::Validate()
{
    dampen = ClampSetting(dampen, 0.0f, 1.0f);
    for (MinMaxCurve* curve : {&x, &y, &z, &magnitude})
        curve->SetScalar(curve->scalar > 0.0f ? curve->scalar : 0.0f);
}

template <class TransferFunction> void ClampVelocityModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(magnitude, "magnitude");
    transfer.Transfer(separateAxis, "separateAxis");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Align();
    transfer.Transfer(dampen, "dampen");
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(ClampVelocityModule)
} // namespace Nuvra
