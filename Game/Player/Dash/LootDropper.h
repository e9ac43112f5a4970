#pragma once
// The decoy a dash leaves behind: enemies go for it, every hit it takes
// releases a bounded number of pickups, and when its time is up it
// vanishes or, configured to burst, damages the enemies around it.
//
//   LootDropper* decoy = instance->GetComponent<LootDropper>();
//   decoy->Configure(dashDecoy);

#include "Game/Player/Dash/LootDropCounters.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
class GameObject;
}

namespace Game
{
class AnalyticsEventRecord;
class DashDecoyUpgrade;
class DecoyAuraUpgrade;
class DecoyBurstUpgrade;

class LootDropper : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LootDropper, NuvraEngine::ScriptBehaviour)
public:
    void Configure(DashDecoyUpgrade* upgrade);
    void ConfigureBurst(DecoyBurstUpgrade* upgrade);
    void ConfigureAura(DecoyAuraUpgrade* upgrade);
    void ConfigureGuard();
    // A hit on the decoy: the pickups it releases.
    void DropLoot();
    void Expire();

    void Start();
    void Update();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnDestroy();

    float lifetime;
    float age;
    bool blocksProjectiles;
    NuvraEngine::GameObject* guardObject;
    NuvraEngine::GameObject* appearEffect;
    NuvraEngine::GameObject* burstAppearEffect;
    NuvraEngine::GameObject* burstEffect;
    bool explodes;
    float burstDamage;
    float burstRadius;
    bool burstFlagA;
    System::Object* burstRef;
    bool burstFlagB;
    bool burstFlagC;
    bool unregistered;
    float bonusDropChance;
    int32_t bonusDropCap;
    float bonusDropCount;
    int32_t dropsPerHit;
    int32_t dropCap;
    float dropCounter;
    int32_t burstKills;
    AnalyticsEventRecord* useRecord;
    // Above this many drops per hit the drop sound plays.
    int32_t dropSoundThreshold;

private:
    void Burst();
    void SpawnEffect(NuvraEngine::GameObject* prefab, float lifetime);
    LootDropCounters ReadCounters();
    void WriteCounters(const LootDropCounters& counters);
};
} // namespace Game
