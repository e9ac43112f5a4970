/*
 * Recycles prefab copies through queues of inactive objects. A spawn finds the prefab's entry,
 * takes the oldest living copy from the queue at the same index or clones a new one, and stamps
 * the copy's Collectible with that entry. A return finds the queue again through the stamped
 * entry, switches the copy off and queues it, or destroys it when it has no place there. Awake
 * must run before the first take, because it builds the queue lists that takes index. Prewarm
 * empties the groups and refills them through the same take and return path.
 */
#include "Game/World/Pool/EffectSpawner.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/World/Pool/Collectible.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Quaternion;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

std::string NameOf(NuvraEngine::Object* object)
{
    return Nuvra::Vorpex::StringToUtf8(object->get_name()).c_str();
}

// First entry whose prefab equals the requested one by engine-object
// equality (a destroyed prefab equals null); -1 when none.
int32_t FindEntry(EffectSpawner::EntryList* entries, GameObject* prefab)
{
    for (int32_t index = 0; index < entries->GetCount(); ++index)
    {
        if (NuvraEngine::Object::op_Equality((*entries)[index]->prefab, prefab))
            return index;
    }
    return -1;
}

// The new pair is appended, so its index is the last one: with three entries present, an unknown
// prefab gets index 3. Entries already found keep the addedAtRuntime value they were made with.
int32_t FindOrAdd(EffectSpawner::EntryList* entries, EffectSpawner::QueueList* queues, GameObject* prefab,
                  bool addedAtRuntime)
{
    const int32_t found = FindEntry(entries, prefab);
    if (found >= 0)
        return found;
    PoolEntry* entry = Nuvra::Vorpex::New<PoolEntry>();
    entry->prefab = prefab;
    entry->addedAtRuntime = addedAtRuntime;
    EffectSpawner::AddPool(entries, queues, entry);
    return entries->GetCount() - 1;
}

// The queue list is replaced by a new one with one empty queue per entry, which sets up the rule
// that entry i is served by queue i. Entries already configured are kept.
void BuildQueues(EffectSpawner::EntryList*& entries, EffectSpawner::QueueList*& queues)
{
    if (entries == nullptr)
        entries = Nuvra::Vorpex::New<EffectSpawner::EntryList>();
    queues = Nuvra::Vorpex::New<EffectSpawner::QueueList>();
    for (int32_t index = 0; index < entries->GetCount(); ++index)
        queues->Add(Nuvra::Vorpex::New<EffectSpawner::CopyQueue>());
}

// Spawn is the one that asks this. SpawnFromPool does not, so pre-warming still fills the effect
// queues while effects are off.
bool EffectsOff()
{
    // Without an overlay in the scene effects count as on: the switch is a
    // debugging aid, and a scene without it must still show its effects.
    Obj<DebugOverlay> overlay = DebugOverlay::get_Instance();
    return overlay && overlay->effectsOff;
}

// Tells Fill which queues and which take method go with the entry list it was given; the two
// arguments must name the same group.
enum Group : int32_t
{
    kDropGroup,
    kProjectileGroup,
    kEffectGroup,
};
} // namespace

// The queue lists are left to Awake, which sizes them by the entries the groups hold at that time.
void EffectSpawner::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    dropPools = Nuvra::Vorpex::New<EntryList>();
    projectilePools = Nuvra::Vorpex::New<EntryList>();
    effectPools = Nuvra::Vorpex::New<EntryList>();
}

void EffectSpawner::Awake()
{
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
    // A reload of the scene that made the persistent spawner brings its
    // pool again: a normal path (the first run's end, the menu's reload),
    // so the copy goes with a warning and the first spawner keeps serving.
    if (Obj<EffectSpawner>(Instance) && Instance != this)
    {
        NuvraEngine::Debug::LogWarning(
            NewString(("EffectSpawner: a second spawner on \"" + NameOf(get_gameObject()) + "\" was removed").c_str()),
            this);
        NuvraEngine::Object::Destroy(this);
        return;
    }
    Instance = this;
    BuildQueues(dropPools, dropQueues);
    BuildQueues(projectilePools, projectileQueues);
    BuildQueues(effectPools, effectQueues);
}

