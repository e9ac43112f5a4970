#pragma once
// SummonedAllyUpgrade: the upgrade that summons an ally where the player
// aims, for its duration. It holds the ally's hit flags and hit effect and
// the ally's prefab.
//
//   SummonedAlly* ally = upgrade->Place(Vector3(4, 0, 2));

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class SummonedAlly;

class SummonedAllyUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(SummonedAllyUpgrade, UpgradeEffect)
public:
    static constexpr const char* kSummonSound = "allySummon";

    // The ally's prefab instantiated at the point and configured; its
    // object goes one second after the duration at the latest. None
    // without a prefab or an ally on it.
    SummonedAlly* Place(NuvraEngine::Vector3 position);

    int32_t level;
    float duration;
    bool hitFlagA;
    bool hitFlagB;
    bool hitFlagC;
    NuvraEngine::GameObject* hitEffectPrefab;
    NuvraEngine::GameObject* allyPrefab;
};
} // namespace Game
