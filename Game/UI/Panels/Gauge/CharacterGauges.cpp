/*
 * Polls the run's player, the power resource and the floor's card map, and turns changes into HUD
 * motion. ChargeFlash and MeterGauge compare a remembered value with the one just read, apply what
 * is instant at once and leave what takes time to coroutines. MeterGauge keeps its coroutine
 * handles so that a bar or flash can be restarted and a second flight held back. A drop of the
 * meter waits in dropPending until a current card is found on the map, then starts FlyIconRoutine.
 * The flight's end points and progress live in fields, not in the coroutine, so Resume can start a
 * new routine that carries on mid-way.
 */
#include "Game/UI/Panels/Gauge/CharacterGauges.h"

#include "Game/Combat/Skills/SkillDamage.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/Characters/Companion/CompanionCharacter.h"
#include "Game/Player/Characters/Leveling/LevelingCharacter.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/PowerScaledDamageUpgrade.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Object;
using NuvraEngine::Time;

namespace
{
// The only RunGenerator kind whose CardMap CurrentMap hands out; for other kinds a pending drop
// keeps waiting.
constexpr int32_t kFloorOnMapKind = 1;

// The camera on a registry camera object, or null.
NuvraEngine::Camera* CameraOn(NuvraEngine::GameObject* object)
{
    return Object::op_Implicit(object) ? object->GetComponent<NuvraEngine::Camera>() : nullptr;
}

// Without a registry the answer is -1, which equals neither gauge's kCharacter, so both take their
// hidden path.
int32_t SelectedCharacter()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return registry != nullptr ? registry->get_SelectedCharacter() : -1;
}
} // namespace

// --- ChargeFlash ------------------------------------------------------------------

void ChargeFlash::CheckCharges()
{
    // Checked before the player is read, so another character's gauge never touches the counts.
    if (SelectedCharacter() != kCharacter)
    {
        get_gameObject()->SetActive(false);
        return;
    }
    auto* charged = NuvraEngine::InstanceAs<CompanionCharacter>(RunPlayer());
    if (charged == nullptr || !Object::op_Implicit(charged))
    {
        // Levelling the two counts leaves no change outstanding, while currentCount keeps the last
        // known charges. If it held 3 when the player went away and the player comes back with 1,
        // the next check compares 3 with 1 and plays the loss.
        previousCount = currentCount;
        return;
    }
    previousCount = currentCount;
    currentCount = charged->get_ShieldCharges();
    // Equal counts do nothing, so an effect starts once per change and not once per frame. The
    // size of the change doesn't matter: going from 1 to 3 plays a single gain.
    if (previousCount < currentCount)
        ShowGain();
    else if (currentCount < previousCount)
    {
        RestartLoss();
        StartFade();
    }
}

void ChargeFlash::SetFlashColour(NuvraEngine::Color colour)
{
    if (Object::op_Implicit(flashRenderer))
        flashRenderer->get_material()->SetColor(NewString(kColourProperty), colour);
}

void ChargeFlash::ShowFlash()
{
    if (Object::op_Implicit(flashRenderer))
        flashRenderer->get_gameObject()->SetActive(true);
}

void ChargeFlash::HideAll()
{
    if (Object::op_Implicit(lossObject))
        lossObject->SetActive(false);
    if (Object::op_Implicit(flashRenderer))
        flashRenderer->get_gameObject()->SetActive(false);
}

