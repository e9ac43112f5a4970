#pragma once
// Small panel helpers: a close button that removes a named panel after the
// panel's reverse tween, a notice that stays a minimum time and then fades
// after a countdown or a dismissal, and a timer that stops a particle
// system a fixed time after it starts.
//
//   closer->CloseWithTween();        // the panel goes once its tween has played back
//   notice->set_Dismissed(true);     // fades once minTime has passed

#include "ScriptingAPI/Component.h"

namespace Kite
{
class KiteTweener;
class ToolkitRect;
} // namespace Kite

namespace NuvraEngine
{
class ParticleSystem;
}

namespace Game
{
class PanelCloser : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PanelCloser, NuvraEngine::ScriptBehaviour)
public:
    void DestroyNow();
    void CloseWithTween();
    void OnTweenFinished();

    System::String* panelName;
    bool closing;
    Kite::KiteTweener* tween;
};

class TimedNotice : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TimedNotice, NuvraEngine::ScriptBehaviour)
public:
    // Mode in which only a dismissal ends the notice.
    static constexpr int32_t kDismissOnly = 1;

    void ManagedConstructor() override;
    void Start() { Begin(); }
    void Begin();
    void Update();
    void FadeStep();
    void Finish();
    bool get_Dismissed() const { return dismissed; }
    void set_Dismissed(bool value) { dismissed = value; }
    bool get_MinTimeReached() const { return minTimeReached; }
    void set_MinTimeReached(bool value) { minTimeReached = value; }
    void ResetElapsed() { elapsed = 0.0f; }
    void Restart();

    // Serialized, in this order.
    int32_t mode;
    float countdown;
    float fadeSpeed;
    float minTime;
    bool startsVisible;
    NuvraEngine::GameObject* content;
    bool keepAfterFade;

    // Run time.
    Kite::ToolkitRect* fadeRect;
    float elapsed;
    bool dismissed;
    bool minTimeReached;
};

class ParticleStopTimer : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ParticleStopTimer, NuvraEngine::ScriptBehaviour)
public:
    void Start() { Begin(); }
    void Begin();
    void Update();

    NuvraEngine::ParticleSystem* particles;
    float lifetime;
    float stopTime;
};
} // namespace Game
