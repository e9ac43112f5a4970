// The UI manager's visual state beside its panels: the three fade
// overlays, the screen-transition guard, the HUD's fades and add-ons, the
// wide layout frame and the mode companion. Fades and waits read unscaled
// time, so they run while the game is paused.
//
// A fade that would never end (a rate of 0 or below, from the scene or a
// caller) applies its end alpha at once with one warning: a running screen
// fade refuses every transition, so an endless one would freeze the game's
// screens. A fade that ends inside its request leaves no handle behind.

#include "Game/UI/Manager/UiManager.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/LowHealthHealUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Manager/AspectFrame.h"
#include "Game/UI/Manager/SlidingPanelMotion.h"
#include "Game/UI/Manager/UiNames.h"

#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitRect.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using Nuvra::Vorpex::NewString;

// Asks the engine's own conversion instead of testing for null, because a pointer can outlast the
// object it names. That matters most after a wait, when a panel may have been destroyed in the
// meantime.
bool Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// The one ease value given to SetAspect here, so the layout frame and the HUD's frames move in the
// same way.
constexpr int32_t kFrameEase = 6;

// Per overlay: whether the fade started last has already finished (inside
// its request, or since), so its handle must stay empty.
bool s_FadeFinished[3];
} // namespace

// Hands out a reference to the member itself, so StartOverlayFade can store a handle through it
// and FadeRoutine can clear it. A value other than kScreen or kOverlayA means the backdrop.
NuvraEngine::Coroutine*& UiManager::FadeHandle(int32_t which)
{
    return which == kScreen ? screenFade : which == kOverlayA ? overlayAFade : backdropFade;
}

Kite::ToolkitRect* UiManager::OverlayOf(int32_t which)
{
    return which == kScreen ? screenOverlay : which == kOverlayA ? overlayA : backdropOverlay;
}

// The overlay's first child widget takes the colour.
void UiManager::SetOverlayColour(int32_t which, float r, float g, float b, float a)
{
    Kite::ToolkitRect* overlay = OverlayOf(which);
    // A missing overlay leaves the colour flags alone, so no later fade tries to restore it.
    if (!Alive(overlay))
        return;
    NuvraEngine::Transform* transform = overlay->get_transform();
    for (int32_t index = 0; index < transform->get_childCount(); ++index)
    {
        Kite::ToolkitWidget* widget = transform->GetChild(index)->GetComponent<Kite::ToolkitWidget>();
        // Children without a widget are passed over; the search ends at the first one that has a
        // widget.
        if (Alive(widget))
        {
            widget->set_Color(NuvraEngine::Color(r, g, b, a));
            break;
        }
    }
    // The flags tell a finished fade-out that black has to be put back. The backdrop has no such
    // flag, and its colour stays as set.
    if (which == kScreen)
        screenColorChanged = true;
    else if (which == kOverlayA)
        overlayAColorChanged = true;
}

