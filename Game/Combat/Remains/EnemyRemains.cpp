/*
 * Runs a corpse from ragdoll to removal. Awake fills in missing settings and part arrays, Start
 * joins the registry's capped list and applies the spawn options, and Update waits for the body
 * root to rest before freezing it through SetPhysics. Sinking runs on its own clock, started by
 * the settings or by RequestSink, which a newly started corpse calls on the oldest one when the
 * cap is passed. Finish releases loose parts, may leave the level object and destroys the corpse.
 * The pinned count is shared by all remains and raises the cap, so pinned must change only through
 * Pin and Unpin.
 */
#include "Game/Combat/Remains/EnemyRemains.h"

#include "Game/Core/Registry/MarkerRecord.h"
#include "Game/Combat/Targets/FirstGraphNode.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/GameUiController.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Object;
using NuvraEngine::Quaternion;
using NuvraEngine::Rigidbody;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::New;

namespace
{
using BodyList = System::Collections::Generic::List<Rigidbody*>;

// The explosion's shape: a point blast that lifts a quarter, as a change
// of speed whatever the body's mass.
constexpr float kExplosionRadius = 0.0f;
constexpr float kExplosionLift = 0.25f;
// Exploded bodies freeze this long after the blast.
constexpr float kExplosionFreezeDelay = 8.0f;
// Loose parts left by finished remains go this long after.
constexpr float kLoosePartLifetime = 3.0f;
// The level object's random turn, whole degrees either way.
constexpr int32_t kLevelObjectYaw = 60;
constexpr int32_t kFullTurn = 360;

// Works on the world position, so the object goes straight down however its parent is turned.
void MoveDown(Transform* transform, float distance)
{
    Vector3 position = transform->get_position();
    position.y -= distance;
    transform->set_position(position);
}

// The body must stop being kinematic first, since physics forces do not move a kinematic body.
void Blast(Rigidbody* body, Vector3 centre, float force)
{
    body->set_isKinematic(false);
    body->AddExplosionForce(force, centre, kExplosionRadius, kExplosionLift, NuvraEngine::ForceMode::VelocityChange);
}
} // namespace

// Starts with an empty list because the loops over parts in Start, SinkStep and Finish do not test
// it for null.
void RemainsSinkSettings::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    parts = New<System::Collections::Generic::List<GameObject*>>();
}

void EnemyRemains::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    body = New<RemainsBodySettings>();
    sink = New<RemainsSinkSettings>();
    spawn = New<RemainsSpawnSettings>();
    initialLocalPositions = New<OrderedMap<int32_t, Vector3>>();
}

void EnemyRemains::Awake()
{
    // Stored remains written without a record get the defaults, so the
    // steps below never reach through a missing one.
    if (body == nullptr)
        body = New<RemainsBodySettings>();
    if (sink == nullptr)
        sink = New<RemainsSinkSettings>();
    if (sink->parts == nullptr)
        sink->parts = New<System::Collections::Generic::List<GameObject*>>();
    if (spawn == nullptr)
        spawn = New<RemainsSpawnSettings>();
    // The visual root is the corpse's own transform, so moving it moves everything still parented
    // under it.
    visualRoot = get_transform();
    // Arrays that were filled in beforehand are kept; only missing or empty ones are collected
    // from the children. The index into bodies is also the key of initialLocalPositions, so the
    // array must not be reordered after Start.
    if (bodies == nullptr || bodies->GetLength() == 0)
        bodies = GetComponentsInChildren<Rigidbody>();
    if (colliders == nullptr || colliders->GetLength() == 0)
        colliders = GetComponentsInChildren<NuvraEngine::Collider>();
    // Spreads the ground queries of many corpses over ten frames: one with slot 3 asks on frames
    // 3, 13, 23 and so on.
    frameSlot = NuvraEngine::Random::Range(0, kFrameSlots);
}

