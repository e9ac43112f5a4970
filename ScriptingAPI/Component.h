#pragma once
// The managed base classes of engine components: NuvraEngine.Component,
// NuvraEngine.Behaviour (a component that can be enabled) and
// NuvraEngine.ScriptBehaviour, the base of every script component. Each
// constructor runs its base's; their members come with the object API.
//
//   class Turret : public NuvraEngine::ScriptBehaviour
//   {
//       VORPEX_CLASS(Turret, NuvraEngine::ScriptBehaviour)
//       void Update();
//   };

#include "ScriptingAPI/Object.h"

namespace NuvraEngine
{
class Component : public Object
{
    VORPEX_CLASS(Component, NuvraEngine::Object)
};
VORPEX_MANAGED_NAME(Component, "NuvraEngine.Component")

class Behaviour : public Component
{
    VORPEX_CLASS(Behaviour, Component)
};
VORPEX_MANAGED_NAME(Behaviour, "NuvraEngine.Behaviour")

class ScriptBehaviour : public Behaviour
{
    VORPEX_CLASS(ScriptBehaviour, Behaviour)
};
VORPEX_MANAGED_NAME(ScriptBehaviour, "NuvraEngine.ScriptBehaviour")
} // namespace NuvraEngine
