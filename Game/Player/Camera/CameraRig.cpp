// The camera rig's life cycle, its per-frame placement, the shakes and the
// cookie light.

#include "Game/Player/GameCamera.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Core/Support/MaterialFade.h"
#include "Game/Presentation/ImageEffect.h"
#include "Game/Presentation/ImageEffects/EffectShowcase.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "Game/Player/Camera/LagOffsetStep.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/World/Camera/CamShake.h"
#include "Game/UI/Panels/CursorController.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
using NuvraEngine::Quaternion;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

// Gives starting values to the mobile lag tuning, the pan's fade and a few others; the PC tuning
// gets none here. A cookieScale of 1 is neutral, because UpdateCookie multiplies the light's base
// size by it.
void GameCamera::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    mobileMinSpeed = 1.0f;
    mobileMaxSpeed = 6.0f;
    mobileReturnSpeed = 0.2f;
    mobileLookAhead = 1.0f;
    mobileHoldTime = 0.3f;
    mobileRampTime = 1.0f;
    mobileSlowRadius = 0.7f;
    cookieScale = 1.0f;
    panFadeAlpha = 0.66f;
    panFadeDuration = 1.0f;
    followSpeedMax = 10.0f;
}

// Prepares what the other methods use without checking. The shake list in particular must exist
// before the first AddShake or Update, as both dereference it directly.
void GameCamera::Awake()
{
    // The rig outlives scene loads, and so do the objects parented under it, such as the cookie
    // light's clone.
    DontDestroyOnLoad(get_gameObject());
    shakes = Nuvra::Vorpex::New<ShakeList>();
    shakeOffset = Vector3();
    camera = GetComponent(NuvraEngine::TypeOf<NuvraEngine::Camera>());
    // The program's showcase switches hold the presets off like the debug switch.
    disablePostEffects = disablePostEffects || ShowcaseHoldsPresetsOff();
    // Start and UpdatePlacement apply baseRotation as it stands, so it has to be derived from the
    // Euler angles before either runs.
    RefreshRotation();
    if (NuvraEngine::Object::op_Implicit(fadeEffect))
    {
        // The authored strength is kept before the effect is zeroed; in the other order it would
        // be lost.
        savedFadeEffectStrength = fadeEffect->strength;
        fadeEffect->strength = 0.0f;
    }
}

void GameCamera::Start()
{
    get_transform()->set_localRotation(baseRotation);
    // The weak-device variant of the second state overlay.
    DebugOverlay* overlay = DebugOverlay::get_Instance();
    // With no debug overlay object the choice falls to stateOverlayVariantSecond.
    // ShowStateOverlays works on the result, so it needs Start to have run.
    stateOverlayB = overlay != nullptr && overlay->WeakDevice ? stateOverlayVariantFirst : stateOverlayVariantSecond;
    // Without a debug overlay (a bare scene) there is nothing to decide by.
    if (DebugOverlay::get_Instance() != nullptr && (DebugOverlay::IsVisible() || disablePostEffects))
        SwitchOffPresetEffects();
    // The floor's look from the first frame on, not only after a scene load.
    if (DebugOverlay::get_Instance() != nullptr)
        ApplyLevelPreset(GameFlowController::get_CurrentLevel());
    // Comes after the level preset, so the showcase is applied on top of whatever that preset set.
    if (ShowcaseHoldsPresetsOff())
    {
        // Latched as a forced switch-off, so no later preset undoes the choice.
        ApplyShowcase(get_gameObject());
        effectsForcedOff = true;
    }
}

// The test shake is added before placement, so it is already sampled in the frame of the key
// press. The key does nothing unless the console has cheats enabled.
void GameCamera::Update()
{
    DevConsole* console = DevConsole::get_Instance();
    if (console != nullptr && console->CheatsEnabled && NuvraEngine::Input::GetKeyDownInt(kTestShakeKey))
        AddShake(testShakePreset);
    UpdatePlacement();
    UpdateCookie();
}

