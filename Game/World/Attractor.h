#pragma once
// Attractor: the common base of rooms, pickups and room objects. It only
// gives them lifecycle hooks to override; subclasses call the base version
// first, so a later base behaviour reaches every one of them.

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