// The common path of the three overlays. It stops the running fade, then either sets the end alpha
// at once or starts FadeRoutine from the alpha the overlay has now. The result is null when
// nothing is left to wait for: the overlay is gone, the change was instant, or a screen or overlay
// A fade was already at its end.
NuvraEngine::Coroutine* UiManager::StartOverlayFade(int32_t which, bool fadeIn, float rate, bool logged, bool timed,
                                                    bool instant)
{
    const char* overlayName = which == kScreen ? Names::kScreenOverlayLogName : Names::kOverlayALogName;
    // Written as a negated comparison so that a rate that is not a number also counts as endless.
    const bool endless = !instant && !(rate > 0.0f);
    if (logged && logFades)
    {
        std::string line = (instant ? Names::kFadeInstantMarker : "");
        line += fadeIn ? Names::kFadeInWord : Names::kFadeOutWord;
        line += overlayName;
        if (timed && !endless)
        {
            // The duration to one decimal, halves to even.
            char seconds[32];
            // The rate is alpha per second, so a full fade lasts 1 / rate. A rate of 0.4 gives 25
            // tenths and prints 2.5 s; a rate of 4 gives 2.5 tenths, rounds to 2 and prints 0.2 s.
            std::snprintf(seconds, sizeof(seconds), " over %.1f s", std::nearbyint(10.0f / rate) / 10.0f);
            line += seconds;
        }
        NuvraEngine::Debug::Log(NewString(line.c_str()));
    }
    NuvraEngine::Coroutine*& handle = FadeHandle(which);
    // A stopped routine never reaches the line that clears its own handle, so the handle is
    // cleared here. This comes before the overlay check: a stale handle would keep
    // TryStartScreenTransition refusing.
    if (handle != nullptr)
        StopCoroutine(handle);
    handle = nullptr;
    Kite::ToolkitRect* overlay = OverlayOf(which);
    if (!Alive(overlay))
        return nullptr;
    if (instant || endless)
    {
        if (endless)
            NuvraEngine::Debug::LogWarning(NewString(
                (std::string("UI manager: fade rate of 0 or below for the") +
                 (which == kBackdrop ? " menu backdrop" : overlayName) + "; the alpha is set at once")
                    .c_str()));
        overlay->set_Alpha(fadeIn ? 1.0f : 0.0f);
        // FadeRoutine does not run on this path, so its return to black after a fade-out is
        // repeated here.
        if (endless && !fadeIn && ((which == kScreen && screenColorChanged) || (which == kOverlayA && overlayAColorChanged)))
            SetOverlayColour(which, 0.0f, 0.0f, 0.0f, 1.0f);
        return nullptr;
    }
    // Must be reset before StartCoroutine, which runs the routine up to its first yield and may
    // set the flag again. The index is the overlay's number, so the three constants have to stay
    // within 0 to 2.
    s_FadeFinished[which] = false;
    // If the overlay already has its end alpha, the routine finishes inside this call and clears
    // the handle. Storing the returned coroutine afterwards would bring a dead handle back, which
    // is why the flag decides what is kept.
    NuvraEngine::Coroutine* started = StartCoroutine(FadeRoutine(overlay, fadeIn, rate, which));
    // The backdrop keeps its handle after the fade; the others only while it runs.
    handle = (which != kBackdrop && s_FadeFinished[which]) ? nullptr : started;
    return handle;
}

// Moves the alpha by rate times unscaled frame time once per frame. The end is tested before the
// step, so an overlay already at its goal finishes without a yield. An overlay destroyed on the
// way ends the loop too, and the handle is still released.
Nuvra::Vorpex::ManagedEnumerator UiManager::FadeRoutine(Kite::ToolkitRect* overlay, bool fadeIn, float rate,
                                                        int32_t which)
{
    while (Alive(overlay))
    {
        const float alpha = overlay->get_Alpha();
        // Compared with >= and <= because a step rarely lands exactly on the end: 0.99 plus 0.03
        // passes 1 and must still stop the loop.
        if (fadeIn ? alpha >= 1.0f : alpha <= 0.0f)
            break;
        // At a rate of 2 and a frame of 0.02 s the step is 0.04, so a full fade takes about 25
        // frames or half a second.
        const float step = NuvraEngine::Time::get_unscaledDeltaTime() * rate;
        overlay->set_Alpha(fadeIn ? alpha + step : alpha - step);
        co_yield nullptr;
    }
    s_FadeFinished[which] = true;
    if (which == kBackdrop)
        co_return;
    // Releases the transition guard: TryStartScreenTransition refuses while this handle is set.
    FadeHandle(which) = nullptr;
    const bool colourChanged = which == kScreen ? screenColorChanged : overlayAColorChanged;
    // Only after fading out, when the overlay no longer shows, so the change back to black is not
    // seen. The next fade-in then starts black unless a new colour is set.
    if (!fadeIn && colourChanged)
        SetOverlayColour(which, 0.0f, 0.0f, 0.0f, 1.0f);
}

// Fading in means raising the overlay's alpha towards 1, not revealing the game behind it. Each
// direction has its own rate.
NuvraEngine::Coroutine* UiManager::FadeScreen(bool fadeIn, bool instant)
{
    return StartOverlayFade(kScreen, fadeIn, fadeIn ? screenFadeInRate : screenFadeOutRate, true, false, instant);
}

NuvraEngine::Coroutine* UiManager::FadeScreenTimed(bool fadeIn, float rate)
{
    return StartOverlayFade(kScreen, fadeIn, rate, true, true, false);
}

void UiManager::SetScreenFadeColor(float r, float g, float b, float a)
{
    SetOverlayColour(kScreen, r, g, b, a);
}