void EnemyRemains::Start()
{
    // The corpse's own position is the fallback if no graph node is ever found. The forced query
    // skips only the frame slot test; the level 2 and height band tests still apply.
    groundPoint = get_transform()->get_position();
    QueryGround(true);
    RegisterWithCap();
    // Whatever is detached below goes to the corpse's own parent, becoming its sibling, so it no
    // longer moves or sinks with the corpse.
    Obj<Transform> parent = visualRoot->get_parent();
    // Turned before anything is detached, so objects still under the corpse turn with it.
    if (spawn->randomYaw)
        visualRoot->set_localRotation(
            Quaternion::Euler(0.0f, static_cast<float>(NuvraEngine::Random::Range(0, kFullTurn)), 0.0f));
    if (spawn->detachExisting && Obj<GameObject>(spawn->existingObject))
        spawn->existingObject->get_transform()->set_parent(parent.Get());
    if (spawn->spawnPrefab && Obj<GameObject>(spawn->prefab))
    {
        Object* copy = Object::Instantiate(spawn->prefab, visualRoot->get_position(), Quaternion::get_identity());
        NuvraEngine::CheckedCastTo<GameObject>(copy)->get_transform()->set_parent(parent.Get());
    }
    // Parts that sink by themselves from the start are detached now. With sinkParts alone they
    // stay attached until Finish.
    if (sink->sinkParts && sink->sinkWhenResting)
    {
        for (int32_t at = 0; at < sink->parts->GetCount(); ++at)
        {
            if (Obj<GameObject> part = (*sink->parts)[at])
                part->get_transform()->set_parent(parent.Get());
        }
    }
    // This timed destruction does not pass through Finish, so it leaves no level object, and
    // OnDestroy takes the listed parts along at once.
    if (spawn->destroyLater)
        Object::Destroy(get_gameObject(), spawn->destroyDelay);
    // Records the pose that FixedUpdate restores. An empty slot gets no entry, and the restore
    // skips indices without one.
    if (body->restoreLocalPositions)
    {
        for (int32_t at = 0; at < bodies->GetLength(); ++at)
        {
            if (Obj<Rigidbody> part = (*bodies)[at]; part && !initialLocalPositions->ContainsKey(at))
                initialLocalPositions->Add(at, part->get_transform()->get_localPosition());
        }
    }
    TrackForTutorial();
}

void EnemyRemains::TrackForTutorial()
{
    // The tutorial level's fourth step counts on the remains left in it.
    Obj<GameFlowController> flow = GameFlowController::get_Instance();
    GameUiController* tutorial = GameUiController::get_Instance();
    if (!flow || flow->get_GameMode() != GameUiController::kTutorialMode || tutorial == nullptr ||
        tutorial->CurrentStep != kTrackedTutorialStep || tutorial->trackedObjects == nullptr)
        return;
    tutorial->trackedObjects->Add(get_gameObject());
}

void EnemyRemains::RegisterWithCap()
{
    Obj<EntityRegistry> registry = EntityRegistry::get_Instance();
    if (!registry)
        return;
    const int32_t count = registry->AddLimitedObject(get_gameObject());
    // Without balance settings there is no cap to keep.
    Obj<BalanceSettings> balance = BalanceSettings::get_Instance();
    // Pinned corpses widen the limit: with a cap of 10 and 2 pinned, a count of 12 is still
    // accepted and 13 retires one. Each new corpse retires at most one other.
    if (!balance || count <= pinnedCount + balance->RemainsCap)
        return;
    Obj<GameObject> oldest = registry->TakeOldestLimitedObject();
    if (!oldest)
        return;
    // Only asks for the sinking; the retired corpse goes down in its own Update. A listed object
    // without this component is left as it is.
    if (Obj<EnemyRemains> retired = oldest->GetComponent<EnemyRemains>())
        retired->RequestSink();
}

// Without a body root the height is a constant 0, which passes the rest test, so such a corpse
// freezes as soon as the settle delay is over.
float EnemyRemains::RootHeight()
{
    Obj<Transform> root = get_BodyRoot();
    return root ? root->get_position().y : 0.0f;
}

// Keeps groundPoint on the last node found. A failed test or search leaves the old point, so a
// root at height 1.2, above the band, does not overwrite it.
void EnemyRemains::QueryGround(bool forced)
{
    if (!body->level2Tracked)
        return;
    if (!forced && NuvraEngine::Time::get_frameCount() % kFrameSlots != frameSlot)
        return;
    Obj<Transform> root = get_BodyRoot();
    if (!root)
        return;
    const Vector3 position = root->get_position();
    if (position.y < kGroundBandLow || position.y > kGroundBandHigh)
        return;
    Vector3 node;
    if (FindFirstGraphNode(position, node, nullptr))
        groundPoint = node;
}

