/*
 * Runs a tether whose head flies out on a rope, latches onto an enemy and holds it while dealing
 * periodic hits. Begin registers the tether and claims the shared slot s_Current; Update then
 * tests the limits each frame and either steers or finishes. OnHitEnemy passes a fitting enemy to
 * Latch, which switches Steer from flying to following that enemy. Finish undoes this through
 * Release, leaves the registry, frees the slot and destroys the object.
 */
#include "Game/Combat/Projectiles/TetherProjectile.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Combat/Skills/TetherSkill.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/Support/EnemyAttachedEffect.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Vector3;

// The same value as in PlayerBoltProjectile.cpp; both are compared with the kind in the enemy's
// settings.
constexpr int32_t kBossKind = 3;

bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// The tether's skill: the slot table's third starting skill.
TetherSkill* SlotSkill()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    if (!Alive(manager) || manager->slotTable == nullptr)
        return nullptr;
    // Another kind of skill in that slot leaves the tether a single slot.
    return dynamic_cast<TetherSkill*>(manager->slotTable->defaultEntry2);
}
} // namespace

void TetherProjectile::ClaimSlot()
{
    // From multiTetherLevel on, tethers skip the slot altogether, so they neither end an earlier
    // one nor are ended by a later one through it.
    if (TetherSkill* skill = SlotSkill(); skill != nullptr && skill->level >= skill->multiTetherLevel)
        return;
    // The test against this keeps a repeated call from finishing the tether that already owns the
    // slot. Finish clears s_Current, so the new owner is stored afterwards.
    if (Alive(s_Current) && s_Current != this)
        s_Current->Finish();
    s_Current = this;
}

void TetherProjectile::Begin()
{
    // This override does not call Projectile::Begin, so it sets begun and does the registry work
    // itself.
    if (begun)
        return;
    begun = true;
    if (EntityRegistry* registry = EntityRegistry::get_Instance())
    {
        registry->AddProjectileObject(get_gameObject());
        // The list is searched first so that the tether is not entered twice.
        if (!ListContains(registry->get_Projectiles(), static_cast<NuvraEngine::Component*>(this)))
            registry->AddProjectile(this);
    }
    ClaimSlot();
    tetherTime = 0.0f;
    // The head is the part that flies, so its facing gives the direction.
    if (Alive(head))
        direction = head->get_transform()->get_forward();
}

void TetherProjectile::Update()
{
    if (stopped || finished)
        return;
    // Only a side 0 tether with a live player runs on the player's time factor; others age at
    // normal speed.
    timeFactor = side != 0 || !Alive(player) ? 1.0f : player->get_TimeFactor();
    tetherTime += NuvraEngine::Time::get_deltaTime() * timeFactor;
    // The time limit holds in both phases. While flying, the rope's length is tested as well; once
    // attached, the enemy must exist and be alive instead.
    bool holds = tetherTime <= maxTetherTime;
    if (holds && !attached)
        holds = !Alive(rope) || rope->get_transform()->get_localScale().z <= maxRopeLength;
    else if (holds)
        holds = Alive(attachedEnemy) && !attachedEnemy->get_IsDead();
    if (holds)
        Steer();
    else
        Finish();
}

void TetherProjectile::Steer()
{
    // The rope's root follows the anchor in x and z but keeps its own height.
    if (Alive(rope) && Alive(anchor))
    {
        const Vector3 from = anchor->get_position();
        NuvraEngine::Transform* ropeTransform = rope->get_transform();
        ropeTransform->set_position(Vector3(from.x, ropeTransform->get_position().y, from.z));
    }
    if (attached)
    {
        // settings is used without a null test because OnHitEnemy lets only enemies with settings
        // and a root through to Latch.
        if (Alive(head) && Alive(attachedEnemy) && attachedEnemy->settings->root != nullptr)
            head->get_transform()->set_position(attachedEnemy->settings->root->get_transform()->get_position() +
                                                attachOffset);
        // FixedUpdate hands velocity to the head's body, which would otherwise carry the head away
        // from the enemy.
        velocity = Vector3(0.0f, 0.0f, 0.0f);
    }
    else
    {
        Projectile::Steer();
    }
    if (!Alive(rope) || !Alive(head))
        return;
    NuvraEngine::Transform* ropeTransform = rope->get_transform();
    const Vector3 span = head->get_transform()->get_position() - ropeTransform->get_position();
    // A span of zero length has no direction to face.
    if (span.get_magnitude() > 0.0f)
        ropeTransform->set_forward(span);
    const Vector3 scale = ropeTransform->get_localScale();
    // The z scale is the rope's length: a head 4 units away gives 4, which Update compares with
    // maxRopeLength on the next frame.
    ropeTransform->set_localScale(Vector3(scale.x, scale.y, span.get_magnitude()));
}

