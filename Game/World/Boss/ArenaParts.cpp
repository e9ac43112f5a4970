#include "Game/World/Boss/ArenaParts.h"
#include "Game/World/Boss/ArenaSpawner.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Manager/UiManager.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

void ArenaCore::Start()
{
    maxHealth = health;
    Obj<NuvraEngine::Transform> parent = get_transform()->get_parent();
    spawner = parent ? parent->GetComponentInChildren<ArenaSpawner>() : nullptr;
    get_gameObject()->set_tag(NewString(kDormantTag));
    isLocked = true;
}

void ArenaCore::Update()
{
    if (!isActive)
        return;
    Obj<EntityRegistry> registry = EntityRegistry::get_Instance();
    Obj<GameObject> player = registry ? registry->GetPlayerObject() : nullptr;
    if (!player)
        return;
    NuvraEngine::Transform* self = get_transform();
    const Vector3 toPlayer = Vector3::Normalize(player->get_transform()->get_position() - self->get_position());
    const Vector3 forward = self->get_forward();
    const float cosine = std::clamp(Vector3::Dot(forward, toPlayer), -1.0f, 1.0f);
    const float angle = std::acos(cosine) * (180.0f / 3.14159265358979f);
    const float sign = Vector3::Cross(forward, toPlayer).y > 0.0f ? 1.0f : -1.0f;
    self->Rotate(Vector3(0.0f, sign * angle, 0.0f), NuvraEngine::Space::Self);
}

void ArenaCore::SetAnimatorFlag(const char* flag, bool value)
{
    // A core without an animator only has no animation to switch.
    Obj<NuvraEngine::Animator> animator = GetComponentInChildren<NuvraEngine::Animator>();
    if (animator)
        animator->SetBool(NewString(flag), value);
}

void ArenaCore::Expose()
{
    get_gameObject()->SetActive(true);
    if (Obj<GameObject>(coreModel))
        coreModel->SetActive(true);
    SetAnimatorFlag(kAwakeFlag, true);
    Obj<NuvraEngine::Collider> collider = GetComponent<NuvraEngine::Collider>();
    if (collider)
        collider->set_isTrigger(false);
    get_gameObject()->set_tag(NewString(kAwakeTag));
}

void ArenaCore::Open()
{
    isActive = true;
    if (Obj<GameObject>(activeEffect))
        activeEffect->SetActive(true);
    isLocked = false;
}

void ArenaCore::LockFor(float seconds)
{
    if (isLocked)
        return;
    isLocked = true;
    StartCoroutine(Unlock(seconds));
}

Nuvra::Vorpex::ManagedEnumerator ArenaCore::Unlock(float seconds)
{
    co_yield NuvraEngine::WaitForSeconds::New(seconds);
    isLocked = false;
}

void ArenaCore::TakeDamage(int32_t amount)
{
    HitData hit{};
    hit.damage = static_cast<float>(amount);
    TakeHit(hit);
}

void ArenaCore::TakeHit(HitData)
{
    if (isLocked || isDead)
        return;
    StartCoroutine(HitReaction());
    if (health <= 0)
        Die();
}

Nuvra::Vorpex::ManagedEnumerator ArenaCore::HitReaction()
{
    SetAnimatorFlag(kHitFlag, true);
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    if (!isDead)
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    SetAnimatorFlag(kHitFlag, false);
}

void ArenaCore::Die()
{
    health = 0;
    isDead = true;
    StopAllCoroutines();
    StartCoroutine(HitReaction());
    if (Obj<ArenaSpawner>(spawner))
        spawner->DestroySpawned();
    StartCoroutine(RewardSequence());
}

Nuvra::Vorpex::ManagedEnumerator ArenaCore::RewardSequence()
{
    if (Obj<GameObject>(activeEffect))
        activeEffect->SetActive(false);
    ProgressTracker::AddToStat(NewString(Names::kStatCoresDestroyed), 1);
    SetAnimatorFlag(kHitFlag, true);
    co_yield NuvraEngine::WaitForSeconds::New(kRewardDelay);
    if (Obj<GameObject>(coreModel))
        coreModel->SetActive(false);
    const Vector3 at = get_transform()->get_position();
    Obj<PickupSpawner> pickups = PickupSpawner::get_Instance();
    // Without the scene's pickup spawner no reward lies there to wait for.
    reward = pickups ? pickups->SpawnItemPickup(kRewardItemKind, false, false, at.x, at.y, at.z) : nullptr;
    StartCoroutine(AfterReward());
}

Nuvra::Vorpex::ManagedEnumerator ArenaCore::AfterReward()
{
    NuvraEngine::Debug::Log(NewString(kDestroyedLine));
    AnalyticsReporter::ReportRunEnd();
    ProgressTracker::RaiseEvent(kFightWonEvent);
    while (Obj<GameObject>(reward))
        co_yield NuvraEngine::WaitForSeconds::New(kRewardPoll);
    co_yield NuvraEngine::WaitForSeconds::New(kPanelDelay);
    NuvraEngine::Debug::Log(NewString(kPanelLine));
    Obj<UiManager> ui = UiManager::get_Instance();
    if (ui)
        ui->CreatePanelAfterHidingAll(NewString(FlowNames::kEndPanel));
    else
        NuvraEngine::Debug::LogWarning(NewString("The arena's end panel has no UI manager to open it."), this);
}

} // namespace Game

VORPEX_BEGIN_CLASS(Game::ArenaCore, "Game", "ArenaCore", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(coreModel, kFieldPublic)
    VORPEX_FIELD(activeEffect, kFieldPublic)
    VORPEX_FIELD(spawner, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(health, kFieldPublic)
    VORPEX_FIELD(isActive, kFieldPublic)
    VORPEX_FIELD(isDead, kFieldPublic)
    VORPEX_FIELD(reward, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(maxHealth, kFieldPublic)
    VORPEX_FIELD(isLocked, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(TakeHit)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::BossBody, "Game", "BossBody", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(maxValue, kFieldPublic)
    VORPEX_FIELD(value, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ArenaDisplay, "Game", "ArenaDisplay", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(decodeActive, kFieldPublic)
VORPEX_END_CLASS()
