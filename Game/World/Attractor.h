#pragma once
// Attractor: the common base of rooms, pickups and room objects. It only
// gives them three lifecycle hooks to override: the early initialisation
// the engine calls once before Start, Start, and Update. The base registers
// them as the engine's messages, so a subclass that overrides a hook is
// reached through the base's message entry without registering it again;
// overrides call the base version first, so a later base behaviour reaches
// every one of them.
//
//   class Chest : public Attractor { void Start() override { Attractor::Start(); ... } };

#include "ScriptingAPI/Component.h"

namespace Game
{
class Attractor : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(Attractor, NuvraEngine::ScriptBehaviour)
public:
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
};
} // namespace Game
