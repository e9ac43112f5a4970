#pragma once
// Three small switches of scene objects: a target shown for a fixed time
// after a trigger, an object that switches itself off when told, and an
// object hidden in the normal game mode (shown only in the alternative
// modes). The trigger and the self switch-off come from inspector events.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class TimedActivator : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TimedActivator, NuvraEngine::ScriptBehaviour)
public:
    void Trigger();
    void Update();

    // Serialized, in this order.
    NuvraEngine::GameObject* Target;
    float Duration;
    float ShownAt;
};

class SelfDeactivator : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SelfDeactivator, NuvraEngine::ScriptBehaviour)
public:
    void Deactivate();
};

class NormalModeHider : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(NormalModeHider, NuvraEngine::ScriptBehaviour)
public:
    void Start();
};
} // namespace Game
