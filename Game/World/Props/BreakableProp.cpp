/*
 * Runs a prop that takes hits, breaks and can blast what stands around it. TakeHit wears the
 * health down and hands over to Break, which spawns effects and debris, swaps models, switches a
 * linked object on, sets off the blast and books drops and statistics. CollectParts gathers the
 * renderers, colliders and materials the other steps work on, so the entry points that need them
 * call it first. ApplyBrokenState is the quiet way to the same end for a prop that was broken
 * earlier, and RemoveNow takes the prop out of the world for good. The isBroken flag ties these
 * paths together.
 */
#include "Game/World/Props/BreakableProp.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/World/Hazards/RoomHazard.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Kits/Waypath/WaypathCore.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Collider;
using NuvraEngine::GameObject;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

namespace
{
// Goes through the engine's own conversion instead of comparing pointers, because a reference can
// be non-null and still fail this test. Use it for engine objects; plain managed objects here are
// compared with nullptr.
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// A null array counts as empty, so an array that was left unset matches an empty partner in the
// length checks and gives loops nothing to do.
int32_t LengthOf(BreakableProp::ObjectArray* array) { return array != nullptr ? array->GetLength() : 0; }

void SetActiveIfAlive(GameObject* object, bool active)
{
    if (Alive(object))
        object->SetActive(active);
}

std::string NameOf(NuvraEngine::Component* component)
{
    return Nuvra::Vorpex::StringToUtf8(component->get_gameObject()->get_name()).c_str();
}

// What a swept collider's tag makes of it in a blast.
enum class BlastCase
{
    Player,
    Enemy,
    // Walls are filed here as well, so a blast sends them the same message as props.
    Prop
};

// Built on first use: the game's tag names are fixed for the process.
const std::unordered_map<std::string, BlastCase>& BlastTable()
{
    static const std::unordered_map<std::string, BlastCase> table = {
        {Names::kPlayerTag, BlastCase::Player},
        {Names::kEnemyTag, BlastCase::Enemy},
        {Names::kPropTag, BlastCase::Prop},
        {Names::kWallTag, BlastCase::Prop},
    };
    return table;
}

// The list itself must exist, but entries may have died since they were collected and are passed
// over.
void SetCollidersEnabled(System::Collections::Generic::List<Collider*>* list, bool enabled)
{
    for (int32_t c = 0; c < list->GetCount(); ++c)
        if (Alive((*list)[c]))
            (*list)[c]->set_enabled(enabled);
}


Waypath::WaypathCore* ActiveGraphs()
{
    // Turns a dead core into a plain nullptr, so that callers can test the result with a simple
    // if.
    Waypath::WaypathCore* core = Waypath::WaypathCore::active;
    return Alive(core) ? core : nullptr;
}
} // namespace

void PropBlastSettings::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // CollectParts fills this list and Break reads it without a null check, so it has to exist
    // from construction on.
    linkedColliders = Nuvra::Vorpex::New<System::Collections::Generic::List<Collider*>>();
}

void BreakableProp::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    breakEffectLifetime = 2.0f;
    // The methods below read blast and the four lists without testing them for null; creating them
    // here is what makes that hold.
    blast = Nuvra::Vorpex::New<PropBlastSettings>();
    renderers = Nuvra::Vorpex::New<List<NuvraEngine::Renderer*>>();
    colliders = Nuvra::Vorpex::New<List<Collider*>>();
    materials = Nuvra::Vorpex::New<List<NuvraEngine::Material*>>();
    debris = Nuvra::Vorpex::New<List<GameObject*>>();
}

void BreakableProp::Start()
{
    // Without a flow controller the prop is neither registered nor prepared. It can still be hit,
    // since TakeHit calls CollectParts, which makes up for the skipped set-up.
    if (!Alive(GameFlowController::get_Instance()))
        return;
    cachedTransform = get_transform();
    if (EntityRegistry* registry = EntityRegistry::get_Instance(); Alive(registry))
    {
        registry->AddProp(get_gameObject());
        // Radius and damage decide the entry in the explosive list; the explodes flag is not
        // asked. A radius of 3 with damage 0 stays out of it.
        if (blast->radius > 0.0f && blast->damage > 0)
            registry->AddExplosiveProp(get_gameObject());
    }
    if (Alive(attachedEffect) && Alive(attachedEffectAnchor))
        if (EffectSpawner* spawner = EffectSpawner::get_Instance(); Alive(spawner))
        {
            Transform* anchor = attachedEffectAnchor->get_transform();
            // The instance is kept so that Break can hand it back to the spawner.
            attachedEffectInstance =
                spawner->SpawnDrop(attachedEffect, anchor, anchor->get_position(), anchor->get_rotation());
        }
    CollectParts();
    WarnAboutConfiguration();
}