void TetherProjectile::FixedUpdate()
{
    if (Alive(headBody))
        headBody->set_velocity(velocity);
}

Vector3 TetherProjectile::GetHitPoint(NuvraEngine::Collider*) { return get_CachedTransform()->get_position(); }

void TetherProjectile::OnHitEnemy(NuvraEngine::Collider* other)
{
    // Only trigger colliders count, and a tether that already holds an enemy takes no second one.
    if (!other->get_isTrigger() || attached)
        return;
    EnemyCharacter* enemy = other->GetComponentInParent<EnemyCharacter>();
    // Latch and Steer both read the enemy's settings and root, so an enemy without them is passed
    // by.
    if (!Alive(enemy) || enemy->settings == nullptr || enemy->settings->root == nullptr)
        return;
    Latch(enemy);
}

void TetherProjectile::Latch(EnemyCharacter* enemy)
{
    attached = true;
    attachedEnemy = enemy;
    const Vector3 headAt = Alive(head) ? head->get_transform()->get_position() : get_CachedTransform()->get_position();
    // Keeping the offset to the root lets the head stay where it struck instead of jumping to the
    // enemy's centre.
    attachOffset = headAt - enemy->settings->root->get_transform()->get_position();
    if (enemy->settings->kind == kBossKind)
    {
        // A factor of 0 would end the hold at once and divide the tick by
        // nothing: the boss is then held as any enemy.
        const float factor = enemy->get_EffectDurationFactor();
        if (factor > 0.0f)
        {
            // Only the time still left is scaled, and the tick damage rises to match. At
            // tetherTime 1, a limit of 5 and a factor of 0.5, the limit becomes 3 and a tick of 10
            // becomes 20, so 2 seconds deal about what 4 would have.
            maxTetherTime = tetherTime + (maxTetherTime - tetherTime) * factor;
            tickDamage = tickDamage / factor;
        }
    }
    // Taken after the boss adjustment, so the hold, the ticks and the tether itself run out
    // together.
    const float remaining = maxTetherTime - tetherTime;
    enemy->RegisterHitEffect(IncapacitateEffect::New(NewString(kHoldEffectName), remaining), true, true);
    // The tick reuses the shot's own hit flags but carries tickDamage and a zero vector.
    HitData tick = HitData::Make(data.bigShake, data.knockback, data.heavy, true, nullptr, NewString(kHitSource), false,
                                 tickDamage, Vector3(0.0f, 0.0f, 0.0f));
    enemy->RegisterHitEffect(PeriodicHitEffect::New(NewString(kTickEffectName), tick, tickInterval, remaining), true,
                             true);
    NuvraEngine::Transform* body = enemy->get_BodyTransform();
    if (Alive(attachMarkerPrefab) && Alive(body))
    {
        // The marker starts one up vector above the body's position. It is kept in attachMarker so
        // that Release can destroy it.
        attachMarker = static_cast<NuvraEngine::GameObject*>(NuvraEngine::Object::Instantiate(
            attachMarkerPrefab, body->get_position() + body->get_up(), NuvraEngine::Quaternion::get_identity()));
        if (EnemyAttachedEffect* follow = attachMarker->GetComponent<EnemyAttachedEffect>(); Alive(follow))
            follow->enemy = enemy;
    }
    ProgressTracker::AddToStat(NewString(kAttachStatistic), 1);
}

