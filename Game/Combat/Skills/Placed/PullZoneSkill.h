#pragma once
// PullZoneSkill: places a growing zone at the aim point that strikes the
// enemies in it when its growth ends and, from secondObjectLevel on, an
// attraction field at the same point that draws them in while the zone
// grows. A new cast ends the previous zone and removes the previous field.

#include "Game/Combat/Skills/LeveledUpgrade.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class PullZoneSkill : public LeveledUpgrade
{
    VORPEX_CLASS(PullZoneSkill, LeveledUpgrade)
public:
    static constexpr const char* kCastSound = "skillPullZone";

    void ManagedConstructor() override;
    void Use() override;
    void End() override;

    // The level's grow duration (also how long the field attracts).
    float GrowDuration();

    NuvraEngine::GameObject* zonePrefab;
    NuvraEngine::GameObject* secondPrefab;
    NuvraEngine::GameObject* zoneVisualPrefab;
    NuvraEngine::GameObject* radiusMarkerPrefab;
    NuvraEngine::GameObject* zone;
    NuvraEngine::GameObject* secondObject;
    float radiusLevel1;
    float radiusLevel2;
    float radiusLevel3;
    float growDurationLevel1;
    float growDurationLevel2;
    float growDurationLevel3;
    float strikeDamageLevel1;
    float strikeDamageLevel2;
    float strikeDamageLevel3;
    int32_t strikeCountLevel1;
    int32_t strikeCountLevel2;
    int32_t strikeCountLevel3;
    int32_t secondObjectLevel;
    float attractionA;
    float attractionB;
    float attractionC;
    int32_t growEasing;
    NuvraEngine::Vector3 startScale;
};
} // namespace Game
