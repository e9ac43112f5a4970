// The enemy's one-time set-up and its enabling and disabling: what it
// finds on its own object once, and what it joins (registry, decision
// group) and takes up (health, shield) each time it comes back.

#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Body/RagdollKinematicSwitch.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/GaugeBar.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"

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
    PlayerCharacter* player = EnemyCharacter::SelectedPlayer();
    return player != nullptr && player->get_IsDead();
}

} // namespace

// Kind 14 marks a special enemy, 10 a boss, 0 any other.
int32_t EnemyCharacter::IndicatorKind()
{
    if (specialIndicator)
        return 14;
    return settings->kind == 3 ? 10 : 0;
}

void EnemyCharacter::RemoveIndicator()
{
    if (!settings->noIndicator)
        TargetIndicatorManager::RemoveTarget(settings->root, IndicatorKind());
}

void EnemyCharacter::AddIndicator()
{
    if (!settings->noIndicator)
        TargetIndicatorManager::AddTarget(settings->root, IndicatorKind());
}

void EnemyCharacter::Awake()
{
    if (!isSetUp)
        Setup();
}

void EnemyCharacter::CollectRenderers()
{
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
}

void EnemyCharacter::Setup()
{
    if (GameFlowController::get_Instance() == nullptr || isDead || isSetUp)
        return;
    settings->effectiveKind = settings->kind;
    bodyTransform = get_transform();
    rigidbody = GetComponent<NuvraEngine::Rigidbody>();
    animator = GetComponentInChildren<NuvraEngine::Animator>(true);

    CollectRenderers();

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
    // The player's death ends the fight: an enemy coming in then removes
    // itself. It stays not enabled, so its disable at the destruction
    // undoes nothing it never did (no indicator, room or graph update).
    if (PlayerIsDead())
    {
        Object::Destroy(get_gameObject());
        return;
    }
    isEnabled = true;
    FollowPlayerRunEnd(true);
    frozen = false;
    stunnedByEffect = false;
    stunned = false;
    hitImmune = false;
    pushActive = false;
    behavioursPaused = false;
    if (externalBody)
        slowed = false;
    // An enemy whose set-up was skipped has no body: registry queries,
    // bars and the graph update all read it, so it stays out of all of
    // them (and shows no indicator) and says so once.
    const bool hasBody = Object::op_Implicit(bodyTransform);
    if (!hasBody)
        NuvraEngine::Debug::LogError(
            Nuvra::Vorpex::NewString((NameOf(this) + ": enabled without set-up, left out of the fight").c_str()));
    else
    {
        SetRegistered(true);
        if (!settings->noIndicator)
            TargetIndicatorManager::AddTarget(settings->root, IndicatorKind());
    }
    canAct = startCanAct;
    JoinDecisionGroup();
    timeFactor = 1.0f;
    currentBehaviour = nullptr;
    guard->up = guard->startsUp;
    if (!hasBody)
    {
        isDead = false;
        return;
    }

    SetUpBars();
    UpdateNavGraph();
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
    RagdollKinematicSwitch* companion = GetComponent<RagdollKinematicSwitch>();
    if (Object::op_Implicit(companion))
        companion->set_enabled(true);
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
    for (int32_t kind = 0; kind < EnemySounds::kKindCount; ++kind)
    {
        if (SoundEvent* sound = sounds->ForKind(kind))
            SoundFacade::Stop(sound);
    }
    ShowBars(false);
    SetRegistered(false);
    FollowPlayerRunEnd(false);
    LeaveDecisionGroup();
    if (spawnedByRoom)
        LeaveRoom();
    UpdateNavGraph();
    if (!isDead)
    {
        // The registry and the group were left above; an enemy that came in
        // without a body never showed an indicator.
        if (!settings->noIndicator && Object::op_Implicit(bodyTransform))
            TargetIndicatorManager::RemoveTarget(settings->root, IndicatorKind());
        for (int32_t kind = 0; kind < EnemySounds::kLivingKindCount; ++kind)
            StopSound(kind);
    }
}
} // namespace Game
