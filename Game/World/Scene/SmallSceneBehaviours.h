#pragma once
// Small scene behaviours: an object kept across scene loads, a target
// switched on after a delay with an effect and a sound, the trigger that
// starts the walk out of a scene, and two marks scenes find by type.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
class GameObject;
}

namespace Game
{
class SoundEvent;

class PersistentObject : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PersistentObject, NuvraEngine::ScriptBehaviour)
public:
    void Awake();
};

// Hides `target` at start and shows it `delay` seconds of game time later,
// once; then the component switches itself off.
class DelayedActivator : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DelayedActivator, NuvraEngine::ScriptBehaviour)
public:
    // How long the effect copy lives at the target.
    static constexpr float kEffectLifetime = 2.0f;

    void Start() { Begin(); }
    void Begin();
    void Update();

    // Serialized, in this order.
    NuvraEngine::GameObject* target;
    float delay;
    float activateTime;
    NuvraEngine::GameObject* effect;
    SoundEvent* sound;
};

// The first collider tagged as the player starts the exit walk; later ones
// find it used.
class ExitWalkTrigger : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ExitWalkTrigger, NuvraEngine::ScriptBehaviour)
public:
    void OnTriggerEnter(NuvraEngine::Collider* other);

    bool used;
};

class SceneMarkerA : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SceneMarkerA, NuvraEngine::ScriptBehaviour)
};

class SceneMarkerB : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SceneMarkerB, NuvraEngine::ScriptBehaviour)
};
} // namespace Game