// Leaves the overlay at the alpha it had reached and does not restore its colour. Clearing the
// handle lets screen transitions start again.
void UiManager::StopScreenFade()
{
    if (screenFade != nullptr)
        StopCoroutine(screenFade);
    screenFade = nullptr;
}

NuvraEngine::Coroutine* UiManager::FadeOverlayA(bool fadeIn, bool instant)
{
    return StartOverlayFade(kOverlayA, fadeIn, fadeIn ? overlayAFadeInRate : overlayAFadeOutRate, true, false,
                            instant);
}

NuvraEngine::Coroutine* UiManager::FadeOverlayATimed(bool fadeIn, float rate)
{
    return StartOverlayFade(kOverlayA, fadeIn, rate, true, true, false);
}

void UiManager::SetOverlayAColor(float r, float g, float b, float a)
{
    SetOverlayColour(kOverlayA, r, g, b, a);
}

void UiManager::StopOverlayAFade()
{
    if (overlayAFade != nullptr)
        StopCoroutine(overlayAFade);
    overlayAFade = nullptr;
}

// The handle is not returned, and TryStartScreenTransition does not look at it, so a backdrop fade
// never holds up a screen change.
void UiManager::FadeMenuBackdrop(bool show, bool instant)
{
    StartOverlayFade(kBackdrop, show, show ? backdropFadeInRate : backdropFadeOutRate, false, false, instant);
}

void UiManager::FadeMenuBackdropTimed(bool show, float rate)
{
    StartOverlayFade(kBackdrop, show, rate, false, true, false);
}

// Claims the right to change screens. False means another transition, a screen or overlay A fade,
// or a moving sliding panel is in the way, and the caller must not go on. On true the claim lapses
// by itself after the guard time.
bool UiManager::TryStartScreenTransition(float guard)
{
    if (transitionRunning || screenFade != nullptr || overlayAFade != nullptr || IsSlidingPanelMoving(slidingPanel))
        return false;
    // Set before the coroutine starts: with a guard of 0 the routine ends inside StartCoroutine
    // and clears the flag, and setting it afterwards would block transitions for good.
    transitionRunning = true;
    // A negative guard asks for the default of the current input mode; 0 is a real value and means
    // no wait.
    const float time = guard >= 0.0f ? guard : (TouchMode() ? touchTransitionGuard : transitionGuard);
    StartCoroutine(TransitionGuardRoutine(time));
    return true;
}

Nuvra::Vorpex::ManagedEnumerator UiManager::TransitionGuardRoutine(float guard)
{
    const float end = NuvraEngine::Time::get_unscaledTime() + guard;
    while (NuvraEngine::Time::get_unscaledTime() < end)
        co_yield nullptr;
    transitionRunning = false;
}

// --- HUD visibility ---------------------------------------------------------------

float UiManager::HudAlpha()
{
    // A missing panel reads as fully hidden, so a fade to 0 has nothing to do.
    return Alive(hudPanel) ? hudPanel->get_Alpha() : 0.0f;
}

void UiManager::SetHudAlpha(float alpha)
{
    if (Alive(hudPanel))
        hudPanel->set_Alpha(alpha);
}

void UiManager::StopHudFade()
{
    if (hudFade != nullptr)
        StopCoroutine(hudFade);
    hudFade = nullptr;
}

// Stops a running fade first, so that it cannot pull the alpha the other way while the routine
// waits its frame.
void UiManager::ShowHud(bool instant)
{
    StopHudFade();
    StartCoroutine(ShowHudRoutine(instant));
}

Nuvra::Vorpex::ManagedEnumerator UiManager::ShowHudRoutine(bool instant)
{
    co_yield nullptr;
    // Checked after the wait, since the panel may have been destroyed during that frame.
    if (!Alive(hudPanel))
        co_return;
    // Activated before the layout and the fade, because a finished HideHud leaves the object
    // inactive.
    hudPanel->get_gameObject()->SetActive(true);
    if (Alive(hudScript))
        hudScript->ApplyControlLayout();
    if (instant)
        SetHudAlpha(1.0f);
    else
        FadeHudTo(1.0f);
}

void UiManager::HideHud(bool instant)
{
    StopHudFade();
    if (!Alive(hudPanel))
        return;
    if (instant)
    {
        // The alpha goes to 0 as well as the object going inactive, so a later ShowHud that fades
        // starts from nothing instead of popping in at full strength.
        SetHudAlpha(0.0f);
        hudPanel->get_gameObject()->SetActive(false);
        return;
    }
    hudFade = FadeHudTo(0.0f);
}

