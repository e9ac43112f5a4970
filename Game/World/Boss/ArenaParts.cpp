/*
 * Takes the arena's core from locked to destroyed and draws the arena display from the core's
 * fields. Start leaves the core locked, Expose makes it visible and solid, and Open lets hits
 * through. TakeHit tests health without changing it, so a caller lowers health first and sends the
 * hit after. Die then hands over to two chained coroutines, RewardSequence and AfterReward, which
 * lead to the finale scene or the end panel. ArenaDisplay polls health, maxHealth and isLocked
 * every frame, so the core never has to notify it.
 */
#include "Game/World/Boss/ArenaParts.h"
#include "Game/World/Boss/ArenaSpawner.h"
#include "Game/World/Boss/DeviceClock.h"
#include "Game/Core/Support/UnscaledClock.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "ScriptingAPI/Math/Random.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/World/Scenes/FinaleDirector.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiServices.h"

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
#include <charconv>
#include <cstdio>
#include <cmath>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

void ArenaCore::Start()
{
    // Health must hold its full value by now: a maximum set earlier is overwritten, and the health
    // bar divides by this one.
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
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives no
    // number; the clamp prevents that.
    const float cosine = std::clamp(Vector3::Dot(forward, toPlayer), -1.0f, 1.0f);
    const float angle = std::acos(cosine) * (180.0f / 3.14159265358979f);
    // The arc cosine carries no direction, so the cross product's y picks the side. Facing +z with
    // the player towards +x, the cosine is 0, the angle 90 and y is 1, so the core turns by +90
    // degrees.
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

// Leaves isLocked and isActive alone: an exposed core still ignores hits and does not turn until
// Open is called.
void ArenaCore::Expose()
{
    get_gameObject()->SetActive(true);
    if (Obj<GameObject>(coreModel))
        coreModel->SetActive(true);
    // Comes after both SetActive calls, so an animator on the model is already active when it is
    // looked up and its flag is set.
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
    // Lock times neither add up nor extend: LockFor(5) one second into LockFor(2) changes nothing,
    // and the core unlocks at 2 seconds. The check also keeps a core that Open has not yet
    // unlocked from getting a timer that would unlock it.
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

// Wraps the amount in a hit so that a direct call passes the same locked and dead checks as the
// hit message.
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

// Holds the hit flag through two ends of frame on a living core and only one on a dead core.
// isDead is read after the first wait, so a death in between shortens the reaction.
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
    // Set before anything else starts, because TakeHit's check of this flag is what keeps further
    // hits from starting a second reward; Die does not test it itself.
    isDead = true;
    // Ends the reaction TakeHit has just started and any pending Unlock. It has to stand before
    // the two StartCoroutine calls below, or it would stop the reward sequence too.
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
    // Counted at the moment of death, before the delay, so the statistic does not depend on the
    // reward being spawned or taken.
    ProgressTracker::AddToStat(NewString(Names::kStatCoresDestroyed), 1);
    SetAnimatorFlag(kHitFlag, true);
    co_yield NuvraEngine::WaitForSeconds::New(kRewardDelay);
    // coreModel has to be an object other than the core's own: deactivating the core itself would
    // end its coroutines, and neither reward nor end panel would follow.
    if (Obj<GameObject>(coreModel))
        coreModel->SetActive(false);
    const Vector3 at = get_transform()->get_position();
    Obj<PickupSpawner> pickups = PickupSpawner::get_Instance();
    // Without the scene's pickup spawner no reward lies there to wait for.
    reward = pickups ? pickups->SpawnItemPickup(kRewardItemKind, false, false, at.x, at.y, at.z) : nullptr;
    StartCoroutine(AfterReward());
}

// The report and the event go out before the wait, whether or not the player takes the reward.
// With the reward spawned 3 s after death and taken at 10.2 s, the poll notices at about 10.5 s
// and the panel opens at about 13.5 s; with no reward it opens at about 6 s.
Nuvra::Vorpex::ManagedEnumerator ArenaCore::AfterReward()
{
    NuvraEngine::Debug::Log(NewString(kDestroyedLine));
    AnalyticsReporter::ReportRunEnd();
    ProgressTracker::RaiseEvent(kFightWonEvent);
    while (Obj<GameObject>(reward))
        co_yield NuvraEngine::WaitForSeconds::New(kRewardPoll);
    co_yield NuvraEngine::WaitForSeconds::New(kPanelDelay);
    // The last level's fight ends in the finale scene, whose director ends
    // the run; elsewhere (or without that scene) the end panel opens.
    if (GameFlowController::get_CurrentLevel() == FinaleDirector::kFinaleLevel)
    {
        NuvraEngine::Debug::Log(NewString(kFinaleLine));
        if (FinaleDirector::LoadFinaleScene())
            co_return;
        NuvraEngine::Debug::LogWarning(NewString("The finale scene cannot be loaded."), this);
    }
    NuvraEngine::Debug::Log(NewString(kPanelLine));
    Obj<UiManager> ui = UiManager::get_Instance();
    if (ui)
        ui->CreatePanelAfterHidingAll(NewString(FlowNames::kEndPanel));
    else
        NuvraEngine::Debug::LogWarning(NewString("The arena's end panel has no UI manager to open it."), this);
}

// --- ArenaDisplay ---------------------------------------------------------------

namespace
{
// Pads to at least two characters, 7 becoming "07"; longer numbers keep all their digits, and 16
// bytes hold any int32_t.
std::string TwoDigits(int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

void SetLabel(UILabel* label, const std::string& text)
{
    if (NuvraEngine::Object::op_Implicit(label))
        label->SetText(Nuvra::Vorpex::NewString(text.c_str()));
}

// Compares first, so the per-frame callers switch the object only when its state really changes.
void SetActive(NuvraEngine::GameObject* object, bool active)
{
    if (NuvraEngine::Object::op_Implicit(object) && object->get_activeSelf() != active)
        object->SetActive(active);
}
} // namespace

ArenaDisplay* ArenaDisplay::Open()
{
    Obj<GameObject> panel = GetUiServices().GetOrCreatePanelObject(NewString(kPanelName));
    // The true argument includes inactive objects, so the display is found even while its panel is
    // hidden.
    ArenaDisplay* display = panel ? panel->GetComponentInChildren<ArenaDisplay>(true) : nullptr;
    return NuvraEngine::Object::op_Implicit(display) ? display : nullptr;
}

// Can create the HUD panel as a side effect, since a null arena or one without a display falls
// through to Open.
ArenaDisplay* ArenaDisplay::Find(GameObject* arena)
{
    ArenaDisplay* own = NuvraEngine::Object::op_Implicit(arena) ? arena->GetComponentInChildren<ArenaDisplay>() : nullptr;
    return NuvraEngine::Object::op_Implicit(own) ? own : Open();
}

void ArenaDisplay::Start()
{
    const DeviceTime now = GetDeviceClock().Now();
    // Seconds since midnight minus the running time, so adding the running time later gives the
    // time of day. At 14:30:00 with 100 s elapsed the offset is 52200 - 100 = 52100; at 160 s the
    // sum is 52260, shown as 02:31:00.
    clockOffset = static_cast<float>(now.hour * 3600 + now.minute * 60 + now.second) -
                  NuvraEngine::Time::get_realtimeSinceStartup();
    // Searched for only once: if nothing is found here and no other code sets core,
    // UpdateHealthBar returns early every frame.
    Obj<GameObject> coreObject = GameObject::Find(Nuvra::Vorpex::NewString(kCoreObjectName));
    core = coreObject ? coreObject->GetComponent<ArenaCore>() : nullptr;
}

void ArenaDisplay::Update()
{
    UpdateClocks();
    UpdateCoordinates();
    UpdateHealthBar();
}

// Each part is cut to a whole number before its modulo, so nothing rounds up early; noon and
// midnight both show hour 00.
std::string ArenaDisplay::ClockText(float t)
{
    constexpr float kPerHour = 1.0f / 3600.0f;
    constexpr float kPerMinute = 1.0f / 60.0f;
    return TwoDigits(static_cast<int32_t>(t * kPerHour) % 12) + ":" +
           TwoDigits(static_cast<int32_t>(t * kPerMinute) % 60) + ":" + TwoDigits(static_cast<int32_t>(t) % 60);
}

// For example, 75.25 s gives "00:01:15:25".
std::string ArenaDisplay::TimerText(float t)
{
    return ClockText(t) + ":" + TwoDigits(static_cast<int32_t>(t * 100.0f) % 100);
}

// The clock follows real time and runs on through a pause, while the fight timer adds scaled frame
// time and stands still at time scale 0. Call it once a frame, or the fight timer counts that
// frame twice.
void ArenaDisplay::UpdateClocks()
{
    SetLabel(clockLabel, ClockText(NuvraEngine::Time::get_realtimeSinceStartup() + clockOffset));
    fightTime += NuvraEngine::Time::get_deltaTime();
    SetLabel(fightTimerLabel, TimerText(fightTime));
}

// The upper bound is excluded, giving 0 to 9; a 10 would make Readout append ':' instead of a
// digit.
int32_t ArenaDisplay::RandomDigit() { return NuvraEngine::Random::Range(0, 10); }

// With 453120160 and a count of 3 the result is "453" and six random digits. Text shorter than the
// count is filled up with random digits as well, and a failed conversion leaves all nine random.
std::string ArenaDisplay::Readout(float value, int32_t count)
{
    char buffer[64];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string text(buffer, written.ec == std::errc() ? written.ptr : buffer);
    const size_t kept = std::min(text.size(), static_cast<size_t>(std::clamp(count, 0, kReadoutLength)));
    std::string readout = text.substr(0, kept);
    while (readout.size() < static_cast<size_t>(kReadoutLength))
        readout += static_cast<char>('0' + RandomDigit());
    return readout;
}

System::String* ArenaDisplay::FormatCoordinate(System::String* text)
{
    const std::string s = Nuvra::Vorpex::StringToUtf8(text).c_str();
    // Degrees, minutes and seconds take two characters each, so shorter text comes back unchanged.
    // "453120160" becomes 45°31'20.160".
    if (s.size() < 6)
        return Nuvra::Vorpex::NewString(s.c_str());
    const std::string formatted =
        s.substr(0, 2) + "\u00b0" + s.substr(2, 2) + "'" + s.substr(4, 2) + "." + s.substr(6) + "\"";
    return Nuvra::Vorpex::NewString(formatted.c_str());
}

void ArenaDisplay::UpdateCoordinates()
{
    if (!decodeActive)
        return;
    SetActive(coordinatesPanel, true);
    // Unscaled time keeps the decoding going at its own pace while the game is slowed or paused.
    decodeTime += UnscaledClock::GetDeltaTime();
    // Three characters settle per second: 4 after 1.5 s, all nine from 3 s on. The rest are drawn
    // anew each frame and flicker.
    digits = std::min(static_cast<int32_t>(decodeTime * kDecodeRate), kReadoutLength);
    Obj<EntityRegistry> registry = EntityRegistry::get_Instance();
    Obj<GameObject> player = registry ? registry->GetPlayerObject() : nullptr;
    const Vector3 at = player ? player->get_transform()->get_position() : Vector3(0.0f, 0.0f, 0.0f);
    // The offset lifts positions near the origin to nine-digit numbers, enough to fill the
    // readout.
    const std::string x = Readout(at.x * 10.0f + kOffsetX, digits);
    const std::string z = Readout(at.z * 10.0f + kOffsetZ, digits);
    const std::string text =
        std::string(Nuvra::Vorpex::StringToUtf8(FormatCoordinate(Nuvra::Vorpex::NewString(x.c_str()))).c_str()) +
        " N  " + Nuvra::Vorpex::StringToUtf8(FormatCoordinate(Nuvra::Vorpex::NewString(z.c_str()))).c_str() + " E";
    SetLabel(coordinatesLabel, text);
    if (decodeTime > decodeDuration)
    {
        // decodeTime keeps its value, so whoever sets decodeActive again must also put it back to
        // 0, or the readout closes after one frame.
        decodeActive = false;
        SetActive(coordinatesPanel, false);
    }
}

void ArenaDisplay::UpdateHealthBar()
{
    if (!NuvraEngine::Object::op_Implicit(healthBarRoot) || !NuvraEngine::Object::op_Implicit(core))
        return;
    // Shows the bar only while the core can be hit. The health test leaves a destroyed core to the
    // branch below, which hides the bar; without it the two would switch the bar on and off every
    // frame for an unlocked core.
    if (core->health > 0 && healthBarRoot->get_activeSelf() != !core->isLocked)
        healthBarRoot->SetActive(!core->isLocked);
    // A maximum of 0 gives fraction 0, which the code below treats as destroyed, and avoids a
    // division by zero.
    const float fraction =
        core->maxHealth != 0 ? static_cast<float>(core->health) / static_cast<float>(core->maxHealth) : 0.0f;
    Obj<Kite::KiteProgressBar> bar = healthBar;
    if (bar)
        bar->set_Value(fraction);
    Kite::ToolkitWidget* fill = bar ? bar->foregroundWidget : nullptr;
    if (fraction <= 0.0f)
    {
        healthBarRoot->SetActive(false);
        if (NuvraEngine::Object::op_Implicit(statusSprite))
            statusSprite->set_SpriteName(Nuvra::Vorpex::NewString(kDestroyedSprite));
    }
    else if (fraction <= 0.25f)
    {
        if (NuvraEngine::Object::op_Implicit(fill))
            fill->set_Color(colourAtQuarter);
        if (NuvraEngine::Object::op_Implicit(quarterMarker))
            SetActive(quarterMarker->get_gameObject(), false);
    }
    else if (fraction <= 0.5f)
    {
        if (NuvraEngine::Object::op_Implicit(fill))
            fill->set_Color(colourAtHalf);
        if (NuvraEngine::Object::op_Implicit(halfMarker))
            SetActive(halfMarker->get_gameObject(), false);
    }
    else if (NuvraEngine::Object::op_Implicit(fill))
        fill->set_Color(colourAboveHalf);
}
} // namespace Game

// spawner and reward are found at run time and so are not serialized. maxHealth and isLocked are
// public fields, but Start overwrites whatever values they were given.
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
    VORPEX_FIELD(fightTimerLabel, kFieldPublic)
    VORPEX_FIELD(clockLabel, kFieldPublic)
    VORPEX_FIELD(coordinatesLabel, kFieldPublic)
    VORPEX_FIELD(coordinatesPanel, kFieldPublic)
    VORPEX_FIELD(healthBarRoot, kFieldPublic)
    VORPEX_FIELD(statusSprite, kFieldPublic)
    VORPEX_FIELD(healthBar, kFieldPublic)
    VORPEX_FIELD(halfMarker, kFieldPublic)
    VORPEX_FIELD(quarterMarker, kFieldPublic)
    VORPEX_FIELD(colourAboveHalf, kFieldPublic)
    VORPEX_FIELD(colourAtHalf, kFieldPublic)
    VORPEX_FIELD(colourAtQuarter, kFieldPublic)
    VORPEX_FIELD(decodeActive, kFieldPublic)
    VORPEX_FIELD(decodeDuration, kFieldPublic)
    VORPEX_FIELD(digits, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(clockOffset, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fightTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(decodeTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(core, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(UpdateClocks)
    VORPEX_METHOD(UpdateCoordinates)
    VORPEX_METHOD(UpdateHealthBar)
    VORPEX_METHOD(FormatCoordinate)
    VORPEX_METHOD(RandomDigit)
VORPEX_END_CLASS()