// A gain switches the flash renderer on but writes an all-zero colour, alpha included, which
// replaces whatever tint an earlier fade left in the material.
void ChargeFlash::ShowGain()
{
    ShowFlash();
    SetFlashColour(NuvraEngine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    if (Object::op_Implicit(gainObject))
        gainObject->SetActive(true);
    if (Object::op_Implicit(lossObject))
        lossObject->SetActive(false);
}

void ChargeFlash::RestartLoss()
{
    if (!Object::op_Implicit(lossObject))
        return;
    // Off and on again: its own animation starts over.
    if (lossObject->get_activeSelf())
        lossObject->SetActive(false);
    lossObject->SetActive(true);
}

void ChargeFlash::StartFade()
{
    StartCoroutine(FadeRoutine());
    if (Object::op_Implicit(gainObject))
        gainObject->SetActive(false);
}

// Progress comes from the time elapsed since the start, not from a sum of frame steps, so a long
// frame can't stretch the fade. With a duration of 0.5, 0.2 seconds after the start d is 0.4, and
// without a curve the alpha is 0.6.
Nuvra::Vorpex::ManagedEnumerator ChargeFlash::FadeRoutine()
{
    const float start = Time::get_unscaledTime();
    for (;;)
    {
        // No duration: the flash is over at once.
        const float d = duration > 0.0f ? (Time::get_unscaledTime() - start) / duration : 1.0f;
        if (d >= 1.0f)
            break;
        NuvraEngine::Color colour = flashColour;
        // The alpha set in flashColour is replaced here; only its red, green and blue count. The
        // curve is read from 0 up to just below 1, because the loop ends at 1 and the renderer is
        // switched off instead.
        colour.a = alphaCurve != nullptr ? alphaCurve->Evaluate(d) : 1.0f - d;
        SetFlashColour(colour);
        co_yield nullptr;
    }
    if (Object::op_Implicit(flashRenderer))
        flashRenderer->get_gameObject()->SetActive(false);
}

// --- MeterGauge -------------------------------------------------------------------

void MeterGauge::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    flightDuration = 1.0f;
    startDelay = 1.3f;
    // This has to start at 1. With a lower value the first FlyIconRoutine would take itself for a
    // resumed flight, skip the setup and move the icon between points that were never captured.
    flightProgress = 1.0f;
}

// Gives a live map or null, so callers need only a null test at the moment of the call. After a
// yield the answer can differ, since the floor may have changed.
RoomCardMap* MeterGauge::CurrentMap()
{
    RunGenerator* floor = RunGenerator::CurrentFloor();
    if (floor == nullptr || floor->kind != kFloorOnMapKind)
        return nullptr;
    return Object::op_Implicit(floor->CardMap) ? floor->CardMap : nullptr;
}

bool MeterGauge::MapReady(RoomCardMap* map)
{
    return Object::op_Implicit(map) && map->get_IsDealt() && !map->get_IsBusy() && !map->get_IsOpening();
}

// Accepts a null map and a map without a current card. FlyIconRoutine relies on this at its end,
// when the floor may already be gone.
void MeterGauge::SetMarkerShown(RoomCardMap* map, bool shown)
{
    RoomCard* card = Object::op_Implicit(map) ? map->FindCurrentCard() : nullptr;
    if (card != nullptr && Object::op_Implicit(card) && Object::op_Implicit(card->VisitedMarker))
        card->VisitedMarker->SetActive(shown);
}

