#pragma once
// Whether a transfer backend reads data of the other byte order: the
// swapping stream reader says so by its type, the guided reader by its
// flags; every other backend works in the running byte order.
//
//   if (TransferSwapsBytes(transfer)) SwapMyRawBytes();

namespace Nuvra
{
template <class TransferFunction> bool TransferSwapsBytes(TransferFunction& transfer)
{
    if constexpr (requires { transfer.SwapsBytes(); })
        return transfer.SwapsBytes();
    else if constexpr (requires { TransferFunction::kSwapsBytes; })
        return TransferFunction::kSwapsBytes;
    else
        return false;
}
} // namespace Nuvra
