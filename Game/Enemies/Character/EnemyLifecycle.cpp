// The enemy's one-time set-up and its enabling and disabling: what it
// finds on its own object once, and what it joins (registry, decision
// group) and takes up (health, shield) each time it comes back.

#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Core/Flow/GameFlowController.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Platform/Waypath/WaypathRecords.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/GaugeBar.h"
#include "Game/UI/TargetIndicatorManager.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Math/Random.h"

#include <string>

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;

std::string NameOf(EnemyCharacter* enemy) { return Nuvra::Vorpex::StringToUtf8(enemy->get_gameObject()->get_name()).c_str(); }

bool Contains(System::Collections::Generic::List<NuvraEngine::Renderer*>* list, NuvraEngine::Renderer* renderer)
{
    if (list == nullptr)
        return false;
    for (int32_t at = 0; at < list->GetCount(); ++at)
    {
        if ((*list)[at] == renderer)
            return true;
    }
    return false;
}

// Whether the renderer belongs to the bar: its parent or grand-parent is
// the bar's own transform.
bool UnderBar(NuvraEngine::Renderer* renderer, GaugeBar* bar)
{
    if (!Object::op_Implicit(bar))
        return false;
    NuvraEngine::Transform* barTransform = bar->get_transform();
    NuvraEngine::Transform* parent = renderer->get_transform()->get_parent();
    if (parent == nullptr)
        return false;
    return parent == barTransform || parent->get_parent() == barTransform;
}

// The player's death ends the fight: an enemy coming in then is removed.
bool PlayerIsDead()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // Before the players are made there is no one to have died.
    if (registry == nullptr || registry->get_Players() == nullptr)
        return false;
    PlayerCharacter* player = registry->get_Players()->GetValueOrDefault(registry->get_SelectedCharacter(), nullptr);
    return Object::op_Implicit(player) && player->get_IsDead();
}

// Kind 14 marks a special enemy, 10 a boss, 0 any other.
int32_t IndicatorKind(EnemyCharacter* enemy)
{
    if (enemy->specialIndicator)
        return 14;
    return enemy->settings->kind == 3 ? 10 : 0;
}

} // namespace

void EnemyCharacter::Awake()
{
    if (!isSetUp)
        Setup();
}

void EnemyCharacter::Setup()
{
    if (GameFlowController::get_Instance() == nullptr || isDead || isSetUp)
        return;
    settings->effectiveKind = settings->kind;
    bodyTransform = get_transform();
    rigidbody = GetComponent<NuvraEngine::Rigidbody>();
    animator = GetComponentInChildren<NuvraEngine::Animator>(true);

    renderers = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::Renderer*>>();
    System::ArrayOf<NuvraEngine::Renderer*>* found = GetComponentsInChildren<NuvraEngine::Renderer>(true);
    for (int32_t at = 0; found != nullptr && at < found->GetLength(); ++at)
    {
        NuvraEngine::Renderer* renderer = (*found)[at];
        if (!renderer->get_enabled() || UnderBar(renderer, health->bar) || UnderBar(renderer, health->shieldBar) ||
            Contains(excludedRenderers, renderer))
            continue;
        renderers->Add(renderer);
    }

    const float scale = bodyTransform->get_localScale().x;
    colliders = GetComponentsInChildren<NuvraEngine::CapsuleCollider>(true);
    for (int32_t at = 0; colliders != nullptr && at < colliders->GetLength(); ++at)
    {
        NuvraEngine::CapsuleCollider* capsule = (*colliders)[at];
        if (capsule->get_isTrigger())
        {
            hitCollider = capsule;
            radius = capsule->get_radius() * scale;
        }
        else
            bodyRadius = capsule->get_radius() * scale;
    }

    if (sounds->HasAny())
        sounds->CreateInstances(get_gameObject()->get_name());
    if (movement->graphIndex == 1)
        pathConstraint->graphMask = 2;
    else if (movement->graphIndex == 0)
        pathConstraint->graphMask = 1;
    settings->startDelay = settings->randomStartDelay ? NuvraEngine::Random::Range(0.0f, settings->maxStartDelay) : 0.0f;

    CollectAnimatorBoolNames();

    if (!Object::op_Implicit(settings->root))
        settings->root = get_gameObject();
    spawnLayer = get_gameObject()->get_layer();
    isSetUp = true;
}

void EnemyCharacter::SetAnimatorBools(bool value)
{
    if (animatorBoolNames == nullptr)
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(
            ("The enemy's animator bool names were never collected: " + NameOf(this)).c_str()));
        return;
    }
    if (!Object::op_Implicit(animator))
        return;
    for (int32_t at = 0; at < animatorBoolNames->GetCount(); ++at)
    {
        System::String* name = (*animatorBoolNames)[at];
        if (name != nullptr && name->GetLength() > 0)
            animator->SetBool(name, value);
    }
}

void EnemyCharacter::OnEnable()
{
    if (isEnabled)
        return;
    isEnabled = true;
    if (PlayerIsDead())
    {
        Object::Destroy(get_gameObject());
        return;
    }
    frozen = false;
    stunnedByEffect = false;
    stunned = false;
    hitImmune = false;
    pushActive = false;
    behavioursPaused = false;
    if (externalBody)
        slowed = false;
    // Everything below reads the body found at set-up; an enemy that never
    // got one stays out of the fight rather than touching a missing body.
    if (!Object::op_Implicit(bodyTransform))
    {
        NuvraEngine::Debug::LogError(
            Nuvra::Vorpex::NewString((NameOf(this) + ": enabled without set-up, left out of the fight").c_str()));
        return;
    }
    SetRegistered(true);
    if (!settings->noIndicator)
        TargetIndicatorManager::AddTarget(settings->root, IndicatorKind(this));
    canAct = startCanAct;
    JoinDecisionGroup();
    timeFactor = 1.0f;
    currentBehaviour = nullptr;
    guard->up = guard->startsUp;

    SetUpBars();
    if (death->ragdoll && isDead)
        Revive();
    isDead = false;
}

void EnemyCharacter::Revive()
{
    GameObject* object = get_gameObject();
    object->set_layer(spawnLayer);
    object->set_tag(Nuvra::Vorpex::NewString(Names::kEnemyTag));
    if (Object::op_Implicit(animator))
        animator->set_enabled(true);
    stunned = false;
    for (int32_t at = 0; colliders != nullptr && at < colliders->GetLength(); ++at)
        (*colliders)[at]->set_enabled(true);
    if (Object::op_Implicit(rigidbody))
        rigidbody->set_isKinematic(false);
    for (int32_t at = 0; behaviours != nullptr && at < behaviours->GetCount(); ++at)
    {
        if (Object::op_Implicit((*behaviours)[at]))
            (*behaviours)[at]->set_enabled(true);
    }
    if (Object::op_Implicit(death->ragdollControl))
    {
        death->ragdollControl->SetPhysics(false);
        death->ragdollControl->set_enabled(false);
    }
}

void EnemyCharacter::OnDisable()
{
    if (!isEnabled)
        return;
    isEnabled = false;
    for (int32_t kind = 0; kind < 13; ++kind)
    {
        if (SoundEvent* sound = sounds->ForKind(kind))
            SoundFacade::Stop(sound);
    }
    ShowBars(false);
    SetRegistered(false);
    LeaveDecisionGroup();
    if (!isDead)
    {
        // An enemy never set up showed no indicator.
        if (!settings->noIndicator && Object::op_Implicit(bodyTransform))
            TargetIndicatorManager::RemoveTarget(settings->root);
        for (int32_t kind = 0; kind < 12; ++kind)
            StopSound(kind);
    }
}
} // namespace Game
