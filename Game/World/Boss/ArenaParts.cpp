#include "Game/World/Boss/ArenaParts.h"
#include "Game/World/Boss/ArenaSpawner.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using Nuvra::Vorpex::NewString;

namespace
{
// The targets' tag: the player's shots look for it.
constexpr const char* kExposedTag = "Enemy";

void SetAnimatorFlag(NuvraEngine::Component* owner, const char* flag)
{
    // An arena piece without an animator only has no animation to switch.
    Obj<NuvraEngine::Animator> animator = owner->GetComponentInChildren<NuvraEngine::Animator>();
    if (animator)
        animator->SetBool(NewString(flag), true);
}
} // namespace

void ArenaCore::Expose()
{
    get_gameObject()->SetActive(true);
    SetAnimatorFlag(this, "Awake");
    Obj<NuvraEngine::Collider> collider = GetComponent<NuvraEngine::Collider>();
    if (collider)
        collider->set_isTrigger(false);
    get_gameObject()->set_tag(NewString(kExposedTag));
}

void ArenaCore::Open()
{
    isActive = true;
    if (Obj<GameObject>(activeEffect))
        activeEffect->SetActive(true);
    isLocked = false;
}

void HazardEmitter::Update()
{
    if (countdown <= 0.0f)
        return;
    countdown -= NuvraEngine::Time::get_deltaTime();
    if (countdown > 0.0f || !Obj<GameObject>(hazardPrefab))
        return;
    Obj<NuvraEngine::Transform> parent = get_transform()->get_parent();
    GameObject* hazard = NuvraEngine::CheckedCast<GameObject>(NuvraEngine::Object::Instantiate(hazardPrefab, get_transform()->get_position(),
                                                          NuvraEngine::Quaternion::get_identity()));
    if (parent)
        hazard->get_transform()->set_parent(parent.Get());
    currentHazard = hazard;
    HandSpeedTo(hazard);
}

void HazardEmitter::set_Speed(float value)
{
    speed = value;
    HandSpeedTo(currentHazard);
}

void HazardEmitter::HandSpeedTo(GameObject* hazard)
{
    if (!Obj<GameObject>(hazard))
        return;
    Obj<HazardMover> mover = hazard->GetComponent<HazardMover>();
    if (mover)
        mover->travelTime = kCrossingAtSpeedOne / speed;
}

void HazardEmitter::Restart()
{
    SetAnimatorFlag(this, "Active");
    RemoveHazard();
    countdown = respawnDelay;
}

void HazardEmitter::RemoveHazard()
{
    if (Obj<GameObject>(currentHazard))
        NuvraEngine::Object::Destroy(currentHazard);
    currentHazard = nullptr;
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
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::BossBody, "Game", "BossBody", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(maxValue, kFieldPublic)
    VORPEX_FIELD(value, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HazardMover, "Game", "HazardMover", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(travelTime, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HazardEmitter, "Game", "HazardEmitter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(hazardPrefab, kFieldPublic)
    VORPEX_FIELD(currentHazard, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(respawnDelay, kFieldPublic)
    VORPEX_FIELD(countdown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(speed, kFieldPublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ArenaDisplay, "Game", "ArenaDisplay", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(decodeActive, kFieldPublic)
VORPEX_END_CLASS()