void EffectSpawner::OnDestroy()
{
    // A duplicate removed at its wake-up is not the instance, so the
    // surviving spawner stays reachable.
    if (Instance == this)
        Instance = nullptr;
}

// Both appends belong together: a queue missing here would leave the new entry's index without a
// queue for TakeFromPool to read.
void EffectSpawner::AddPool(EntryList* entries, QueueList* queues, PoolEntry* entry)
{
    entries->Add(entry);
    queues->Add(Nuvra::Vorpex::New<CopyQueue>());
}

// Later pools move down by one, so a PoolIndex stored in a copy that is out can become stale;
// returns therefore search by poolEntry. The two bounds are checked separately so that an entry
// without a queue can still be removed.
void EffectSpawner::RemovePool(EntryList* entries, QueueList* queues, int32_t index)
{
    if (index < entries->GetCount())
        ListRemoveAt(entries, index);
    if (index < queues->GetCount())
        ListRemoveAt(queues, index);
}

// Effect pools made on demand are flagged as run-time ones, so ClearPool drops the entry along
// with its queue.
int32_t EffectSpawner::GetPoolIndex(GameObject* prefab)
{
    return FindOrAdd(effectPools, effectQueues, prefab, true);
}

// Drop pools made on demand are not flagged, so ClearPool empties their queue but keeps the entry
// and its index.
int32_t EffectSpawner::GetDropPoolIndex(GameObject* prefab)
{
    return FindOrAdd(dropPools, dropQueues, prefab, false);
}

// Adds nothing: -1 tells InstantiatePooled to make a plain clone instead.
int32_t EffectSpawner::FindProjectilePoolIndex(GameObject* prefab)
{
    return FindEntry(projectilePools, prefab);
}

// Shared by the three groups. It runs no hooks itself; TakeDrop and TakeProjectile start them
// afterwards, and effects go without spawn hooks.
GameObject* EffectSpawner::TakeFromPool(QueueList* queues, GameObject* prefab, int32_t index, Transform* parent,
                                        Vector3 position, Quaternion rotation)
{
    CopyQueue* queue = (*queues)[index];
    GameObject* copy = nullptr;
    // Queued copies may have been destroyed while they waited, so dead ones are dropped until a
    // living one turns up. A queue of dead, A, B gives A and keeps B; a queue with no living copy
    // ends empty and leads to a clone.
    while (queue->GetCount() > 0)
    {
        Obj<GameObject> oldest = queue->Dequeue();
        if (!oldest)
            continue;
        copy = oldest.Get();
        Transform* transform = copy->get_transform();
        // The pose is set while the copy is still inactive, so whatever runs on activation already
        // sees the new place.
        transform->set_position(position);
        transform->set_rotation(rotation);
        break;
    }
    Collectible* marker = nullptr;
    if (copy == nullptr)
    {
        copy = NuvraEngine::CheckedCastTo<GameObject>(NuvraEngine::Object::Instantiate(prefab, position, rotation));
        marker = copy->GetComponent<Collectible>();
        // A prefab without the marker gets one on its clone, since ReturnToPool destroys copies
        // that have none.
        if (!Obj<Collectible>(marker))
            marker = copy->AddComponent<Collectible>();
        marker->IsPooled = true;
    }
    else
    {
        marker = copy->GetComponent<Collectible>();
    }
    if (Obj<Collectible>(marker))
    {
        // Written on reused copies too, because the entry's index may have changed while the copy
        // was queued.
        marker->PoolIndex = index;
        marker->poolEntry = (*EntriesOf(queues))[index];
        // Clearing the flag lets the next return through; ReturnToPool ignores a copy still marked
        // free.
        marker->isFree = false;
    }
    copy->SetActive(true);
    // A null or destroyed parent falls back to the spawner's own transform.
    copy->get_transform()->set_parent(Obj<Transform>(parent) ? parent : get_transform());
    return copy;
}

GameObject* EffectSpawner::SpawnFromPool(int32_t index, Transform* parent, Vector3 position, Quaternion rotation)
{
    return TakeFromPool(effectQueues, (*effectPools)[index]->prefab, index, parent, position, rotation);
}

