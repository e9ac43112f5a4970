// The enemy's side of its timed effects: registration (merge by name,
// refresh, the boss's crowd-control count), lookups and ends by name or by
// reference, the per-frame tick over a copy of the list, the boss's
// resistance, the stagger icon and the stun spin. What each effect does
// lives with the effect.

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/Effects/EffectNames.h"
#include "Game/Combat/Effects/MarkEffects.h"
#include "Game/Combat/Effects/VisualEffects.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/LayerBits.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Balance/BalanceSettings.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>

namespace Game
{
namespace
{
using EffectList = System::Collections::Generic::List<TimedEffect*>;

// Only enemies of this settings kind build up resistance to crowd control. For the others
// UpdateCrowdControlResistance keeps the duration factor at 1.
constexpr int32_t kBossKind = 3;

// The balance settings' boss values, with their defaults without settings.
struct ControlTuning
{
    // The factor set once the boss has been free of control for longer than resetTime.
    float reset = 0.5f;
    // The factor for the first control after such a reset, then the one for each further control
    // before the next reset.
    float first = 0.3333f;
    float later = 0.1666f;
    float resetTime = 5.0f;
};

ControlTuning ReadControlTuning()
{
    ControlTuning tuning;
    if (BalanceSettings* balance = BalanceSettings::get_Instance(); NuvraEngine::Object::op_Implicit(balance))
    {
        tuning.reset = balance->CrowdControlBase;
        tuning.first = balance->CrowdControlSingle;
        tuning.later = balance->CrowdControlMultiple;
        tuning.resetTime = balance->CrowdControlReset;
    }
    return tuning;
}
} // namespace

// Returns the effect that is now running, which is not necessarily the one passed in: on a merge
// the new object is dropped without ever being started. Null means that nothing was registered,
// because the effect was null or the enemy is dead.
TimedEffect* EnemyCharacter::RegisterHitEffect(TimedEffect* effect, bool merge, bool refresh)
{
    if (effect == nullptr || isDead)
        return nullptr;
    if (merge)
    {
        // Leaving here also skips the boss's count below, so a merged control neither lowers the
        // factor further nor restarts controlTimer.
        if (TimedEffect* running = FindTimedEffect(effect->name))
        {
            if (refresh)
                running->ResetTimer(effect->get_RemainingTime());
            return running;
        }
    }
    if (settings->kind == kBossKind && effect->IsCrowdControl())
    {
        const ControlTuning tuning = ReadControlTuning();
        controlAccumulated += 1.0f;
        // With the defaults the first control gets 0.3333 and the second and later ones 0.1666,
        // until the count is reset. The factor is set before OnStart, so an effect that reads it
        // while starting sees its own value.
        effectDurationFactor = controlAccumulated == 1.0f ? tuning.first : tuning.later;
        controlTimer = 0.0f;
    }
    // Added before it starts, so a lookup made from within OnStart already finds it.
    effects->list->Add(effect);
    effect->OnStart(this);
    RecordEffectStatistics(effect);
    return effect;
}

// The first match in registration order wins. Effects registered without merge can share a name,
// and then only the oldest is found, restarted or ended by name.
TimedEffect* EnemyCharacter::FindTimedEffect(System::String* name)
{
    EffectList* list = effects->list;
    for (int32_t at = 0; at < list->GetCount(); ++at)
        if (TextEquals((*list)[at]->name, name))
            return (*list)[at];
    return nullptr;
}

bool EnemyCharacter::RestartTimedEffect(System::String* name)
{
    TimedEffect* running = FindTimedEffect(name);
    if (running == nullptr)
        return false;
    running->ResetTimer(-1.0f);
    return true;
}

bool EnemyCharacter::EndTimedEffect(System::String* name)
{
    TimedEffect* running = FindTimedEffect(name);
    if (running == nullptr)
        return false;
    running->End(this);
    return true;
}

// Compares references, not names. End is called only if this very object is still listed, so a
// caller holding an effect that has already left the list gets false and changes nothing.
bool EnemyCharacter::EndTimedEffectInstance(TimedEffect* effect)
{
    EffectList* list = effects->list;
    for (int32_t at = 0; at < list->GetCount(); ++at)
    {
        if ((*list)[at] == effect)
        {
            effect->End(this);
            return true;
        }
    }
    return false;
}

bool EnemyCharacter::HasCrowdControl()
{
    EffectList* list = effects->list;
    for (int32_t at = 0; at < list->GetCount(); ++at)
        if ((*list)[at]->IsCrowdControl())
            return true;
    return false;
}

bool EnemyCharacter::HasAnimatorFreeze()
{
    EffectList* list = effects->list;
    for (int32_t at = 0; at < list->GetCount(); ++at)
        if (dynamic_cast<AnimatorFreezeEffect*>((*list)[at]) != nullptr)
            return true;
    return false;
}

// Restarts the quiet time at the end of a control, so resetTime is measured from the last
// control's end and not from its start. The accumulated count stays as it is.
void EnemyCharacter::OnCrowdControlEnded(TimedEffect* effect)
{
    if (settings->kind == kBossKind && effect != nullptr && effect->IsCrowdControl())
        controlTimer = 0.0f;
}

void EnemyCharacter::UpdateCrowdControlResistance()
{
    if (settings->kind != kBossKind)
    {
        effectDurationFactor = 1.0f;
        return;
    }
    const ControlTuning tuning = ReadControlTuning();
    // Tested before the timer advances, so the reset comes on the call after the limit is passed.
    // With the default of 5 seconds, a control at second 4 finds the count still standing and gets
    // the later factor.
    if (controlTimer > tuning.resetTime)
    {
        controlAccumulated = 0.0f;
        effectDurationFactor = tuning.reset;
        controlTimer = 0.0f;
    }
    // Time under control does not count towards the reset.
    if (HasCrowdControl())
        return;
    controlTimer += NuvraEngine::Time::get_deltaTime();
}

// Ticks a snapshot, because a tick may end or register effects and so change the list while it is
// being walked. An effect added during the pass gets its first tick on the next one, and an effect
// removed by an earlier tick is still ticked once here.
void EnemyCharacter::TickTimedEffects()
{
    EffectList* list = effects->list;
    const int32_t count = list->GetCount();
    if (count == 0)
        return;
    // A handful of effects is the rule: their copy lives on the stack, which
    // the collector scans, and only a longer list takes a managed array.
    constexpr int32_t kOnStack = 16;
    TimedEffect* local[kOnStack];
    System::ArrayOf<TimedEffect*>* copy = count > kOnStack ? Nuvra::Vorpex::NewArray<TimedEffect*>(count) : nullptr;
    TimedEffect** items = copy != nullptr ? &(*copy)[0] : local;
    // Both storages are filled completely up to count, and only those entries are read below.
    for (int32_t at = 0; at < count; ++at)
        items[at] = (*list)[at];
    for (int32_t at = 0; at < count; ++at)
        items[at]->Tick(this);
}

void EnemyCharacter::UpdateTimedEffects()
{
    if (isEnabled && !isDead)
        TickTimedEffects();
    // The flag lets the next frame's first update count its tick.
    EnemyClassState::Get().tickCounted = false;
}

TimedEffect* EnemyCharacter::MarkAsTarget()
{
    System::String* name = Nuvra::Vorpex::NewString(EffectNames::kMarkedTarget);
    // Merge without refresh: marking an already marked enemy returns the running mark and leaves
    // its remaining time alone.
    return RegisterHitEffect(MarkedTargetEffect::New(name), true, false);
}

void EnemyCharacter::ShowStaggerIcon(bool onlyWhenBlocking)
{
    if (onlyWhenBlocking && !guard->blocks)
        return;
    BalanceSettings* balance = BalanceSettings::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(balance))
        return;
    // Merge with refresh: calling this again while the icon shows restarts its time instead of
    // stacking a second icon.
    RegisterHitEffect(HeadIconEffect::New(Nuvra::Vorpex::NewString(EffectNames::kStaggerIcon), balance->DebuffIconC,
                                          balance->DebuffIconCDuration),
                      true, true);
}

