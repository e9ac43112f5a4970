#include "Runtime/Particles/MinMaxGradient.h"

#include "Runtime/Serialize/StructTransferInstantiation.h"

namespace Nuvra
{
void MinMaxGradient::BakeGradients(OptimizedGradient tables[2]) const
{
    Gradient::InitializeOptimized(maxGradient, tables[0]);
    if (minMaxState == kMinMaxGradientTwoGradients)
        Gradient::InitializeOptimized(minGradient, tables[1]);
}

template <class TransferFunction> void MinMaxGradient::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(maxGradient, "maxGradient");
    transfer.Transfer(minGradient, "minGradient");
    transfer.Transfer(minColor, "minColor");
    transfer.Transfer(maxColor, "maxColor");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(MinMaxGradient)
} // namespace Nuvra
