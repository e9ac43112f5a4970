/*
 * Supplies the abstract element's constructor, destructor and class registration, with a
 * serialisation step that adds no fields to the base class's.
 */
#include "Runtime/Text/GUIElement.h"

#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
GUIElement::GUIElement(MemLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

GUIElement::~GUIElement() = default;

template <class TransferFunction> void GUIElement::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(GUIElement)
} // namespace Nuvra
