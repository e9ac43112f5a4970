#pragma once
// CompanionFollower: the component of a companion the companion upgrade
// keeps around the player. It keeps its upgrade and its orbit angle and
// builds its hit once from the upgrade; when it leaves it destroys its
// object and takes itself out of the upgrade's list. How a companion moves
// and fights grows here with the companion's own work.

#include "Game/Combat/HitData.h"
#include "ScriptingAPI/Component.h"

namespace Game
{
class CompanionUpgrade;

class CompanionFollower : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CompanionFollower, NuvraEngine::ScriptBehaviour)
public:
    void Init(CompanionUpgrade* owner);
    void Leave();
    void OnDestroy();

    CompanionUpgrade* upgrade;
    // Degrees around the player.
    float orbitAngle;
    HitData hit;
    bool leaving;
};
} // namespace Game
