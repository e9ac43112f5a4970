#pragma once
// AttractionFieldUpgrade: the upgrade that places an attraction field where
// the player aims. It holds the field's values, per level (1 to 3) where
// they grow with it, and from its projectile level on the field draws in
// shots too.
//
//   upgrade->level = 2;
//   AttractionField* field = upgrade->Place(Vector3(4, 0, 2));

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class AttractionField;

class AttractionFieldUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(AttractionFieldUpgrade, UpgradeEffect)
public:
    // The entry of a per-level array for the current level (levels past the
    // last entry take the last one).
    float LevelValue(System::ArrayOf<float>* values);
    // The field's prefab instantiated at the point and configured; its
    // object goes one second after its lifetime at the latest, and its end
    // is reported. None without a prefab.
    AttractionField* Place(NuvraEngine::Vector3 position);
    // The field's report when it ends: its damage total to analytics.
    void OnFieldFinished(AttractionField* field);

    int32_t level;
    System::ArrayOf<float>* durations;
    System::ArrayOf<float>* radii;
    System::ArrayOf<float>* damages;
    float hitInterval;
    float pullSpeed;
    float projectileCoreRadius;
    float coreRadius;
    float stationaryCoreRadius;
    int32_t projectileLevel;
    float turnRateNear;
    float turnRateFar;
    bool hitFlagA;
    bool hitFlagB;
    bool hitFlagC;
    NuvraEngine::GameObject* hitEffectPrefab;
    NuvraEngine::GameObject* fieldPrefab;
    // The last field's damage total, as reported.
    int32_t reportedDamage;
};
} // namespace Game
