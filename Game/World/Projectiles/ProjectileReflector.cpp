/*
 * Turns a shot that meets this reflector around and sends it off straight ahead on side 0. Reflect
 * is the entry point: reflectMode picks one of three ways, each of which works out a reference
 * direction, has TurnToPlayer set the new heading from it, and writes damage and hit flags into
 * the shot through SetHit. Listeners are told next, and the layer changes last. A missing player,
 * upgrade or slot entry raises a NullReferenceException, which skips those last two steps.
 */
#include "Game/World/Projectiles/ProjectileReflector.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/DeflectUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/World/Projectiles/Projectile.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/EventHandlers.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
namespace
{
using NuvraEngine::Vector3;

// Asks the engine instead of comparing pointers, so a destroyed object counts as gone even while
// its pointer is not null.
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// Never returns, which is why DeflectIn can end on this call without a return value.
[[noreturn]] void Missing(const char* what)
{
    Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                  (std::string("Object reference not set to an instance of an object: ") + what).c_str());
}

// The checked accessors: a reflection needs the shot's player and the
// upgrade its mode reads.
PlayerCharacter* PlayerOf(Projectile* projectile)
{
    if (!Alive(projectile->player))
        Missing("the reflected shot has no player");
    return projectile->player;
}

DeflectUpgrade* DeflectIn(UpgradeCollection* collection)
{
    // The first match in list order wins. A null entry fails the cast and is passed over; a null
    // collection or list ends in Missing.
    if (collection != nullptr)
        if (UpgradeCollection::UpgradeList* all = collection->GetAllUpgrades())
            for (int32_t at = 0; at < all->GetCount(); ++at)
                if (auto* deflect = dynamic_cast<DeflectUpgrade*>((*all)[at]))
                    return deflect;
    Missing("the character tuning holds no deflect upgrade");
}

// Halves go to the even neighbour, as the player's other rounded hits do.
int32_t RoundHalfEven(float value) { return static_cast<int32_t>(std::nearbyint(value)); }

void SetHit(Projectile* projectile, int32_t damage, bool heavy, bool bigShake, bool knockback)
{
    // A reference, so the writes land in the shot's current data; its savedData stays as it was.
    ProjectileBasicData& data = projectile->data;
    data.SetIntForCurrentDifficulty(damage);
    data.heavy = heavy;
    data.bigShake = bigShake;
    data.knockback = knockback;
}
} // namespace

void ReflectedEvent::Invoke() { DynamicInvoke(nullptr); }

// Mirrors the heading about n in the ground plane, with u the signed angle from forward to n. At
// yaw 0 with n 30 degrees to the right, u is 30 and the result 240, back and to the left; n
// straight ahead gives 180. Reversing n shifts u by 180 and the result by a full turn, so its sign
// does not matter. The result is not wrapped to 0..360.
float ReflectionYaw(Vector3 forward, float localYaw, Vector3 n)
{
    const Vector3 flat(n.x, 0.0f, n.z);
    float u = Vector3::Angle(forward, flat);
    if (Vector3::Cross(forward, flat).y < 0.0f)
        u = -u;
    return 2.0f * u + localYaw + 180.0f;
}

void ProjectileReflector::Awake() { collider = GetComponent<NuvraEngine::Collider>(); }

void ProjectileReflector::add_Reflected(ReflectedEvent* handler) { Nuvra::Vorpex::CombineHandler(Reflected, handler); }
void ProjectileReflector::remove_Reflected(ReflectedEvent* handler) { Nuvra::Vorpex::RemoveHandler(Reflected, handler); }

void ProjectileReflector::Reflect(Projectile* projectile)
{
    if (!Alive(projectile))
        return;
    switch (reflectMode)
    {
    case 1:
        ReflectSideways(projectile);
        break;
    case 2:
        ReflectMirrorScaled(projectile);
        break;
    // Mode 0 and every value other than 1 and 2 land here.
    default:
        ReflectMirror(projectile);
        break;
    }
    if (Reflected != nullptr)
        Reflected->Invoke();
    // Comes after the handlers, so a layer one of them sets on the shot is replaced.
    projectile->SetLayer(GameUtil::get_Layer15());
}

