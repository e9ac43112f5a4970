/*
 * Moves a thrown hook by its age instead of by velocity, then drags whatever it caught toward the
 * enemy. Steer handles the two flight legs, HandleHit switches to reeling by setting `hooked`, and
 * from then on Reel, called from Update, places the hook. Begin has to run at each activation,
 * because it times the legs and clears what the last throw left behind. The ends of the hook all
 * pass through Finish, which lets go of the player, destroys the catch's visual and cancels the
 * enemy's action; ReleaseEnemy adds the short pause where one is wanted.
 */
#include "Game/Enemies/Projectiles/HookProjectile.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Behaviours/Ranged/EnemyAimedShotBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundFacade.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

namespace
{
// The enemies' side of a projectile.
constexpr int32_t kEnemySide = 1;
} // namespace

// Gives the leg's duration through `time` and returns its reciprocal, so Steer can turn age into a
// share of the leg with one multiplication. Distance 10 at speed 20 gives time 0.5 and factor 2;
// at age 0.25 the leg is half done.
float HookProjectile::InverseLeg(float distance, float speed, float& time)
{
    // The negated comparisons also catch NaN, which `distance <= 0.0f` would let through.
    if (!(distance > 0.0f) || !(speed > 0.0f))
    {
        time = 0.0f;
        return 0.0f;
    }
    time = distance / speed;
    return 1.0f / time;
}

bool HookProjectile::EnemyAlive()
{
    // An enemy switched off is gone as well: nothing can pause or cancel
    // it, and its coroutines cannot start.
    return Obj<EnemyCharacter>(enemy) && !enemy->get_IsDead() && enemy->get_gameObject()->get_activeInHierarchy();
}

// Read anew on each call, so both legs and the rope follow a hand that moves while the hook is
// out.
Vector3 HookProjectile::HandPosition()
{
    return Obj<Transform>(hand) ? hand->get_position() : launchPoint;
}

// Writes only to colliders whose state differs. Reel calls this on each step, and after the first
// one there is normally nothing left to write.
void HookProjectile::SetOwnCollidersEnabled(bool value)
{
    System::ArrayOf<NuvraEngine::Collider*>* own = GetComponentsInChildren<NuvraEngine::Collider>();
    for (int32_t at = 0; own != nullptr && at < own->GetLength(); ++at)
        if ((*own)[at]->get_enabled() != value)
            (*own)[at]->set_enabled(value);
}

void HookProjectile::Begin()
{
    // A pooled hook that reeled last time still has its colliders off, and without this it could
    // catch nothing.
    SetOwnCollidersEnabled(true);
    Projectile::Begin();
    Transform* transform = get_CachedTransform();
    launchPoint = transform->get_position();
    flightPoint = launchPoint + transform->get_forward() * reach;
    const float distance = (flightPoint - launchPoint).get_magnitude();
    // Both legs are timed over the full reach here. TurnBack times the return again when the hook
    // is stopped short.
    invOutTime = InverseLeg(distance, data.GetSpeed(), outTime);
    invReturnTime = InverseLeg(distance, returnSpeed, returnTime);
    returning = false;
    returnStartAge = 0.0f;
    enemy = Obj<GameObject>(owner) ? owner->GetComponent<EnemyCharacter>() : nullptr;
    // Finish clears `hooked` but leaves the caught player and transform set, so a reused hook
    // would otherwise start with those of its last throw.
    hooked = false;
    hookedPlayer = nullptr;
    hookedTransform = nullptr;
}

void HookProjectile::Update()
{
    if (finished || stopped)
        return;
    // A pooled hook is armed before its thrower hands it the owner.
    if (!Obj<EnemyCharacter>(enemy) && Obj<GameObject>(owner))
        enemy = owner->GetComponent<EnemyCharacter>();
    // Reel uses `enemy` without a check of its own and relies on this one. Only Finish is called,
    // so an enemy that is still alive when the side has changed has its action cancelled but gets
    // no pause.
    if (side != kEnemySide || !EnemyAlive())
    {
        Finish();
        return;
    }
    Projectile::Update();
    // If the hook ended during the base update, reeling now would move an object that has already
    // been let go.
    if (finished)
        return;
    Reel();
    if (!finished)
        UpdateRope();
}

