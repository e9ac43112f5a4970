#pragma once
// KiteTweener: the base of the toolkit's tweens. A tween runs a factor from
// 0 to 1 over its duration (after its delay), through its curve, and each
// kind turns the factor into a value between its from and to (a position,
// rotation, scale, alpha, colour, width or height). Once stops at the end
// and runs the finished list; loop starts over; ping-pong turns round.
// Played in reverse, the factor runs from 1 back to 0. With ignoreTimeScale
// the tween runs on unscaled time, so it moves while the game is paused.
//
//   tween->SetOnFinished(EventDelegate::New(panel, NewString("OnShown")));
//   tween->ResetToBeginning();
//   tween->PlayForward();          // enables it; Update moves it
//   tween->PlayReverse();          // back from where it is now
//   gameObject->SendMessage(NewString(KiteTweener::kPlayMessage));   // every tween on the object plays forward

#include "Kits/Kite/Events/EventDelegate.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/AnimationCurve.h"

#include <cstdint>

namespace Kite
{
enum class TweenStyle : int32_t
{
    Once = 0,
    Loop = 1,
    PingPong = 2,
};

class KiteTweener : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(KiteTweener, NuvraEngine::ScriptBehaviour)
    // The message that starts the tweens of an object forward.
    static constexpr const char* kPlayMessage = "PlayForward";

    void ManagedConstructor() override;

    // Forward or in reverse from where the tween is now; enables it.
    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Back to the start of the current direction (the end when playing in
    // reverse), the value sampled there and the delay to wait again.
    void ResetToBeginning();
    // The direction turned round; enables it.
    void Toggle();
    // The finished list then holds only this entry.
    void SetOnFinished(EventDelegate* entry) { EventDelegate::Set(onFinished, entry); }
    void AddOnFinished(EventDelegate* entry) { EventDelegate::Add(onFinished, entry, false); }

    float get_TweenFactor() const { return factor; }
    void set_TweenFactor(float value);
    // 1 forward, -1 in reverse.
    int32_t get_Direction() const { return amountPerDelta < 0.0f ? -1 : 1; }
    // The value at factor, through the curve, as the tween shows it.
    void Sample(float value, bool isFinished);

    // The tween whose finished list is running; null outside it.
    static KiteTweener* current;

    void Start();
    void Update();

    // Serialized, in this order.
    int32_t style;
    NuvraEngine::AnimationCurve* animationCurve;
    bool ignoreTimeScale;
    float delay;
    float duration;
    int32_t tweenGroup;
    EventDelegate::List* onFinished;

    // Run time.
    bool started;
    float delayLeft;
    float factor;
    float amountPerDelta;

protected:
    // Shows the value (0..1 after the curve) on the target.
    virtual void OnUpdate(float value, bool isFinished)
    {
        (void)value;
        (void)isFinished;
    }

private:
    float StepPerSecond() const;
    void Finish();
};
// The name one caller of the toolkit's operations uses for this class.
using ToolkitTween = KiteTweener;
} // namespace Kite
