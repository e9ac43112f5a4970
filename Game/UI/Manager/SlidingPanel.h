#pragma once
// SlidingPanel: moves one object (a curtain or a panel) along three
// anchors, driven by a position that only grows towards its target.
// Opening runs from the middle anchor to the last one; closing restarts at
// -1 and runs from the first anchor to the middle one, so an open-close
// cycle never retraces its path. An animated open darkens the screen at
// once through the UI manager and lets the darkness fade. Motion reads
// unscaled time, so the curtain moves while the game is paused.
//
//   curtain->Show(false);                           // 0.2 -> 1 at openSpeed
//   co_yield curtain->HideAndRunClosing();          // -1 -> 0 at closeSpeed
//
// A curtain closed without the instant flag needs a closeSpeed above 0:
// with 0 it never arrives, and whoever waits on HideAndRunClosing waits
// for ever (the content checks every curtain for it).

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class AnimationCurve;
class Coroutine;
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class SlidingPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SlidingPanel, NuvraEngine::ScriptBehaviour)
public:
    // Where an animated open starts: a fifth of the way in.
    static constexpr float kOpenStart = 0.2f;
    // Alpha per second of the screen overlay's fade after an open.
    static constexpr float kOpenFadeRate = 1.6f;
    static constexpr float kLongOpenFadeRate = 2.0f;
    // The developer keys: close, and open under a slow fade.
    static constexpr int32_t kCloseKey = 286; // F5
    static constexpr int32_t kOpenKey = 289;  // F8
    static constexpr float kDebugFadeRate = 5.0f;

    void ManagedConstructor() override;
    void Update();

    void Show(bool instant);
    void ShowLongFade();
    void Hide(bool instant);
    // Hide(false) and a routine on the panel that ends once it arrived.
    NuvraEngine::Coroutine* HideAndRunClosing();
    void SetTarget(float value);
    void SetPosition(float value);
    void SetPositionAndTarget(float value);
    void SnapOpen();
    bool IsMoving() { return position != target; }
    bool IsClosed() { return target == 0.0f && position == 0.0f; }
    float Shape(float t);
    void ApplyPosition();

    Nuvra::Vorpex::ManagedEnumerator WaitUntilArrived();

    // Serialized, in this order.
    bool debugLog;
    float position;
    float target;
    float closeSpeed;
    float openSpeed;
    NuvraEngine::GameObject* movedObject;
    NuvraEngine::Transform* anchorFrom;
    NuvraEngine::Transform* anchorRest;
    NuvraEngine::Transform* anchorOpen;
    bool useCurve;
    int32_t easeKind;
    NuvraEngine::AnimationCurve* moveCurve;

    // Run time: the missing-reference error is logged once.
    bool reportedMissing;

private:
    void StartOpen(float fadeRate);
    void LogDebug(const char* message, bool instant);
};
} // namespace Game
