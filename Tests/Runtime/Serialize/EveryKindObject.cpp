/*
 * Expands the object implementation macro for EveryKindObject in a single translation unit.
 */
#include "Tests/Runtime/Serialize/EveryKindObject.h"

#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
NUVRA_IMPLEMENT_OBJECT_CLASS(EveryKindObject)
} // namespace Nuvra