void BreakableProp::CollectParts()
{
    // The lists are to be filled once: a second pass would append every material again. The flag
    // makes repeated calls cheap, so any method that needs the parts may call this without knowing
    // whether Start has run.
    if (partsCollected)
        return;
    partsCollected = true;
    // Still unset when a hit or a restored state arrives before Start, or when Start left early.
    // Break and Explode use the cached transform without a check and rely on this line.
    if (cachedTransform == nullptr)
        cachedTransform = get_transform();
    GetComponentsInChildren<NuvraEngine::Renderer>(false, renderers);
    GetComponentsInChildren<Collider>(false, colliders);
    if (blast->hasLinkedObject && Alive(blast->linkedObject))
    {
        // Kept apart from the prop's own colliders because Break switches the two lists in
        // opposite directions.
        blast->linkedObject->GetComponentsInChildren<Collider>(false, blast->linkedColliders);
        RoomHazard* hazard = blast->linkedObject->GetComponent<RoomHazard>();
        // Update acts only on props with this flag, so a linked object without a hazard, or with
        // one that ignores the room's state, is left alone by it.
        blast->linkedRoomBound = Alive(hazard) && hazard->onlyWhileRoomOpen;
    }
    for (int32_t r = 0; r < renderers->GetCount(); ++r)
    {
        System::ArrayOf<NuvraEngine::Material*>* own = (*renderers)[r]->get_materials();
        for (int32_t m = 0; own != nullptr && m < own->GetLength(); ++m)
            materials->Add((*own)[m]);
    }
    animation = GetComponentInChildren<NuvraEngine::Animation>();
}

// Only reports. All problems go into one warning, and the breaking code copes with each of them by
// leaving out what is absent.
void BreakableProp::WarnAboutConfiguration()
{
    std::string problems;
    if (LengthOf(breakEffects) != LengthOf(breakEffectPoints))
        problems += " break effects and their points differ in length;";
    if (LengthOf(debrisPrefabs) != LengthOf(debrisPoints))
        problems += " debris and its points differ in length;";
    if (swapModels && (!Alive(intactModel) || !Alive(brokenModel) || !Alive(remainsModel)))
        problems += " swaps models but lacks one;";
    if (problems.empty())
        return;
    NuvraEngine::Debug::LogWarning(
        NewString(("Breakable prop " + NameOf(this) + ":" + problems + " it breaks with what it has").c_str()), this);
}

bool BreakableProp::IsRendererVisible(NuvraEngine::Renderer* renderer)
{
    return Alive(renderer) && renderer->get_isVisible();
}

bool BreakableProp::AnyRendererVisible()
{
    // With no renderers at all the answer is false, which makes such a prop immune to TakeHit.
    for (int32_t r = 0; r < renderers->GetCount(); ++r)
        if (IsRendererVisible((*renderers)[r]))
            return true;
    return false;
}

// True means that this very hit broke the prop. With health 10, a hit of 4 leaves 6 and gives
// false; a further hit of 6 leaves 0, which is no longer above zero, so the prop breaks and the
// result is true.
bool BreakableProp::TakeHit(HitData hit)
{
    // Keeps a broken prop from paying out its drops, statistics and blast again when more hits
    // arrive.
    if (isBroken)
        return false;
    CollectParts();
    // Props that no renderer shows as visible take no damage, so shots and blasts out of view
    // leave them whole.
    if (!AnyRendererVisible())
        return false;
    // Either flag breaks the prop whatever health is left; the damage value is not looked at and
    // no flash is started.
    if (hit.guardBreak != 0 || hit.areaHit != 0)
    {
        Break(hit);
        return true;
    }
    health -= hit.damage;
    // Started before the health test, so the hit that breaks the prop flashes too.
    StartCoroutine(HitFlash());
    if (health > 0.0f)
        return false;
    Break(hit);
    return true;
}

