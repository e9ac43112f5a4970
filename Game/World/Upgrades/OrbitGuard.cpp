/*
 * Moves a guard around the player and toggles a periodic hit on the enemies it touches. Init gives
 * it an upgrade right after cloning, and Start fetches the player and prefers the upgrade held by
 * the collection. Update checks the player first, then takes its time factor and moves the guard.
 * Trigger contacts use the hit prepared by BuildHit. Both ways out, Dismiss and outside
 * destruction, take the guard off the upgrade's list, with the leaving flag keeping that to one
 * removal.
 */
#include "Game/World/Upgrades/OrbitGuard.h"

#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/CompanionUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

bool Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// The companion upgrade of the kind-4 collection, when there is one.
CompanionUpgrade* CollectionUpgrade()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    if (!Alive(manager) || manager->kind4Upgrades == nullptr)
        return nullptr;
    return manager->kind4Upgrades->Companions;
}
} // namespace

void OrbitGuard::Init(CompanionUpgrade* owner)
{
    upgrade = owner;
    BuildHit();
}

void OrbitGuard::BuildHit()
{
    if (upgrade == nullptr)
        return;
    // Damage and flags are copied into the hit at this moment, so touches use these values until
    // BuildHit runs again.
    hit = MakeEffectHit(false, upgrade->HitFlagB, upgrade->HitFlagC, nullptr, ShotTags::kRelicHit,
                        static_cast<float>(upgrade->Damage), Vector3(0, 0, 0));
}

void OrbitGuard::Start()
{
    player = EntityRegistry::get_Instance()->GetPlayer();
    // Without a companion upgrade in the collection, the one given to Init stays. The hit is
    // rebuilt afterwards because the source may have changed.
    if (CompanionUpgrade* held = CollectionUpgrade())
        upgrade = held;
    BuildHit();
}

void OrbitGuard::Update()
{
    CheckOwner();
    // CheckOwner may just have dismissed the guard because the player is gone, so the player must
    // not be used below.
    if (leaving)
        return;
    timeFactor = player->get_TimeFactor();
    Move();
}

void OrbitGuard::CheckOwner()
{
    if (!Alive(player) || player->get_IsDead())
        Dismiss();
}

void OrbitGuard::Dismiss()
{
    if (leaving)
        return;
    // Set before Remove, so that a nested Dismiss returns at once and OnDestroy does not remove
    // the guard a second time.
    leaving = true;
    if (upgrade != nullptr)
        upgrade->Remove(this);
    NuvraEngine::Object::Destroy(get_gameObject());
}

void OrbitGuard::Move()
{
    const float dt = NuvraEngine::Time::get_deltaTime();
    const float speed = upgrade != nullptr ? upgrade->OrbitSpeed : 0.0f;
    // With speed 10, a frame of 0.02 seconds and time factor 0.5, the angle grows by 10 × 6 × 0.02
    // × 0.5 = 0.6 degrees.
    angle += speed * kOrbitDegreesPerSpeed * dt * timeFactor;
    // The offset is turned in world axes and added to the player's position alone, so the player's
    // own turning does not swing the guard. Angle 0 lies on the world's positive z side.
    const Vector3 offset = NuvraEngine::Quaternion::Euler(0.0f, angle, 0.0f) *
                           Vector3(0.0f, 0.0f, upgrade != nullptr ? upgrade->OrbitRadius : 0.0f);
    const Vector3 centre = player->get_transform()->get_position();
    NuvraEngine::Transform* transform = get_transform();
    transform->set_position(Vector3(centre.x + offset.x,
                                    centre.y + (upgrade != nullptr ? upgrade->OrbitHeight : 0.0f),
                                    centre.z + offset.z));
    transform->Rotate(Vector3(0.0f, 1.0f, 0.0f), kSpinDegrees * dt, NuvraEngine::Space::World);
}

void OrbitGuard::OnTriggerEnter(NuvraEngine::Collider* other)
{
    // Solid colliders are ignored even when tagged as an enemy; only an enemy's trigger collider
    // counts as a touch.
    if (!Alive(other) || !other->get_isTrigger() || !other->CompareTag(NewString("Enemy")) || upgrade == nullptr)
        return;
    EnemyCharacter* enemy = other->get_gameObject()->GetComponent<EnemyCharacter>();
    if (enemy == nullptr)
        return;
    System::String* name = NewString(kEffectName);
    // The name is the same for all guards, so a touch by a second guard also ends the effect a
    // first one started. A touch that ends it starts no new hit and plays neither effect nor
    // sound.
    if (enemy->FindTimedEffect(name) != nullptr)
    {
        enemy->EndTimedEffect(name);
        return;
    }
    enemy->RegisterHitEffect(PeriodicHitEffect::New(name, hit, upgrade->HitInterval, kEffectDuration), false, false);
    NuvraEngine::Transform* body = enemy->get_BodyTransform();
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    if (Alive(spawner) && Alive(body))
        spawner->Spawn(upgrade->HitEffectPrefab, body,
                       body->get_position() + Vector3(0.0f, 1.0f, 0.0f) * upgrade->EffectHeight,
                       NuvraEngine::Quaternion::get_identity(), 1.0f);
    GameAudioManager::PlaySound(NewString(kHitSound));
}

void OrbitGuard::OnDestroy()
{
    if (!leaving && upgrade != nullptr)
        upgrade->Remove(this);
}
} // namespace Game

// The upgrade and hit fields are public but not serialized: Init and Start fill them at run time.
VORPEX_BEGIN_CLASS(Game::OrbitGuard, "Game", "OrbitGuard", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(angle, kFieldPublic)
    VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(upgrade, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(timeFactor, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hit, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(leaving, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(CheckOwner)
    VORPEX_METHOD(Dismiss)
    VORPEX_METHOD(Move)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()
