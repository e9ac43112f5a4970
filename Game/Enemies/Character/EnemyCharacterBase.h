#pragma once
// What every hittable enemy-like object shares: the hit entry. An object
// that only answers hits through this base takes none.

#include "ScriptingAPI/Component.h"
#include "Game/Combat/HitData.h"

namespace Game
{
class EnemyCharacterBase : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyCharacterBase, NuvraEngine::ScriptBehaviour)
public:
    // Whether the hit was taken.
    virtual bool TakeHit(HitData hit)
    {
        (void)hit;
        return false;
    }
};
} // namespace Game