void GameCamera::OnDestroy()
{
    // At shutdown the rig is destroyed as a matter of course, so only a loss during play goes on
    // to the log and the exception.
    if (isQuitting)
        return;
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("The game camera was destroyed while the game runs."));
    // Losing the rig mid-game is a fault the engine must report loudly.
    Nuvra::Vorpex::RaiseListIndexOutOfRange();
}

// Shakes pile up in the list instead of replacing each other; UpdateShakeOffset picks one of them
// per frame. disableShake blocks new shakes only, and those already running play out.
void GameCamera::AddShake(ShakeProfile* preset)
{
    if (disableShake)
        return;
    shakes->Add(CamShake::Make(preset));
}

void GameCamera::AddDefaultShake(bool strong)
{
    AddShake(strong ? strongShakePreset : normalShakePreset);
}

// Glides to the new offset in one second of game time, with the height set to zero. It starts from
// the current extraOffset, so a change of direction halfway causes no jump.
void GameCamera::SetExtraOffset(float x, float z)
{
    // The earlier move must stop first, or two routines would write extraOffset in the same frame
    // and the camera would flicker between their paths.
    if (extraOffsetRoutine != nullptr)
        StopCoroutine(extraOffsetRoutine);
    extraOffsetRoutine = StartCoroutine(MoveExtraOffset(1.0f, extraOffset, Vector3(x, 0.0f, z)));
}

// Same one-second glide as SetExtraOffset, but the caller's y is kept, so this one can also raise
// or lower the camera.
void GameCamera::StartOffsetMove(Vector3 offset)
{
    if (extraOffsetRoutine != nullptr)
        StopCoroutine(extraOffsetRoutine);
    extraOffsetRoutine = StartCoroutine(MoveExtraOffset(1.0f, extraOffset, offset));
}

// The rate of 2 brings the offset back to zero in half a second, twice as fast as it is moved out.
void GameCamera::ClearExtraOffset()
{
    if (extraOffsetRoutine != nullptr)
        StopCoroutine(extraOffsetRoutine);
    extraOffsetRoutine = StartCoroutine(MoveExtraOffset(2.0f, extraOffset, Vector3()));
}

// Moves extraOffset in a straight line; the whole move takes 1 / rate seconds. At rate 2 and a
// frame time of 0.25 the progress goes 0.5, then 1.0, so the offset arrives on the second step.
Nuvra::Vorpex::ManagedEnumerator GameCamera::MoveExtraOffset(float rate, Vector3 from, Vector3 to)
{
    float progress = 0.0f;
    while (progress < 1.0f)
    {
        // Scaled time, so the move slows down with the game, unlike the pans, which count unscaled
        // time.
        progress += NuvraEngine::Time::get_deltaTime() * rate;
        // The last step usually passes 1, for example 1.3. The clamp makes it land exactly on the
        // target, and the loop ends at its next test.
        const float t = std::clamp(progress, 0.0f, 1.0f);
        extraOffset = from + (to - from) * t;
        co_yield nullptr;
    }
}

namespace
{
// The player the camera follows: between a run's end and the next spawn
// there is none, and the camera holds still on its last target.
PlayerCharacter* FollowedPlayer()
{
    // The implicit conversion also turns down objects the engine has already destroyed, which a
    // plain null test would let through. As the body transform is checked too, callers can use it
    // without a test of their own.
    PlayerCharacter* player = CurrentPlayerOrNone();
    if (!NuvraEngine::Object::op_Implicit(player) || !NuvraEngine::Object::op_Implicit(player->get_BodyTransform()))
        return nullptr;
    return player;
}
} // namespace

