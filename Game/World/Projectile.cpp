/*
 * Keeps a projectile listed in the entity registry from Awake to OnDestroy, moves it, and turns
 * its hit settings into damage on an enemy. HitEnemy joins the stored data with the caller's
 * damage and point, and DealHit delivers the result and keeps the running total.
 */
#include "Game/World/Projectile.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void Projectile::Awake()
{
    cachedTransform = get_transform();
    // Without a registry the projectile still works, only unlisted.
    if (EntityRegistry* registry = EntityRegistry::get_Instance())
        registry->AddProjectile(this);
}

void Projectile::OnDestroy()
{
    if (EntityRegistry* registry = EntityRegistry::get_Instance())
        ListRemove(registry->get_Projectiles(), static_cast<NuvraEngine::Component*>(this));
}

NuvraEngine::Transform* Projectile::get_CachedTransform()
{
    // Covers a call that comes before Awake has filled the field.
    if (cachedTransform == nullptr)
        cachedTransform = get_transform();
    return cachedTransform;
}

void Projectile::MoveByOffset(NuvraEngine::Vector3 offset)
{
    NuvraEngine::Transform* transform = get_CachedTransform();
    // The offset is added as given, so a caller that moves by speed must scale it by the frame
    // time first.
    transform->set_position(transform->get_position() + offset);
}

bool Projectile::HitEnemy(EnemyCharacter* enemy, int32_t damage, float x, float y, float z)
{
    return DealHit(enemy, HitData::Make(data.bigShake, data.knockback, data.heavy, data.guardBreak, nullptr, nullptr,
                                        data.areaHit, static_cast<float>(damage), NuvraEngine::Vector3(x, y, z)));
}

bool Projectile::DealHit(EnemyCharacter* enemy, const HitData& hit)
{
    // The engine's own test is also false for a destroyed object, so TakeHit is not reached for
    // one.
    if (!NuvraEngine::Object::op_Implicit(enemy) || !enemy->TakeHit(hit))
        return false;
    // Only accepted hits count: 10 taken and 10 refused add 10.
    damageDealt += hit.damage;
    return true;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::Projectile, "Game", "Projectile", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(attractable, kFieldPublic)
    VORPEX_FIELD(finished, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(motionKind, kFieldPublic)
    VORPEX_FIELD(data, kFieldPublic)
    VORPEX_FIELD(killStatistic, kFieldPublic)
    VORPEX_FIELD(damageDealt, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(get_CachedTransform)
    VORPEX_METHOD(EndFlight)
    VORPEX_METHOD(MoveByOffset)
    VORPEX_METHOD(HitEnemy)
VORPEX_END_CLASS()