Nuvra::Vorpex::ManagedEnumerator BreakableProp::HitFlash()
{
    // One flash at a time: a hit that lands during a flash neither restarts nor lengthens it.
    // Without this, overlapping flashes would end each other early.
    if (isFlashing)
        co_return;
    isFlashing = true;
    System::String* property = NewString(kMainColour);
    for (int32_t m = 0; m < materials->GetCount(); ++m)
        if (NuvraEngine::Material* material = (*materials)[m]; Alive(material) && material->HasProperty(property))
            material->SetColor(property, hitFlashColor);
    co_yield NuvraEngine::WaitForSeconds::New(kFlashSeconds);
    // The materials are tested again because they may have died during the wait. The colour goes
    // back to plain white, not to a remembered value, so the flash assumes materials whose main
    // colour is white at rest.
    for (int32_t m = 0; m < materials->GetCount(); ++m)
        if (NuvraEngine::Material* material = (*materials)[m]; Alive(material) && material->HasProperty(property))
            material->SetColor(property, NuvraEngine::Color::get_white());
    isFlashing = false;
}

// Entries without a prefab or a point, and entries past the shorter of the
// two arrays, are left out.
void BreakableProp::SpawnFromArrays(ObjectArray* prefabs, ObjectArray* points, float lifetime, bool keep)
{
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    if (!Alive(spawner))
        return;
    // Prefab i belongs to point i. Three prefabs with two points give two copies, from pairs 0 and
    // 1.
    const int32_t count = std::min(LengthOf(prefabs), LengthOf(points));
    for (int32_t i = 0; i < count; ++i)
    {
        GameObject* prefab = (*prefabs)[i];
        GameObject* point = (*points)[i];
        if (!Alive(prefab) || !Alive(point))
            continue;
        Transform* at = point->get_transform();
        GameObject* copy = spawner->Spawn(prefab, at, at->get_position(), at->get_rotation(), lifetime);
        // Kept copies are the ones ClearDebris destroys later; the others are left to the lifetime
        // passed to the spawner.
        if (keep && Alive(copy))
            debris->Add(copy);
    }
}

void BreakableProp::RequestDelayedGraphUpdate()
{
    // The box is centred half a unit above the prop's position, so a prop at (3, 0, 4) asks for an
    // update around (3, 0.5, 4). Without an active core the request is dropped.
    if (Waypath::WaypathCore* core = ActiveGraphs())
        core->UpdateGraphsInBounds(NuvraEngine::Bounds(cachedTransform->get_position() + Vector3(0.0f, 0.5f, 0.0f),
                                                       pathUpdateSize),
                                   kGraphUpdateDelay);
}

void BreakableProp::Break(HitData hit)
{
    // Set before anything else happens, because the blast further down can send hits back to this
    // prop; TakeHit then turns them away. The test for an already broken prop sits in TakeHit, not
    // here, so a direct caller has to make it.
    isBroken = true;
    CollectParts();
    SpawnFromArrays(breakEffects, breakEffectPoints, breakEffectLifetime, false);
    // Debris is recorded and stays until ClearDebris, unlike the break effects above, which get a
    // lifetime and are not tracked.
    SpawnFromArrays(debrisPrefabs, debrisPoints, 0.0f, true);
    // Opens the period in which PauseLoopSound has an effect; ClearDebris ends it.
    debrisActive = true;
    if (useLoopSound && loopSound != nullptr)
        SoundFacade::Play(loopSound, false);
    if (breakSound != nullptr)
        SoundFacade::Play(breakSound, false);
    if (swapModels)
    {
        SetActiveIfAlive(brokenModel, true);
        SetActiveIfAlive(intactModel, false);
        if (Alive(animation))
            animation->Play();
        // The broken model is a middle stage, replaced by the remains after remainsDelay.
        StartCoroutine(ShowRemainsLater());
    }
    if (removeAttachedEffect && Alive(attachedEffectInstance))
    {
        if (EffectSpawner* spawner = EffectSpawner::get_Instance(); Alive(spawner))
            spawner->DespawnDrop(attachedEffectInstance, false);
        // Forgotten once it is handed back, so the same instance is not despawned twice.
        attachedEffectInstance = nullptr;
    }
    if (blast->hasLinkedObject)
    {
        SetActiveIfAlive(blast->linkedObject, true);
        RequestDelayedGraphUpdate();
    }
    if (blast->explodes)
        Explode(hit);
    if (clearsPathOnBreak)
    {
        // Requested before the colliders change, which works because the update is delayed: the
        // graph is meant to be rebuilt from the colliders as the next lines leave them.
        RequestDelayedGraphUpdate();
        // Own colliders go off first and linked ones on second. A linked object that sits under
        // the prop can be in both lists, and in the opposite order it would end up switched off.
        SetCollidersEnabled(colliders, false);
        if (blast->hasLinkedObject)
            SetCollidersEnabled(blast->linkedColliders, true);
    }
    const Vector3 at = cachedTransform->get_position();
    if (PickupSpawner* pickups = PickupSpawner::get_Instance(); Alive(pickups))
        pickups->SpawnPropDrops(at.x, at.y, at.z);
    ProgressTracker::AddToStat(NewString(kPropsBrokenStatistic), 1);
    // The prop leaves just the explosive list here. Its entry among the props stays until
    // RemoveNow, since the remains are still in the world.
    if (EntityRegistry* registry = EntityRegistry::get_Instance(); Alive(registry))
        registry->RemoveExplosiveProp(get_gameObject());
}