// Builds the camera position anew each frame as target, base offset and the sum of the lag, shake
// and extra offsets. Nothing is added to the previous position, so offsets cannot pile up or
// drift.
void GameCamera::UpdatePlacement()
{
    // Any mode but 0 leaves the transform alone. Park sets 2, and ResetToPlayer sets 0 again. The
    // offsets are not updated either, so shakes do not advance meanwhile.
    if (cameraMode != 0)
        return;
    combinedOffset = Vector3();
    UpdateLagOffset();
    combinedOffset = combinedOffset + lagOffset;
    UpdateShakeOffset();
    combinedOffset = combinedOffset + shakeOffset;
    combinedOffset = combinedOffset + extraOffset;
    // With followPlayer off, the pan coroutines own followTarget. With it on but no player
    // present, the last target simply stays.
    if (PlayerCharacter* player = followPlayer ? FollowedPlayer() : nullptr)
        followTarget = player->get_BodyTransform()->get_position();
    Transform* transform = get_transform();
    // With a target of (10, 0, 5), a base offset of (0, 12, -6) and a combined offset of (1, 0,
    // 0), the camera stands at (11, 12, -1).
    transform->set_position(followTarget + baseOffset + combinedOffset);
    transform->set_localRotation(baseRotation);
}

// Gathers this frame's input, lets StepLagOffset work on a copy of the lag state and stores the
// result. Not following clears the offset, while following without a player leaves it as it was,
// so the camera does not jump when the player vanishes.
void GameCamera::UpdateLagOffset()
{
    if (!followPlayer)
    {
        lagOffset = Vector3();
        return;
    }
    PlayerCharacter* player = FollowedPlayer();
    if (player == nullptr)
        return;
    InputController* input = InputController::get_Instance();
    // The state is copied in here and copied back after the step. A value added to it needs both
    // halves, or it starts from its old value every frame.
    LagOffsetState state{lagOffset, wasMoving, holdTimer, rampTimer};
    // Filled by position, so the order here must match the order of the struct's fields. Nearly
    // all the values are speeds, times or distances, and a swap could compile without a word.
    const LagOffsetTuning tuning{pcMinSpeed,     pcSpeedPerUnit,  pcMaxOffset,       pcLeanScreenFraction,
                                 pcRecentreOnLock, mobileMinSpeed, mobileMaxSpeed,    mobileReturnSpeed,
                                 mobileLookAhead, mobileHoldTime,  mobileRampTime,    mobileSlowRadius};
    LagOffsetFrame frame;
    // The pointer-driven variant needs its switch on and the debug overlay hidden; otherwise the
    // movement-driven branch runs, whatever the platform.
    frame.m_PcMode = pcCameraMovement && !DebugOverlay::IsVisible();
    frame.m_DeltaTime = NuvraEngine::Time::get_deltaTime();
    frame.m_TimeFactor = player->get_TimeFactor();
    if (frame.m_PcMode)
    {
        // A lock on the player or on the input is enough. A missing input controller counts as
        // unlocked.
        frame.m_Locked = player->get_ControlsLocked() || (input != nullptr && input->get_ControlsLocked());
        // Without an input controller the pointer keeps the frame's default value.
        if (input != nullptr)
            frame.m_Pointer = input->get_CursorPosition();
        // Read every frame, so a resized window or a new resolution counts at once.
        frame.m_Screen = NuvraEngine::Vector2(static_cast<float>(NuvraEngine::Screen::get_width()),
                                              static_cast<float>(NuvraEngine::Screen::get_height()));
    }
    else
    {
        frame.m_Aiming = player->get_IsAiming();
        frame.m_Moving = player->get_IsMoving();
        frame.m_BodyForward = player->get_BodyTransform()->get_forward();
        frame.m_MoveDirection = player->get_MoveInput();
    }
    StepLagOffset(state, tuning, frame);
    lagOffset = state.m_Offset;
    wasMoving = state.m_WasMoving;
    holdTimer = state.m_HoldTimer;
    rampTimer = state.m_RampTimer;
}

