#pragma once
// TweenEngine: one running tween, a component on the object it animates,
// and (in its static members) the tween library: requests, the shared
// registry of argument tables, the easing curves and tween control.
//
//   Hashtable* args = TweenEngine::MakeArgs(items);        // key, value, key, value ...
//   TweenEngine::TweenValue(host, args);                   // from, to, onupdate: the message
//   TweenEngine::PauseTweens(host);  TweenEngine::ResumeTweens(host);
//   TweenEngine::StopTweensNamed(NewString("pulse"));
//
// A request normalises the caller's table (lower-case keys, whole and
// double numbers as floats), writes its kind and variant, and launches it:
// the table goes to the front of `registry` and a TweenEngine is added to
// the target, which reads the newest table naming its object when it wakes.
// After its delay the tween begins (start callback, conflicts, targets),
// steps once a frame (or fixed step, for objects with a body) through the
// step function its kind and variant bind, and at the end snaps to the exact
// end value, repeats or is discarded.
//
// Kinds plug in through the dispatch table in TweenTargets.cpp: a row names
// a kind and variant text and binds a builder (run once when the tween
// begins) and a step (run every frame); the builders and steps of a kind are
// members of this class working on the target arrays below. A kind without
// rows runs its timing and callbacks and changes nothing.
//
// Main thread only: the registry is shared by every tween without locks.

#include "Game/Presentation/Tween/TweenVocabulary.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedHashtable.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace System::Collections
{
class ArrayList;
}

namespace NuvraEngine
{
class AudioClip;
class AudioSource;
class Texture2D;
class Transform;
}