// Runs every frame while the gauge updates. Bars and label follow the meter directly, but a drop
// is kept as state: it may happen far from the map, and the last part of the method retries each
// frame until a current card exists.
void MeterGauge::Refresh()
{
    visible = SelectedCharacter() == kCharacter;
    if (Object::op_Implicit(mainBar))
        mainBar->get_gameObject()->SetActive(visible);
    if (!visible)
        return;
    auto* metered = NuvraEngine::InstanceAs<LevelingCharacter>(RunPlayer());
    if (metered == nullptr || !Object::op_Implicit(metered))
        return;
    const int32_t value = metered->get_Xp();
    const int32_t capacity = metered->XpToNextLevel();
    // A capacity of 0 (a level without a threshold) shows an empty bar.
    const float ratio = capacity > 0 ? static_cast<float>(value) / static_cast<float>(capacity) : 0.0f;
    // The comparison keeps an unchanged meter from restarting the catch-up every frame. Each
    // restart waits catchUpDelay again, so gains that follow each other faster than that hold the
    // second bar back until they pause.
    if (Object::op_Implicit(mainBar) && mainBar->get_Value() != ratio)
    {
        mainBar->set_Value(ratio);
        // The old routine must stop first, or two of them would write different values to the
        // second bar.
        if (catchUpHandle != nullptr)
            StopCoroutine(catchUpHandle);
        catchUpHandle = StartCoroutine(CatchUpRoutine());
    }
    if (Object::op_Implicit(valueLabel))
        valueLabel->set_text(NewString((std::to_string(value) + "/" + std::to_string(capacity)).c_str()));
    // The raw value decides here, not the ratio. If only the capacity changes, say from 40/100 to
    // 40/160, the main bar moves from 0.4 to 0.25 but there is neither a flash nor a drop.
    if (value > lastValue)
    {
        if (flashHandle != nullptr)
            StopCoroutine(flashHandle);
        flashHandle = StartCoroutine(FlashRoutine());
    }
    else if (value < lastValue)
    {
        // A further drop while one is pending overwrites the level, so both are settled by one
        // flight and at most one card.
        dropLevel = GameFlowController::get_CurrentLevel();
        dropPending = true;
        if (Object::op_Implicit(dropObject))
            dropObject->SetActive(true);
    }
    // Stored after both comparisons. The early returns above skip it, so a change made while the
    // player was missing is still noticed on the next full pass.
    lastValue = value;

    if (!dropPending)
        return;
    // Without a map or a current card the drop stays pending. For example, a drop on level 3 whose
    // card is found on level 4 flies the icon and deals a card; found while still on level 3, it
    // only flies.
    RoomCardMap* map = CurrentMap();
    RoomCard* marker = map != nullptr ? map->FindCurrentCard() : nullptr;
    if (marker == nullptr || !Object::op_Implicit(marker))
        return;
    // One icon: a drop while it is still flying lets that flight finish.
    if (flightHandle == nullptr)
        flightHandle = StartCoroutine(FlyIconRoutine(marker->get_gameObject()));
    // The map deals once per level: a return on the drop's own level only flies.
    if (dropLevel != GameFlowController::get_CurrentLevel())
        map->AddExtraCard(RoomCardMap::kParameterCard, false, false, true, 1.0f);
    // The drop is spent from here on, even when a running flight kept a new one from starting;
    // otherwise the next frame would act on it again.
    dropPending = false;
}

