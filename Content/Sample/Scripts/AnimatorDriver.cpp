/*
 * Frame numbers script an Animator here, and the log shows how its state machine answers. Update
 * sets the parameters at two chosen frames; LateUpdate then reads the resulting state and pose,
 * comparing the state with lastState to notice a change. OnAttackHit stands apart from both and
 * logs when an animation event calls it. Update and LateUpdate do nothing on an object without an
 * Animator.
 */
#include "Content/Sample/Scripts/AnimatorDriver.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

constexpr const char* kStates[] = {"Idle", "Run", "Attack"};

// A hash can't be turned back into a name, so each known name is hashed and compared. A state
// added to the controller logs as "(unknown)" until its name joins kStates.
const char* StateName(int32_t hash)
{
    for (const char* name : kStates)
    {
        if (NuvraEngine::Animator::StringToHash(NewString(name)) == hash)
            return name;
    }
    return "(unknown)";
}
} // namespace

void AnimatorDriver::Update()
{
    NuvraEngine::Animator* animator = GetComponent<NuvraEngine::Animator>();
    if (animator == nullptr)
        return;
    const int32_t frame = NuvraEngine::Time::get_frameCount();
    // Equality makes this fire on one frame only; the bool then holds its value until attackAt
    // clears it.
    if (frame == runFrom)
        animator->SetBool(NewString("Run"), true);
    // This comes after the runFrom test, so if both fields name the same frame, "Run" ends that
    // frame false and the trigger is still set.
    if (frame == attackAt)
    {
        animator->SetBool(NewString("Run"), false);
        animator->SetTrigger(NewString("Attack"));
    }
}

void AnimatorDriver::LateUpdate()
{
    NuvraEngine::Animator* animator = GetComponent<NuvraEngine::Animator>();
    if (animator == nullptr)
        return;
    const int32_t frame = NuvraEngine::Time::get_frameCount();
    const int32_t state = animator->GetCurrentAnimatorStateInfo(0).get_shortNameHash();
    char line[200];
    // The change test stands before the logEvery test, so changes are logged even when pose lines
    // are off. The state is sampled once per call, so one entered and left between two calls goes
    // unseen.
    if (state != lastState)
    {
        std::snprintf(line, sizeof(line), "Animator state %s at frame %d", StateName(state), frame);
        NuvraEngine::Debug::Log(NewString(line));
        lastState = state;
    }
    if (logEvery <= 0 || frame % logEvery != 0)
        return;
    NuvraEngine::Transform* root = get_transform();
    const NuvraEngine::Vector3 position = root->get_position();
    // The first child is taken as the body, so the order of the character's children matters.
    NuvraEngine::Transform* body = root->GetChild(0);
    const NuvraEngine::Vector3 bodyPosition = body->get_localPosition();
    const NuvraEngine::Vector3 turn = body->get_localRotation().get_eulerAngles();
    std::snprintf(line, sizeof(line),
                  "Animator frame %d state %d root (%.3f, %.3f, %.3f) body (%.3f, %.3f, %.3f) turn %.1f", frame, state,
                  static_cast<double>(position.x), static_cast<double>(position.y), static_cast<double>(position.z),
                  static_cast<double>(bodyPosition.x), static_cast<double>(bodyPosition.y),
                  static_cast<double>(bodyPosition.z), static_cast<double>(turn.y));
    NuvraEngine::Debug::Log(NewString(line));
}

void AnimatorDriver::OnAttackHit(NuvraEngine::AnimationEvent* event)
{
    // The text comes from the event itself, which lets the log tell apart events that share this
    // handler.
    const Nuvra::EngineString data = Nuvra::Vorpex::StringToUtf8(event->get_data());
    char line[160];
    std::snprintf(line, sizeof(line), "Animator event OnAttackHit '%s' at frame %d", data.c_str(),
                  NuvraEngine::Time::get_frameCount());
    NuvraEngine::Debug::Log(NewString(line));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::AnimatorDriver, "Game", "AnimatorDriver", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(runFrom, kFieldPublic)
    VORPEX_FIELD(attackAt, kFieldPublic)
    VORPEX_FIELD(logEvery, kFieldPublic)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(LateUpdate)
    VORPEX_METHOD(OnAttackHit)
VORPEX_END_CLASS()
