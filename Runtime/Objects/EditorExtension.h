#pragma once
// EditorExtension: the common base of game objects, components and named
// objects. It adds nothing to Object; its factory makes a bare instance.

#include "Runtime/Objects/Object.h"

namespace Nuvra
{
class EditorExtension : public Object
{
    NUVRA_DECLARE_OBJECT_CLASS(EditorExtension, Object)
public:
    EditorExtension(MemLabel label, ObjectCreationMode mode) : Object(label, mode) {}

protected:
    ~EditorExtension() override = default;
};
} // namespace Nuvra