GameObject* EffectSpawner::TakeDrop(int32_t index, Transform* parent, bool noHooks, Vector3 position,
                                    Quaternion rotation)
{
    GameObject* copy = TakeFromPool(dropQueues, (*dropPools)[index]->prefab, index, parent, position, rotation);
    // Pre-warming passes noHooks, so copies made only to be queued do not act as if they had been
    // dropped into the game.
    if (!noHooks)
        StartCoroutine(RunSpawnHooks(copy->GetComponent<Collectible>()));
    return copy;
}

GameObject* EffectSpawner::TakeProjectile(int32_t index, Transform* parent, bool noHooks, Vector3 position,
                                          Quaternion rotation)
{
    GameObject* copy =
        TakeFromPool(projectileQueues, (*projectilePools)[index]->prefab, index, parent, position, rotation);
    if (!noHooks)
        StartCoroutine(RunSpawnHooks(copy->GetComponent<Collectible>()));
    return copy;
}

// Tells a copy in two steps that it was taken: the first hook when the routine starts, the late
// one at the end of the frame, after the spawning code has had the chance to set the copy up.
Nuvra::Vorpex::ManagedEnumerator EffectSpawner::RunSpawnHooks(Collectible* marker)
{
    // Access through Obj makes a missing marker raise an error here, as a null `at` does in
    // SpawnAt.
    Obj<Collectible>(marker)->OnTakenFromPool();
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    // The copy may have gone within the frame; then there is no one to tell.
    if (Obj<Collectible>(marker))
        marker->OnTakenFromPoolLate();
}

// A lifetime of 0.5 starts a return that fires half a second later, with OnReturnedToPool called.
// With 0 or less the copy stays out until someone despawns it. Callers must be ready for a null
// result.
GameObject* EffectSpawner::Spawn(GameObject* prefab, Transform* parent, Vector3 position, Quaternion rotation,
                                 float lifetime)
{
    // Tested before GetPoolIndex, so a refused spawn leaves no entry behind.
    if (!Obj<GameObject>(prefab) || EffectsOff())
        return nullptr;
    const int32_t index = GetPoolIndex(prefab);
    GameObject* copy = SpawnFromPool(index, parent, position, rotation);
    if (lifetime > 0.0f)
        StartReturn(copy, effectQueues, false, lifetime);
    return copy;
}

GameObject* EffectSpawner::SpawnAt(GameObject* prefab, Transform* at, bool parentToIt, float lifetime)
{
    // The pointer is taken through Obj's operator so that a null `at` raises before its pose is
    // read, even when effects are off.
    Transform* place = Obj<Transform>(at).operator->();
    return Spawn(prefab, parentToIt ? place : nullptr, place->get_position(), place->get_rotation(), lifetime);
}

GameObject* EffectSpawner::SpawnDrop(GameObject* prefab, Transform* parent, Vector3 position, Quaternion rotation)
{
    // A missing prefab fails as cloning it would, before it can leave an
    // entry for nothing in the drop group (such entries outlive clearing).
    NuvraEngine::Object::RequireInstantiateSource(Obj<GameObject>(prefab) ? prefab : nullptr);
    return TakeDrop(GetDropPoolIndex(prefab), parent, false, position, rotation);
}

// A plain clone may also be handed to DespawnProjectile: it was not stamped with an entry of the
// group, so the return destroys it instead of queueing it.
GameObject* EffectSpawner::InstantiatePooled(GameObject* prefab, Vector3 position, Quaternion rotation)
{
    if (!Obj<GameObject>(prefab))
    {
        NuvraEngine::Debug::LogError(NewString("EffectSpawner: InstantiatePooled was given no prefab"), this);
        return nullptr;
    }
    const int32_t index = FindProjectilePoolIndex(prefab);
    if (index >= 0)
        return TakeProjectile(index, nullptr, false, position, rotation);
    return NuvraEngine::CheckedCastTo<GameObject>(NuvraEngine::Object::Instantiate(prefab, position, rotation));
}

// The one despawn call with a delay of its own. The copy must come from the effect group, since a
// return searches just the group named here.
void EffectSpawner::Despawn(GameObject* instance, bool quiet, float delay)
{
    StartReturn(instance, effectQueues, quiet, delay);
}

