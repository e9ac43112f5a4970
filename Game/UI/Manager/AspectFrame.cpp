// The aspect frame: a clamped value applied to one axis of the transform,
// at once or eased on the UI manager (so a transition outlives the panel
// that asked for it).

#include "Game/UI/Manager/AspectFrame.h"

#include "Game/Combat/GameUtil.h"
#include "Game/UI/Manager/UiManager.h"

#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>

namespace Game
{
void AspectFrame::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    maxAspect = 1.77778f;
    minAspect = 1.33333f;
    defaultTime = 0.3f;
    // Lies below the default minimum of 1.33333, so with these defaults the first SetAspect never
    // matches it and does apply a scale.
    current = 1.0f;
}

void AspectFrame::InitPendingTime()
{
    if (scaleX)
        pendingTime = defaultTime;
}

void AspectFrame::StopTransition()
{
    // The routine has to be stopped on the behaviour that started it. If that host has been
    // destroyed, only the two references are cleared.
    if (transition != nullptr && NuvraEngine::Object::op_Implicit(transitionHost))
        transitionHost->StopCoroutine(transition);
    transition = nullptr;
    transitionHost = nullptr;
}

void AspectFrame::SetAspect(int32_t easeKind, bool unscaledTime, float value, float duration)
{
    // Comes before the equality test, so asking for the present value still cancels a running
    // transition: at 1.5 on the way to 1.77778, a request for 1.5 freezes the frame there.
    StopTransition();
    // Needs minAspect to be no greater than maxAspect, since std::clamp is undefined otherwise.
    const float clamped = std::clamp(value, minAspect, maxAspect);
    if (clamped == current)
        return;
    // Only a duration of exactly 0, or touch mode, skips the easing; a negative duration still
    // eases, over kMinimumDuration.
    if (duration != 0.0f && !UiManager::TouchMode())
    {
        UiManager* manager = UiManager::get_Instance();
        NuvraEngine::ScriptBehaviour* host =
            NuvraEngine::Object::op_Implicit(manager) ? static_cast<NuvraEngine::ScriptBehaviour*>(manager) : this;
        transitionHost = host;
        transition = host->StartCoroutine(TransitionRoutine(easeKind, unscaledTime, clamped, duration));
        return;
    }
    Apply(clamped);
}

void AspectFrame::ResetToOne()
{
    StopTransition();
    // Apply does not clamp, which is how the scale gets to 1 although the default range starts at
    // 1.33333.
    Apply(1.0f);
}

void AspectFrame::Apply(float value)
{
    // Outside play neither the transform nor current changes, so the two stay in step.
    if (!NuvraEngine::Application::get_isPlaying())
        return;
    get_transform()->set_localScale(scaleX ? NuvraEngine::Vector3(value, 1.0f, 1.0f)
                                           : NuvraEngine::Vector3(1.0f, value, 1.0f));
    current = value;
}

Nuvra::Vorpex::ManagedEnumerator AspectFrame::TransitionRoutine(int32_t easeKind, bool unscaledTime, float target,
                                                                float duration)
{
    // Progress gained per second. A duration of 0.5 gives 2, so frames of 0.125 s move progress by
    // 0.25 and the fourth one ends the transition; a duration of 0.05 counts as 0.1 and gives 10.
    const float rate = 1.0f / std::max(kMinimumDuration, duration);
    const float start = current;
    float progress = 0.0f;
    co_yield nullptr;
    while (true)
    {
        // The UI manager may be running this routine, so it can be resumed after the frame itself
        // is destroyed.
        if (!NuvraEngine::Object::op_Implicit(this))
            co_return;
        progress += rate * (unscaledTime ? NuvraEngine::Time::get_unscaledDeltaTime()
                                         : NuvraEngine::Time::get_deltaTime());
        // Clamped so that a long last frame cannot overshoot; the end test follows the call, so
        // the final position is applied before the loop ends.
        Apply(NuvraEngine::Mathf::Lerp(start, target, GameUtil::Ease(easeKind, NuvraEngine::Mathf::Clamp01(progress))));
        if (progress >= 1.0f)
            break;
        co_yield nullptr;
    }
    transition = nullptr;
    transitionHost = nullptr;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::AspectFrame, "Game", "AspectFrame", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(scaleX, kFieldPublic)
    VORPEX_FIELD(maxAspect, kFieldPublic)
    VORPEX_FIELD(minAspect, kFieldPublic)
    VORPEX_FIELD(defaultTime, kFieldPublic)
    VORPEX_FIELD(current, kFieldPublic)
    VORPEX_FIELD(transition, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(normalAspect, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pendingTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(transitionHost, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(SetAspect)
    VORPEX_METHOD(StopTransition)
    VORPEX_METHOD(ResetToOne)
    VORPEX_METHOD(Apply)
    VORPEX_METHOD(get_Current)
    VORPEX_METHOD(get_NormalAspect)
    VORPEX_METHOD(set_NormalAspect)
    VORPEX_METHOD(get_PendingTime)
    VORPEX_METHOD(set_PendingTime)
VORPEX_END_CLASS()
