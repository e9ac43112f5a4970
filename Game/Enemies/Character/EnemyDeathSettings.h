#pragma once
// EnemyDeathSettings: what becomes of an enemy's body at death (ragdoll,
// corpse, effect, drops and statistics).

#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Material;
class Renderer;
}

namespace Game
{
class EnemyRemains;

class EnemyDeathSettings : public System::Object
{
    VORPEX_CLASS(EnemyDeathSettings, System::Object)
public:
    void ManagedConstructor() override;

    bool marked;
    bool ragdoll;
    EnemyRemains* ragdollControl;
    bool spawnCorpse;
    bool corpseNotLaunched;
    NuvraEngine::GameObject* corpsePrefab;
    float launchHeight;
    // The least corpse launch speed, and the speed of hits without
    // knock-back.
    int32_t launchSpeed;
    bool deathEffect;
    float deathEffectLifetime;
    float deathEffectHeight;
    // Above 0.01 in size: the object goes that many seconds after an
    // animated death.
    float destroyDelay;
    NuvraEngine::GameObject* deathEffectPrefab;
    NuvraEngine::GameObject* destroyedObject;
    NuvraEngine::GameObject* hiddenObject;
    bool noDrops;
    bool noStatistics;
    System::Collections::Generic::List<NuvraEngine::Renderer*>* ragdollRenderers;
    System::Collections::Generic::List<NuvraEngine::Material*>* ragdollMaterials;
};
} // namespace Game