namespace Game
{
using System::Collections::Hashtable;

class TweenEngine : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TweenEngine, NuvraEngine::ScriptBehaviour)
public:
    using StepFunction = void (TweenEngine::*)();

    // --- Requests and the registry --------------------------------------------
    // The argument tables of queued and running tweens, newest first.
    static System::Collections::ArrayList* registry;
    static System::Collections::ArrayList* GetRegistry();
    // A table from alternating keys and values; null (with an error) for an
    // odd count; a repeated key raises the table's duplicate-key error.
    static Hashtable* MakeArgs(System::ArrayOf<System::Object*>* items);
    // A new table with lower-cased keys; whole and double-precision numbers
    // of the given table are turned into floats in place first. A null table
    // or value raises System.NullReferenceException.
    static Hashtable* NormalizeArgs(Hashtable* table);
    // Completes id and target, queues the table and adds the component. When
    // the target is missing the table leaves the registry again and the
    // null-reference error goes to the caller.
    static void Launch(NuvraEngine::GameObject* target, Hashtable* table);
    // 15 characters drawn from a 60-character alphabet.
    static System::String* NewTweenId();
    // A value tween: From and To (float, Vector2, Vector3, Color or Rect),
    // each new value handed to the message under `TweenArgKey::OnUpdate`.
    static void TweenValue(NuvraEngine::GameObject* target, Hashtable* table);

    // --- Colour, fade, audio and sound requests ---------------------------------------
    // Colour requests cover the object's children too (each with its own
    // marked copy of the table, children first) unless the include-children
    // entry is false; colour and audio requests ease with kind 21 unless the
    // table names one. From-requests set the start colour or sound at once.
    static void ColorFrom(NuvraEngine::GameObject* target, Hashtable* table);
    static void ColorFrom(NuvraEngine::GameObject* target, NuvraEngine::Color color, float time);
    static void ColorTo(NuvraEngine::GameObject* target, Hashtable* table);
    static void ColorTo(NuvraEngine::GameObject* target, NuvraEngine::Color color, float time);
    static void FadeFrom(NuvraEngine::GameObject* target, Hashtable* table);
    static void FadeFrom(NuvraEngine::GameObject* target, float alpha, float time);
    static void FadeTo(NuvraEngine::GameObject* target, Hashtable* table);
    static void FadeTo(NuvraEngine::GameObject* target, float alpha, float time);
    // Colour requests on the fade overlay; without one, an error and nothing.
    static void CameraFadeFrom(Hashtable* table);
    static void CameraFadeFrom(float amount, float time);
    static void CameraFadeTo(Hashtable* table);
    static void CameraFadeTo(float amount, float time);
    static void AudioFrom(NuvraEngine::GameObject* target, Hashtable* table);
    static void AudioFrom(NuvraEngine::GameObject* target, float volume, float pitch, float time);
    static void AudioTo(NuvraEngine::GameObject* target, Hashtable* table);
    static void AudioTo(NuvraEngine::GameObject* target, float volume, float pitch, float time);
    // The clip played once through an audio source of the object.
    static void PlayOneShotSound(NuvraEngine::GameObject* target, Hashtable* table);
    static void PlayOneShotSound(NuvraEngine::GameObject* target, NuvraEngine::AudioClip* clip, float delay);

    // --- The fade overlay ----------------------------------------------------------------
    // One full-screen GUI texture in front of the scene, transparent grey
    // when made; a second add while it exists returns null.
    static NuvraEngine::GameObject* fadeOverlay;
    static NuvraEngine::GameObject* AddFadeOverlay(NuvraEngine::Texture2D* texture, int32_t depth);
    static NuvraEngine::GameObject* AddFadeOverlay(NuvraEngine::Texture2D* texture);
    static NuvraEngine::GameObject* AddFadeOverlay();
    static void SetFadeOverlayDepth(int32_t depth);
    static void SwapFadeOverlayTexture(NuvraEngine::Texture2D* texture);
    static void RemoveFadeOverlay();
    // A screen-sized texture of one colour.
    static NuvraEngine::Texture2D* ScreenTexture(NuvraEngine::Color color);

    // --- Transform requests -------------------------------------------------------
    // Table forms normalise the table, do their kind's own work, write kind
    // and variant and launch; positional forms build {key, value, time}.
    // To-requests with a Transform goal write the goal's world position,
    // world Euler angles and local scale into the table at once, so the tween
    // does not follow a goal that moves on; from-requests put the object into
    // the start state at once and tween back to the state it had.
    static void MoveTo(NuvraEngine::GameObject* target, Hashtable* table);
    static void MoveTo(NuvraEngine::GameObject* target, NuvraEngine::Vector3 position, float time);
    static void MoveFrom(NuvraEngine::GameObject* target, Hashtable* table);
    static void MoveFrom(NuvraEngine::GameObject* target, NuvraEngine::Vector3 position, float time);
    static void MoveAdd(NuvraEngine::GameObject* target, Hashtable* table);
    static void MoveAdd(NuvraEngine::GameObject* target, NuvraEngine::Vector3 amount, float time);
    static void MoveBy(NuvraEngine::GameObject* target, Hashtable* table);
    static void MoveBy(NuvraEngine::GameObject* target, NuvraEngine::Vector3 amount, float time);
    static void ScaleTo(NuvraEngine::GameObject* target, Hashtable* table);
    static void ScaleTo(NuvraEngine::GameObject* target, NuvraEngine::Vector3 scale, float time);
    static void ScaleFrom(NuvraEngine::GameObject* target, Hashtable* table);
    static void ScaleFrom(NuvraEngine::GameObject* target, NuvraEngine::Vector3 scale, float time);
    static void ScaleAdd(NuvraEngine::GameObject* target, Hashtable* table);
    static void ScaleAdd(NuvraEngine::GameObject* target, NuvraEngine::Vector3 amount, float time);
    static void ScaleBy(NuvraEngine::GameObject* target, Hashtable* table);
    static void ScaleBy(NuvraEngine::GameObject* target, NuvraEngine::Vector3 amount, float time);
    static void RotateTo(NuvraEngine::GameObject* target, Hashtable* table);
    static void RotateTo(NuvraEngine::GameObject* target, NuvraEngine::Vector3 rotation, float time);
    static void RotateFrom(NuvraEngine::GameObject* target, Hashtable* table);
    static void RotateFrom(NuvraEngine::GameObject* target, NuvraEngine::Vector3 rotation, float time);
    static void RotateAdd(NuvraEngine::GameObject* target, Hashtable* table);
    static void RotateAdd(NuvraEngine::GameObject* target, NuvraEngine::Vector3 amount, float time);
    static void RotateBy(NuvraEngine::GameObject* target, Hashtable* table);
    static void RotateBy(NuvraEngine::GameObject* target, NuvraEngine::Vector3 amount, float time);
    static void LookTo(NuvraEngine::GameObject* target, Hashtable* table);
    static void LookTo(NuvraEngine::GameObject* target, NuvraEngine::Vector3 lookTarget, float time);
    // Turns the object to face at once and queues a rotation back.
    static void LookFrom(NuvraEngine::GameObject* target, Hashtable* table);
    static void LookFrom(NuvraEngine::GameObject* target, NuvraEngine::Vector3 lookTarget, float time);
    static void ShakePosition(NuvraEngine::GameObject* target, Hashtable* table);
    static void ShakePosition(NuvraEngine::GameObject* target, NuvraEngine::Vector3 amount, float time);
    static void ShakeScale(NuvraEngine::GameObject* target, Hashtable* table);
    static void ShakeScale(NuvraEngine::GameObject* target, NuvraEngine::Vector3 amount, float time);
    static void ShakeRotation(NuvraEngine::GameObject* target, Hashtable* table);
    static void ShakeRotation(NuvraEngine::GameObject* target, NuvraEngine::Vector3 amount, float time);
    // Punches always ease with kind 32 (punches follow the raw progress).
    static void PunchPosition(NuvraEngine::GameObject* target, Hashtable* table);
    static void PunchPosition(NuvraEngine::GameObject* target, NuvraEngine::Vector3 amount, float time);
    static void PunchRotation(NuvraEngine::GameObject* target, Hashtable* table);
    static void PunchRotation(NuvraEngine::GameObject* target, NuvraEngine::Vector3 amount, float time);
    static void PunchScale(NuvraEngine::GameObject* target, Hashtable* table);
    static void PunchScale(NuvraEngine::GameObject* target, NuvraEngine::Vector3 amount, float time);
    // A move by (0, 0, 0) in no time.
    static void PrimeObject(NuvraEngine::GameObject* target);
    // Answers the presentation seam's tween members (the game's `Tween`
    // facade) with the requests above.
    static void InstallServices();

    // --- Paths ----------------------------------------------------------------------
    // A Catmull-Rom spline over a private copy of at least four control
    // points; the curve runs from the second to the next-to-last.
    class TweenSpline : public System::Object
    {
        VORPEX_CLASS(TweenSpline, System::Object)
    public:
        static TweenSpline* New(System::ArrayOf<NuvraEngine::Vector3>* pts);
        // t in 0 .. 1; below 0 (or fewer than four points) raises the index
        // error, above 1 extrapolates the last section.
        NuvraEngine::Vector3 PointAt(float t);
        System::ArrayOf<NuvraEngine::Vector3>* points;
    };
    // The path's points with one point in front and one behind; a closed
    // path (first point equal to last) wraps around.
    static System::ArrayOf<NuvraEngine::Vector3>* PathControlPoints(System::ArrayOf<NuvraEngine::Vector3>* path);
    static NuvraEngine::Vector3 PathInterp(System::ArrayOf<NuvraEngine::Vector3>* pts, float t);
    static NuvraEngine::Vector3 PathPoint(System::ArrayOf<NuvraEngine::Vector3>* path, float t);
    static NuvraEngine::Vector3 PathPoint(System::ArrayOf<NuvraEngine::Transform*>* path, float t);
    static void PlaceOnPath(NuvraEngine::GameObject* target, System::ArrayOf<NuvraEngine::Vector3>* path, float t);
    static void PlaceOnPath(NuvraEngine::GameObject* target, System::ArrayOf<NuvraEngine::Transform*>* path, float t);
    static void PlaceOnPath(NuvraEngine::Transform* target, System::ArrayOf<NuvraEngine::Vector3>* path, float t);
    static void PlaceOnPath(NuvraEngine::Transform* target, System::ArrayOf<NuvraEngine::Transform*>* path, float t);
    // Debug lines of a path: straight between its points (polyline) or
    // along its curve, in the default line colour when none is given. The
    // gizmo forms draw editor lines; the handle forms have no handles to
    // draw in the player and log an error per segment. An empty path draws
    // nothing.
    static void DrawPolyline(System::ArrayOf<NuvraEngine::Vector3>* path);
    static void DrawPolyline(System::ArrayOf<NuvraEngine::Vector3>* path, NuvraEngine::Color color);
    static void DrawPolyline(System::ArrayOf<NuvraEngine::Transform*>* path);
    static void DrawPolyline(System::ArrayOf<NuvraEngine::Transform*>* path, NuvraEngine::Color color);
    static void DrawPolylineGizmos(System::ArrayOf<NuvraEngine::Vector3>* path);
    static void DrawPolylineGizmos(System::ArrayOf<NuvraEngine::Vector3>* path, NuvraEngine::Color color);
    static void DrawPolylineGizmos(System::ArrayOf<NuvraEngine::Transform*>* path);
    static void DrawPolylineGizmos(System::ArrayOf<NuvraEngine::Transform*>* path, NuvraEngine::Color color);
    static void DrawPolylineHandles(System::ArrayOf<NuvraEngine::Vector3>* path);
    static void DrawPolylineHandles(System::ArrayOf<NuvraEngine::Vector3>* path, NuvraEngine::Color color);
    static void DrawPolylineHandles(System::ArrayOf<NuvraEngine::Transform*>* path);
    static void DrawPolylineHandles(System::ArrayOf<NuvraEngine::Transform*>* path, NuvraEngine::Color color);
    static void DrawCurvedPath(System::ArrayOf<NuvraEngine::Vector3>* path);
    static void DrawCurvedPath(System::ArrayOf<NuvraEngine::Vector3>* path, NuvraEngine::Color color);
    static void DrawCurvedPath(System::ArrayOf<NuvraEngine::Transform*>* path);
    static void DrawCurvedPath(System::ArrayOf<NuvraEngine::Transform*>* path, NuvraEngine::Color color);
    static void DrawCurvedPathGizmos(System::ArrayOf<NuvraEngine::Vector3>* path);
    static void DrawCurvedPathGizmos(System::ArrayOf<NuvraEngine::Vector3>* path, NuvraEngine::Color color);
    static void DrawCurvedPathGizmos(System::ArrayOf<NuvraEngine::Transform*>* path);
    static void DrawCurvedPathGizmos(System::ArrayOf<NuvraEngine::Transform*>* path, NuvraEngine::Color color);
    static void DrawCurvedPathHandles(System::ArrayOf<NuvraEngine::Vector3>* path);
    static void DrawCurvedPathHandles(System::ArrayOf<NuvraEngine::Vector3>* path, NuvraEngine::Color color);
    static void DrawCurvedPathHandles(System::ArrayOf<NuvraEngine::Transform*>* path);
    static void DrawCurvedPathHandles(System::ArrayOf<NuvraEngine::Transform*>* path, NuvraEngine::Color color);
    // The draw-mode texts the two routines compare (exact text equality).
    static constexpr const char* kGizmoMode = "gizmos";
    static constexpr const char* kHandleMode = "handles";
    static void DrawPolylineWith(System::ArrayOf<NuvraEngine::Vector3>* points, NuvraEngine::Color color,
                                 System::String* mode);
    static void DrawCurvedPathWith(System::ArrayOf<NuvraEngine::Vector3>* points, NuvraEngine::Color color,
                                   System::String* mode);
    // Measured over 20 samples per path point.
    static float PathLength(System::ArrayOf<NuvraEngine::Vector3>* path);
    static float PathLength(System::ArrayOf<NuvraEngine::Transform*>* path);
    // The world positions of the transforms, in order; a null or destroyed
    // one raises the null-reference error.
    static System::ArrayOf<NuvraEngine::Vector3>* PathPositions(System::ArrayOf<NuvraEngine::Transform*>* path);

    // --- One-frame steps -------------------------------------------------------------
    // current + (target - current) x speed x frame time.
    static float FloatStep(float current, float target, float speed);
    static NuvraEngine::Vector2 Vector2Step(NuvraEngine::Vector2 current, NuvraEngine::Vector2 target, float speed);
    static NuvraEngine::Vector3 Vector3Step(NuvraEngine::Vector3 current, NuvraEngine::Vector3 target, float speed);
    static NuvraEngine::Rect RectStep(NuvraEngine::Rect current, NuvraEngine::Rect target, float speed);
    // Damp the object one frame toward the table's goal; nothing is kept
    // between calls, so every call starts from zero velocity.
    static void RotateStep(NuvraEngine::GameObject* target, Hashtable* table);
    static void RotateStep(NuvraEngine::GameObject* target, NuvraEngine::Vector3 rotation, float time);
    static void ScaleStep(NuvraEngine::GameObject* target, Hashtable* table);
    static void ScaleStep(NuvraEngine::GameObject* target, NuvraEngine::Vector3 scale, float time);
    static void MoveStep(NuvraEngine::GameObject* target, Hashtable* table);
    static void MoveStep(NuvraEngine::GameObject* target, NuvraEngine::Vector3 position, float time);
    static void LookStep(NuvraEngine::GameObject* target, Hashtable* table);
    static void LookStep(NuvraEngine::GameObject* target, NuvraEngine::Vector3 lookTarget, float time);
    // Colours of a GUI texture, GUI text, renderer material or light (and,
    // unless the include-children entry is false, of every descendant first).
    static void ColorStep(NuvraEngine::GameObject* target, Hashtable* table);
    static void ColorStep(NuvraEngine::GameObject* target, NuvraEngine::Color color, float time);
    // The alpha entry copied to the alpha-channel entry, then ColorStep.
    static void FadeStep(NuvraEngine::GameObject* target, Hashtable* table);
    static void FadeStep(NuvraEngine::GameObject* target, float alpha, float time);
    // Volume and pitch of the table's or the object's audio source.
    static void AudioStep(NuvraEngine::GameObject* target, Hashtable* table);
    static void AudioStep(NuvraEngine::GameObject* target, float volume, float pitch, float time);
    // Whole and double-precision numbers of the table turned into floats in
    // place (the keys stay as given).
    static void FloatNumbersInPlace(Hashtable* table);

    // --- Control ----------------------------------------------------------------
    static void PauseTweens(NuvraEngine::GameObject* target);
    static void PauseTweens(NuvraEngine::GameObject* target, bool includeChildren);
    static void PauseTweens(NuvraEngine::GameObject* target, System::String* kindPrefix);
    static void PauseTweens(NuvraEngine::GameObject* target, System::String* kindPrefix, bool includeChildren);
    static void PauseTweens();
    static void PauseTweens(System::String* kindPrefix);
    static void ResumeTweens(NuvraEngine::GameObject* target);
    static void ResumeTweens(NuvraEngine::GameObject* target, bool includeChildren);
    static void ResumeTweens(NuvraEngine::GameObject* target, System::String* kindPrefix);
    static void ResumeTweens(NuvraEngine::GameObject* target, System::String* kindPrefix, bool includeChildren);
    static void ResumeTweens();
    static void ResumeTweens(System::String* kindPrefix);
    static void StopTweens(NuvraEngine::GameObject* target);
    static void StopTweens(NuvraEngine::GameObject* target, bool includeChildren);
    static void StopTweens(NuvraEngine::GameObject* target, System::String* kindPrefix);
    static void StopTweens(NuvraEngine::GameObject* target, System::String* kindPrefix, bool includeChildren);
    static void StopTweens();
    static void StopTweens(System::String* kindPrefix);
    static void StopTweensNamed(NuvraEngine::GameObject* target, System::String* name);
    static void StopTweensNamed(NuvraEngine::GameObject* target, System::String* name, bool includeChildren);
    static void StopTweensNamed(System::String* name);
    static int32_t CountTweens();
    static int32_t CountTweens(System::String* kindPrefix);
    static int32_t CountTweens(NuvraEngine::GameObject* target);
    static int32_t CountTweens(NuvraEngine::GameObject* target, System::String* kindPrefix);

    // --- Easing curves ------------------------------------------------------------
    static float EaseLinear(float start, float end, float value);
    static float EaseSpring(float start, float end, float value);
    static float EaseInQuad(float start, float end, float value);
    static float EaseOutQuad(float start, float end, float value);
    static float EaseInOutQuad(float start, float end, float value);
    static float EaseInCubic(float start, float end, float value);
    static float EaseOutCubic(float start, float end, float value);
    static float EaseInOutCubic(float start, float end, float value);
    static float EaseInQuart(float start, float end, float value);
    static float EaseOutQuart(float start, float end, float value);
    static float EaseInOutQuart(float start, float end, float value);
    static float EaseInQuint(float start, float end, float value);
    static float EaseOutQuint(float start, float end, float value);
    static float EaseInOutQuint(float start, float end, float value);
    static float EaseInSine(float start, float end, float value);
    static float EaseOutSine(float start, float end, float value);
    static float EaseInOutSine(float start, float end, float value);
    static float EaseInExpo(float start, float end, float value);
    static float EaseOutExpo(float start, float end, float value);
    static float EaseInOutExpo(float start, float end, float value);
    static float EaseInCirc(float start, float end, float value);
    static float EaseOutCirc(float start, float end, float value);
    static float EaseInOutCirc(float start, float end, float value);
    static float EaseInBounce(float start, float end, float value);
    static float EaseOutBounce(float start, float end, float value);
    static float EaseInOutBounce(float start, float end, float value);
    static float EaseInBack(float start, float end, float value);
    static float EaseOutBack(float start, float end, float value);
    static float EaseInOutBack(float start, float end, float value);
    static float EaseInElastic(float start, float end, float value);
    static float EaseOutElastic(float start, float end, float value);
    static float EaseInOutElastic(float start, float end, float value);
    // The curve an easing kind selects; null outside 0 .. 31.
    static EaseCurveFunction CurveOfKind(int32_t kind);
    // Binds `easeCurve` from `easeKind`; a kind outside 0 .. 31 binds the
    // default kind's curve, so a stray number never leaves a tween without one.
    void ChooseEaseCurve();

    // --- Lifecycle (engine messages and coroutines) --------------------------------
    void Awake();
    void ReadArguments();
    System::Collections::IEnumerator* Start() { return StartRoutine(); }
    System::Collections::IEnumerator* DelayRoutine() { return DelayRoutineBody(); }
    System::Collections::IEnumerator* RestartRoutine() { return RestartRoutineBody(); }
    void Update();
    void FixedUpdate();
    void LateUpdate();
    void OnEnable();
    void ContinueDelay();

    // --- Run cycle ----------------------------------------------------------------------
    void BeginTween();
    void ResolveConflicts();
    void StepTween();
    void AdvanceProgress();
    void FinishTween();
    void RepeatTween();
    void InvokeCallback(const char* key);
    void Discard();

    // --- Targets and steps ---------------------------------------------------------------
    void BuildTargets();
    void SetupValueFloat();
    void SetupValueVector2();
    void SetupValueVector3();
    void SetupValueColor();
    void SetupValueRect();
    void UpdateValueFloat();
    void UpdateValueVector2();
    void UpdateValueVector3();
    void UpdateValueColor();
    void UpdateValueRect();
    // Colour, audio and the one-shot sound.
    void SetupColorTo();
    void UpdateColorTo();
    void SetupAudioTo();
    void UpdateAudioTo();
    void SetupOneShotSound();
    void UpdateOneShotSound();
    // Move, scale and look.
    void SetupMoveTo();
    void UpdateMoveTo();
    void SetupMovePath();
    void UpdateMovePath();
    void SetupMoveBy();
    void UpdateMoveBy();
    void SetupScaleTo();
    void SetupScaleBy();
    void SetupScaleAdd();
    void UpdateScale();
    void SetupLookTo();
    void UpdateLookTo();
    // Rotate, shake and punch.
    void SetupRotateTo();
    void UpdateRotateTo();
    void SetupRotateAdd();
    void SetupRotateBy();
    void UpdateRotateAdd();
    void SetupShakePosition();
    void SetupShakeScale();
    void SetupShakeRotation();
    void UpdateShakePosition();
    void UpdateShakeScale();
    void UpdateShakeRotation();
    void SetupPunchPosition();
    void SetupPunchRotation();
    void SetupPunchScale();
    void UpdatePunchPosition();
    void UpdatePunchRotation();
    void UpdatePunchScale();
    // Degrees: the end moved to the representation reached the short way
    // when value is 1.
    static float AngleLerp(float start, float end, float value);
    // A decaying oscillation: 0 at t = 0 and t = 1.
    static float PunchCurve(float amplitude, float t);
    // `duration` from a distance and the table's speed; a speed that gives no
    // finite, non-negative duration leaves 0 (the tween ends on its next
    // frame) with one warning naming the tween.
    void SetDurationFromSpeed(float distance);
    // `duration` = amount / rate by the same rule (the one-shot sound: the
    // clip's length over the pitch).
    void SetDurationFromRate(float amount, float rate, const char* rateName);

    // --- Fields -------------------------------------------------------------------------------
    System::String* tweenId;
    System::String* kind;
    System::String* variant;
    System::String* tweenName;
    int32_t easeKind;
    float duration;
    float delay;
    LoopKind loopKind;
    bool isRunning;
    bool isPaused;
    float elapsed;
    float progress;
    float delayStartTime;
    bool isLocal;
    bool isRestarting;
    bool isReversed;
    bool resumeAfterPause;
    bool usesPhysics;
    Hashtable* arguments;
    int32_t space;
    EaseCurveFunction easeCurve;
    StepFunction applyStep;
    // [0] from, [1] to, [2] current; the transform kinds add their own slots.
    System::ArrayOf<NuvraEngine::Vector3>* vectorTargets;
    System::ArrayOf<NuvraEngine::Vector2>* vector2Targets;
    // rows x 3 colours, row r at [3r]: from, to, current.
    System::ArrayOf<NuvraEngine::Color>* colorTargets;
    System::ArrayOf<float>* floatTargets;
    System::ArrayOf<NuvraEngine::Rect>* rectTargets;
    TweenSpline* pathSpline;
    NuvraEngine::AudioSource* audioSource;
    NuvraEngine::Vector3 positionBeforeStep;
    NuvraEngine::Vector3 positionAfterStep;
    int32_t colorProperty;
    float lastRealTime;
    bool useRealTime;
    // Set when the delay routine that `Start` waits on ran to its end; a
    // routine stopped by a pause leaves it clear, so `Start` never begins a
    // tween that the resumed delay begins.
    bool delayRanOut;
    // The object this tween runs on, kept from the wake-up: the callbacks of
    // every frame need it, and the component never changes its object.
    NuvraEngine::GameObject* host;
    // Where the update callback's entries sit in `arguments` (-1: absent),
    // found again whenever the table gains or loses an entry: every frame
    // reads them.
    int32_t updateEntriesLayout;
    bool updateIsChild;
    int32_t updateMessageIndex;
    int32_t updateTargetIndex;
    int32_t updateParamsIndex;

private:
    // The physics hand-over: a step's new position (or Euler angles) goes
    // to the body, the transform is put back to where it was before.
    void BeginMoveHandOver();
    void EndMoveHandOver();
    void BeginRotationHandOver();
    void EndRotationHandOver();
    // [1] of the to/by/add builders from the x, y, z entries.
    void AxisEntries(NuvraEngine::Vector3& value, int32_t how);
    void ReadAmplitude();
    Nuvra::Vorpex::ManagedEnumerator StartRoutine();
    Nuvra::Vorpex::ManagedEnumerator DelayRoutineBody();
    Nuvra::Vorpex::ManagedEnumerator RestartRoutineBody();
    bool HasReachedEnd() const;
    void RefreshUpdateEntries();
    // Writes the value steps' current value under `TweenArgKey::UpdateParams`.
    void WriteUpdateParams(System::Object* value);
    void SendCallback(const char* key, int32_t messageIndex, int32_t targetIndex, int32_t paramsIndex);
};

// Registers the tween library's classes (the component and its enums).
void RegisterTweenClasses();
} // namespace Game
