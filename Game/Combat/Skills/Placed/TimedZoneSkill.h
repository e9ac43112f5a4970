#pragma once
// TimedZoneSkill: places the level's zone at the aim point for the level's
// duration (its object goes one second after), ending the previous zone;
// when a zone ends, the damage it dealt goes to analytics under the
// skill's name and level.

#include "Game/Combat/Skills/LeveledUpgrade.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class TimedZone;

class TimedZoneSkill : public LeveledUpgrade
{
    VORPEX_CLASS(TimedZoneSkill, LeveledUpgrade)
public:
    static constexpr const char* kCastSound = "skillTimedZone";
    // How long a zone's object outlives its end.
    static constexpr float kLinger = 1.0f;

    void Use() override;
    void End() override;
    // The zone's end handler.
    void ZoneEnded(TimedZone* ended);

    // The scaled damage of the level.
    int32_t Damage();

    NuvraEngine::GameObject* zonePrefabLevel1;
    NuvraEngine::GameObject* zonePrefabLevel2;
    NuvraEngine::GameObject* zonePrefabLevel3;
    float durationLevel1;
    float durationLevel2;
    float durationLevel3;
    int32_t damageLevel1;
    int32_t damageLevel2;
    int32_t damageLevel3;
    float zoneValueA;
    float zoneValueB;
    float secondaryLevel1;
    float secondaryLevel2;
    float secondaryLevel3;
    NuvraEngine::Vector2 zoneVector;
    int32_t upgradeLevel;
    float zoneValueC;
    float upgradeValueA;
    float upgradeValueB;
    NuvraEngine::GameObject* zone;
};
} // namespace Game