NuvraEngine::Coroutine* UiManager::FadeHudTo(float target)
{
    hudFade = StartCoroutine(HudFadeRoutine(target));
    return hudFade;
}

// Follows the alpha in a local value from its start to the target, one step per frame after the
// first yield. Only a fade downwards switches the panel object off at its end.
Nuvra::Vorpex::ManagedEnumerator UiManager::HudFadeRoutine(float target)
{
    float current = HudAlpha();
    if (current == target)
        co_return;
    const bool up = target > current;
    while (true)
    {
        co_yield nullptr;
        if (!Alive(hudPanel))
            co_return;
        const float step = NuvraEngine::Time::get_unscaledDeltaTime() * kHudFadeRate;
        // Held at the target, so the exact comparison below does come true: 0.95 plus a step of
        // 0.1 gives 1, not 1.05.
        current = up ? std::min(current + step, target) : std::max(current - step, target);
        SetHudAlpha(current);
        if (current == target)
            break;
    }
    if (!up)
        hudPanel->get_gameObject()->SetActive(false);
}

void UiManager::HideHudExtras(bool promptOnly)
{
    if (promptOnly)
    {
        if (Alive(hudScript))
            hudScript->SetPromptButtonShown(false);
        return;
    }
    if (Alive(hudScript))
    {
        // Hides the icons showing now; the suppression after it stays until ShowHudExtras lifts
        // it.
        hudScript->HidePromptIcons();
        hudScript->SetPromptSuppressed(true);
    }
    for (const char* addOn : Names::kHudAddOnNames)
        SetObjectActive(FindRegisteredObject(NewString(addOn)), false);
}

void UiManager::ShowHudExtras(bool promptOnly)
{
    if (promptOnly)
    {
        if (Alive(hudScript))
            hudScript->SetPromptButtonShown(true);
        return;
    }
    // The fourth add-on stays hidden.
    for (int32_t index = 0; index < 3; ++index)
        SetObjectActive(FindRegisteredObject(NewString(Names::kHudAddOnNames[index])), true);
    if (Alive(hudScript))
        hudScript->SetPromptSuppressed(false);
}

NuvraEngine::Coroutine* UiManager::StartDelayedHudHide()
{
    return StartCoroutine(DelayedHudHideRoutine());
}

Nuvra::Vorpex::ManagedEnumerator UiManager::DelayedHudHideRoutine()
{
    // Waits for the end of the frame, so the sections are refreshed after this frame's other work
    // is done.
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    if (Alive(hudScript))
        hudScript->RefreshSections(false);
    HideHudExtras(false);
    // The delayed heal finishes once its own delay of game time has passed.
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    Kind3UpgradeCollection* primary = Alive(upgrades) ? upgrades->kind3Upgrades : nullptr;
    LowHealthHealUpgrade* heal = primary != nullptr ? primary->upgrade24 : nullptr;
    // Without the upgrade the coroutine ends here; with it, a caller waiting on the coroutine also
    // waits out the heal's delay.
    if (heal == nullptr)
        co_return;
    co_yield NuvraEngine::WaitForSeconds::New(heal->delay);
    heal->TryHeal();
}

NuvraEngine::Coroutine* UiManager::RefreshHudAfterFrame()
{
    return StartCoroutine(RefreshHudRoutine());
}

Nuvra::Vorpex::ManagedEnumerator UiManager::RefreshHudRoutine()
{
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    if (Alive(hudScript))
        hudScript->RefreshSections(true);
}

// --- Wide frame -------------------------------------------------------------------

void UiManager::Update()
{
    UpdateWideFrame(false);
}

// Sends the same aspect and duration to both HUD frames and passes over one that is missing.
void UiManager::MoveHudFrames(float value, float duration)
{
    if (!Alive(hudScript))
        return;
    for (AspectFrame* frame : {hudScript->wideFrameA, hudScript->wideFrameB})
        if (Alive(frame))
            frame->SetAspect(kFrameEase, true, value, duration);
}