// Samples the running shakes, drops the finished ones and turns the strongest into an offset on
// the ground plane. The offsets of several shakes are not added up, so overlapping ones do not
// make the camera swing wider than the strongest alone.
void GameCamera::UpdateShakeOffset()
{
    if (shakes->GetCount() == 0)
    {
        // Without this the offset of the last shake would stay and leave the camera displaced.
        shakeOffset = Vector3();
        return;
    }
    // The strongest running shake drives the offset; on equal amplitudes
    // the earlier one. Finished shakes leave the list as they are met.
    CamShake* winner = nullptr;
    float strongest = -1.0f;
    // The index advances only past a shake that is kept. If the second of three is finished, the
    // third moves to index 1 and is looked at next; advancing after a removal would skip it.
    for (int32_t index = 0; index < shakes->GetCount();)
    {
        CamShake* shake = (*shakes)[index];
        // Done for weaker shakes as well, since the return value is also what tells that a shake
        // is over.
        const float amplitude = shake->Sample();
        // Exactly -1 is the mark for a finished shake, so it must never enter the comparison below
        // as an amplitude.
        if (amplitude == -1.0f)
        {
            ListRemoveAt(shakes, index);
            continue;
        }
        // The null test lets the first unfinished shake win whatever its amplitude, even 0. After
        // that only a strictly larger one takes over: amplitudes of 0.2, 0.5 and 0.5 leave the
        // second as winner.
        if (winner == nullptr || amplitude > strongest)
        {
            winner = shake;
            strongest = amplitude;
        }
        ++index;
    }
    // Reached when the list held shakes at the start but all of them ended in this pass.
    if (winner == nullptr)
    {
        shakeOffset = Vector3();
        return;
    }
    // Between due moments the previous offset stays in place, so the winner sets the pace of the
    // jolts and not the frame rate alone.
    if (winner->IsDue())
    {
        const NuvraEngine::Vector2 c = NuvraEngine::Random::get_insideUnitCircle();
        // The circle's second coordinate goes to z, and the height stays untouched. A point of
        // (0.6, -0.8) at amplitude 0.5 gives (0.3, 0, -0.4).
        shakeOffset = Vector3(c.x * strongest, 0.0f, c.y * strongest);
    }
}

// Finds the rig through the registry, so callers need no reference to it. Without a registry or a
// living camera the call does nothing.
void GameCamera::ScaleCurrentCookie(float factor)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameCamera* camera = NuvraEngine::Object::op_Implicit(registry) ? registry->get_GameCamera() : nullptr;
    if (NuvraEngine::Object::op_Implicit(camera))
        camera->ScaleCookie(factor);
}

// Applies the scale collected for this frame and then forgets it. A lasting change of size has to
// be asked for again every frame.
void GameCamera::UpdateCookie()
{
    if (!NuvraEngine::Object::op_Implicit(cookieLight))
        return;
    // Held between a tenth and twice the base size: a scale of 3 on a base size of 10 gives 20,
    // not 30.
    cookieScale = std::clamp(cookieScale, 0.1f, 2.0f);
    cookieLight->set_cookieSize(cookieScale * baseCookieSize);
    // Back to neutral after use; otherwise one request would go on affecting later frames.
    cookieScale = 1.0f;
}

// The quaternion is a stored copy, so a change to baseRotationEuler shows only after this has been
// called.
void GameCamera::RefreshRotation()
{
    baseRotation = Quaternion::Euler(baseRotationEuler);
}

// Puts the rig over the player at once and returns it to normal following, also after Park. The
// registry, the player and the body transform must exist, as they are used without a check.
void GameCamera::ResetToPlayer()
{
    extraOffset = Vector3();
    Transform* transform = get_transform();
    transform->set_position(EntityRegistry::get_Instance()->GetPlayer()->get_BodyTransform()->get_position() +
                            baseOffset);
    transform->set_localRotation(baseRotation);
    lagOffset = Vector3();
    followPlayer = true;
    // Lifts the mode set by Park; without it UpdatePlacement would go on returning early.
    cameraMode = 0;
    ApplyLevelCookie();
}