// Has two ways in. With flightProgress at 1 it is a new flight: hide the marker, wait, capture the
// end points. Below 1 it is a resumed flight: the setup is skipped and the stored points are used.
// Both run the same cleanup.
Nuvra::Vorpex::ManagedEnumerator MeterGauge::FlyIconRoutine(NuvraEngine::GameObject* target)
{
    using NuvraEngine::Vector3;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    NuvraEngine::Camera* world = registry != nullptr ? CameraOn(registry->FindCameraObject()) : nullptr;
    RoomCardMap* map = CurrentMap();
    if (map != nullptr && flightProgress >= 1.0f)
    {
        SetMarkerShown(map, false);
        co_yield NuvraEngine::WaitForSeconds::New(startDelay);
        while (!MapReady(map))
            co_yield nullptr;
        NuvraEngine::Camera* ui = registry != nullptr ? CameraOn(registry->get_UiCameraObject()) : nullptr;
        // Tested after the waits, because the target card or the icon may have been destroyed in
        // the meantime.
        if (Object::op_Implicit(flightIcon) && world != nullptr && ui != nullptr && Object::op_Implicit(target))
        {
            NuvraEngine::Transform* icon = flightIcon->get_transform();
            // The icon leaves from its own resting place and travels to the target. The position
            // is kept because the cleanup puts the icon back there.
            flightStartPosition = icon->get_position();
            // The icon is seen by the world camera and the target by the UI camera, so their
            // positions can't be interpolated directly. Both are turned into screen points, and
            // the loop converts each step back through the world camera.
            screenStartPoint = world->WorldToScreenPoint(flightStartPosition);
            screenEndPoint = ui->WorldToScreenPoint(target->get_transform()->get_position());
            startScale = icon->get_localScale();
            if (Object::op_Implicit(iconCompanionObject))
                iconCompanionObject->SetActive(true);
            if (Object::op_Implicit(iconCompanionBehaviour))
                iconCompanionBehaviour->set_enabled(false);
            icon->set_localRotation(NuvraEngine::Quaternion::get_identity());
            // No duration: the icon is there at once.
            flightSpeed = flightDuration > 0.0f ? 1.0f / flightDuration : 1.0e6f;
            // Marks the flight as under way, after every value the loop needs has been stored.
            // Resume treats anything below 1 as a flight it can continue.
            flightProgress = 0.0f;
        }
        else
            NuvraEngine::Debug::LogWarning(
                NewString("MeterGauge: no flight icon, camera or target; the icon stays where it is"), this);
    }
    // Remembered before the loop, since afterwards the progress no longer tells whether a flight
    // took place. Without one, the start position and scale may be unset or stale and must not be
    // written back.
    const bool flew = flightProgress < 1.0f;
    while (flightProgress < 1.0f && Object::op_Implicit(flightIcon) && world != nullptr)
    {
        NuvraEngine::Transform* icon = flightIcon->get_transform();
        icon->set_position(world->ScreenToWorldPoint(Vector3::Lerp(screenStartPoint, screenEndPoint, flightProgress)));
        if (endScale != Vector3::get_zero())
            icon->set_localScale(Vector3::Lerp(startScale, endScale, flightProgress));
        DevConsole* console = DevConsole::get_Instance();
        const float consoleScale = Object::op_Implicit(console) ? console->TimeScale : 1.0f;
        // Unscaled time keeps the icon moving while the game's time scale is 0, yet the console's
        // speed still applies. With a duration of 2 the speed is 0.5, so a 0.02 second frame adds
        // 0.01 at console scale 1 and 0.02 at scale 2.
        flightProgress += flightSpeed * Time::get_unscaledDeltaTime() * consoleScale;
        co_yield nullptr;
    }
    // The loop also ends when the icon is lost, with progress still below 1. Forcing it to 1 makes
    // the next start a new flight.
    flightProgress = 1.0f;
    // The map is looked up again, because the floor may have changed during the yields and a
    // resumed flight never hid the marker itself.
    SetMarkerShown(CurrentMap(), true);
    if (Object::op_Implicit(dropObject))
        dropObject->SetActive(false);
    // Undoes the movement, so that the next flight captures the resting place and not the card's
    // position as its start.
    if (flew && Object::op_Implicit(flightIcon))
    {
        flightIcon->get_transform()->set_position(flightStartPosition);
        flightIcon->get_transform()->set_localScale(startScale);
    }
    if (Object::op_Implicit(iconCompanionObject))
        iconCompanionObject->SetActive(false);
    if (Object::op_Implicit(iconCompanionBehaviour))
        iconCompanionBehaviour->set_enabled(true);
    EffectSpawner* pool = EffectSpawner::get_Instance();
    if (Object::op_Implicit(target) && Object::op_Implicit(pool))
        dropEffectInstance = pool->Spawn(dropEffectPrefab, target->get_transform(), target->get_transform()->get_position(),
                                         NuvraEngine::Quaternion::get_identity(), 0.0f);
    // Cleared as the last step: as long as the handle is set, Refresh starts no second flight.
    flightHandle = nullptr;
}

// Only the undelivered drop is stored. A flight's progress and points are not part of the
// snapshot.
void MeterGauge::SaveState(RunSnapshot* snapshot)
{
    if (snapshot == nullptr)
        return;
    snapshot->meterDropPending = dropPending;
    snapshot->meterDropLevel = dropLevel;
}

// A restored drop needs no further start: the next Refresh that finds a current card flies it and
// compares the restored level with the current one.
void MeterGauge::RestoreState(RunSnapshot* snapshot)
{
    if (snapshot == nullptr)
        return;
    dropPending = snapshot->meterDropPending;
    dropLevel = snapshot->meterDropLevel;
    if (dropPending && Object::op_Implicit(dropObject))
        dropObject->SetActive(true);
}

void MeterGauge::Resume()
{
    // A flight stopped with the gauge goes on from where it was.
    if (flightHandle != nullptr && flightProgress < 1.0f)
    {
        RoomCardMap* map = CurrentMap();
        RoomCard* marker = map != nullptr ? map->FindCurrentCard() : nullptr;
        if (marker != nullptr && Object::op_Implicit(marker))
        {
            // A Resume while the flight still runs must not fly it twice.
            StopCoroutine(flightHandle);
            flightHandle = StartCoroutine(FlyIconRoutine(marker->get_gameObject()));
        }
    }
    // Both bars get the same ratio without animation. The next Refresh then finds the main bar
    // already in place and starts no catch-up for a change that happened while the gauge was away.
    auto* metered = NuvraEngine::InstanceAs<LevelingCharacter>(RunPlayer());
    float ratio = 0.0f;
    if (metered != nullptr && Object::op_Implicit(metered) && metered->XpToNextLevel() > 0)
        ratio = static_cast<float>(metered->get_Xp()) / static_cast<float>(metered->XpToNextLevel());
    if (Object::op_Implicit(mainBar))
        mainBar->set_Value(ratio);
    if (Object::op_Implicit(secondBar))
        secondBar->set_Value(ratio);
}