// The ray starts one unit behind the shot, so a shot already touching or slightly inside the
// collider can still meet its surface. Without a collider or a hit, the shot's own position stands
// in for the hit point.
Vector3 ProjectileReflector::MirrorReference(Projectile* projectile)
{
    NuvraEngine::Transform* shot = projectile->get_CachedTransform();
    const Vector3 forward = shot->get_forward();
    const Vector3 at = shot->get_position();
    const Vector3 centre = get_transform()->get_position();
    NuvraEngine::RaycastHit hit{};
    // Only this reflector's own collider counts: the shot's surroundings
    // must not bend its bounce.
    if (Alive(collider) && collider->Raycast(NuvraEngine::Ray(at - forward, forward), hit, kMirrorReach))
        return centre - hit.get_point();
    return centre - at;
}

// Expects n to be worked out from the heading before the turn. Target and steering mode are reset
// so that a homing shot does not curve back to its old target.
void ProjectileReflector::TurnToPlayer(Projectile* projectile, Vector3 n)
{
    NuvraEngine::Transform* shot = projectile->get_CachedTransform();
    projectile->SetYaw(ReflectionYaw(shot->get_forward(), shot->get_localEulerAngles().y, n));
    projectile->side = 0;
    projectile->set_Target(nullptr);
    projectile->set_Reflected(true);
    projectile->steeringMode = Projectile::kSteerForward;
}

void ProjectileReflector::ReflectMirror(Projectile* projectile)
{
    TurnToPlayer(projectile, MirrorReference(projectile));
    Kind4UpgradeCollection* held = PlayerOf(projectile)->get_Kind4Upgrades();
    if (held == nullptr || held->Deflect == nullptr)
        Missing("the player holds no deflect upgrade");
    DeflectUpgrade* deflect = held->Deflect;
    // A shot that already hits enemies keeps its own enemyDamage; others take the upgrade's
    // damage.
    const int32_t damage = projectile->hitsEnemies ? projectile->enemyDamage : deflect->GetDamage();
    SetHit(projectile, damage, deflect->HitHeavy, deflect->HitBigShake, deflect->HitKnockback);
    deflect->Pulse(kPulseScale);
}

void ProjectileReflector::ReflectSideways(Projectile* projectile)
{
    const Vector3 right = get_transform()->get_right();
    const Vector3 forward = projectile->get_CachedTransform()->get_forward();
    const float along = Vector3::Dot(right, forward);
    // A shot flying exactly at right angles to the right axis needs its own case: mirrored about
    // that axis, u would be 90 and the yaw would grow by 360, leaving it on course. Using forward
    // makes u 0 and sends it straight back.
    const Vector3 n = along > 0.0f ? right * -1.0f : (along < 0.0f ? right : forward);
    TurnToPlayer(projectile, n);
    PlayerCharacter* player = PlayerOf(projectile);
    UpgradeSlotTable* slots = player->get_UpgradeSlots();
    if (slots == nullptr || slots->get_Current() == nullptr)
        Missing("the player has no current slot entry");
    // Exact halves round to even: level value 5 times 0.5 gives 2, and 7 times 0.5 gives 4.
    const int32_t damage = projectile->hitsEnemies
                               ? projectile->enemyDamage
                               : RoundHalfEven(static_cast<float>(slots->get_Current()->GetLevelValue()) *
                                               player->GetAttackMultiplier());
    // A slot entry carries no hit flags of its own: the shot hits plainly.
    SetHit(projectile, damage, false, false, false);
}

// Unlike the other two modes, this one ignores hitsEnemies and always replaces the damage. It
// reads the upgrade from the character tuning, not from those the player holds.
void ProjectileReflector::ReflectMirrorScaled(Projectile* projectile)
{
    TurnToPlayer(projectile, MirrorReference(projectile));
    PlayerCharacter* player = PlayerOf(projectile);
    DeflectUpgrade* deflect = DeflectIn(player->GetCharacterTuning());
    SetHit(projectile, RoundHalfEven(player->ScaleOutgoingDamage(deflect->GetDamageValue())), deflect->HitHeavy,
           deflect->HitBigShake, deflect->HitKnockback);
    projectile->data.areaHit = true;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ReflectedEvent, "Game", "ReflectedEvent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ProjectileReflector, "Game", "ProjectileReflector", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(reflectMode, kFieldPublic)
    VORPEX_FIELD(collider, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Reflected, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Reflect)
    VORPEX_METHOD(ReflectMirror)
    VORPEX_METHOD(ReflectSideways)
    VORPEX_METHOD(ReflectMirrorScaled)
    VORPEX_METHOD(add_Reflected)
    VORPEX_METHOD(remove_Reflected)
VORPEX_END_CLASS()
