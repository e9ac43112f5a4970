#pragma once
// SlidingBanner: the panel piece that announces a floor. When the panel
// starts, two parts slide in from off-screen, drift, slide out again, and
// the panel is then destroyed by its name. It runs on unscaled time, so a
// paused or slowed game does not hold it; the floor state reads its total
// length to know how long to wait.
//
//   float wait = banner->GetTotalDuration();   // EnterTime + HoldTime + LeaveTime

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class AnimationCurve;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class SlidingBanner : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SlidingBanner, NuvraEngine::ScriptBehaviour)
public:
    // The panel the banner sits on.
    static constexpr const char* kPanelName = "FloorBanner";

    void ManagedConstructor() override;
    void Start();
    float GetTotalDuration() { return EnterTime + HoldTime + LeaveTime; }
    // The part's local x from `from` to `to` along the curve over the
    // duration, one step per frame; the first frame only takes the start.
    // A duration of 0 or less puts the part at `to` on its first moving
    // frame; a curve without keys is the straight line.
    static Nuvra::Vorpex::ManagedEnumerator SlideX(NuvraEngine::GameObject* part, NuvraEngine::AnimationCurve* curve,
                                                   float from, float to, float duration);
    Nuvra::Vorpex::ManagedEnumerator Play();

    bool EnterFromRight;
    float LeftX;
    float RightX;
    float EnterTime;
    float HoldTime;
    float LeaveTime;
    NuvraEngine::AnimationCurve* EnterLeaveCurve;
    NuvraEngine::GameObject* FirstPart;
    float FirstRestX;
    float FirstHoldEndX;
    NuvraEngine::AnimationCurve* FirstHoldCurve;
    NuvraEngine::GameObject* SecondPart;
    float SecondRestX;
    float SecondHoldEndX;
    NuvraEngine::AnimationCurve* SecondHoldCurve;
    NuvraEngine::GameObject* MovingObject;
    NuvraEngine::GameObject* HoldObject;

private:
    void ShowMoving(bool moving);
};
} // namespace Game
