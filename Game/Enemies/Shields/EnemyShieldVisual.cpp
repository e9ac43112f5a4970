/*
 * Switches an enemy's shield object on and off by a timer and widens it briefly on request. Update
 * adds up `timer`, and Show and Hide both reset it, so each period is measured from the last
 * switch. The lengths of the periods are looked up by difficulty at first use and then kept. The
 * pulse runs beside this as a coroutine that touches only the object's scale and its animators'
 * speed, never `shown` or `timer`.
 */
#include "Game/Enemies/Shields/EnemyShieldVisual.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/World/Tuning/DifficultyTables.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

void EnemyShieldVisual::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    // Sized so that the length check in EnemyShieldPart::ReflectItem passes; all three flags start
    // out false.
    reflectFlags = Nuvra::Vorpex::NewArray<bool>(kReflectFlagCount);
    pulseScale = 1.5f;
    // With these defaults a pulse grows for 0.1 seconds, holds for 0.5 and shrinks for 0.1, about
    // 0.7 in all.
    pulseTime = 0.1f;
    pulseHold = 0.5f;
    onTimeByDifficulty = Nuvra::Vorpex::New<DifficultyFloatList>();
    offTimeByDifficulty = Nuvra::Vorpex::New<DifficultyFloatList>();
}

// Each activation begins with a full off period, so with the default times the shield first
// appears after 5 seconds.
void EnemyShieldVisual::OnEnable()
{
    timer = 0.0f;
    shown = false;
}

// Unlike Hide, this accepts a visual that is already gone. `shown` and `timer` keep their old
// values until OnEnable resets them.
void EnemyShieldVisual::OnDisable()
{
    if (Obj<NuvraEngine::GameObject> visual = visualObject)
        visual->SetActive(false);
}

// The first call fixes the value: a difficulty changed later is not picked up, and a time given
// through set_OnTime before then keeps the table from being read at all.
float EnemyShieldVisual::get_OnTime()
{
    if (!onTimeCached)
    {
        onTime = DifficultyTables::GetFloat(onTimeByDifficulty, kDefaultOnTime);
        onTimeCached = true;
    }
    return onTime;
}

void EnemyShieldVisual::set_OnTime(float value)
{
    onTime = value;
    onTimeCached = true;
}

float EnemyShieldVisual::get_OffTime()
{
    if (!offTimeCached)
    {
        offTime = DifficultyTables::GetFloat(offTimeByDifficulty, kDefaultOffTime);
        offTimeCached = true;
    }
    return offTime;
}

void EnemyShieldVisual::set_OffTime(float value)
{
    offTime = value;
    offTimeCached = true;
}

void EnemyShieldVisual::Update()
{
    // Returning before the timer advances stops the count during a freeze. A shield that was up
    // has to wait a whole off period afterwards, while one already hidden resumes where it was.
    if (Checked(owner)->get_Frozen())
    {
        if (shown)
            Hide();
        return;
    }
    timer += NuvraEngine::Time::get_deltaTime();
    // The two branches exclude each other, so one frame switches at most once. Time past the limit
    // is dropped, because the switch sets the timer to 0 and does not subtract the period.
    if (shown && timer > get_OnTime())
        Hide();
    else if (!shown && timer > get_OffTime())
        Show();
}

void EnemyShieldVisual::Show()
{
    shown = true;
    timer = 0.0f;
    Checked(visualObject)->SetActive(true);
}

void EnemyShieldVisual::Hide()
{
    shown = false;
    timer = 0.0f;
    Checked(visualObject)->SetActive(false);
}

void EnemyShieldVisual::Pulse()
{
    // Two routines at once would both write the scale and the animator speed in every frame.
    if (pulseRoutine != nullptr)
        StopCoroutine(pulseRoutine);
    pulseRoutine = StartCoroutine(PulseRoutine());
}