// Jumps to the player without a glide, but accepts that there may be none: following is then
// switched on and the position stays. cameraMode is not touched, so a parked rig remains parked.
void GameCamera::SnapToPlayer()
{
    shakeOffset = Vector3();
    lagOffset = Vector3();
    followPlayer = true;
    PlayerCharacter* player = FollowedPlayer();
    if (player == nullptr)
        return;
    // The target is set along with the transform, so both agree even before the next
    // UpdatePlacement.
    followTarget = player->get_BodyTransform()->get_position();
    Transform* transform = get_transform();
    transform->set_position(followTarget + baseOffset);
    transform->set_localRotation(baseRotation);
}

void GameCamera::ShowSequenceOverlay(bool shown)
{
    // disableStateOverlay blocks only showing. Hiding still goes through, so an overlay that is
    // already up can be taken down.
    if (!NuvraEngine::Object::op_Implicit(sequenceOverlay) || (shown && disableStateOverlay))
        return;
    sequenceOverlay->SetActive(shown);
}

// Takes the rig out of play: the weather goes, running shakes are dropped and mode 2 stops
// UpdatePlacement. The camera stays where it is until ResetToPlayer or other code changes the
// mode.
void GameCamera::Park()
{
    DestroyWeather();
    shakes = Nuvra::Vorpex::New<ShakeList>();
    cameraMode = 2;
}

// Moves the rig to the world origin with no rotation. In mode 0 the next UpdatePlacement writes
// position and rotation again, so the pose lasts only while the rig is parked or otherwise out of
// that mode.
void GameCamera::ResetTransform()
{
    shakes = Nuvra::Vorpex::New<ShakeList>();
    Transform* transform = get_transform();
    transform->set_localEulerAngles(Vector3());
    transform->set_position(Vector3());
}

void GameCamera::DestroyWeather()
{
    if (NuvraEngine::Object::op_Implicit(weatherInstance))
        NuvraEngine::Object::Destroy(weatherInstance);
    // Cleared even if the object was already gone, so repeated calls find nothing to destroy.
    weatherInstance = nullptr;
}

// Creates or removes the cookie light and can be called repeatedly with the same value: a second
// "on" reuses the existing light, and a second "off" finds nothing to destroy.
void GameCamera::SetCookieLight(bool on)
{
    if (!on)
    {
        // The light's parent is destroyed, not just the light. The prefab must therefore carry its
        // Light on a direct child of its root; on the root itself, the parent would be this rig.
        if (NuvraEngine::Object::op_Implicit(cookieLight))
            NuvraEngine::Object::Destroy(cookieLight->get_transform()->get_parent()->get_gameObject());
        cookieLight = nullptr;
        return;
    }
    if (NuvraEngine::Object::op_Implicit(cookieLight))
    {
        // Removes any scale UpdateCookie applied earlier, so the reused light starts at its
        // authored size.
        cookieLight->set_cookieSize(baseCookieSize);
        return;
    }
    Transform* transform = get_transform();
    // Taking the base offset away from the camera position gives the point being looked after. A
    // camera at (10, 12, -1) with a base offset of (0, 12, -6) puts the light at (10, 0, 5).
    auto* clone = NuvraEngine::CheckedCast<NuvraEngine::GameObject>(NuvraEngine::Object::Instantiate(
        cookieLightPrefab, transform->get_position() - baseOffset, Quaternion::get_identity()));
    if (clone == nullptr)
        return;
    // Parented after it is placed, so from here on the light travels with the camera.
    clone->get_transform()->set_parent(transform);
    cookieLight = clone->GetComponentInChildren<NuvraEngine::Light>();
    // Taken from the fresh clone before any scaling. UpdateCookie always multiplies this value and
    // not the current size, so scales do not compound from frame to frame.
    if (cookieLight != nullptr)
        baseCookieSize = cookieLight->get_cookieSize();
}

// Level 6 has the light only with a nonzero runTag, level 5 only without one, and other levels
// never. A missing flow controller or state counts as no tag, so level 5 is then lit and level 6
// is not.
void GameCamera::ApplyLevelCookie()
{
    const int32_t level = GameFlowController::get_CurrentLevel();
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* state = flow != nullptr ? flow->get_CurrentState() : nullptr;
    const bool flag = state != nullptr && state->runTag != 0;
    SetCookieLight((level == 6 && flag) || (level == 5 && !flag));
}
} // namespace Game

