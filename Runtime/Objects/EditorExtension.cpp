/*
 * Hands serialization straight to the base class, adds no data, and implements the class by macro.
 */
#include "Runtime/Objects/EditorExtension.h"

#include "Runtime/Objects/ImplementObject.h"

namespace Nuvra
{
template <class TransferFunction>
void EditorExtension::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(EditorExtension)
} // namespace Nuvra