void HookProjectile::Steer()
{
    // The hook places itself; the body must not carry it on.
    velocity = Vector3(0.0f, 0.0f, 0.0f);
    if (hooked)
        return;
    Transform* transform = get_CachedTransform();
    if (!returning)
    {
        // The share of the outward leg covered so far. A factor of 0 yields 2, which is past the
        // end, so a leg without length or speed falls through to the return in the same call.
        const float x = invOutTime > 0.0f ? age * invOutTime : 2.0f;
        if (x <= 1.0f)
        {
            transform->set_position(Vector3::Lerp(HandPosition(), flightPoint, x));
            return;
        }
        // The return counts from the planned end of the leg, not from the current age, so the
        // overshoot is kept: with outTime 0.5 and age 0.52, the hook is already 0.02 seconds into
        // its way back.
        returning = true;
        returnStartAge = outTime;
    }
    const float y = invReturnTime > 0.0f ? (age - returnStartAge) * invReturnTime : 2.0f;
    if (y <= 1.0f)
    {
        transform->set_position(Vector3::Lerp(flightPoint, HandPosition(), y));
        return;
    }
    Finish();
    ReleaseEnemy();
}

// The current position becomes the far end of the return leg, and only the remaining distance is
// timed. A hook stopped 4 units from the hand with returnSpeed 8 is back after 0.5 seconds.
void HookProjectile::TurnBack()
{
    returning = true;
    returnStartAge = age;
    flightPoint = get_CachedTransform()->get_position();
    invReturnTime = InverseLeg((HandPosition() - flightPoint).get_magnitude(), returnSpeed, returnTime);
}

void HookProjectile::Impact(bool, bool, float)
{
    if (!hooked)
        TurnBack();
}

// The first contact wins: once `hooked` is set, later ones are dropped. The thrower's own
// colliders are found by walking up the whole parent chain, so one several levels below it is
// still recognised.
void HookProjectile::HandleHit(NuvraEngine::Collider* other)
{
    if (hooked || finished || !Obj<NuvraEngine::Collider>(other))
        return;
    // Armed on activation, before the thrower hands it its owner: what it
    // overlaps then is where it is thrown from, not a catch.
    if (!Obj<GameObject>(owner))
        return;
    GameObject* touched = other->get_gameObject();
    // The thrower's own colliders are where the hook starts, not a catch.
    if (Obj<GameObject>(owner))
        for (Transform* up = other->get_transform(); up != nullptr; up = up->get_parent())
            if (up == owner->get_transform())
                return;
    // A wall is nothing to pull: the hook turns back from it.
    if (touched->get_layer() == NuvraEngine::LayerMask::NameToLayer(Nuvra::Vorpex::NewString(Names::kWallsLayer)))
    {
        Impact(false, false, 1.0f);
        return;
    }
    // Set before the early exits below, because Finish tells a caught player that it is free only
    // while this is true.
    hooked = true;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // Only the registry's player object itself counts as the player; for anything else this stays
    // null and Reel takes the Translate path.
    hookedPlayer = Obj<EntityRegistry>(registry) && touched == registry->GetPlayerObject() ? registry->GetPlayer() : nullptr;
    hookedTransform = other->get_transform();
    EnemyBehaviour* current = EnemyAlive() ? enemy->get_CurrentBehaviour() : nullptr;
    if (!Obj<EnemyBehaviour>(current))
    {
        Finish();
        return;
    }
    if (Obj<PlayerCharacter>(hookedPlayer))
        hookedPlayer->SetHooked(true, get_gameObject());
    if (Obj<GameObject>(hookVisualPrefab))
    {
        auto* placed = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(
            hookVisualPrefab, hookedTransform->get_position(), NuvraEngine::Quaternion::get_identity()));
        // As a child of the catch, the visual follows it through the reel without further updates.
        placed->get_transform()->set_parent(hookedTransform);
        hookVisualInstance = placed;
    }
    // The reel goes on only under an aimed-shot behaviour, which is told to wait. Under another
    // one the hook ends here, and Finish undoes SetHooked and destroys the visual just made.
    if (auto* aimed = dynamic_cast<EnemyAimedShotBehaviour*>(current))
        aimed->StartWaiting();
    else
    {
        Finish();
        return;
    }
    // The hook moves onto what it caught at the reel's first step: this
    // runs inside the physics step's contact report, where bodies must not
    // be moved.
    if (hitSound != nullptr)
        SoundFacade::Play(hitSound, false);
}