void EnemyRemains::Update()
{
    const float deltaTime = NuvraEngine::Time::get_deltaTime();
    if (!settled)
    {
        settleTimer += deltaTime;
        QueryGround(false);
        const float height = RootHeight();
        // The timer is not reset by movement, so after the delay a single still frame is enough.
        // With lastHeight 0.30 and height 0.305 the step is 0.005, below 0.01, and the body
        // freezes; one lying still at height 2 does not.
        if (settleTimer > body->settleDelay && lastHeight <= kRestHeight && std::fabs(height - lastHeight) < kRestStep)
        {
            settleTimer = 0.0f;
            SetPhysics(false);
        }
        // Must come after the test, which compares this frame's height with the previous one.
        lastHeight = height;
    }
    // Independent of settled: with sinkWhenResting the sink clock counts from the first update,
    // otherwise from RequestSink.
    if (sink->sinkWhenResting || sinkRequested)
        SinkStep(deltaTime);
}

// Delay and duration are both measured on the same timer, so the duration includes the delay. With
// a delay of 2 and a duration of 5 the corpse sinks for about 3 seconds, or 1.5 units at 0.5 per
// second.
void EnemyRemains::SinkStep(float deltaTime)
{
    sinkTimer += deltaTime;
    if (sinkTimer <= sink->sinkDelay)
        return;
    const bool done = sinkTimer > sink->sinkDuration;
    if (!sink->sinkParts)
    {
        MoveDown(visualRoot, kSinkSpeed * deltaTime);
        if (done)
            Finish(false);
        return;
    }
    // With sinkParts only the listed parts go down and are destroyed; the corpse itself neither
    // moves nor finishes here. Entries already gone are skipped on later frames.
    for (int32_t at = 0; at < sink->parts->GetCount(); ++at)
    {
        Obj<GameObject> part = (*sink->parts)[at];
        if (!part)
            continue;
        MoveDown(part->get_transform(), kSinkSpeed * deltaTime);
        if (done)
            Object::Destroy(part.Get());
    }
}

void EnemyRemains::FixedUpdate()
{
    if (body->capVelocity)
    {
        for (int32_t at = 0; at < bodies->GetLength(); ++at)
        {
            Obj<Rigidbody> part = (*bodies)[at];
            // A kinematic body is not driven by its velocity, so there is nothing to limit.
            if (!part || part->get_isKinematic())
                continue;
            // Only upward and outward speeds are limited: a falling body
            // keeps falling as fast as it does.
            Vector3 velocity = part->get_velocity();
            velocity.x = std::min(velocity.x, kVelocityLimit);
            velocity.y = std::min(velocity.y, kVelocityLimit);
            velocity.z = std::min(velocity.z, kVelocityLimit);
            part->set_velocity(velocity);
        }
    }
    if (sink->sinkParts || !body->restoreLocalPositions)
        return;
    // Puts each part back at its recorded local position every physics step, so parts can turn but
    // not drift from their parents. The body root is left out, because it has to be free to fall.
    Obj<Transform> root = get_BodyRoot();
    for (int32_t at = 0; at < bodies->GetLength(); ++at)
    {
        Obj<Rigidbody> part = (*bodies)[at];
        Vector3 stored;
        if (!part || (root && part->get_gameObject() == root->get_gameObject()) ||
            !initialLocalPositions->TryGetValue(at, stored))
            continue;
        part->get_transform()->set_localPosition(stored);
    }
}

// Pairs with OnDisable: a pinned corpse counts only while enabled, so one that is switched off or
// destroyed does not keep the cap raised.
void EnemyRemains::OnEnable()
{
    if (pinned)
        ++pinnedCount;
}

void EnemyRemains::OnDisable()
{
    if (pinned)
        --pinnedCount;
    // Remains that are an enemy's own ragdolled body belong to that enemy:
    // its revival switches them off and must not take the enemy with them.
    if (!Obj<EnemyCharacter>(GetComponent<EnemyCharacter>()))
        Object::Destroy(get_gameObject());
    // Done for an enemy's own body as well, so a revived enemy no longer takes up a place under
    // the cap.
    if (Obj<EntityRegistry> registry = EntityRegistry::get_Instance())
        registry->RemoveLimitedObject(get_gameObject());
}

// Parts moved out from under the corpse in Start would outlive it without this. The null tests
// cover remains destroyed before Awake has filled in the settings.
void EnemyRemains::OnDestroy()
{
    for (int32_t at = 0; sink != nullptr && sink->parts != nullptr && at < sink->parts->GetCount(); ++at)
    {
        if (Obj<GameObject> part = (*sink->parts)[at])
            Object::Destroy(part.Get());
    }
}