// Two tests, either of which blocks: the navigation node nearest to a point one unit ahead is
// missing or not walkable, or a ray of one unit, cast forward from one unit above the position,
// hits something. Without an active navigation core the ray alone decides.
bool EnemyCharacter::IsSpinBlocked()
{
    NuvraEngine::Transform* body = NuvraEngine::Object::op_Implicit(bodyTransform) ? bodyTransform : get_transform();
    const NuvraEngine::Vector3 at = body->get_position();
    const NuvraEngine::Vector3 forward = body->get_forward();
    Waypath::WaypathCore* core = Waypath::WaypathCore::active;
    if (NuvraEngine::Object::op_Implicit(core))
    {
        const Waypath::NNInfo nearest = core->GetNearest(at + forward, pathConstraint);
        if (nearest.node == nullptr || !nearest.node->walkable)
            return true;
    }
    int32_t mask = SumLayerBits({GameUtil::get_Layer9(), GameUtil::get_Layer6()});
    // On graph 0 one more layer stops the ray.
    if (movement->graphIndex == 0)
        mask |= SumLayerBits({GameUtil::get_Layer5()});
    return NuvraEngine::Physics::Raycast(at + NuvraEngine::Vector3(0.0f, 1.0f, 0.0f), forward, 1.0f, mask);
}