void EffectSpawner::DespawnDrop(GameObject* instance, bool quiet)
{
    StartReturn(instance, dropQueues, quiet, 0.0f);
}

void EffectSpawner::DespawnProjectile(GameObject* instance, bool quiet)
{
    StartReturn(instance, projectileQueues, quiet, 0.0f);
}

// Groups are told apart by the identity of the queue list, so callers must pass one of the
// spawner's own three lists. Whatever matches neither of the first two counts as effects.
EffectSpawner::EntryList* EffectSpawner::EntriesOf(QueueList* queues)
{
    if (queues == dropQueues)
        return dropPools;
    if (queues == projectileQueues)
        return projectilePools;
    return effectPools;
}

Nuvra::Vorpex::ManagedEnumerator EffectSpawner::DespawnRoutine(GameObject* instance, QueueList* queues, bool quiet,
                                                               float delay)
{
    // With quiet set and no delay this still waits: one frame.
    if (delay > 0.0f || quiet)
        co_yield NuvraEngine::WaitForSeconds::New(delay);
    // The copy may have been destroyed or returned during the wait; ReturnToPool checks for both.
    ReturnToPool(instance, queues, quiet);
}

// With quiet false and no delay the copy is queued before the call ends; with quiet true and no
// delay it is queued a frame later and stays marked as out until then. Fill depends on that
// difference.
void EffectSpawner::StartReturn(GameObject* instance, QueueList* queues, bool quiet, float delay)
{
    // A return with nothing to wait for ends within the call either way;
    // made directly it costs no routine, which is most of a cycle's cost.
    if (delay > 0.0f || quiet)
        StartCoroutine(DespawnRoutine(instance, queues, quiet, delay));
    else
        ReturnToPool(instance, queues, quiet);
}

// Every return ends here. The order matters: reject dead and already queued copies, run the hook,
// then decide between destroying and queueing.
void EffectSpawner::ReturnToPool(GameObject* instance, QueueList* queues, bool quiet)
{
    if (!Obj<GameObject>(instance))
        return;
    Obj<Collectible> marker = instance->GetComponent<Collectible>();
    if (!marker)
    {
        // Nothing says which pool it came from, so it cannot be queued.
        NuvraEngine::Debug::LogWarning(
            NewString(("EffectSpawner: \"" + NameOf(instance) + "\" has no Collectible; destroyed instead").c_str()),
            instance);
        NuvraEngine::Object::Destroy(instance);
        return;
    }
    // A second pending return of a copy already queued would hand the one
    // object to two later takers.
    if (marker->isFree)
        return;
    // The hook comes before the IsPooled test, so a copy about to be destroyed is told as well.
    if (!quiet)
        marker->OnReturnedToPool();
    if (!marker->IsPooled)
    {
        NuvraEngine::Object::Destroy(instance);
        return;
    }
    // Checked again because the hook is overridable code and may have destroyed the copy.
    if (!Obj<GameObject>(instance))
        return;
    // The copy goes back to its own entry's queue in the group the caller
    // named; when that group has no such entry (it was cleared away, or the
    // copy came from another group) it is destroyed rather than queued
    // among copies of another prefab.
    const int32_t index = ListIndexOf(EntriesOf(queues), marker->poolEntry);
    if (index < 0 || index >= queues->GetCount())
    {
        NuvraEngine::Object::Destroy(instance);
        return;
    }
    // Switching off, marking as free and queueing go together: a copy in a queue is inactive and
    // has isFree set until TakeFromPool reverses both.
    DeactivateObject(instance);
    marker->PoolIndex = index;
    marker->isFree = true;
    (*queues)[index]->Enqueue(instance);
}

// Destroys the queued copies and leaves those that are out alone. When such a copy comes back
// later, it is queued if its entry was kept and destroyed if the entry is gone.
void EffectSpawner::ClearPool(EntryList* entries, QueueList* queues)
{
    // Walks from the end, because RemovePool shifts the later entries down and a forward walk
    // would skip one after each removal.
    for (int32_t index = entries->GetCount() - 1; index >= 0; --index)
    {
        if (index < queues->GetCount())
        {
            CopyQueue* queue = (*queues)[index];
            while (queue->GetCount() > 0)
            {
                Obj<GameObject> copy = queue->Dequeue();
                if (copy)
                    NuvraEngine::Object::Destroy(copy.Get());
            }
            // Configured entries stay with an empty queue, ready for the next Prewarm. An entry
            // that has no queue skips this test and is removed whatever its flag.
            if (!(*entries)[index]->addedAtRuntime)
                continue;
        }
        RemovePool(entries, queues, index);
    }
}

