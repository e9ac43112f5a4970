#pragma once
// EffectSpawner: the one place the game makes short-lived copies of
// prefabs. It keeps inactive copies in first-in-first-out queues, one per
// prefab, in three groups that never mix (drops, projectiles, effects), and
// hands them out again instead of cloning and destroying. One spawner lives
// for the whole process, reached through get_Instance.
//
//   EffectSpawner* pool = EffectSpawner::get_Instance();
//   GameObject* spark = pool->Spawn(sparkPrefab, nullptr, hitPoint, Quaternion::get_identity(), 0.5f);
//   GameObject* coin = pool->SpawnDrop(coinPrefab, nullptr, position, rotation);
//   pool->DespawnDrop(coin, false);
//
// In each group entry i and queue i belong together; AddPool and
// RemovePool change both lists at once, so their lengths never drift. All
// returns and spawn hooks run as coroutines on the spawner, never on the
// copy, so a copy deactivated or destroyed meanwhile cannot cut them short.

#include "Game/World/Pool/PoolEntry.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedQueue.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class Collectible;

class EffectSpawner : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EffectSpawner, NuvraEngine::ScriptBehaviour)
public:
    using EntryList = System::Collections::Generic::List<PoolEntry*>;
    using CopyQueue = System::Collections::Generic::Queue<NuvraEngine::GameObject*>;
    using QueueList = System::Collections::Generic::List<CopyQueue*>;

    void ManagedConstructor() override;
    void Awake();
    void OnDestroy();

    static EffectSpawner* get_Instance() { return Instance; }

    // Effect group. Null for a missing prefab or while effects are off;
    // with lifetime > 0 the copy goes back after that many seconds.
    NuvraEngine::GameObject* Spawn(NuvraEngine::GameObject* prefab, NuvraEngine::Transform* parent,
                                   NuvraEngine::Vector3 position, NuvraEngine::Quaternion rotation, float lifetime);
    // Spawn at `at`'s world pose, under `at` or the spawner; a null `at`
    // raises NullReferenceException.
    NuvraEngine::GameObject* SpawnAt(NuvraEngine::GameObject* prefab, NuvraEngine::Transform* at, bool parentToIt,
                                     float lifetime);
    // Drop group, with the spawn hooks.
    NuvraEngine::GameObject* SpawnDrop(NuvraEngine::GameObject* prefab, NuvraEngine::Transform* parent,
                                       NuvraEngine::Vector3 position, NuvraEngine::Quaternion rotation);
    // Projectile group when the prefab has a projectile pool (hooks run,
    // under the spawner), else a plain clone without parent or marker.
    NuvraEngine::GameObject* InstantiatePooled(NuvraEngine::GameObject* prefab, NuvraEngine::Vector3 position,
                                               NuvraEngine::Quaternion rotation);
    void Despawn(NuvraEngine::GameObject* instance, bool quiet, float delay);
    void DespawnDrop(NuvraEngine::GameObject* instance, bool quiet);
    void DespawnProjectile(NuvraEngine::GameObject* instance, bool quiet);
    // Clears everything, then makes each entry's count of copies for the
    // level far from the playing field; they are queued one frame later.
    void Prewarm(int32_t level);
    // Destroys the live projectiles and every free copy; run-time entries go.
    void ClearAllPools();
    static void ClearPool(EntryList* entries, QueueList* queues);
    static void PurgePool(EntryList* entries, QueueList* queues);
    static void DeactivateObject(NuvraEngine::GameObject* object);

    int32_t GetPoolIndex(NuvraEngine::GameObject* prefab);
    int32_t GetDropPoolIndex(NuvraEngine::GameObject* prefab);
    int32_t FindProjectilePoolIndex(NuvraEngine::GameObject* prefab);
    NuvraEngine::GameObject* SpawnFromPool(int32_t index, NuvraEngine::Transform* parent, NuvraEngine::Vector3 position,
                                           NuvraEngine::Quaternion rotation);
    NuvraEngine::GameObject* TakeDrop(int32_t index, NuvraEngine::Transform* parent, bool noHooks,
                                      NuvraEngine::Vector3 position, NuvraEngine::Quaternion rotation);
    NuvraEngine::GameObject* TakeProjectile(int32_t index, NuvraEngine::Transform* parent, bool noHooks,
                                            NuvraEngine::Vector3 position, NuvraEngine::Quaternion rotation);
    NuvraEngine::GameObject* TakeFromPool(QueueList* queues, NuvraEngine::GameObject* prefab, int32_t index,
                                          NuvraEngine::Transform* parent, NuvraEngine::Vector3 position,
                                          NuvraEngine::Quaternion rotation);
    static Nuvra::Vorpex::ManagedEnumerator RunSpawnHooks(Collectible* marker);
    // Back into `queues` (one of the three groups) after the wait.
    Nuvra::Vorpex::ManagedEnumerator DespawnRoutine(NuvraEngine::GameObject* instance, QueueList* queues, bool quiet,
                                                    float delay);

    // Entry and queue together: appended, or removed at a position.
    static void AddPool(EntryList* entries, QueueList* queues, PoolEntry* entry);
    static void RemovePool(EntryList* entries, QueueList* queues, int32_t index);

    EntryList* dropPools;
    QueueList* dropQueues;
    EntryList* projectilePools;
    QueueList* projectileQueues;
    EntryList* effectPools;
    QueueList* effectQueues;

    static inline EffectSpawner* Instance = nullptr;

private:
    // DespawnRoutine, or the return at once when it would not wait.
    void StartReturn(NuvraEngine::GameObject* instance, QueueList* queues, bool quiet, float delay);
    // What a return does once its wait is over.
    void ReturnToPool(NuvraEngine::GameObject* instance, QueueList* queues, bool quiet);
    EntryList* EntriesOf(QueueList* queues);
    void Fill(EntryList* entries, int32_t level, int32_t group);
};

// Where pre-warmed copies are made, far from the playing field.
inline constexpr float kPrewarmX = 1110.0f;
inline constexpr float kPrewarmY = 2220.0f;
inline constexpr float kPrewarmZ = 3330.0f;
} // namespace Game
