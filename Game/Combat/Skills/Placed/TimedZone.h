#pragma once
// TimedZone: the component of the zone the timed-zone skill places. What
// the zone does with its hit over its lifetime belongs to the world
// objects; here it keeps what the skill hands it at Init, counts the damage
// it deals, and on its end message (kEndMessage) calls the skill's end
// handler once.
//
//   zone->Init(skill);                 // the skill's values at its level
//   zoneObject->SendMessage("EndZone");   // the handler hears of the end

#include "Game/Combat/HitData.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class TimedZoneSkill;

class TimedZone : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TimedZone, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kEndMessage = "EndZone";
    static constexpr const char* kHitSource = "TimedZone";

    void Init(TimedZoneSkill* skill);
    void EndZone();

    HitData hit;
    float valueA;
    float duration;
    float secondary;
    float vectorX;
    float vectorY;
    float valueB;
    float valueC;
    bool upgraded;
    float upgradeValueA;
    float upgradeValueB;
    float damageDealt;
    bool ended;
    // Called once when the zone ends.
    TimedZoneSkill* endHandler;
};
} // namespace Game
