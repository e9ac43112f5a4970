/*
 * Plays a banner through three timed phases, enter, hold and leave, and then has its panel
 * destroyed. Start launches Play, which runs two SlideX coroutines side by side in each phase and
 * waits for the second part's. Both slides of a phase get the same duration, so waiting for one is
 * enough. Each phase starts from the x where the previous one ended, which keeps the parts from
 * jumping.
 */
#include "Game/Run/Widgets/SlidingBanner.h"

#include "Game/Core/Support/UnscaledClock.h"
#include "Game/UI/Manager/UiServices.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Vector3;

bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

void SetShown(NuvraEngine::GameObject* object, bool shown)
{
    if (Alive(object))
        object->SetActive(shown);
}

// Without a usable curve the raw progress is returned, which makes the slide linear.
float Shape(NuvraEngine::AnimationCurve* curve, float progress)
{
    const bool keyed = curve != nullptr && curve->get_keys() != nullptr && curve->get_keys()->GetLength() > 0;
    return keyed ? curve->Evaluate(progress) : progress;
}
} // namespace

void SlidingBanner::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // The default off-screen positions lie evenly on both sides of local x 0.
    LeftX = -1024.0f;
    RightX = 1024.0f;
}

void SlidingBanner::Start() { StartCoroutine(Play()); }

// The two objects are switched as opposites: one is active while the parts enter or leave, the
// other while they hold.
void SlidingBanner::ShowMoving(bool moving)
{
    SetShown(MovingObject, moving);
    SetShown(HoldObject, !moving);
}

Nuvra::Vorpex::ManagedEnumerator SlidingBanner::SlideX(NuvraEngine::GameObject* part, NuvraEngine::AnimationCurve* curve,
                                                       float from, float to, float duration)
{
    if (!Alive(part))
        co_return;
    float progress = 0.0f;
    // No duration: the end at once (1/0 is an endless rate, and with a
    // zero frame time the progress would be no number at all).
    const float rate = duration > 0.0f ? 1.0f / duration : 0.0f;
    // Kept for the whole slide: x alone is animated, and y and z are written back from this start
    // on each step.
    const Vector3 start = part->get_transform()->get_localPosition();
    co_yield nullptr;
    while (true)
    {
        // The part can be destroyed while the coroutine is waiting, so it is tested again after
        // each yield.
        if (!Alive(part))
            co_return;
        // With a duration of 0.5 the rate is 2, so a frame of 0.1 seconds adds 0.2 and the slide
        // takes about five moving frames. A rate of 0 finishes in one.
        progress = rate > 0.0f ? progress + UnscaledClock::GetDeltaTime() * rate : 1.0f;
        const float x = rate > 0.0f ? NuvraEngine::Mathf::Lerp(from, to, Shape(curve, progress)) : to;
        part->get_transform()->set_localPosition(Vector3(x, start.y, start.z));
        // Tested after the position is set, so the final place is written before the slide ends.
        if (progress >= 1.0f)
            co_return;
        co_yield nullptr;
    }
}

Nuvra::Vorpex::ManagedEnumerator SlidingBanner::Play()
{
    ShowMoving(true);
    StartCoroutine(SlideX(FirstPart, EnterLeaveCurve, LeftX, FirstRestX, EnterTime));
    // The second part sets the length of the phase; were it absent, its slide would end without
    // using up the duration. EnterFromRight affects this part alone, as the first always goes from
    // left to right.
    co_yield StartCoroutine(SlideX(SecondPart, EnterLeaveCurve, EnterFromRight ? RightX : LeftX, SecondRestX, EnterTime));

    ShowMoving(false);
    StartCoroutine(SlideX(FirstPart, FirstHoldCurve, FirstRestX, FirstHoldEndX, HoldTime));
    co_yield StartCoroutine(SlideX(SecondPart, SecondHoldCurve, SecondRestX, SecondHoldEndX, HoldTime));

    ShowMoving(true);
    StartCoroutine(SlideX(FirstPart, EnterLeaveCurve, FirstHoldEndX, RightX, LeaveTime));
    // The second part leaves on the side opposite to its entry.
    co_yield StartCoroutine(SlideX(SecondPart, EnterLeaveCurve, SecondHoldEndX, EnterFromRight ? LeftX : RightX, LeaveTime));

    // Reached after the last awaited slide, so the panel stays for the whole exit.
    GetUiServices().DestroyPanel(Nuvra::Vorpex::NewString(kPanelName), 1);
}
} // namespace Game

// SlideX and Play are not in this table; Play is started directly from Start.
VORPEX_BEGIN_CLASS(Game::SlidingBanner, "Game", "SlidingBanner", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(EnterFromRight, kFieldPublic)
    VORPEX_FIELD(LeftX, kFieldPublic)
    VORPEX_FIELD(RightX, kFieldPublic)
    VORPEX_FIELD(EnterTime, kFieldPublic)
    VORPEX_FIELD(HoldTime, kFieldPublic)
    VORPEX_FIELD(LeaveTime, kFieldPublic)
    VORPEX_FIELD(EnterLeaveCurve, kFieldPublic)
    VORPEX_FIELD(FirstPart, kFieldPublic)
    VORPEX_FIELD(FirstRestX, kFieldPublic)
    VORPEX_FIELD(FirstHoldEndX, kFieldPublic)
    VORPEX_FIELD(FirstHoldCurve, kFieldPublic)
    VORPEX_FIELD(SecondPart, kFieldPublic)
    VORPEX_FIELD(SecondRestX, kFieldPublic)
    VORPEX_FIELD(SecondHoldEndX, kFieldPublic)
    VORPEX_FIELD(SecondHoldCurve, kFieldPublic)
    VORPEX_FIELD(MovingObject, kFieldPublic)
    VORPEX_FIELD(HoldObject, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(GetTotalDuration)
VORPEX_END_CLASS()