void TetherProjectile::Impact(bool finish, bool spawnEffect, float volume)
{
    // Sound and effect come before Finish, which destroys the object whose position they depend
    // on.
    PlayHitSound(volume);
    // The effect shows where the head is, not at the rope's root.
    if (spawnEffect && Alive(impactEffect))
        if (EffectSpawner* pool = EffectSpawner::get_Instance(); Alive(pool))
        {
            const Vector3 at = Alive(head) ? head->get_transform()->get_position() : get_CachedTransform()->get_position();
            // Without a live owner the effect is spawned with no parent.
            NuvraEngine::Transform* parent = Alive(owner) ? owner->get_transform()->get_parent() : nullptr;
            pool->Spawn(impactEffect, parent, at, NuvraEngine::Quaternion::get_identity(), impactEffectLifetime);
        }
    if (finish)
        Finish();
}

void TetherProjectile::Finish()
{
    if (finished)
        return;
    // Set before any other work, so that a further call made while finishing returns at once.
    finished = true;
    // Release needs attachedEnemy and the marker, so it runs before the object is destroyed.
    Release();
    if (EntityRegistry* registry = EntityRegistry::get_Instance())
        registry->RemoveProjectile(get_gameObject());
    // Only the slot's owner gives the slot up: a released earlier tether
    // must not free the slot of the one that replaced it.
    if (s_Current == this)
        s_Current = nullptr;
    NuvraEngine::Object::Destroy(get_gameObject());
}

void TetherProjectile::Release()
{
    if (Alive(attachMarker))
        NuvraEngine::Object::Destroy(attachMarker);
    attachMarker = nullptr;
    // A tether that never latched stops here, so no release sound plays for a miss.
    if (!Alive(attachedEnemy))
        return;
    // Both effects are ended by the names Latch gave them, because the tether may finish before
    // their time is up, for instance when a newer tether takes the slot.
    attachedEnemy->EndTimedEffect(NewString(kHoldEffectName));
    attachedEnemy->EndTimedEffect(NewString(kTickEffectName));
    if (releaseSound != nullptr)
        SoundFacade::Play(releaseSound, false);
}
} // namespace Game

// The fields marked kFieldNotSerialized are the state of one run, set by Begin and Latch. Time and
// damage limits are registered both as fields and through accessors; Latch changes maxTetherTime
// and tickDamage for a boss, so they no longer hold the launch values afterwards.
VORPEX_BEGIN_CLASS(Game::TetherProjectile, "Game", "TetherProjectile", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(rope, kFieldPublic)
    VORPEX_FIELD(head, kFieldPublic)
    VORPEX_FIELD(headBody, kFieldPublic)
    VORPEX_FIELD(attachMarkerPrefab, kFieldPublic)
    VORPEX_FIELD(releaseSound, kFieldPublic)
    VORPEX_FIELD(attached, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(attachedEnemy, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(attachOffset, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(attachMarker, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(tetherTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(anchor, kFieldPublic)
    VORPEX_FIELD(tickInterval, kFieldPublic)
    VORPEX_FIELD(tickDamage, kFieldPublic)
    VORPEX_FIELD(maxRopeLength, kFieldPublic)
    VORPEX_FIELD(maxTetherTime, kFieldPublic)
    VORPEX_METHOD(ClaimSlot)
    VORPEX_METHOD(get_Anchor)
    VORPEX_METHOD(set_Anchor)
    VORPEX_METHOD(get_TickInterval)
    VORPEX_METHOD(set_TickInterval)
    VORPEX_METHOD(get_TickDamage)
    VORPEX_METHOD(set_TickDamage)
    VORPEX_METHOD(get_MaxRopeLength)
    VORPEX_METHOD(set_MaxRopeLength)
    VORPEX_METHOD(get_MaxTetherTime)
    VORPEX_METHOD(set_MaxTetherTime)
VORPEX_END_CLASS()