Nuvra::Vorpex::ManagedEnumerator BreakableProp::ShowRemainsLater()
{
    co_yield NuvraEngine::WaitForSeconds::New(remainsDelay);
    // Without remains the broken model stays: hiding it would leave nothing.
    if (!Alive(remainsModel))
        co_return;
    SetActiveIfAlive(remainsModel, true);
    SetActiveIfAlive(brokenModel, false);
}

void BreakableProp::Explode(HitData hit)
{
    // The two points are the ends of the capsule, so the blast has no shape without both. The rest
    // of Break still runs.
    if (!Alive(blast->pointA) || !Alive(blast->pointB))
    {
        NuvraEngine::Debug::LogWarning(NewString(("Breakable prop " + NameOf(this) +
                                                  " explodes but lacks a blast point; it breaks without a blast")
                                                     .c_str()),
                                       this);
        return;
    }
    // The layer bits are added, not or-ed, so neither may already be in the base mask: 512 + 512
    // gives 1024, which is bit 10 in place of bit 9.
    const int32_t mask = GameUtil::get_BaseMask() + (1 << GameUtil::get_Layer9()) + (1 << GameUtil::get_Layer16());
    // The capsule between the two points is swept straight up over kBlastDistance. The result
    // lists colliders, not characters, so one enemy can turn up several times.
    System::ArrayOf<NuvraEngine::RaycastHit>* swept =
        NuvraEngine::Physics::CapsuleCastAll(blast->pointA->get_position(), blast->pointB->get_position(),
                                             blast->radius, Vector3(0.0f, 1.0f, 0.0f), kBlastDistance, mask);
    // Comes before the results are looked at, so the camera shakes even when the blast hits
    // nothing.
    if (EntityRegistry* registry = EntityRegistry::get_Instance(); Alive(registry))
        if (GameCamera* camera = registry->get_GameCamera(); Alive(camera))
            camera->AddDefaultShake(true);
    // Holds the enemies this blast has dealt with, so that an enemy with three swept triggers
    // takes one blow and not three.
    List<EnemyCharacter*>* alreadyHit = Nuvra::Vorpex::New<List<EnemyCharacter*>>();
    const Vector3 here = cachedTransform->get_position();
    System::String* source = NewString(kExplosionSource);
    // Every swept prop gets the same hit: the message and its boxed record
    // are made once per blast, on the first prop.
    System::String* message = nullptr;
    System::Object* propHit = nullptr;
    const auto& table = BlastTable();
    for (int32_t i = 0; swept != nullptr && i < swept->GetLength(); ++i)
    {
        Collider* collider = (*swept)[i].get_collider();
        if (!Alive(collider))
            continue;
        System::String* tag = collider->get_gameObject()->get_tag();
        if (tag == nullptr)
            continue;
        // Objects with a tag outside the table are ignored, whatever layer they are on.
        const auto found = table.find(Nuvra::Vorpex::StringToUtf8(tag).c_str());
        if (found == table.end())
            continue;
        switch (found->second)
        {
        case BlastCase::Player:
        {
            if (!blast->hitsPlayer)
                break;
            // The collider may sit on a child object, so the character is looked for up the
            // hierarchy.
            PlayerCharacter* player = collider->GetComponentInParent<PlayerCharacter>();
            if (Alive(player) && !player->get_IsDead())
                player->TakeHit(blast->damage, source, get_gameObject());
            break;
        }
        case BlastCase::Enemy:
        {
            // Solid colliders of an enemy do not count, only its triggers.
            if (!blast->hitsEnemies || !collider->get_isTrigger())
                break;
            EnemyCharacter* enemy = collider->GetComponentInParent<EnemyCharacter>();
            if (!Alive(enemy) || ListContains(alreadyHit, enemy))
                break;
            alreadyHit->Add(enemy);
            BalanceSettings* balance = BalanceSettings::get_Instance();
            // Enemies take the balance value for the current level, while the player takes
            // blast->damage. Without balance settings the blow is still delivered, with damage 0.
            const int32_t damage =
                Alive(balance) ? balance->GetExplosionDamage(GameFlowController::get_CurrentLevel()) : 0;
            // Carries the origin of the hit that broke the prop, whereas the hit for other props
            // further down starts from this prop's own position.
            const HitData blow = HitData::Make(true, true, true, false, nullptr, source, false,
                                               static_cast<float>(damage), hit.origin);
            enemy->TakeHit(blow);
            // Health is read after the blow, so the kill is booked here, once in the total and
            // once under a key made of the prefix and the enemy's id. An enemy without settings is
            // booked as an ordinary kill.
            if (enemy->health != nullptr && enemy->health->current <= 0.0f)
            {
                ProgressTracker::AddToStat(NewString(kExplosionKillsStatistic), 1);
                const bool boss = enemy->settings != nullptr && enemy->settings->kind == 3;
                const std::string key = std::string(boss ? kBossKillPrefix : kKillPrefix) +
                                        Nuvra::Vorpex::StringToUtf8(enemy->GetEnemyId()).c_str();
                ProgressTracker::AddToStat(NewString(key.c_str()), 1);
            }
            break;
        }
        case BlastCase::Prop:
        {
            if (!blast->hitsProps)
                break;
            // message and propHit are set together, so this one test covers both. Blasts that
            // reach no prop never build them.
            if (propHit == nullptr)
            {
                BalanceSettings* balance = BalanceSettings::get_Instance();
                const float damage = Alive(balance) ? static_cast<float>(balance->get_PropChainDamage()) : 0.0f;
                HitData chain = HitData::Make(true, true, true, false, nullptr, nullptr, false, damage, here);
                message = NewString(kHitMessage);
                propHit = Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<HitData>(), &chain);
            }
            // Sent upwards because the swept collider may be on a child of the object that handles
            // the hit. No receiver is required, as walls get the message too.
            collider->get_gameObject()->SendMessageUpwards(message, propHit,
                                                           NuvraEngine::SendMessageOptions::DontRequireReceiver);
            break;
        }
        }
    }
}

