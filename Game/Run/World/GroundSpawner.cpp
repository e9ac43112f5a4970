/*
 * Answers the parent enemy's signal by instantiating Prefab and preparing the new enemy. Start
 * subscribes OnParentSignal to Parent; the signal's value decides SpawnEnabled, Spawn asks
 * FindSpawnPoint for the place, and the handler then unsubscribes itself. Parent must be set
 * before Start runs, or nothing gets subscribed. Parent is tested again at its later uses, because
 * it can be destroyed between the subscription and the spawn.
 */
#include "Game/Run/World/GroundSpawner.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Enemies/Character/EnemyEvents.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/World/Spawning/EnemySpawner.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Kits/Waypath/WaypathCore.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Vector3;

void GroundSpawner::Start()
{
    if (!NuvraEngine::Obj<EnemyCharacter>(Parent))
        return;
    // The delegate is kept in a field because OnParentSignal hands the same one to remove_Signal.
    // The method is looked up by name and argument count, so a change to either must be matched
    // here and in the registration below.
    signalHandler = static_cast<EnemySignalEvent*>(Nuvra::Vorpex::NewDelegate(
        EnemySignalEvent::VorpexClass(), this,
        VorpexClass()->FindMethod("OnParentSignal", 1, Nuvra::Vorpex::kFindMethodInstanceOnly)));
    Parent->add_Signal(signalHandler);
}

void GroundSpawner::OnParentSignal(bool value)
{
    // The value is inverted: true leaves the spawner disabled, while false enables it even if the
    // scene had SpawnEnabled off.
    SpawnEnabled = !value;
    Spawn();
    // One signal only: the spawner never answers a second one.
    if (NuvraEngine::Obj<EnemyCharacter>(Parent) && signalHandler != nullptr)
        Parent->remove_Signal(signalHandler);
}

Vector3 GroundSpawner::FindSpawnPoint()
{
    const Vector3 at = get_transform()->get_position();
    const int32_t mask = (1 << GameUtil::get_Layer7()) | (1 << GameUtil::get_Layer9());
    NuvraEngine::RaycastHit hit;
    // The ray starts 5 above the spawner and is 6 long, so ground counts only down to 1 below it.
    if (NuvraEngine::Physics::Raycast(at + Vector3(0.0f, kRayLift, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit, kRayLength,
                                      mask) &&
        !hit.get_collider()->CompareTag(Nuvra::Vorpex::NewString(kMarkedGroundTag)))
        return at;
    // Without a path graph, or a walkable node, the spawner's own place is
    // the only one left.
    Waypath::WaypathCore* core = Waypath::WaypathCore::active;
    if (!NuvraEngine::Obj<Waypath::WaypathCore>(core))
        return at;
    const Waypath::NNInfo nearest = core->GetNearest(at, Waypath::NearestNodeConstraint::New());
    if (nearest.node == nullptr)
        return at;
    const Vector3 node = nearest.node->position.ToVector3();
    // Only x and z come from the node: a spawner at (4, 2, 7) whose nearest node is at (6, 0, 9)
    // gives (6, 2, 9).
    return Vector3(node.x, at.y, node.z);
}

void GroundSpawner::Spawn()
{
    if (!SpawnEnabled)
        return;
    NuvraEngine::Transform* transform = get_transform();
    auto* spawned = NuvraEngine::CheckedCastTo<NuvraEngine::GameObject>(
        NuvraEngine::Object::Instantiate(Prefab, FindSpawnPoint(), transform->get_rotation()));
    spawned->get_transform()->set_parent(transform->get_parent());
    EnemyCharacter* enemy = spawned->GetComponent<EnemyCharacter>();
    // An object without an EnemyCharacter stays in the level but gets none of the setup below.
    if (!NuvraEngine::Obj<EnemyCharacter>(enemy))
        return;
    enemy->PlaySound(EnemyCharacter::kSpawnSound);
    enemy->death->noDrops = true;
    enemy->death->noStatistics = true;
    if (NuvraEngine::Obj<EnemyCharacter>(Parent))
    {
        // The parent's owner takes the newcomer into its group.
        EnemySpawner* owner = Parent->get_Spawner();
        enemy->set_Spawner(owner);
        if (NuvraEngine::Obj<EnemySpawner>(owner))
            owner->AddSpawned(spawned);
    }
    enemy->set_BaseValue(UseDifficultyValue ? DifficultyValue.GetValue() : enemy->baseValues.GetValue());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::GroundSpawner, "Game", "GroundSpawner", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(Parent, kFieldPublic)
    VORPEX_FIELD(Prefab, kFieldPublic)
    VORPEX_FIELD(SpawnEnabled, kFieldPublic)
    VORPEX_FIELD(UseDifficultyValue, kFieldPublic)
    VORPEX_FIELD(DifficultyValue, kFieldPublic)
    VORPEX_FIELD(signalHandler, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnParentSignal)
    VORPEX_METHOD(Spawn)
    VORPEX_METHOD(FindSpawnPoint)
VORPEX_END_CLASS()
