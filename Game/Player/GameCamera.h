#pragma once
// GameCamera: the one persistent component of the game's camera object.
// Each frame it places the camera at the follow target (the player's
// body) plus a base offset, a lag offset (the pointer lean or the mobile
// look-ahead), a scripted extra offset and the strongest running shake,
// and it pulses the cookie light parented to the camera. Mode 0 places
// the camera; any other mode (2 parked, 3 scripted movers) leaves it to
// others.
//
//   EntityRegistry::get_Instance()->get_GameCamera()->AddDefaultShake(true);

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class AnimationCurve;
class Coroutine;
class GameObject;
class Light;
}

namespace Game
{
class GameCamera;
class CamShake;
class CursorController;
class ImageEffect;
class MaterialFade;
class PostEffectPreset;
class Room;
class ShakeProfile;

// Where the rig's preset handling plugs in.
class CameraRigHooks
{
public:
    virtual ~CameraRigHooks() = default;
    virtual void ReapplyCurrentPreset(GameCamera*) {}
};
CameraRigHooks& GetCameraRigHooks();
CameraRigHooks* SetCameraRigHooks(CameraRigHooks* hooks);

class GameCamera : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GameCamera, NuvraEngine::ScriptBehaviour)
public:
    using ShakeList = System::Collections::Generic::List<CamShake*>;
    // The engine's "insert" key, the developer's test shake.
    static constexpr int32_t kTestShakeKey = 277;

    void ManagedConstructor() override;
    void Awake();
    void Start();
    void Update();
    void OnApplicationQuit() { isQuitting = true; }
    void OnDestroy();

    // Asked by the debug overlay when its effect settings change.
    void ReapplyCurrentPreset()
    {
        ReapplyPreset();
        GetCameraRigHooks().ReapplyCurrentPreset(this);
    }

    NuvraEngine::Component* get_Camera() { return camera; }
    void set_Camera(NuvraEngine::Component* value) { camera = value; }
    int32_t get_CameraMode() { return cameraMode; }
    void set_CameraMode(int32_t value) { cameraMode = value; }
    ShakeList* get_Shakes() { return shakes; }
    void set_Shakes(ShakeList* value) { shakes = value; }
    bool get_FollowPlayer() { return followPlayer; }
    void set_FollowPlayer(bool value) { followPlayer = value; }
    NuvraEngine::Vector3 get_FollowTarget() { return followTarget; }
    void set_FollowTarget(NuvraEngine::Vector3 value) { followTarget = value; }
    NuvraEngine::Vector3 get_BaseOffset() { return baseOffset; }
    // Scripted scenes: the point looked at while the camera does not follow
    // the player, and the camera's offset from it, applied at once.
    void SetFocusPoint(NuvraEngine::Vector3 point) { followTarget = point; }
    NuvraEngine::Vector3 get_Offset() { return baseOffset; }
    void set_Offset(NuvraEngine::Vector3 value) { baseOffset = value; }
    void ApplyOffset() { UpdatePlacement(); }
    void Refresh()
    {
        RefreshRotation();
        UpdatePlacement();
    }

    void AddShake(ShakeProfile* preset);
    void AddDefaultShake(bool strong);
    // Presents one or two points of interest (a boss entering); a zero
    // second point presents the first alone.
    void PresentPoints(NuvraEngine::Vector3 first, NuvraEngine::Vector3 second) { StartPan(first, second); }
    void SetExtraOffset(float x, float z);
    void ClearExtraOffset();
    void UpdatePlacement();
    void RefreshRotation();
    void ResetToPlayer();
    // Scripted scenes: the camera at the player's body plus the offset with
    // its rest rotation, shake and lag cleared, following on again.
    void SnapToPlayer();
    // Whether the placement follows the player's body.
    void SetSnapFlag(bool follow) { followPlayer = follow; }
    // The scripted extra offset eased to `offset` (rate 1), or back to zero
    // (rate 2); a new move stops the one running.
    void StartOffsetMove(NuvraEngine::Vector3 offset);
    void StartOffsetReset() { ClearExtraOffset(); }
    // The scripted scenes' overlay object; showing waits while the state
    // overlays are switched off.
    void ShowSequenceOverlay(bool shown);
    void Park();
    void ResetTransform();
    void ScaleCookie(float factor) { cookieScale *= factor; }
    // The registry's game camera, when there is one, scales this frame's
    // cookie: what rooms and props that narrow the light call.
    static void ScaleCurrentCookie(float factor);
    void SetCookieLight(bool on);
    void ApplyLevelCookie();
    // The level's weather prefab under the camera, in rooms that drew it.
    void SpawnWeather(Room* room);
    void DestroyWeather();
    void ClearWeather() { DestroyWeather(); }

    // Screen overlays for the player's states; while the debug overlay is
    // visible, or an overlay kind is disabled, they are not shown.
    void ShowDamageOverlay(bool show);
    void ShowCriticalOverlay(bool show);
    void ShowSecondaryOverlay(bool show);
    void ShowTertiaryOverlay(bool show);
    // The run end's overlays; hiding always happens.
    void ShowRunEndOverlay(bool shown);
    void ShowSecondOverlay(bool shown);
    void ShowExtraEffect();
    // The flash object in `flashColor`: held, or faded out along its ease.
    void Flash(bool hold);
    // Started by name: times each expensive effect on its own.
    System::Collections::IEnumerator* BenchmarkEffects() { return BenchmarkEffectsRoutine(); }

    // A pan to `first`, then to `second` unless it is zero, with the game
    // slowed down, then back to the player while time speeds up again.
    void StartPan(NuvraEngine::Vector3 first, NuvraEngine::Vector3 second);
    // Started by name: a quarter second of scaled time, then time scale 1
    // and the state overlays hidden. Registered as returning the managed
    // enumerator interface, which is what starting a coroutine by name
    // looks for.
    System::Collections::IEnumerator* RestoreTimeAfterDelay() { return RestoreTimeAfterDelayRoutine(); }
    void ShowStateOverlays(bool show, bool force);

    // Image effects by preset: the debug overlay's quality (0 to 2) and its
    // two effect switches decide which a preset may turn on; while the
    // overlay is visible every effect is switched off once.
    void ApplyPreset(PostEffectPreset* preset);
    void ReapplyPreset() { ApplyPreset(currentPreset); }
    void ApplyLevelPreset(int32_t level);
    void ResetWithLevelPreset();
    void ResetWithPresetA();
    void ResetWithPresetE();
    void ApplyPresetB() { ApplyPreset(presetB); }
    void ResetWithPresetC();
    void ApplyPresetD();
    void EnableEffectSlot6();
    void DisableEffectSlot6();
    void FadeEffect(bool on, float duration);
    // Writes the nine effects' enabled states and tuning into the preset.
    void CapturePreset(PostEffectPreset* target);

    // Placement and shake.
    NuvraEngine::Vector3 baseOffset;
    // The camera's pitch, yaw and roll in degrees; RefreshRotation turns
    // them into baseRotation.
    NuvraEngine::Vector3 baseRotationEuler;
    NuvraEngine::Quaternion baseRotation;
    ShakeProfile* normalShakePreset;
    ShakeProfile* strongShakePreset;
    ShakeProfile* testShakePreset;
    NuvraEngine::Vector3 shakeOffset;
    CursorController* cursorController;
    NuvraEngine::Light* cookieLight;
    NuvraEngine::GameObject* cookieLightPrefab;
    // Weather effects.
    NuvraEngine::GameObject* extraEffectObject;
    NuvraEngine::GameObject* weatherPrefabLevel1;
    NuvraEngine::GameObject* weatherPrefabLevel2;
    NuvraEngine::GameObject* weatherPrefabLevel3;
    NuvraEngine::GameObject* weatherPrefabLevel4;
    NuvraEngine::GameObject* weatherPrefabLevel5;
    NuvraEngine::GameObject* weatherPrefabLevel6;
    float weatherChance;
    NuvraEngine::GameObject* weatherInstance;
    // Special effects.
    NuvraEngine::GameObject* stateOverlayA;
    NuvraEngine::GameObject* stateOverlayVariantFirst;
    NuvraEngine::GameObject* stateOverlayVariantSecond;
    NuvraEngine::GameObject* stateOverlayB;
    NuvraEngine::GameObject* damageOverlay;
    NuvraEngine::GameObject* secondaryOverlay;
    NuvraEngine::GameObject* tertiaryOverlay;
    NuvraEngine::GameObject* criticalOverlay;
    // The run end's overlay and the second one a death adds.
    NuvraEngine::GameObject* runEndOverlay;
    NuvraEngine::GameObject* secondOverlay;
    NuvraEngine::GameObject* flashObject;
    // The flash's renderer, reached through the material port.
    NuvraEngine::Component* flashRenderer;
    NuvraEngine::Color flashColor;
    int32_t flashColorProperty;
    float flashDuration;
    int32_t flashEase;
    NuvraEngine::Coroutine* flashRoutine;
    // Disabling effects.
    bool disableWeather;
    bool disablePostEffects;
    bool disableStateOverlay;
    bool disableFlash;
    bool disableDamageOverlays;
    bool disableSecondaryOverlay;
    bool disableTertiaryOverlay;
    bool disableRunEndOverlays;
    bool disableShake;
    // Boss camera movement.
    float panTimeScale;
    float singlePanDuration;
    float panDuration;
    float returnDuration;
    NuvraEngine::AnimationCurve* panCurve;
    NuvraEngine::AnimationCurve* returnCurve;
    NuvraEngine::AnimationCurve* returnTimeScaleCurve;
    float panFadeAlpha;
    float panFadeDuration;
    MaterialFade* panMarker;
    ImageEffect* ssaoEffect;
    ImageEffect* bloomEffect;
    ImageEffect* effectSlot3;
    ImageEffect* effectSlot4;
    ImageEffect* fogEffect;
    ImageEffect* effectSlot6;
    ImageEffect* toneMappingEffect;
    ImageEffect* noiseAndGrainsEffect;
    ImageEffect* contrastEnhanceEffect;
    ImageEffect* effectSlot10;
    ImageEffect* fadeEffect;
    float savedFadeEffectStrength;
    PostEffectPreset* presetA;
    PostEffectPreset* presetB;
    PostEffectPreset* presetC;
    PostEffectPreset* presetD;
    PostEffectPreset* levelPreset1;
    PostEffectPreset* levelPreset2;
    PostEffectPreset* levelPreset3;
    PostEffectPreset* levelPreset4;
    PostEffectPreset* levelPreset5;
    PostEffectPreset* levelPreset6;
    PostEffectPreset* presetE;
    bool allowEffectSlot6Toggle;
    PostEffectPreset* currentPreset;
    bool effectsForcedOff;
    NuvraEngine::Coroutine* fadeRoutine;
    // PC camera movement.
    bool pcCameraMovement;
    float pcMinSpeed;
    float pcSpeedPerUnit;
    float pcMaxOffset;
    float pcLeanScreenFraction;
    bool pcRecentreOnLock;
    // Mobile camera movement.
    float mobileMinSpeed;
    float mobileMaxSpeed;
    float mobileReturnSpeed;
    float mobileLookAhead;
    float mobileHoldTime;
    float mobileRampTime;
    float mobileSlowRadius;
    // Runtime state of the placement.
    bool wasMoving;
    float holdTimer;
    float rampTimer;
    bool followPlayer;
    // The upper end of the follow speed; scripted scenes raise it while they
    // hold the camera and put it back.
    float followSpeedMax;
    NuvraEngine::GameObject* sequenceOverlay;
    NuvraEngine::Vector3 followTarget;
    NuvraEngine::Vector3 extraOffset;
    NuvraEngine::Vector3 lagOffset;
    NuvraEngine::Vector3 combinedOffset;
    bool isQuitting;
    NuvraEngine::Coroutine* extraOffsetRoutine;
    float baseCookieSize;
    float cookieScale;
    NuvraEngine::Component* camera;
    int32_t cameraMode;
    ShakeList* shakes;

private:
    void UpdateLagOffset();
    void UpdateShakeOffset();
    void UpdateCookie();
    void SwitchOffPresetEffects();
    Nuvra::Vorpex::ManagedEnumerator FadeEffectRoutine(bool on, float duration);
    Nuvra::Vorpex::ManagedEnumerator PanSequence(NuvraEngine::Vector3 first, NuvraEngine::Vector3 second);
    Nuvra::Vorpex::ManagedEnumerator MoveFollowTarget(NuvraEngine::AnimationCurve* curve, NuvraEngine::Vector3 target,
                                                      float duration);
    Nuvra::Vorpex::ManagedEnumerator ReturnToPlayer();
    Nuvra::Vorpex::ManagedEnumerator RestoreTimeAfterDelayRoutine();
    Nuvra::Vorpex::ManagedEnumerator FadeFlash();
    Nuvra::Vorpex::ManagedEnumerator BenchmarkEffectsRoutine();
    Nuvra::Vorpex::ManagedEnumerator BenchmarkEffect(ImageEffect* effect, bool enable);
    Nuvra::Vorpex::ManagedEnumerator MoveExtraOffset(float rate, NuvraEngine::Vector3 from, NuvraEngine::Vector3 to);
};
} // namespace Game
