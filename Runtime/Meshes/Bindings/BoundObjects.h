#pragma once
// What the mesh and renderer bindings hand between wrappers and engine
// objects: a wrapper for an engine object (null for none) and the instance
// ID a setter stores for a script argument (0 for null or destroyed).
//
//   return WrapperOf<NuvraEngine::Mesh>(filter.GetSharedMesh());
//   renderer.SetSprite(InstanceIDOf(sprite));

#include "Runtime/Scripting/Bindings/BindingReceivers.h"

namespace Nuvra
{
template <class Managed> Managed* WrapperOf(Object* native)
{
    return native != nullptr ? static_cast<Managed*>(GetOrCreateScriptingWrapper(native)) : nullptr;
}

inline int32_t InstanceIDOf(ScriptingObjectPtr wrapper)
{
    Object* native = NativeOrNull(wrapper);
    return native != nullptr ? native->GetInstanceID() : 0;
}
} // namespace Nuvra