// Brings the layout frame and the HUD's frames in line with the open requests; Update calls it
// every frame. While the override holds the frame narrow it does nothing, or it would undo that at
// the next Update.
void UiManager::UpdateWideFrame(bool force)
{
    if (wideFrameOverride)
        return;
    const bool touch = TouchMode();
    // Touch mode counts as a forced update and, below, as a wide frame even with no request open.
    force = force || touch;
    const bool requested = wideFrameRequests > 0;
    const bool hud = Alive(hudScript);
    const bool frame = Alive(layoutFrame);
    if (force || wideFrameActive != requested)
    {
        wideFrameActive = requested || touch;
        if (frame)
        {
            const float value = wideFrameActive ? layoutFrame->get_NormalAspect() : layoutFrame->get_MinAspect();
            layoutFrame->SetAspect(kFrameEase, true, value, layoutFrame->get_PendingTime());
            // When the count goes from 0 to 1 without touch, the HUD's frames move here with the
            // layout frame over the same time. The stored state then equals the request, and the
            // block below is skipped.
            if (hud && hudWideFrameApplied != wideFrameActive)
            {
                hudWideFrameApplied = wideFrameActive;
                MoveHudFrames(value, layoutFrame->get_PendingTime());
            }
        }
    }
    // Catches up a HUD that was missing when the frame changed: its state still differs from the
    // request, so it gets the current aspect with no movement.
    if (hud && frame && (force || hudWideFrameApplied != requested))
    {
        hudWideFrameApplied = requested;
        MoveHudFrames(wideFrameActive ? layoutFrame->get_NormalAspect() : layoutFrame->get_MinAspect(), 0.0f);
    }
}

// With narrow set, moves the frames to the minimum aspect and keeps UpdateWideFrame out until a
// call with false, which moves them back to the normal aspect.
void UiManager::SetWideFrameOverride(bool narrow, float duration)
{
    wideFrameOverride = narrow;
    if (!Alive(layoutFrame))
        return;
    // Exactly -1 selects the frame's default time; other values are passed on as they are.
    const float time = duration == -1.0f ? layoutFrame->get_DefaultTime() : duration;
    const float value = narrow ? layoutFrame->get_MinAspect() : layoutFrame->get_NormalAspect();
    layoutFrame->SetAspect(kFrameEase, true, value, time);
    MoveHudFrames(value, time);
}

void UiManager::RefreshWideFrame()
{
    StartCoroutine(WideFrameStartupRoutine());
}

Nuvra::Vorpex::ManagedEnumerator UiManager::WideFrameStartupRoutine()
{
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    if (!Alive(layoutFrame))
        co_return;
    Kite::ToolkitPanel* view = layoutFrame->get_gameObject()->GetComponent<Kite::ToolkitPanel>();
    // With clipping on, the clip region's z and w are the view's width and height; otherwise the
    // whole screen is measured.
    if (Alive(view) && view->get_HasClipping())
    {
        viewWidth = view->baseClipRegion.z;
        viewHeight = view->baseClipRegion.w;
    }
    else
    {
        viewWidth = static_cast<float>(NuvraEngine::Screen::get_width());
        viewHeight = static_cast<float>(NuvraEngine::Screen::get_height());
    }
    // A view without height has no aspect of its own: the frame stays narrow.
    const float aspect = viewHeight > 0.0f ? viewWidth / viewHeight : layoutFrame->get_MinAspect();
    // The normal aspect is the view's own, held within the frame's limits: 1920 by 1080 gives
    // 1.78, which limits of 1.3 and 1.6 would cut to 1.6.
    layoutFrame->set_NormalAspect(std::clamp(aspect, layoutFrame->get_MinAspect(), layoutFrame->get_MaxAspect()));
    layoutFrame->SetAspect(kFrameEase, true, layoutFrame->get_NormalAspect(), 0.0f);
    // Runs after the normal aspect is known, since the update reads it; forced, so the HUD's
    // frames take the new value even when the request has not changed.
    UpdateWideFrame(true);
}

// --- The mode object and its companions --------------------------------------------------

