// The life of a behaviour: wake-up and start-up, the start test with its
// time budget and conditions, and what begin and end switch on the owner,
// on the other behaviours and on the linked one.

#include "Game/Core/Support/TextEquality.h"
#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Conditions/BehaviourCondition.h"
#include "Game/Enemies/Conditions/TimerCondition.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/World/Random/RandomTextList.h"

#include "Kits/Waypath/Seeker.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <string>

namespace Game
{
using NuvraEngine::Object;
using BehaviourList = System::Collections::Generic::List<EnemyBehaviour*>;
using ConditionList = System::Collections::Generic::List<BehaviourCondition*>;

namespace
{
bool IsEmptyText(System::String* text)
{
    return text == nullptr || text->GetLength() == 0;
}

void SetOwnerAnimatorBool(EnemyCharacter* owner, System::String* name, bool value)
{
    NuvraEngine::Animator* animator = owner->get_Animator();
    if (Object::op_Implicit(animator))
        animator->SetBool(name, value);
}
} // namespace

void EnemyBehaviour::Awake()
{
    owner = GetComponent<EnemyCharacter>();
    seeker = GetComponent<Waypath::Seeker>();
    ListenForPaths();
    ownTransform = get_transform();
    behaviourEnabled = true;
    target->resolvedRadius =
        target->randomRadius ? NuvraEngine::Random::Range(target->radiusMin, target->radiusMax) : target->radius;
}

void EnemyBehaviour::Start()
{
    // Each behaviour of each enemy gets its own copies, so a condition's
    // timers and draws are never shared with another enemy.
    ConditionList* clones = Nuvra::Vorpex::New<ConditionList>();
    const int32_t count = conditions != nullptr ? conditions->GetCount() : 0;
    for (int32_t at = 0; at < count; ++at)
    {
        BehaviourCondition* asset = (*conditions)[at];
        if (!Object::op_Implicit(asset))
        {
            NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString(
                ("An empty condition entry is left out of behaviour " + std::string(Nuvra::Vorpex::StringToUtf8(label).c_str())).c_str()));
            continue;
        }
        BehaviourCondition* clone = NuvraEngine::CheckedCastTo<BehaviourCondition>(Object::Instantiate(asset));
        clones->Add(clone);
        clone->Init(owner);
    }
    conditions = clones;
    initialised = true;
}

bool EnemyBehaviour::CanStart()
{
    if (!initialised || !behaviourEnabled)
        return false;
    // A budget of its own only when some budget is set at all.
    if (useTimeLimit && (timeLimit > 0.0f || timeLimitMax > 0.0f) && timeLeft <= 0.0f)
    {
        // The spent budget is renewed here, so the behaviour sits out one
        // selection and then comes back with a full allowance.
        RestartTimeLimit();
        return false;
    }
    return ConditionsHold();
}

bool EnemyBehaviour::ConditionsHold()
{
    const int32_t count = conditions != nullptr ? conditions->GetCount() : 0;
    switch (conditionMode)
    {
    case kAnyCondition:
        if (count == 0)
            return true;
        for (int32_t at = 0; at < count; ++at)
            if ((*conditions)[at]->Evaluate(this))
                return true;
        return false;
    case kNoCondition:
        for (int32_t at = 0; at < count; ++at)
            if ((*conditions)[at]->Evaluate(this))
                return false;
        return true;
    default:
        for (int32_t at = 0; at < count; ++at)
            if (!(*conditions)[at]->Evaluate(this))
                return false;
        return true;
    }
}

void EnemyBehaviour::RestartTimeLimit()
{
    if (useTimeLimit)
        timeLeft = randomTimeLimit ? NuvraEngine::Random::Range(timeLimitMin, timeLimitMax) : timeLimit;
}

void EnemyBehaviour::TickTimeLimit()
{
    if (useTimeLimit)
        timeLeft -= OwnerScaledStep();
}

