#pragma once
// WorldObject: the component of destructible world objects (props, crates,
// barricades). Hits reach it through ReceiveHit; the world objects' own
// subsystem gives it health and breaking, and until then a hit does nothing.

#include "Game/Combat/HitData.h"
#include "ScriptingAPI/Component.h"

namespace Game
{
class WorldObject : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(WorldObject, NuvraEngine::ScriptBehaviour)
public:
    virtual void ReceiveHit(bool, HitData) {}
};
} // namespace Game