NuvraEngine::GameObject* UiManager::ShowModeCompanion(bool variant)
{
    std::string name = Names::kCompanionNameA;
    if (variant)
        name += Names::kModeVariantSuffix;
    EnsureCompanion(NewString(name.c_str()));
    // Removed at once and before the new copy is added, so the old and the new object never stand
    // side by side under the panel root.
    if (Alive(modeComponent))
        NuvraEngine::Object::DestroyImmediate(modeComponent->get_gameObject());
    modeComponent = nullptr;
    LevelDatabase* data = LevelDatabase::get_Instance();
    GameObject* prefab = Alive(data) ? data->GetPrefab(NewString(Names::kModeObjectName)) : nullptr;
    if (!Alive(prefab))
        return nullptr;
    GameObject* instance = Kite::KiteTools::AddChild(panelRoot, prefab);
    modeComponent = Alive(instance) ? instance->GetComponent<Kite::ToolkitRect>() : nullptr;
    if (!Alive(modeComponent))
    {
        // The instance is no mode object: nothing is kept of it.
        if (Alive(instance))
            NuvraEngine::Object::Destroy(instance);
        modeComponent = nullptr;
        return nullptr;
    }
    NuvraEngine::Transform* transform = instance->get_transform();
    transform->set_localPosition(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    transform->set_localEulerAngles(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    transform->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
    // Gives the copy the plain name its prefab was looked up by.
    instance->set_name(NewString(Names::kModeObjectName));
    modeObject = instance;
    return instance;
}

NuvraEngine::Coroutine* UiManager::DestroySpecialCompanion()
{
    return StartCoroutine(DestroySpecialCompanionRoutine());
}

Nuvra::Vorpex::ManagedEnumerator UiManager::DestroySpecialCompanionRoutine()
{
    for (int32_t index = 0; index < companions->GetCount(); ++index)
    {
        GameObject* companion = (*companions)[index];
        if (!Alive(companion))
            continue;
        const std::string name = UiText(companion->get_name());
        // A search from position 0 that returns 0 is a prefix test, so the variant name with its
        // suffix matches as well.
        if (name.rfind(Names::kCompanionNameA, 0) == 0 || name.rfind(Names::kSpecialCompanionPrefix, 0) == 0)
        {
            // Taken out of the list before it is destroyed. The indices shift here, so the loop
            // must end; one companion goes per call.
            ListRemoveAt(companions, index);
            NuvraEngine::Object::Destroy(companion);
            break;
        }
    }
    if (!Alive(modeObject))
        co_return;
    GameObject* taken = modeObject;
    // Cleared before the wait, so a mode object shown during this frame is not the one destroyed
    // after it.
    modeObject = nullptr;
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    if (Alive(taken))
        NuvraEngine::Object::DestroyImmediate(taken);
}

namespace
{
// Show and hide both ask here, so they find the same companion as long as the game mode does not
// change between them.
System::String* ModeCompanionName()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    const bool modeTwo = Alive(flow) && flow->get_GameMode() == 2;
    return NewString(modeTwo ? Names::kModeTwoCompanionName : Names::kModeCompanionName);
}
} // namespace

NuvraEngine::Coroutine* UiManager::ShowModeOverlay()
{
    return StartCoroutine(ShowModeOverlayRoutine());
}

// The objects are switched on before the first yield; the wait only lets a caller resume at the
// end of the frame. Only the first companion with the name is shown, and none is created when it
// is missing.
Nuvra::Vorpex::ManagedEnumerator UiManager::ShowModeOverlayRoutine()
{
    SetObjectActive(modeObject, true);
    System::String* name = ModeCompanionName();
    for (int32_t index = 0; index < companions->GetCount(); ++index)
    {
        GameObject* companion = (*companions)[index];
        if (Alive(companion) && TextEquals(companion->get_name(), name))
        {
            companion->SetActive(true);
            companion->get_transform()->set_localPosition(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
            break;
        }
    }
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
}

NuvraEngine::Coroutine* UiManager::HideModeOverlay()
{
    return StartCoroutine(HideModeOverlayRoutine());
}

// Mirrors ShowModeOverlayRoutine: objects are switched off, not destroyed, so they can be shown
// again.
Nuvra::Vorpex::ManagedEnumerator UiManager::HideModeOverlayRoutine()
{
    SetObjectActive(modeObject, false);
    System::String* name = ModeCompanionName();
    for (int32_t index = 0; index < companions->GetCount(); ++index)
    {
        GameObject* companion = (*companions)[index];
        if (Alive(companion) && TextEquals(companion->get_name(), name))
        {
            companion->SetActive(false);
            break;
        }
    }
    co_yield nullptr;
}
} // namespace Game