// Unlike ClearPool, this takes destroyed copies out of the queues and puts living ones back.
void EffectSpawner::PurgePool(EntryList* entries, QueueList* queues)
{
    for (int32_t index = entries->GetCount() - 1; index >= 0; --index)
    {
        if (index >= queues->GetCount())
        {
            RemovePool(entries, queues, index);
            continue;
        }
        CopyQueue* queue = (*queues)[index];
        // The count is fixed beforehand because survivors rejoin at the back; looping until the
        // queue is empty would not end while one copy lives. One full turn also keeps the order:
        // A, dead, B becomes A, B.
        const int32_t count = queue->GetCount();
        for (int32_t step = 0; step < count; ++step)
        {
            Obj<GameObject> copy = queue->Dequeue();
            if (copy)
                queue->Enqueue(copy.Get());
        }
        if ((*entries)[index]->addedAtRuntime)
            RemovePool(entries, queues, index);
    }
}

// Live projectiles are dealt with before the queues are emptied, so one put back into its queue by
// that call would be cleared too. Without a registry this step is skipped.
void EffectSpawner::ClearAllPools()
{
    if (Obj<EntityRegistry> registry = EntityRegistry::get_Instance())
        registry->DestroyProjectiles();
    ClearPool(effectPools, effectQueues);
    ClearPool(dropPools, dropQueues);
    ClearPool(projectilePools, projectileQueues);
}

// Makes copies for entries whose level is 0 or equal to the given one. For level 2, an entry with
// level 0 and count 3 gives three copies, and one with level 1 and count 5 gives none.
void EffectSpawner::Fill(EntryList* entries, int32_t level, int32_t group)
{
    QueueList* queues = group == kDropGroup ? dropQueues : group == kProjectileGroup ? projectileQueues : effectQueues;
    const Vector3 farAway(kPrewarmX, kPrewarmY, kPrewarmZ);
    const Quaternion identity = Quaternion::get_identity();
    for (int32_t index = 0; index < entries->GetCount(); ++index)
    {
        PoolEntry* entry = (*entries)[index];
        if (!Obj<GameObject>(entry->prefab) || (entry->level != 0 && entry->level != level))
            continue;
        for (int32_t made = 0; made < entry->count; ++made)
        {
            GameObject* copy = group == kDropGroup         ? TakeDrop(index, nullptr, true, farAway, identity)
                               : group == kProjectileGroup ? TakeProjectile(index, nullptr, true, farAway, identity)
                                                           : SpawnFromPool(index, nullptr, farAway, identity);
            // The quiet return waits a frame, so the copy is not yet queued when the loop takes
            // the next one. Returned at once, the same copy would be taken again each time, and a
            // count of 5 would yield a single object.
            StartReturn(copy, queues, true, 0.0f);
        }
    }
}

// Clearing first keeps the counts from piling up over repeated calls, and removes run-time effect
// entries before the lists are walked.
void EffectSpawner::Prewarm(int32_t level)
{
    ClearAllPools();
    Fill(dropPools, level, kDropGroup);
    Fill(projectilePools, level, kProjectileGroup);
    Fill(effectPools, level, kEffectGroup);
}

void EffectSpawner::DeactivateObject(GameObject* object)
{
    object->SetActive(false);
}
} // namespace Game

// The entry lists are stored with the scene; the queue lists are not, since Awake builds them
// anew.
VORPEX_BEGIN_CLASS(Game::EffectSpawner, "Game", "EffectSpawner", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(dropPools, kFieldPublic)
    VORPEX_FIELD(dropQueues, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(projectilePools, kFieldPublic)
    VORPEX_FIELD(projectileQueues, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(effectPools, kFieldPublic)
    VORPEX_FIELD(effectQueues, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()
