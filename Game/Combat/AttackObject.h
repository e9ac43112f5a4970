#pragma once
// AttackObject: an object an attack puts into the world (a thrown blade, a
// bolt, a sweeping wave). The combat code that owns such objects ends them
// its own way; until it does, ending one switches its object off, which a
// pool may take back and nothing destroys.

#include "ScriptingAPI/Component.h"

namespace Game
{
class AttackObject : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AttackObject, NuvraEngine::ScriptBehaviour)
public:
    virtual void Dismiss();

    bool dismissed;
};
} // namespace Game