void HookProjectile::Reel()
{
    if (!hooked || !Obj<Transform>(hookedTransform))
        return;
    // Tested before anything moves, so a player who turns invulnerable during the reel is dropped
    // without another step.
    if (Obj<PlayerCharacter>(hookedPlayer) && hookedPlayer->get_IsInvulnerable())
    {
        EndReel();
        return;
    }
    // Nothing more is caught while reeling: the hook's own colliders are off
    // for the reel (back on at the next activation).
    SetOwnCollidersEnabled(false);
    Transform* transform = get_CachedTransform();
    const Vector3 at = hookedTransform->get_position();
    // The hook takes x and z from its catch but keeps its own height.
    transform->set_position(Vector3(at.x, transform->get_position().y, at.z));
    Transform* body = Obj<Transform>(enemy->get_BodyTransform()) ? enemy->get_BodyTransform() : enemy->get_transform();
    const Vector3 away = at - body->get_position();
    const float distance = away.get_magnitude();
    // Nothing left to pull: the reel is over rather than a step of NaN.
    if (!(distance > 0.0f))
    {
        EndReel();
        return;
    }
    // Dividing by the distance makes the step's length independent of it, and the minus sign
    // points it at the enemy. With reelSpeed 6, a frame of 0.02 seconds and both factors 1, the
    // step is 0.12 units; for `away` (3, 0, 4) that is (-0.072, 0, -0.096).
    const Vector3 step =
        away * (-reelSpeed * NuvraEngine::Time::get_deltaTime() * timeFactor * speedMultiplier / distance);
    if (Obj<PlayerCharacter>(hookedPlayer))
    {
        // A player immune to pulling stays put but also stays hooked until the distance or time
        // limit ends the reel.
        if (!hookedPlayer->get_PullImmune() && Obj<NuvraEngine::CharacterController>(hookedPlayer->controller))
            hookedPlayer->controller->Move(step);
    }
    else
    {
        hookedTransform->Translate(step);
    }
    // The age includes the flight out: with maxReelTime 3 and a catch at age 0.5, 2.5 seconds are
    // left for the reel.
    if (distance > breakDistance || age > maxReelTime)
        EndReel();
}

void HookProjectile::UpdateRope()
{
    Transform* transform = get_CachedTransform();
    const Vector3 along = transform->get_position() - HandPosition();
    // A hook exactly at the hand has no direction to face, so it keeps its last one.
    if (along.get_sqrMagnitude() > 0.0f)
        transform->set_forward(along);
    if (Obj<GameObject>(ropeVisual))
        ropeVisual->get_transform()->set_localScale(Vector3(1.0f, along.get_magnitude(), 1.0f));
}

void HookProjectile::EndReel()
{
    Finish();
    ReleaseEnemy();
}

void HookProjectile::ReleaseEnemy()
{
    if (EnemyAlive())
        enemy->PauseBehaviours(kReleasePause);
}

void HookProjectile::Finish()
{
    // Without this, a second call would cancel whatever action the enemy has begun since the hook
    // ended.
    if (finished)
        return;
    if (Obj<GameObject>(hookVisualInstance))
        NuvraEngine::Object::Destroy(hookVisualInstance);
    hookVisualInstance = nullptr;
    // A player let go is no longer hooked.
    if (hooked && Obj<PlayerCharacter>(hookedPlayer))
        hookedPlayer->SetHooked(false, nullptr);
    hooked = false;
    if (EnemyAlive())
        enemy->CancelAction(true);
    Projectile::Finish();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HookProjectile, "Game", "HookProjectile", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(ropeVisual, kFieldPublic)
    VORPEX_FIELD(hookVisualPrefab, kFieldPublic)
    VORPEX_FIELD(hookVisualInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(returnSpeed, kFieldPublic)
    VORPEX_FIELD(reach, kFieldPublic)
    VORPEX_FIELD(maxReelTime, kFieldPublic)
    VORPEX_FIELD(reelSpeed, kFieldPublic)
    VORPEX_FIELD(breakDistance, kFieldPublic)
    VORPEX_FIELD(hooked, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(returning, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(flightPoint, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(outTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(returnStartAge, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(returnTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(invOutTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(invReturnTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hookedPlayer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hookedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(enemy, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hand, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(launchPoint, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_Enemy)
    VORPEX_METHOD(set_Enemy)
    VORPEX_METHOD(get_Hand)
    VORPEX_METHOD(set_Hand)
VORPEX_END_CLASS()