// Switching physics on does not clear settled; a caller that wants the corpse to come to rest and
// freeze again also needs Unsettle.
void EnemyRemains::SetPhysics(bool on)
{
    if (!on)
        settled = true;
    for (int32_t at = 0; colliders != nullptr && at < colliders->GetLength(); ++at)
    {
        if (Obj<NuvraEngine::Collider> collider = (*colliders)[at])
            collider->set_enabled(on);
    }
    for (int32_t at = 0; bodies != nullptr && at < bodies->GetLength(); ++at)
    {
        if (Obj<Rigidbody> part = (*bodies)[at])
        {
            part->set_isKinematic(!on);
            part->set_useGravity(on);
        }
    }
}

// Throws the explosion bodies if there are any, otherwise all bodies, plus the loose parts when
// sinkParts is set.
void EnemyRemains::Explode(Vector3 centre, float force)
{
    System::ArrayOf<Rigidbody*>* chosen =
        explosionBodies != nullptr && explosionBodies->GetLength() > 0 ? explosionBodies : bodies;
    // A copy, because entries are removed from it below and the corpse's own arrays must stay
    // whole.
    BodyList* set = New<BodyList>();
    for (int32_t at = 0; chosen != nullptr && at < chosen->GetLength(); ++at)
        set->Add((*chosen)[at]);
    if (sink->sinkParts)
    {
        for (int32_t at = 0; at < sink->parts->GetCount(); ++at)
        {
            Obj<GameObject> part = (*sink->parts)[at];
            if (!part)
                continue;
            Obj<Rigidbody> partBody = part->GetComponent<Rigidbody>();
            if (!partBody)
                continue;
            // A loose part may also be among the chosen bodies. Taking it out keeps it from being
            // blasted twice, since speed changes add up.
            ListRemove(set, partBody.Get());
            Blast(partBody.Get(), centre, force);
        }
    }
    for (int32_t at = 0; at < set->GetCount(); ++at)
    {
        if (Obj<Rigidbody> part = (*set)[at])
            Blast(part.Get(), centre, force);
    }
    // Freezes the bodies after 8 seconds even if they still move. A corpse that had already
    // settled is not checked by Update, so this is what stops it again.
    StartCoroutine(FreezeLater(kExplosionFreezeDelay));
}

Nuvra::Vorpex::ManagedEnumerator EnemyRemains::FreezeLater(float seconds)
{
    co_yield NuvraEngine::WaitForSeconds::New(seconds);
    SetPhysics(false);
}

// Repeated calls count once, so a single Unpin undoes any number of Pins and the shared count
// stays in step with the flags.
void EnemyRemains::Pin()
{
    if (pinned)
        return;
    pinned = true;
    ++pinnedCount;
}

void EnemyRemains::Unpin()
{
    if (!pinned)
        return;
    pinned = false;
    --pinnedCount;
}

// Uses the corpse's current rotation and sets no parent, unlike the prefab spawned in Start. Each
// call makes another copy.
void EnemyRemains::SpawnSecond()
{
    if (!spawn->spawnSecond || !Obj<GameObject>(spawn->secondPrefab))
        return;
    Object::Instantiate(spawn->secondPrefab, visualRoot->get_position(), visualRoot->get_rotation());
}

// Restarts the full settle delay but gives no physics back; a frozen corpse falls again only after
// SetPhysics(true).
void EnemyRemains::Unsettle()
{
    settleTimer = 0.0f;
    settled = false;
}

// Zeroing the timer makes the whole sink delay run from now, even if the clock was already
// counting. A repeated call starts the wait over.
void EnemyRemains::RequestSink()
{
    sinkRequested = true;
    sinkTimer = 0.0f;
}

void EnemyRemains::Finish(bool suppressLevelObject)
{
    Obj<Transform> parent = get_transform()->get_parent();
    if (sink->sinkParts)
    {
        // The index moves on only past a kept entry, because removing one shifts the next into its
        // place.
        for (int32_t at = 0; at < sink->parts->GetCount();)
        {
            Obj<GameObject> part = (*sink->parts)[at];
            if (!part)
            {
                ListRemoveAt(sink->parts, at);
                continue;
            }
            // Reparented first, so that destroying the corpse below does not take the part before
            // its 3 seconds are up.
            part->get_transform()->set_parent(parent.Get());
            Object::Destroy(part.Get(), kLoosePartLifetime);
            ++at;
        }
        // The loose parts now go on their own time; the destruction of the
        // remains must not take them at once.
        sink->parts->Clear();
    }
    // Has to run before the corpse is destroyed, as it reads the corpse's registry record and
    // parent. The spawned flag keeps a second Finish from placing another object.
    if (body->level2Tracked && !suppressLevelObject && !levelObjectSpawned)
        SpawnLevelObject();
    Object::Destroy(get_gameObject());
}