// Describes the classes to the scripting runtime by member name, so a renamed member has to be
// renamed here too. The private entries are marked as not serialized because they are run-time
// state: baseRotation, for instance, is derived from baseRotationEuler in Awake. Public entries
// without that mark can carry authored values.
VORPEX_BEGIN_CLASS(Game::GameCamera, "Game", "GameCamera", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(baseOffset, kFieldPublic)
    VORPEX_FIELD(baseRotationEuler, kFieldPublic)
    VORPEX_FIELD(baseRotation, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(normalShakePreset, kFieldPublic)
    VORPEX_FIELD(strongShakePreset, kFieldPublic)
    VORPEX_FIELD(testShakePreset, kFieldPublic)
    VORPEX_FIELD(shakeOffset, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cursorController, kFieldPublic)
    VORPEX_FIELD(cookieLight, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cookieLightPrefab, kFieldPublic)
    VORPEX_FIELD(extraEffectObject, kFieldPublic)
    VORPEX_FIELD(weatherPrefabLevel1, kFieldPublic)
    VORPEX_FIELD(weatherPrefabLevel2, kFieldPublic)
    VORPEX_FIELD(weatherPrefabLevel3, kFieldPublic)
    VORPEX_FIELD(weatherPrefabLevel4, kFieldPublic)
    VORPEX_FIELD(weatherPrefabLevel5, kFieldPublic)
    VORPEX_FIELD(weatherPrefabLevel6, kFieldPublic)
    VORPEX_FIELD(weatherChance, kFieldPublic)
    VORPEX_FIELD(weatherInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(stateOverlayA, kFieldPublic)
    VORPEX_FIELD(stateOverlayVariantFirst, kFieldPublic)
    VORPEX_FIELD(stateOverlayVariantSecond, kFieldPublic)
    VORPEX_FIELD(stateOverlayB, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(damageOverlay, kFieldPublic)
    VORPEX_FIELD(secondaryOverlay, kFieldPublic)
    VORPEX_FIELD(tertiaryOverlay, kFieldPublic)
    VORPEX_FIELD(criticalOverlay, kFieldPublic)
    VORPEX_FIELD(runEndOverlay, kFieldPublic)
    VORPEX_FIELD(secondOverlay, kFieldPublic)
    VORPEX_FIELD(flashObject, kFieldPublic)
    VORPEX_FIELD(flashRenderer, kFieldPublic)
    VORPEX_FIELD(flashColor, kFieldPublic)
    VORPEX_FIELD(flashColorProperty, kFieldPublic)
    VORPEX_FIELD(flashDuration, kFieldPublic)
    VORPEX_FIELD(flashEase, kFieldPublic)
    VORPEX_FIELD(flashRoutine, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(disableWeather, kFieldPublic)
    VORPEX_FIELD(disablePostEffects, kFieldPublic)
    VORPEX_FIELD(disableStateOverlay, kFieldPublic)
    VORPEX_FIELD(disableFlash, kFieldPublic)
    VORPEX_FIELD(disableDamageOverlays, kFieldPublic)
    VORPEX_FIELD(disableSecondaryOverlay, kFieldPublic)
    VORPEX_FIELD(disableTertiaryOverlay, kFieldPublic)
    VORPEX_FIELD(disableRunEndOverlays, kFieldPublic)
    VORPEX_FIELD(disableShake, kFieldPublic)
    VORPEX_FIELD(panTimeScale, kFieldPublic)
    VORPEX_FIELD(singlePanDuration, kFieldPublic)
    VORPEX_FIELD(panDuration, kFieldPublic)
    VORPEX_FIELD(returnDuration, kFieldPublic)
    VORPEX_FIELD(panCurve, kFieldPublic)
    VORPEX_FIELD(returnCurve, kFieldPublic)
    VORPEX_FIELD(returnTimeScaleCurve, kFieldPublic)
    VORPEX_FIELD(panFadeAlpha, kFieldPublic)
    VORPEX_FIELD(panFadeDuration, kFieldPublic)
    VORPEX_FIELD(panMarker, kFieldPublic)
    VORPEX_FIELD(ssaoEffect, kFieldPublic)
    VORPEX_FIELD(bloomEffect, kFieldPublic)
    VORPEX_FIELD(effectSlot3, kFieldPublic)
    VORPEX_FIELD(effectSlot4, kFieldPublic)
    VORPEX_FIELD(fogEffect, kFieldPublic)
    VORPEX_FIELD(effectSlot6, kFieldPublic)
    VORPEX_FIELD(toneMappingEffect, kFieldPublic)
    VORPEX_FIELD(noiseAndGrainsEffect, kFieldPublic)
    VORPEX_FIELD(contrastEnhanceEffect, kFieldPublic)
    VORPEX_FIELD(effectSlot10, kFieldPublic)
    VORPEX_FIELD(fadeEffect, kFieldPublic)
    VORPEX_FIELD(savedFadeEffectStrength, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(presetA, kFieldPublic)
    VORPEX_FIELD(presetB, kFieldPublic)
    VORPEX_FIELD(presetC, kFieldPublic)
    VORPEX_FIELD(presetD, kFieldPublic)
    VORPEX_FIELD(levelPreset1, kFieldPublic)
    VORPEX_FIELD(levelPreset2, kFieldPublic)
    VORPEX_FIELD(levelPreset3, kFieldPublic)
    VORPEX_FIELD(levelPreset4, kFieldPublic)
    VORPEX_FIELD(levelPreset5, kFieldPublic)
    VORPEX_FIELD(levelPreset6, kFieldPublic)
    VORPEX_FIELD(presetE, kFieldPublic)
    VORPEX_FIELD(allowEffectSlot6Toggle, kFieldPublic)
    VORPEX_FIELD(currentPreset, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(effectsForcedOff, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fadeRoutine, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pcCameraMovement, kFieldPublic)
    VORPEX_FIELD(pcMinSpeed, kFieldPublic)
    VORPEX_FIELD(pcSpeedPerUnit, kFieldPublic)
    VORPEX_FIELD(pcMaxOffset, kFieldPublic)
    VORPEX_FIELD(pcLeanScreenFraction, kFieldPublic)
    VORPEX_FIELD(pcRecentreOnLock, kFieldPublic)
    VORPEX_FIELD(mobileMinSpeed, kFieldPublic)
    VORPEX_FIELD(mobileMaxSpeed, kFieldPublic)
    VORPEX_FIELD(mobileReturnSpeed, kFieldPublic)
    VORPEX_FIELD(mobileLookAhead, kFieldPublic)
    VORPEX_FIELD(mobileHoldTime, kFieldPublic)
    VORPEX_FIELD(mobileRampTime, kFieldPublic)
    VORPEX_FIELD(mobileSlowRadius, kFieldPublic)
    VORPEX_FIELD(followPlayer, kFieldPublic)
    VORPEX_FIELD(followSpeedMax, kFieldPublic)
    VORPEX_FIELD(sequenceOverlay, kFieldPublic)
    VORPEX_FIELD(followTarget, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(extraOffset, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lagOffset, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(combinedOffset, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(extraOffsetRoutine, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(camera, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cameraMode, kFieldPublic)
    VORPEX_FIELD(shakes, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnApplicationQuit)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(ReapplyCurrentPreset)
    VORPEX_METHOD(ResetToPlayer)
    VORPEX_METHOD(SnapToPlayer)
    VORPEX_METHOD(SetSnapFlag)
    VORPEX_METHOD(StartOffsetMove)
    VORPEX_METHOD(StartOffsetReset)
    VORPEX_METHOD(ShowSequenceOverlay)
    VORPEX_METHOD(Park)
    VORPEX_METHOD(RestoreTimeAfterDelay)
    VORPEX_METHOD(BenchmarkEffects)
    VORPEX_METHOD(CapturePreset)
    VORPEX_METHOD(ResetWithPresetA)
    VORPEX_METHOD(ResetWithPresetE)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ImageEffect, "Game", "ImageEffect", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(strength, kFieldPublic)
    VORPEX_FIELD(settings, kFieldPublic)
    VORPEX_FIELD(switches, kFieldPublic)
    VORPEX_FIELD(colour, kFieldPublic)
    VORPEX_FIELD(colourVector, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PostEffectPreset, "Game", "PostEffectPreset", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(useEffectSlot6, kFieldPublic)
    VORPEX_FIELD(useEffectSlot4, kFieldPublic)
    VORPEX_FIELD(useEffectSlot3, kFieldPublic)
    VORPEX_FIELD(useNoiseAndGrains, kFieldPublic)
    VORPEX_FIELD(useSsao, kFieldPublic)
    VORPEX_FIELD(useBloom, kFieldPublic)
    VORPEX_FIELD(useFog, kFieldPublic)
    VORPEX_FIELD(useToneMapping, kFieldPublic)
    VORPEX_FIELD(useContrastEnhance, kFieldPublic)
    VORPEX_FIELD(ssao1, kFieldPublic)
    VORPEX_FIELD(ssao2, kFieldPublic)
    VORPEX_FIELD(ssao3, kFieldPublic)
    VORPEX_FIELD(ssao4, kFieldPublic)
    VORPEX_FIELD(ssao5, kFieldPublic)
    VORPEX_FIELD(ssao6, kFieldPublic)
    VORPEX_FIELD(bloom1, kFieldPublic)
    VORPEX_FIELD(bloom2, kFieldPublic)
    VORPEX_FIELD(bloom3, kFieldPublic)
    VORPEX_FIELD(bloom4, kFieldPublic)
    VORPEX_FIELD(bloom5, kFieldPublic)
    VORPEX_FIELD(bloom6, kFieldPublic)
    VORPEX_FIELD(bloom7, kFieldPublic)
    VORPEX_FIELD(lensFlare1, kFieldPublic)
    VORPEX_FIELD(lensFlare2, kFieldPublic)
    VORPEX_FIELD(lensFlare3, kFieldPublic)
    VORPEX_FIELD(lensFlare4, kFieldPublic)
    VORPEX_FIELD(lensFlare5, kFieldPublic)
    VORPEX_FIELD(lensFlare6, kFieldPublic)
    VORPEX_FIELD(lensFlare7, kFieldPublic)
    VORPEX_FIELD(lensFlareColor, kFieldPublic)
    VORPEX_FIELD(fogColor, kFieldPublic)
    VORPEX_FIELD(fogSwitch1, kFieldPublic)
    VORPEX_FIELD(fogSwitch2, kFieldPublic)
    VORPEX_FIELD(fogSwitch3, kFieldPublic)
    VORPEX_FIELD(fog1, kFieldPublic)
    VORPEX_FIELD(fog2, kFieldPublic)
    VORPEX_FIELD(fog3, kFieldPublic)
    VORPEX_FIELD(toneMapping1, kFieldPublic)
    VORPEX_FIELD(contrast1, kFieldPublic)
    VORPEX_FIELD(contrast2, kFieldPublic)
    VORPEX_FIELD(contrast3, kFieldPublic)
    VORPEX_FIELD(noise1, kFieldPublic)
    VORPEX_FIELD(noise2, kFieldPublic)
    VORPEX_FIELD(noise3, kFieldPublic)
    VORPEX_FIELD(noise4, kFieldPublic)
    VORPEX_FIELD(noise5, kFieldPublic)
    VORPEX_FIELD(noiseColor, kFieldPublic)
    VORPEX_FIELD(noise6, kFieldPublic)
VORPEX_END_CLASS()