void EnemyCharacter::StunSpin()
{
    // An inactive enemy runs no coroutine; its stun flag still holds it.
    if (get_isActiveAndEnabled())
        StartCoroutine(StunSpinRoutine());
}

// Runs one burst of 0.2 seconds with a single random acceleration, then starts another for as long
// as the stun effect holds. stunSpinSpeed carries over from burst to burst, while the wall test
// and the random push are renewed.
Nuvra::Vorpex::ManagedEnumerator EnemyCharacter::StunSpinRoutine()
{
    if (externalBody)
        co_return;
    if (NuvraEngine::Object::op_Implicit(animator))
        animator->SetBool(Nuvra::Vorpex::NewString(EffectNames::kStunAnimatorBool), true);
    const float deadline = NuvraEngine::Time::get_time() + 0.2f;
    const bool blocked = IsSpinBlocked();
    float acceleration = NuvraEngine::Random::Range(-80.0f, 80.0f);
    // Keeps the push away from zero: a roll of 30 becomes 80 and -30 becomes -80, so the strength
    // lies between 50 and 130.
    acceleration += acceleration > 0.0f ? 50.0f : -50.0f;
    // Facing a wall the push follows the current spin, so the enemy turns
    // away rather than back into it.
    if (blocked)
        acceleration *= (acceleration > 0.0f) == (stunSpinSpeed > 0.0f) ? 2.0f : -2.0f;
    const float limit = maxSpinSpeed * (blocked ? 2.0f : 1.0f);
    while (NuvraEngine::Time::get_time() < deadline)
    {
        stunSpinSpeed += acceleration * get_TimeStep();
        // Past the limit a free spin bounces back.
        if (!blocked && (stunSpinSpeed > maxSpinSpeed || stunSpinSpeed < -maxSpinSpeed))
            stunSpinSpeed = -stunSpinSpeed;
        stunSpinSpeed = std::clamp(stunSpinSpeed, -limit, limit);
        co_yield nullptr;
        // The enemy may have been destroyed while the routine was suspended, so this is checked
        // before any member is touched again.
        if (!NuvraEngine::Object::op_Implicit(this))
            co_return;
    }
    if (stunnedByEffect)
        StunSpin();
}
} // namespace Game