void MeterGauge::DespawnDropEffect()
{
    if (!Object::op_Implicit(dropEffectInstance))
        return;
    // Switched off before the pool lookup, so the effect disappears even when there is no pool to
    // take it back.
    dropEffectInstance->SetActive(false);
    if (EffectSpawner* pool = EffectSpawner::get_Instance())
        pool->Despawn(dropEffectInstance, false, 0.0f);
    // Forgetting the instance makes a second call do nothing, so the same object isn't returned to
    // the pool twice.
    dropEffectInstance = nullptr;
}

Nuvra::Vorpex::ManagedEnumerator MeterGauge::CatchUpRoutine()
{
    if (!Object::op_Implicit(secondBar) || !Object::op_Implicit(mainBar))
        co_return;
    // Both ends are fixed before the delay. If the main bar moves later, Refresh replaces this
    // routine with one that starts from wherever the second bar then stands.
    const float from = secondBar->get_Value();
    const float to = mainBar->get_Value();
    // A falling meter leaves the second bar where it is.
    if (!(to > from))
        co_return;
    co_yield NuvraEngine::WaitForSeconds::New(catchUpDelay);
    float t = 0.0f;
    while (t < 1.0f)
    {
        // A duration of 0 or less jumps to 1, which avoids the division and finishes in one step.
        t = catchUpDuration > 0.0f ? t + Time::get_unscaledDeltaTime() / catchUpDuration : 1.0f;
        // Clamped because the last step usually overshoots 1. The next line eases in and out: at
        // 0.25 the factor is 0.0625 * 2.5 = 0.156, so a bar going from 0.2 to 0.6 stands at about
        // 0.26.
        const float eased = NuvraEngine::Mathf::Clamp01(t);
        if (Object::op_Implicit(secondBar))
            secondBar->set_Value(NuvraEngine::Mathf::Lerp(from, to, eased * eased * (3.0f - 2.0f * eased)));
        co_yield nullptr;
    }
}

// Rises at 5 per second and falls at 3, about 0.2 and 0.33 seconds. It uses deltaTime, so unlike
// the bars it follows the game's time scale. The min and max land exactly on 1 and 0, which ends
// the loops. A restart begins again at alpha 0.
Nuvra::Vorpex::ManagedEnumerator MeterGauge::FlashRoutine()
{
    if (!Object::op_Implicit(flashWidget))
        co_return;
    float alpha = 0.0f;
    flashWidget->set_Alpha(alpha);
    while (alpha < 1.0f)
    {
        co_yield nullptr;
        alpha = std::min(1.0f, alpha + 5.0f * Time::get_deltaTime());
        flashWidget->set_Alpha(alpha);
    }
    while (alpha > 0.0f)
    {
        co_yield nullptr;
        alpha = std::max(0.0f, alpha - 3.0f * Time::get_deltaTime());
        flashWidget->set_Alpha(alpha);
    }
}

// --- UpgradeResourceGauge ---------------------------------------------------------

namespace
{
// Looked up on each call and not cached, so a replaced manager or collection is picked up; a
// missing link in the chain gives null.
PowerScaledDamageUpgrade* WatchedUpgrade()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    Kind4UpgradeCollection* collection =
        Object::op_Implicit(manager) ? manager->kind4Upgrades : nullptr;
    return collection != nullptr ? collection->PowerScaledDamage : nullptr;
}
} // namespace

bool UpgradeResourceGauge::WatchedActive()
{
    PowerScaledDamageUpgrade* upgrade = WatchedUpgrade();
    return upgrade != nullptr && upgrade->IsActive();
}

