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

VORPEX_BEGIN_CLASS(Game::ArenaDisplay, "Game", "ArenaDisplay", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(decodeActive, kFieldPublic)
VORPEX_END_CLASS()
