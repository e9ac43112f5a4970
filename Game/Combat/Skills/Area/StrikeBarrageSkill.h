#pragma once
// StrikeBarrageSkill: marks a disc at the aim point and drops strikes into
// it, the first at the centre at once, the others at sorted random moments
// of the marker's life at random points of the disc. A new cast replaces the
// marker and calls off the strikes still pending from the one before.

#include "Game/Combat/Skills/LeveledUpgrade.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class StrikeBarrageSkill : public LeveledUpgrade
{
    VORPEX_CLASS(StrikeBarrageSkill, LeveledUpgrade)
public:
    void Use() override;

    // The marker and strike prefabs for the level; an unset one raises
    // NullReferenceException.
    NuvraEngine::GameObject* GetAreaPrefab();
    NuvraEngine::GameObject* GetStrikePrefab();
    float GetAreaDuration();
    int32_t GetStrikeCount();
    // The level's strike damage times the attack multiplier, cut toward zero.
    int32_t GetStrikeDamage();
    NuvraEngine::Vector3 GetRandomStrikePoint(NuvraEngine::Vector3 centre);
    void StrikeAt(NuvraEngine::Vector3 point);
    Nuvra::Vorpex::ManagedEnumerator StrikeRoutine();

    // --- Tuning, in stored order -------------------------------------------
    float areaRadius;
    float areaDurationLevel1;
    float areaDurationLevel2;
    float areaDurationLevel3;
    float strikeHeight;
    float strikeBackOffset;
    NuvraEngine::GameObject* areaPrefab;
    NuvraEngine::GameObject* areaPrefabLevels23;
    NuvraEngine::GameObject* strikePrefab;
    NuvraEngine::GameObject* strikePrefabLevel3;
    System::Object* strikeShake;
    int32_t strikeCountLevel1;
    int32_t strikeCountLevel2;
    int32_t strikeCountLevel3;
    int32_t strikeDamageLevel1;
    int32_t strikeDamageLevel2;
    int32_t strikeDamageLevel3;
    float strikeRadius;

    // --- Run time ------------------------------------------------------------
    // Raised at every cast; a strike routine of an older cast stops.
    int32_t castSerial;
    NuvraEngine::GameObject* areaInstance;
};
} // namespace Game
