#pragma once
// ChainBolt: the travelling bolt of a chain strike's visual. From where it
// is placed it flies to the struck enemy's body at the skill's bolt speed
// (travel time = distance / speed, the enemy followed as it moves), then
// stays on the enemy until the visual goes.
//
//   visual->GetComponent<ChainBolt>()->Init(enemy, skill);

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace Game
{
class ChainStrikeSkill;
class EnemyCharacter;

class ChainBolt : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ChainBolt, NuvraEngine::ScriptBehaviour)
public:
    void Init(EnemyCharacter* enemy, ChainStrikeSkill* skill);
    void Update();
    // Seconds from the placement to the enemy; 0 with no speed.
    float get_TravelTime() { return travelTime; }
    bool get_Arrived() { return arrived; }

    EnemyCharacter* target;
    NuvraEngine::Vector3 start;
    float travelTime;
    float elapsed;
    bool arrived;
};
} // namespace Game