void EnemyRemains::SpawnLevelObject()
{
    // Only remains the registry recorded on level 2 (or its forced stand-in)
    // have a record to link the level object to.
    Obj<EntityRegistry> registry = EntityRegistry::get_Instance();
    if (!registry)
        return;
    MarkerRecord* record = registry->FindMarkerRecord(this);
    if (record == nullptr)
        return;
    Obj<GameObject> prefab = LevelDatabase::GetRemainsLevelObject();
    if (!prefab)
        return;
    // The upper bound is exclusive, so the added 1 lets the full 60 be drawn: the turn is a whole
    // number from -60 to 60.
    const float yaw = static_cast<float>(NuvraEngine::Random::Range(-kLevelObjectYaw, kLevelObjectYaw + 1));
    // Placed at the stored ground point, not at the corpse's position, which may already have sunk
    // below the floor.
    Object* copy = Object::Instantiate(prefab.Get(), groundPoint, Quaternion::Euler(0.0f, yaw, 0.0f));
    Transform* placed = NuvraEngine::CheckedCastTo<GameObject>(copy)->get_transform();
    placed->set_parent(get_transform()->get_parent());
    record->secondObject = placed;
    levelObjectSpawned = true;
}

// Tests the settings for null because it can be asked before Awake has supplied them;
// get_Level2Tracked does the same.
Transform* EnemyRemains::get_BodyRoot()
{
    return body != nullptr ? body->bodyRoot : nullptr;
}

bool EnemyRemains::get_Level2Tracked()
{
    return body != nullptr && body->level2Tracked;
}
} // namespace Game

// In the EnemyRemains block below, the fields marked as not serialized are run state rebuilt for
// each corpse by the constructor, Awake and later steps; the settings records and the body and
// collider arrays can arrive with stored values, which is why Awake checks them.
VORPEX_BEGIN_CLASS(Game::RemainsBodySettings, "Game", "RemainsBodySettings", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(bodyRoot, kFieldPublic)
    VORPEX_FIELD(level2Tracked, kFieldPublic)
    VORPEX_FIELD(settleDelay, kFieldPublic)
    VORPEX_FIELD(restoreLocalPositions, kFieldPublic)
    VORPEX_FIELD(capVelocity, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RemainsSinkSettings, "Game", "RemainsSinkSettings", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(sinkWhenResting, kFieldPublic)
    VORPEX_FIELD(sinkParts, kFieldPublic)
    VORPEX_FIELD(parts, kFieldPublic)
    VORPEX_FIELD(sinkDelay, kFieldPublic)
    VORPEX_FIELD(sinkDuration, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RemainsSpawnSettings, "Game", "RemainsSpawnSettings", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(detachExisting, kFieldPublic)
    VORPEX_FIELD(existingObject, kFieldPublic)
    VORPEX_FIELD(spawnPrefab, kFieldPublic)
    VORPEX_FIELD(prefab, kFieldPublic)
    VORPEX_FIELD(spawnSecond, kFieldPublic)
    VORPEX_FIELD(secondPrefab, kFieldPublic)
    VORPEX_FIELD(randomYaw, kFieldPublic)
    VORPEX_FIELD(destroyLater, kFieldPublic)
    VORPEX_FIELD(destroyDelay, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemyRemains, "Game", "EnemyRemains", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(body, kFieldPublic)
    VORPEX_FIELD(sink, kFieldPublic)
    VORPEX_FIELD(spawn, kFieldPublic)
    VORPEX_FIELD(visualRoot, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(initialLocalPositions, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(settleTimer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(sinkTimer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(sinkRequested, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pinned, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(settled, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastHeight, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(frameSlot, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(groundPoint, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(explosionBodies, kFieldPublic)
    VORPEX_FIELD(bodies, kFieldPublic)
    VORPEX_FIELD(colliders, kFieldPublic)
    VORPEX_FIELD(levelObjectSpawned, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pinnedCount, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(FixedUpdate)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(SetPhysics)
    VORPEX_METHOD(Explode)
    VORPEX_METHOD(Pin)
    VORPEX_METHOD(Unpin)
    VORPEX_METHOD(get_Pinned)
    VORPEX_METHOD(SpawnSecond)
    VORPEX_METHOD(Unsettle)
    VORPEX_METHOD(RequestSink)
    VORPEX_METHOD(Finish)
    VORPEX_METHOD(get_BodyRoot)
    VORPEX_METHOD(get_Level2Tracked)
VORPEX_END_CLASS()
