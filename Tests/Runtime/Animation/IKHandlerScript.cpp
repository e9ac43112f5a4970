/*
 * Supplies the script component's serialization and class registration; its recorded calls stay
 * out of the transfer, which covers only the base's data.
 */
#include "Tests/Runtime/Animation/IKHandlerScript.h"

#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra::Testing
{
template <class TransferFunction> void IKHandlerScript::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(IKHandlerScript)
} // namespace Nuvra::Testing