void EnemyShieldVisual::ApplyPulse(float scale, float speed)
{
    // Only x and z take the scale, so the shield gets wider but not taller.
    visualObject->get_transform()->set_localScale(Vector3(scale, 1.0f, scale));
    for (int32_t at = 0; pulseAnimators != nullptr && at < pulseAnimators->GetLength(); ++at)
    {
        // Checked at each step, since an animator may be destroyed while the pulse is running.
        if (Obj<NuvraEngine::Animator> animator = static_cast<NuvraEngine::Animator*>((*pulseAnimators)[at]))
            animator->set_speed(speed);
    }
}

Nuvra::Vorpex::ManagedEnumerator EnemyShieldVisual::PulseRoutine()
{
    // Growing from the current width lets a new pulse take over without a jump: one interrupted at
    // 1.3 goes on from 1.3 to pulseScale.
    const float s0 = Checked(visualObject)->get_transform()->get_localScale().x;
    pulseAnimators = visualObject->GetComponentsInChildren(NuvraEngine::TypeOf<NuvraEngine::Animator>(), false);
    // Grow, hold, shrink. Both phases run in this one routine, so stopping
    // it (a new pulse) stops the phase under way too.
    struct Phase
    {
        float from, to, speedFrom, speedTo;
    };
    const Phase phases[] = {{s0, pulseScale, 1.0f, kPulseAnimatorSpeed}, {pulseScale, 1.0f, kPulseAnimatorSpeed, 1.0f}};
    for (int32_t at = 0; at < 2; ++at)
    {
        const Phase& phase = phases[at];
        if (at == 1)
            co_yield NuvraEngine::WaitForSeconds::New(pulseHold);
        // A phase of no length from tuning jumps to its end: the division
        // by the time would give no scale at all.
        if (pulseTime <= 0.0f)
        {
            ApplyPulse(phase.to, phase.speedTo);
            continue;
        }
        // Time is added before it is used, so the first frame already shows a change. With
        // pulseTime 0.1, pulseScale 1.5 and a start at 1, t = 0.04 gives k = 0.4, a scale of 1.2
        // and an animator speed of 3.8.
        for (float t = 0.0f; t < pulseTime;)
        {
            t += NuvraEngine::Time::get_deltaTime();
            const float k = t / pulseTime;
            ApplyPulse(NuvraEngine::Mathf::Lerp(phase.from, phase.to, k),
                       NuvraEngine::Mathf::Lerp(phase.speedFrom, phase.speedTo, k));
            co_yield nullptr;
        }
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyShieldVisual, "Game", "EnemyShieldVisual", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(visualObject, kFieldPublic)
    VORPEX_FIELD(reflectPrefab, kFieldPublic)
    VORPEX_FIELD(reflectDamage, kFieldPublic)
    VORPEX_FIELD(reflectFlags, kFieldPublic)
    VORPEX_FIELD(pulseScale, kFieldPublic)
    VORPEX_FIELD(pulseTime, kFieldPublic)
    VORPEX_FIELD(pulseHold, kFieldPublic)
    VORPEX_FIELD(owner, kFieldPublic)
    VORPEX_FIELD(onTimeByDifficulty, kFieldPublic)
    VORPEX_FIELD(offTimeByDifficulty, kFieldPublic)
    VORPEX_FIELD(pulseRoutine, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(timer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(onTimeCached, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(onTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(offTimeCached, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(offTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pulseAnimators, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Show)
    VORPEX_METHOD(Hide)
    VORPEX_METHOD(Pulse)
    VORPEX_METHOD_EX("get_OnTime", &Self::get_OnTime, kMethodPublic)
    VORPEX_METHOD_EX("set_OnTime", &Self::set_OnTime, kMethodPublic)
    VORPEX_METHOD_EX("get_OffTime", &Self::get_OffTime, kMethodPublic)
    VORPEX_METHOD_EX("set_OffTime", &Self::set_OffTime, kMethodPublic)
VORPEX_END_CLASS()
