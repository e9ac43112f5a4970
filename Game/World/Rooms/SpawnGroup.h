#pragma once
// SpawnGroup: the room component that brings one group of enemies into a
// room. The room's encounter places one group prefab per group line of the
// room's layout and fills its entries, index, seed and bonus count. The
// group waits, showing whether it may be triggered; the player walking into
// its trigger while no other group is busy starts its encounter: one
// routine per entry shows a marker, then brings the enemy. Once its last
// enemy is gone and no entry waits, the group clears (once), tells its
// room, advances the wave counter and destroys itself.
//
//   group->pendingEntries->Add(entry);    // the encounter's layout
//   group->add_Spawned(handler);          // handler(EnemyCharacter*), each enemy brought
//   group->RemoveSpawned(enemyObject);    // an enemy's death
//
// Which enemy an entry becomes is decided once per room record: boss
// names, bonus variants and the bonus count of the first visit are kept in
// the record and read back on later visits.

#include "Game/World/Spawning/EnemySpawner.h"

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>
#include <vector>

namespace NuvraEngine
{
class Collider;
class Material;
class Renderer;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;
class PlacementEntry;
class SpawnTiming;

// Called with each enemy a spawn group creates.
class EnemySpawnedEvent : public System::MulticastDelegate
{
    VORPEX_CLASS(EnemySpawnedEvent, System::MulticastDelegate)
public:
    void Invoke(EnemyCharacter* enemy);
};

// Called when a group's encounter starts.
class WaveStartedEvent : public System::MulticastDelegate
{
    VORPEX_CLASS(WaveStartedEvent, System::MulticastDelegate)
public:
    void Invoke();
};

class SpawnGroup : public EnemySpawner
{
    VORPEX_CLASS(SpawnGroup, EnemySpawner)
public:
    using EntryList = System::Collections::Generic::List<PlacementEntry*>;
    using EnemyList = System::Collections::Generic::List<EnemyCharacter*>;
    // Target indicators of spawn groups.
    static constexpr int32_t kIndicatorKind = 9;
    static constexpr int32_t kBossKind = 3;
    static constexpr int32_t kTutorialMode = 1;
    static constexpr int32_t kGuidedMode = 2;
    // Boss entries at this difficulty stay special only as bosses.
    static constexpr int32_t kHardDifficulty = 2;
    // Added to a boss entry's point when the camera presents it.
    static constexpr float kPresentOffset = 1.0f;

    void ManagedConstructor() override;
    void Start();
    void Update();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnDestroy();

    void add_Spawned(EnemySpawnedEvent* handler);
    void remove_Spawned(EnemySpawnedEvent* handler);
    // Announces a new enemy to every subscriber (none: nothing happens).
    void RaiseSpawned(EnemyCharacter* enemy);
    void add_ChosenSpawned(EnemySpawnedEvent* handler);
    void remove_ChosenSpawned(EnemySpawnedEvent* handler);
    void add_WaveStarted(WaveStartedEvent* handler);
    void remove_WaveStarted(WaveStartedEvent* handler);

    int32_t get_BonusCount() { return BonusCount; }
    void set_BonusCount(int32_t value) { BonusCount = value; }
    EnemyList* get_SpawnEntries() { return spawnEntries; }
    void SetOwner(int32_t number, System::Object* newOwner);
    // Forgets the object; clears the group when nothing lives and nothing waits.
    void RemoveSpawned(NuvraEngine::GameObject* gone);
    void OnEnemyGone(NuvraEngine::GameObject* gone) override { RemoveSpawned(gone); }

    // Which enemy each entry becomes (the record's stored choices, else new
    // draws on the group's seed).
    void BuildEntries();
    void SetIndicators(bool first, bool second);
    System::Collections::IEnumerator* RunEncounter() { return RunEncounterBody(); }
    // One routine per entry, boss entries first; the camera presents the
    // first boss entries.
    void SpawnAll();
    System::Collections::IEnumerator* SpawnEntryRoutine(PlacementEntry* entry, int32_t delayIndex, bool chosen)
    {
        return SpawnEntryBody(entry, delayIndex, chosen);
    }
    // Runs once: later calls (the same frame's prune after the last death) do nothing.
    void OnCleared() override;
    static NuvraEngine::GameObject* FindTutorialAnchor();

    // The delay indexes SpawnAll gives the sorted entries: boss entries 0,
    // the others 0, 1, 2 ... in order.
    static std::vector<int32_t> DelayIndexes(EntryList* sorted);
    // Where the shuffles that do not follow the room's seed take their seed;
    // a replay sets it from its own seed so it repeats them.
    static void SetTickSeed(int32_t seed);
    static int32_t NextTickSeed();

    static inline int32_t ActiveCount = 0;

    int32_t seed;
    NuvraEngine::Material* readyMaterial;
    NuvraEngine::Material* blockedMaterial;
    NuvraEngine::GameObject* markerPrefab;
    NuvraEngine::GameObject* bossMarkerPrefab;
    NuvraEngine::GameObject* readyIndicator;
    NuvraEngine::GameObject* blockedIndicator;
    NuvraEngine::GameObject* bossReadyIndicator;
    NuvraEngine::GameObject* bossBlockedIndicator;
    NuvraEngine::Renderer* indicatorRenderer;
    ObjectList* extraObjects;
    EntryList* pendingEntries;
    SpawnTiming* timing;
    bool started;
    bool ready;
    bool shownReady;
    bool followReady;
    bool hasBoss;
    int32_t bossCount;
    bool bossNameMatch;
    int32_t groupIndex;
    EnemyList* spawnEntries;
    EnemySpawnedEvent* ChosenSpawned;
    EnemySpawnedEvent* Spawned;
    WaveStartedEvent* WaveStarted;
    bool placeholderPresent;
    System::Object* owner;
    int32_t ownerNumber;
    int32_t BonusCount;
    bool cleared;

private:
    Nuvra::Vorpex::ManagedEnumerator RunEncounterBody();
    Nuvra::Vorpex::ManagedEnumerator SpawnEntryBody(PlacementEntry* entry, int32_t delayIndex, bool chosen);
    void SyncPending();
    void Prune();
};
} // namespace Game