void BreakableProp::ClearDebris()
{
    // Pieces may already have been destroyed by other means. Emptying the list afterwards makes a
    // second call harmless.
    for (int32_t i = 0; i < debris->GetCount(); ++i)
        if (Alive((*debris)[i]))
            NuvraEngine::Object::Destroy((*debris)[i]);
    debris->Clear();
    debrisActive = false;
}

void BreakableProp::Update()
{
    // The way out for props without a room-bound linked object, taken before any player lookup
    // because this runs on every update.
    if (!blast->linkedRoomBound || !blast->hasLinkedObject)
        return;
    // Before the players exist (menus, start-up) there is no room to be done.
    if (!Alive(CurrentPlayerOrNone()) || PlayerCharacter::CanActInCurrentRoom())
        return;
    SetActiveIfAlive(blast->linkedObject, false);
    StopSounds();
    ClearDebris();
}

// Shows the end state directly: no effects, sounds, drops, statistics or blast, and no wait on the
// broken model. Setting isBroken makes later hits bounce off as they do after a real break.
void BreakableProp::ApplyBrokenState()
{
    CollectParts();
    isBroken = true;
    SetActiveIfAlive(remainsModel, true);
    SetActiveIfAlive(brokenModel, false);
    SetActiveIfAlive(intactModel, false);
    // A rebuilt room matches a played one: the self-removing kind is gone.
    if (dynamic_cast<SelfRemovingProp*>(this) != nullptr)
    {
        // RemoveNow already handles the colliders and the path graph, so the steps below are left
        // out for this kind.
        RemoveNow();
        return;
    }
    if (clearsPathOnBreak)
    {
        SetCollidersEnabled(colliders, false);
        // Comes after the colliders are off, because this refresh is asked for without a delay,
        // unlike the one in Break.
        RefreshPathGraph();
    }
}

