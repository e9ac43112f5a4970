/*
 * Turns a skill's values into a stored hit and deals it around a point once a particle lands.
 * Setup has to come before the first collision for the skill's damage, radius and shake to count,
 * because ExplodeAt takes them from the fields. After that the engine's messages drive the charge:
 * OnEnable hides the blast object, Start sets the lifetime, and OnParticleCollision finds the
 * point and hands it to ExplodeAt.
 */
#include "Game/Progression/Run/AreaCharge.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/PushbackSettings.h"
#include "Game/Combat/Skills/Area/StrikeBarrageSkill.h"
#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/GameCamera.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/World/Camera/CamShake.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

void AreaCharge::Setup(StrikeBarrageSkill* skill)
{
    if (skill == nullptr)
        NuvraEngine::RaiseNullObjReference();
    const float damage = static_cast<float>(
        LevelValue(skill->level, skill->strikeDamageLevel1, skill->strikeDamageLevel2, skill->strikeDamageLevel3));
    // The zero origin only fills the slot: ExplodeAt writes the blast point into it before
    // anything takes the hit.
    Hit = HitData::Make(true, skill->knockback, skill->heavy, skill->bigShake, skill->pushback, nullptr, false, damage,
                        Vector3(0.0f, 0.0f, 0.0f));
    BlastRadius = skill->strikeRadius;
    // The skill keeps its shake untyped; anything but a shake profile shakes nothing.
    ShakeSetting = dynamic_cast<ShakeProfile*>(skill->strikeShake);
}

void AreaCharge::Start()
{
    // The lifetime counts from the start, whether or not a particle has struck, and a blast does
    // not extend it. With a DestroyDelay of 3, a particle that would land after 3.5 seconds causes
    // no blast.
    NuvraEngine::Object::Destroy(get_gameObject(), DestroyDelay);
    GameAudioManager::PlaySound(NewString(kReleaseSound));
}

void AreaCharge::OnEnable()
{
    if (Obj<GameObject>(BlastObject) && BlastObject->get_activeSelf())
        BlastObject->SetActive(false);
}

void AreaCharge::OnParticleCollision(GameObject* other)
{
    if (Obj<GameObject>(BlastObject))
        BlastObject->SetActive(true);
    NuvraEngine::ParticleSystem* system = GetComponent<NuvraEngine::ParticleSystem>();
    if (!Obj<NuvraEngine::ParticleSystem>(system))
        return;
    // One slot is enough because only element 0 is read below, so one message gives at most one
    // blast however many particles struck.
    System::ArrayOf<NuvraEngine::ParticleCollisionEvent>* events =
        Nuvra::Vorpex::NewArray<NuvraEngine::ParticleCollisionEvent>(1);
    // The message also comes when another system's particles strike this
    // object, and then this system has no event with it: the untouched
    // element would put the blast at the world origin, so no event, no blast.
    const int32_t written = NuvraEngine::ParticleSystemExtensionsImpl::GetCollisionEvents(system, other, events);
    if (written < 1)
        return;
    ExplodeAt((*events)[0].get_intersection());
}

void AreaCharge::ExplodeAt(Vector3 point)
{
    // Set before both passes below, since each TakeHit is given this same Hit.
    Hit.origin = point;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // Without a registry the listed enemies and the camera shake are left out, while the collider
    // pass and the sound still run.
    if (registry != nullptr)
    {
        auto* enemies = registry->GetEnemiesInRadius(nullptr, point.x, point.y, point.z, BlastRadius);
        // The count is read again on each turn, so the index stays inside the list even if a hit
        // shortens it.
        for (int32_t index = 0; enemies != nullptr && index < enemies->GetCount(); ++index)
            if (EnemyCharacter* enemy = (*enemies)[index]; Obj<EnemyCharacter>(enemy))
                enemy->TakeHit(Hit);
    }
    // The query takes a bit mask, not a layer number, hence the shift: layer 9, for instance,
    // becomes 1 << 9 = 512.
    System::ArrayOf<NuvraEngine::Collider*>* colliders =
        NuvraEngine::Physics::OverlapSphere(point, BlastRadius, 1 << GameUtil::get_Layer9());
    for (int32_t index = 0; colliders != nullptr && index < colliders->GetLength(); ++index)
    {
        NuvraEngine::Collider* collider = (*colliders)[index];
        if (!NuvraEngine::Object::op_Implicit(collider))
            continue;
        // The target is looked for on the collider's own object; a collider without one is passed
        // over.
        if (EnemyCharacterBase* target = collider->GetComponent<EnemyCharacterBase>();
            NuvraEngine::Object::op_Implicit(target))
            target->TakeHit(Hit);
    }
    if (registry != nullptr)
        if (GameCamera* camera = registry->get_GameCamera(); Obj<GameCamera>(camera))
            camera->AddShake(ShakeSetting);
    GameAudioManager::PlaySound(NewString(kExplosionSound));
}

void AreaCharge::DestroySelf()
{
    NuvraEngine::Object::Destroy(get_gameObject());
}
} // namespace Game

// The fields are listed in the order in which the class declares them, so a new field belongs at
// the same place in both.
VORPEX_BEGIN_CLASS(Game::AreaCharge, "Game", "AreaCharge", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(DestroyDelay, kFieldPublic)
    VORPEX_FIELD(Hit, kFieldPublic)
    VORPEX_FIELD(BlastRadius, kFieldPublic)
    VORPEX_FIELD(ShakeSetting, kFieldPublic)
    VORPEX_FIELD(BlastObject, kFieldPublic)
    VORPEX_FIELD(ChargeType, kFieldPublic)
    VORPEX_METHOD(Setup)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnParticleCollision)
    VORPEX_METHOD(ExplodeAt)
    VORPEX_METHOD(DestroySelf)
    VORPEX_METHOD(get_ChargeType)
    VORPEX_METHOD(set_ChargeType)
VORPEX_END_CLASS()
