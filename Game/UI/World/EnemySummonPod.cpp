/*
 * Moves the visual in local space with two coroutines, separately from the pod's own transform.
 * Start begins the rise at once; the sink waits for a call to SinkAndDestroy, frees the body to
 * physics, and ends by destroying the whole pod.
 */
#include "Game/UI/World/EnemySummonPod.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Object;
using NuvraEngine::Time;
using NuvraEngine::Vector3;

void EnemySummonPod::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    jitter = 0.1f;
    jitterInterval = 0.1f;
}

void EnemySummonPod::Start()
{
    StartCoroutine(RiseRoutine());
}

Nuvra::Vorpex::ManagedEnumerator EnemySummonPod::RiseRoutine()
{
    if (!Object::op_Implicit(visual))
        co_return;
    NuvraEngine::Transform* moved = visual->get_transform();
    // Put below its resting place before the first yield, so it isn't shown at rest for a frame
    // before rising.
    moved->set_localPosition(Vector3(0.0f, -depth, 0.0f));
    const float start = Time::get_time();
    float countdown = jitterInterval;
    Vector3 offset(0.0f, 0.0f, 0.0f);
    co_yield nullptr;
    for (;;)
    {
        countdown -= Time::get_deltaTime();
        if (countdown < 0.0f)
        {
            // The offset holds between draws. With interval 0.1 and frames of 0.03 s the countdown
            // goes 0.07, 0.04, 0.01, -0.02, so the fourth step draws the first offset; before that
            // it is zero.
            countdown = jitterInterval;
            offset = Vector3(NuvraEngine::Random::Range(-jitter, jitter), 0.0f,
                             NuvraEngine::Random::Range(-jitter, jitter));
        }
        // A rise time of 0 (or less) is over at once.
        const float t = riseTime > 0.0f ? (Time::get_time() - start) / riseTime : 1.0f;
        // The transform in moved belongs to visual, which may have been destroyed during the wait.
        if (!Object::op_Implicit(visual))
            co_return;
        // With depth 2 and riseTime 4, one second in gives t = 0.25 and a height of -1.5, plus the
        // jitter.
        moved->set_localPosition(Vector3(0.0f, NuvraEngine::Mathf::Lerp(-depth, 0.0f, t), 0.0f) + offset);
        if (t >= 1.0f)
            break;
        co_yield nullptr;
    }
    // At rest whatever the last jitter was.
    moved->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
}

void EnemySummonPod::SinkAndDestroy()
{
    StartCoroutine(SinkRoutine());
}

Nuvra::Vorpex::ManagedEnumerator EnemySummonPod::SinkRoutine()
{
    if (Object::op_Implicit(body))
        body->set_isKinematic(false);
    co_yield NuvraEngine::WaitForSeconds::New(kSinkDelay);
    const float start = Time::get_time();
    co_yield nullptr;
    for (;;)
    {
        // A rate of 4 makes the sink last a quarter of a second: 0.1 s in, t is 0.4 and the height
        // -0.2. The time runs on without a visual, so the pod is still destroyed.
        const float t = (Time::get_time() - start) * kSinkRate;
        if (Object::op_Implicit(visual))
            visual->get_transform()->set_localPosition(
                Vector3(0.0f, NuvraEngine::Mathf::Lerp(0.0f, -kSinkDepth, t), 0.0f));
        if (t >= 1.0f)
            break;
        co_yield nullptr;
    }
    Object::Destroy(get_gameObject());
}

void EnemySummonPod::ResetChild()
{
    if (Object::op_Implicit(visual))
        visual->get_transform()->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemySummonPod, "Game", "EnemySummonPod", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(body, kFieldPublic)
    VORPEX_FIELD(visual, kFieldPublic)
    VORPEX_FIELD(riseTime, kFieldPublic)
    VORPEX_FIELD(depth, kFieldPublic)
    VORPEX_FIELD(jitter, kFieldPublic)
    VORPEX_FIELD(jitterInterval, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(SinkAndDestroy)
    VORPEX_METHOD(ResetChild)
VORPEX_END_CLASS()