// The order matters: colliders go off before the graph refresh so that the freed ground is seen as
// free, and the registry lets go of the object before it is destroyed. The renderers are switched
// off as well, so the prop disappears without depending on when the destruction takes effect.
void BreakableProp::RemoveNow()
{
    CollectParts();
    NuvraEngine::Debug::Log(NewString(("Breakable prop removed: " + NameOf(this)).c_str()));
    SetCollidersEnabled(colliders, false);
    for (int32_t r = 0; r < renderers->GetCount(); ++r)
        if (Alive((*renderers)[r]))
            (*renderers)[r]->set_enabled(false);
    RefreshPathGraph();
    if (EntityRegistry* registry = EntityRegistry::get_Instance(); Alive(registry))
    {
        registry->RemoveProp(get_gameObject());
        registry->RemoveExplosiveProp(get_gameObject());
    }
    NuvraEngine::Object::Destroy(get_gameObject());
}

Nuvra::Vorpex::ManagedEnumerator BreakableProp::DestroyAfter(float delay)
{
    co_yield NuvraEngine::WaitForSeconds::New(delay);
    RemoveNow();
}

void BreakableProp::RefreshPathGraph()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameObject* holder = Alive(registry) ? registry->get_PathfinderObject() : nullptr;
    // The registry's object is preferred; the search by name is the fallback when there is no
    // registry or it has no living pathfinder.
    if (!Alive(holder))
        holder = GameObject::Find(NewString(kPathfinderName));
    if (!Alive(holder))
        return;
    Waypath::WaypathCore* core = holder->GetComponent<Waypath::WaypathCore>();
    if (!Alive(core))
        return;
    // Covers a box of fixed size around the prop, not pathUpdateSize, and uses a delay of zero.
    // Callers must have changed the colliders beforehand.
    core->UpdateGraphsInBounds(
        NuvraEngine::Bounds(get_transform()->get_position(),
                            Vector3(kRemovalRefreshSize, kRemovalRefreshSize, kRemovalRefreshSize)),
        0.0f);
}

void BreakableProp::StopSounds()
{
    if (useLoopSound && loopSound != nullptr)
        SoundFacade::Stop(loopSound);
    // A break sound that is not persistent is left to play out.
    if (breakSound != nullptr && breakSound->persistent)
        SoundFacade::Stop(breakSound);
}

void BreakableProp::StopLinkedEffects()
{
    // The loop sound and the linked object are started by Break, so an intact prop has nothing to
    // stop. HideLinkedObject does without this test and works in either state.
    if (!isBroken)
        return;
    if (useLoopSound && loopSound != nullptr)
        SoundFacade::Stop(loopSound);
    if (blast->hasLinkedObject)
        SetActiveIfAlive(blast->linkedObject, false);
}

void BreakableProp::HideLinkedObject()
{
    if (blast->hasLinkedObject)
        SetActiveIfAlive(blast->linkedObject, false);
}

void BreakableProp::PauseLoopSound()
{
    // Has an effect only between Break and ClearDebris, the time in which debrisActive is set.
    if (useLoopSound && debrisActive && loopSound != nullptr)
        SoundFacade::SetPaused(loopSound, true);
}

void BreakableProp::LaunchBody(GameObject* object, float force, Vector3 centre, float radius)
{
    if (!Alive(object))
        return;
    NuvraEngine::Rigidbody* body = object->GetComponent<NuvraEngine::Rigidbody>();
    if (!Alive(body))
        return;
    // A kinematic body does not respond to forces, so this has to come before the push.
    body->set_isKinematic(false);
    body->set_useGravity(true);
    body->AddExplosionForce(force, centre, radius, 0.25f, NuvraEngine::ForceMode::Force);
    // Detached so that the piece moves on its own and is not destroyed along with its former
    // parent. An object without a rigidbody has returned above and keeps its parent.
    object->get_transform()->set_parent(nullptr);
}

