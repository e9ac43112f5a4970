#pragma once
// Where render settings hand the scene's default reflection: the
// reflection-probe manager, made when the render-settings class starts and
// destroyed when it cleans up. The manager installs its factory here; until
// it does, the null target keeps nothing.
//
//   SetDefaultReflectionTargetFactory(&MakeProbeManager, &FreeProbeManager);  // the probe module
//   GetDefaultReflectionTarget().SetDefaultReflection(cubemapID, 1.0f);      // render settings
//
// Main thread only.

#include <cstdint>

namespace Nuvra
{
class DefaultReflectionTarget
{
public:
    virtual ~DefaultReflectionTarget() = default;
    // The cubemap's instance ID (0: none) and its intensity.
    virtual void SetDefaultReflection(int32_t cubemapInstanceID, float intensity) {}
};

using DefaultReflectionTargetCreate = DefaultReflectionTarget* (*)();
using DefaultReflectionTargetDestroy = void (*)(DefaultReflectionTarget*);

// Null functions put the null target back at the next creation.
void SetDefaultReflectionTargetFactory(DefaultReflectionTargetCreate create, DefaultReflectionTargetDestroy destroy);
// Run by the render-settings class set-up and clean-up.
void CreateDefaultReflectionTarget();
void DestroyDefaultReflectionTarget();
// The made target, else the null one.
DefaultReflectionTarget& GetDefaultReflectionTarget();
} // namespace Nuvra
