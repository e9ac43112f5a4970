/*
 * Drags the enemies around a point toward it for a limited time. Setup copies the tuning, Start
 * calls Begin to gather enemies and fix a path for each, and Update advances one shared clock in
 * the player's time. StepAll turns that clock into progress for every record, and Attracted::Move
 * either places the body along its path or hands it to PushBody. Paths are never recomputed, so
 * enemies that arrive later are not pulled and a moving field does not shift the end points.
 */
#include "Game/World/Upgrades/PullField.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/LayerBits.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
namespace
{
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// The weight class of an enemy the pull leaves where it stands.
constexpr int32_t kUnmovable = 2;

bool Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}
} // namespace

void Attracted::Init(EnemyCharacter* enemy, Vector3 centre, float duration)
{
    nme = enemy;
    const Vector3 p = Obj<NuvraEngine::Transform>(enemy->get_BodyTransform())->get_position();
    startPosition = p;
    const Vector3 toCentre = centre - p;
    const float m = toCentre.get_magnitude();
    if (m <= 0.0f)
    {
        // Already at the centre: there is no direction to pull along, so the
        // enemy is held where it is.
        endPosition = p;
        travelTime = 0.0f;
        return;
    }
    const Vector3 dir = toCentre / m;
    const float castRadius = enemy->get_BodyRadius();
    // A sweep does not report colliders it already overlaps at its start, so it begins 0.2 behind
    // the body to catch a wall right next to it. The sweep is lengthened by the same 0.2, and the
    // hit distance is reduced by it.
    const Vector3 back = dir * PullField::kSweepBack;
    const int32_t mask = SumLayerBits({GameUtil::get_Layer9(), GameUtil::get_Layer6(), GameUtil::get_Layer5()});
    NuvraEngine::RaycastHit hit{};
    float f = PullField::kFreeShare;
    if (NuvraEngine::Physics::CapsuleCast(p - back, p + Vector3(0.0f, 2.0f, 0.0f) - back, castRadius, toCentre, hit,
                                          m + PullField::kSweepBack, mask))
        f = (hit.get_distance() - PullField::kSweepBack) / m * PullField::kFreeShare - castRadius;
    endPosition = p + toCentre * f;
    // Time scales with the share of the way, so a free path is covered at distance over duration
    // per unit of progress. At distance 10 and duration 2, the enemy stops after 9 units at
    // progress 1.8.
    travelTime = f * duration;
}

void Attracted::Move(float progress)
{
    // This comes before the physics case, so an unmovable enemy is not pushed either. It can still
    // receive the hold effect, which Begin registers without looking at weight.
    if (nme->settings != nullptr && nme->settings->weightClass == kUnmovable)
        return;
    if (nme->externalBody)
    {
        PushBody();
        return;
    }
    // A path of no length (travel time 0) is already at its end. A negative
    // travel time (a wall right behind the start) gives a negative share,
    // which the interpolation holds at the start.
    const float t = travelTime != 0.0f ? std::min(1.0f, progress / travelTime) : 1.0f;
    Obj<NuvraEngine::Transform>(nme->get_BodyTransform())->set_position(Vector3::Lerp(startPosition, endPosition, t));
}

void Attracted::PushBody()
{
    // The force follows the whole planned path, not what remains of it, so it is equal on every
    // step: 4 units along x give 200. Height is dropped, so the pull does not lift or press down
    // the body.
    const Vector3 delta = endPosition - startPosition;
    NuvraEngine::Rigidbody* body = nme->movement != nullptr ? nme->movement->externalRigidbody : nullptr;
    Obj<NuvraEngine::Rigidbody>(body)->AddForce(
        Vector3(delta.x * PullField::kPushForce, 0.0f, delta.z * PullField::kPushForce));
}

// Has to run before Start, because Begin uses radius, duration and the hold flag immediately.
// Changing the radius later gathers nobody new, and travel times keep the duration they were
// computed with.
void PullField::Setup(PullSettings* settings)
{
    if (settings == nullptr)
        NuvraEngine::RaiseNullObjReference();
    duration = settings->duration;
    radius = settings->radius;
    speedFactor = settings->speedFactor;
    applyHold = settings->applyHold;
}

void PullField::Start()
{
    elapsed = 0.0f;
    Begin();
}

void PullField::Begin()
{
    attracted = Nuvra::Vorpex::New<System::Collections::Generic::List<Attracted>>();
    const Vector3 centre = get_transform()->get_position();
    auto* enemies =
        Obj<EntityRegistry>(EntityRegistry::get_Instance())->GetEnemiesInRadius(nullptr, centre.x, centre.y, centre.z, radius);
    for (int32_t at = 0; at < enemies->GetCount(); ++at)
    {
        EnemyCharacter* enemy = (*enemies)[at];
        if (applyHold)
            enemy->RegisterHitEffect(StunEffect::New(Nuvra::Vorpex::NewString(kHoldEffectName), false, duration), false,
                                     false);
        Attracted record{};
        // The record is a value type, so its path is worked out before Add stores a copy in the
        // list.
        record.Init(enemy, centre, duration);
        attracted->Add(record);
    }
}

void PullField::Update()
{
    if (elapsed >= duration)
        return;
    PlayerCharacter* player = Obj<EntityRegistry>(EntityRegistry::get_Instance())->GetPlayer();
    elapsed += NuvraEngine::Time::get_deltaTime() * Obj<PlayerCharacter>(player)->get_TimeFactor();
    // Enemies are stepped before the end test, so the last frame still moves them. Move caps the
    // share at 1, so overshooting the duration cannot carry a placed body past its end.
    StepAll();
    if (elapsed >= duration)
        NuvraEngine::Object::Destroy(get_gameObject());
}

void PullField::StepAll()
{
    if (attracted == nullptr)
        return;
    // The index advances only when a record stays. After a removal another record may occupy the
    // same slot, and advancing would skip it for this frame.
    for (int32_t at = 0; at < attracted->GetCount();)
    {
        Attracted record = (*attracted)[at];
        if (Alive(record.nme) && !record.nme->get_IsDead())
        {
            // Progress is scaled time: after 1 second at speed factor 2 it is 2. A factor below 1
            // can end the pull with enemies still on their way, since the field's life depends on
            // elapsed time alone.
            record.Move(elapsed * speedFactor);
            ++at;
        }
        else
            ListRemoveAt(attracted, at);
    }
}

void PullField::DestroySelf() { NuvraEngine::Object::Destroy(get_gameObject()); }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PullSettings, "Game", "PullSettings", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(radius, kFieldPublic)
    VORPEX_FIELD(speedFactor, kFieldPublic)
    VORPEX_FIELD(applyHold, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(Game::Attracted, "Game", "Attracted", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(nme, kFieldPublic)
    VORPEX_FIELD(startPosition, kFieldPublic)
    VORPEX_FIELD(endPosition, kFieldPublic)
    VORPEX_FIELD(travelTime, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PullField, "Game", "PullField", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(radius, kFieldPublic)
    VORPEX_FIELD(speedFactor, kFieldPublic)
    VORPEX_FIELD(attracted, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(applyHold, kFieldPublic)
    VORPEX_METHOD(Setup)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(StepAll)
    VORPEX_METHOD(DestroySelf)
VORPEX_END_CLASS()