bool BreakableProp::ContainsObject(System::ArrayOf<NuvraEngine::Object*>* objects, NuvraEngine::Object* object)
{
    // Uses the engine's equality instead of comparing pointers. A null array contains nothing.
    for (int32_t i = 0; objects != nullptr && i < objects->GetLength(); ++i)
        if (NuvraEngine::Object::op_Equality((*objects)[i], object))
            return true;
    return false;
}

// Unlike SetActiveIfAlive this makes no test, so the object has to be a living one.
void BreakableProp::SetObjectActive(GameObject* object, bool active) { object->SetActive(active); }

void BreakableProp::ReturnToEffectPool(GameObject* instance)
{
    if (EffectSpawner* spawner = EffectSpawner::get_Instance(); Alive(spawner))
        spawner->Despawn(instance, false, 0.0f);
}

void SelfRemovingProp::Break(HitData hit)
{
    BreakableProp::Break(hit);
    // The full break runs first, then the timer starts. It uses remainsDelay, the same wait as the
    // change to the remains, and runs whether or not the prop swaps models.
    StartCoroutine(DestroyAfter(remainsDelay));
}
} // namespace Game

// In these registrations kFieldNotSerialized marks the state that is built at run time, such as
// the lists from CollectParts and the broken and flashing flags. New run-time fields belong in
// that group, and the derived props at the end register no fields of their own.
VORPEX_BEGIN_CLASS(Game::PropBlastSettings, "Game", "PropBlastSettings", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(pointA, kFieldPublic)
    VORPEX_FIELD(pointB, kFieldPublic)
    VORPEX_FIELD(radius, kFieldPublic)
    VORPEX_FIELD(explodes, kFieldPublic)
    VORPEX_FIELD(hitsPlayer, kFieldPublic)
    VORPEX_FIELD(hitsEnemies, kFieldPublic)
    VORPEX_FIELD(hitsProps, kFieldPublic)
    VORPEX_FIELD(hasLinkedObject, kFieldPublic)
    VORPEX_FIELD(linkedObject, kFieldPublic)
    VORPEX_FIELD(linkedColliders, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(linkedRoomBound, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(damage, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::BreakableProp, "Game", "BreakableProp", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(health, kFieldPublic)
    VORPEX_FIELD(hitFlashColor, kFieldPublic)
    VORPEX_FIELD(breakSound, kFieldPublic)
    VORPEX_FIELD(breakEffectLifetime, kFieldPublic)
    VORPEX_FIELD(breakEffects, kFieldPublic)
    VORPEX_FIELD(breakEffectPoints, kFieldPublic)
    VORPEX_FIELD(debrisPrefabs, kFieldPublic)
    VORPEX_FIELD(debrisPoints, kFieldPublic)
    VORPEX_FIELD(useLoopSound, kFieldPublic)
    VORPEX_FIELD(loopSound, kFieldPublic)
    VORPEX_FIELD(blast, kFieldPublic)
    VORPEX_FIELD(swapModels, kFieldPublic)
    VORPEX_FIELD(intactModel, kFieldPublic)
    VORPEX_FIELD(brokenModel, kFieldPublic)
    VORPEX_FIELD(remainsModel, kFieldPublic)
    VORPEX_FIELD(remainsDelay, kFieldPublic)
    VORPEX_FIELD(removeAttachedEffect, kFieldPublic)
    VORPEX_FIELD(attachedEffect, kFieldPublic)
    VORPEX_FIELD(attachedEffectAnchor, kFieldPublic)
    VORPEX_FIELD(clearsPathOnBreak, kFieldPublic)
    VORPEX_FIELD(pathUpdateSize, kFieldPublic)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(isBroken, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(isFlashing, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(debrisActive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(partsCollected, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(renderers, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(colliders, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(materials, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(animation, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(attachedEffectInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(debris, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(TakeHit)
    VORPEX_METHOD(Break)
    VORPEX_METHOD(ApplyBrokenState)
    VORPEX_METHOD(RemoveNow)
    VORPEX_METHOD(StopSounds)
    VORPEX_METHOD(StopLinkedEffects)
    VORPEX_METHOD(HideLinkedObject)
    VORPEX_METHOD(PauseLoopSound)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SelfRemovingProp, "Game", "SelfRemovingProp", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::BreakableCrate, "Game", "BreakableCrate", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::BreakableBarrel, "Game", "BreakableBarrel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
