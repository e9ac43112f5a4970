#pragma once
// AnimationBindingRegistry: where modules register their custom animation
// bindings (AnimationBinding.h). The animation module installs the real
// registry; until it does, the default one keeps what was registered (class
// initialisation runs before modules start) and hands it over when the
// registry is installed. Without an animation module the kept bindings are
// never offered to any curve.
//
//   s_Binding = NUVRA_NEW(RendererAnimationBinding, kMemAnimation)();
//   GetAnimationBindingRegistry().RegisterCustomBinding(25, 21, s_Binding);
//   ...                                   // at the class's clean-up:
//   GetAnimationBindingRegistry().UnregisterCustomBinding(s_Binding);
//   NUVRA_DELETE(s_Binding, kMemAnimation);
//
// Main thread only; registration happens at start-up and clean-up.

#include "Runtime/Objects/AnimationBinding.h"

#include <cstdint>

namespace Nuvra
{
class AnimationBindingRegistry
{
public:
    virtual ~AnimationBindingRegistry() = default;

    // Whether an animation module serves the registry.
    virtual bool HasAnimationModule() const = 0;
    // Registers binding for classID under customType. A class ID or type
    // outside the registry's tables is refused with an error (false).
    virtual bool RegisterCustomBinding(int32_t classID, int32_t customType, IAnimationBinding* binding) = 0;
    // Forgets every registration of binding; its owner frees it afterwards.
    virtual void UnregisterCustomBinding(IAnimationBinding* binding) = 0;
};

// The installed registry; never null.
AnimationBindingRegistry& GetAnimationBindingRegistry();
// Installs a registry and hands it the registrations kept so far (null: the
// default again, which keeps later registrations); returns the one replaced.
AnimationBindingRegistry* SetAnimationBindingRegistry(AnimationBindingRegistry* registry);
} // namespace Nuvra