// The amount and visibility are stored before the bar test, so Update sees its comparison settled
// even without a bar. With a cap of 40, an amount of 30 fills 0.75 and 50 is clamped to 1. A
// hidden bar keeps its old value.
void UpgradeResourceGauge::Refresh()
{
    PowerScaledDamageUpgrade* upgrade = WatchedUpgrade();
    lastAmount = LevelDatabase::GetResourceAmount(kResourceKind);
    shown = WatchedActive() || alwaysShow;
    if (!Object::op_Implicit(bar))
        return;
    bar->get_gameObject()->SetActive(shown);
    // A cap of 0 (or no upgrade) shows an empty bar rather than NaN.
    const int32_t cap = upgrade != nullptr ? upgrade->Cap : 0;
    if (shown)
        bar->set_Value(cap > 0 ? NuvraEngine::Mathf::Clamp01(static_cast<float>(lastAmount) / static_cast<float>(cap))
                               : 0.0f);
}

// Refreshes unconditionally, so the bar is right from the start even if neither the amount nor the
// upgrade changes afterwards.
void UpgradeResourceGauge::Start()
{
    lastAmount = LevelDatabase::GetResourceAmount(kResourceKind);
    Refresh();
}

void UpgradeResourceGauge::Update()
{
    // With alwaysShow set the second part is true every frame, so the bar is refreshed constantly.
    // Otherwise a refresh needs a change in the upgrade's activity or in the amount.
    if (shown != WatchedActive() ||
        !(LevelDatabase::GetResourceAmount(kResourceKind) == lastAmount && !alwaysShow))
        Refresh();
}
} // namespace Game

// In all three registrations the public fields are the settings and object references, while those
// marked kFieldNotSerialized hold state the code works out while running. That is why the pending
// drop has to travel through SaveState and RestoreState.
VORPEX_BEGIN_CLASS(Game::UpgradeResourceGauge, "Game", "UpgradeResourceGauge", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(alwaysShow, kFieldPublic)
    VORPEX_FIELD(bar, kFieldPublic)
    VORPEX_FIELD(shown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastAmount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Refresh)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ChargeFlash, "Game", "ChargeFlash", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(gainObject, kFieldPublic)
    VORPEX_FIELD(lossObject, kFieldPublic)
    VORPEX_FIELD(flashRenderer, kFieldPublic)
    VORPEX_FIELD(flashColour, kFieldPublic)
    VORPEX_FIELD(alphaCurve, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(currentCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(previousCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(CheckCharges)
    VORPEX_METHOD(ShowFlash)
    VORPEX_METHOD(HideAll)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::MeterGauge, "Game", "MeterGauge", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(secondBar, kFieldPublic)
    VORPEX_FIELD(mainBar, kFieldPublic)
    VORPEX_FIELD(valueLabel, kFieldPublic)
    VORPEX_FIELD(flashWidget, kFieldPublic)
    VORPEX_FIELD(dropEffectPrefab, kFieldPublic)
    VORPEX_FIELD(dropEffectInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(dropObject, kFieldPublic)
    VORPEX_FIELD(flightDuration, kFieldPublic)
    VORPEX_FIELD(flightIcon, kFieldPublic)
    VORPEX_FIELD(iconCompanionObject, kFieldPublic)
    VORPEX_FIELD(iconCompanionBehaviour, kFieldPublic)
    VORPEX_FIELD(endScale, kFieldPublic)
    VORPEX_FIELD(startDelay, kFieldPublic)
    VORPEX_FIELD(catchUpDelay, kFieldPublic)
    VORPEX_FIELD(catchUpDuration, kFieldPublic)
    VORPEX_FIELD(visible, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastValue, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(dropPending, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(dropLevel, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(catchUpHandle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(flashHandle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(flightHandle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(flightProgress, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(flightSpeed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(flightStartPosition, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(screenStartPoint, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(screenEndPoint, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(startScale, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Refresh)
    VORPEX_METHOD(Resume)
    VORPEX_METHOD(DespawnDropEffect)
    VORPEX_METHOD(SaveState)
    VORPEX_METHOD(RestoreState)
VORPEX_END_CLASS()