void EnemyBehaviour::Begin()
{
    running = true;
    // A behaviour placed without an enemy still runs its own steps; only
    // what it would do to its owner is left out.
    const bool hasOwner = Object::op_Implicit(owner);
    if (hasOwner && !owner->get_IsDead())
    {
        System::String* lowered = animatorBool->get_Current();
        animatorBool->set_Current(animatorBool->Pick());
        System::String* raised = animatorBool->get_Current();
        // Lowered and raised again within one frame, the animator would never
        // see the bool fall, and a clip that does not loop would not start
        // over: it is raised on the next frame instead.
        if (!IsEmptyText(raised) && boolLoweredFrame == NuvraEngine::Time::get_frameCount() &&
            TextEquals(lowered, raised))
            StartCoroutine(RaiseAnimatorBoolLater());
        else if (!IsEmptyText(raised))
            SetOwnerAnimatorBool(owner, raised, true);
    }
    RestartTimeLimit();
    if (toggleBodyWhileActive && hasOwner)
        owner->DisableBody();
    locked = lockUntilReleased;
    if (link->enabled && link->atBegin)
        ResetLinkedTimer(link->next);
    AnnounceBegin();
}

void EnemyBehaviour::End(bool fromSelection)
{
    running = false;
    const bool hasOwner = Object::op_Implicit(owner);
    if (hasOwner && !IsEmptyText(animatorBool->get_Current()))
    {
        SetOwnerAnimatorBool(owner, animatorBool->get_Current(), false);
        boolLoweredFrame = NuvraEngine::Time::get_frameCount();
    }
    if (fromSelection)
    {
        for (int32_t at = 0; at < conditions->GetCount(); ++at)
            (*conditions)[at]->OnBehaviourEnded(owner);
    }
    if (toggleBodyWhileActive && hasOwner)
        owner->EnableBody();
    if (endActions->disableSelf)
        behaviourEnabled = false;
    if (endActions->enableOthers && hasOwner)
    {
        BehaviourList* all = owner->get_Behaviours();
        for (int32_t at = 0; at < all->GetCount(); ++at)
        {
            EnemyBehaviour* other = (*all)[at];
            if (endActions->enableMode == 1)
            {
                other->behaviourEnabled = true;
                continue;
            }
            if (endActions->enableMode != 0 || endActions->behavioursToEnable == nullptr)
                continue;
            System::String* name = other->get_Name();
            for (int32_t n = 0; n < endActions->behavioursToEnable->GetLength(); ++n)
            {
                if (TextEquals(name, (*endActions->behavioursToEnable)[n]))
                {
                    other->behaviourEnabled = true;
                    break;
                }
            }
        }
    }
    if (fromSelection && link->enabled && !link->atBegin)
        ResetLinkedTimer(link->next);
    if (pauseAfterEnd && hasOwner)
        owner->PauseBehaviours(pauseSeconds);
}

Nuvra::Vorpex::ManagedEnumerator EnemyBehaviour::RaiseAnimatorBoolLater()
{
    co_yield nullptr;
    if (running && Object::op_Implicit(owner) && !owner->get_IsDead() && !IsEmptyText(animatorBool->get_Current()))
        SetOwnerAnimatorBool(owner, animatorBool->get_Current(), true);
}

void EnemyBehaviour::ResetLinkedTimer(EnemyBehaviour* next)
{
    // A link whose behaviour is missing gets the same line as one without a
    // timer, rather than a dereference of nothing.
    if (TimerCondition* timer = TimerCondition::FirstOf(next))
    {
        timer->MakeReady();
        return;
    }
    const std::string nextLabel = Object::op_Implicit(next) ? std::string(Nuvra::Vorpex::StringToUtf8(next->label).c_str()) : "";
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(("Linked behaviour without a timer condition: " + nextLabel).c_str()));
}

void EnemyBehaviour::DeactivateObjects()
{
    for (int32_t at = 0; at < activeObjects->GetCount(); ++at)
    {
        NuvraEngine::GameObject* object = (*activeObjects)[at];
        if (Object::op_Implicit(object))
            object->SetActive(false);
    }
}

void EnemyBehaviour::ActivateObjects()
{
    for (int32_t at = 0; at < activeObjects->GetCount(); ++at)
    {
        NuvraEngine::GameObject* object = (*activeObjects)[at];
        if (Object::op_Implicit(object))
            object->SetActive(true);
    }
}
} // namespace Game
