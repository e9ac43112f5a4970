// The animator's parameter and state requests: forwarded to the controller
// playables of whatever graph it plays, and the script face's seam over
// them.

#include "Runtime/Animation/Animator.h"

#include "Runtime/Animation/Bindings/AnimatorScripting.h"
#include "Runtime/Animation/Director/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Motivo/ControllerMemory.h"
#include "Runtime/Animation/Motivo/ControllerWorkspace.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include <cmath>

namespace Nuvra
{
namespace
{
// Parameter calls first make sure the list m_ControllerPlayables is filled from the graph's root,
// then cast its entries to controller playables without a check. Float, bool and integer setters
// reach the whole list and merge the result codes; getters, the trigger and the state query ask
// the first entry. Two failures are told apart by code: no graph root, and a graph without
// controller playables. The scripting class at the end turns a Behaviour into an Animator and
// passes these codes on, so both sides have to agree on their values.
AnimatorControllerPlayable* AsController(AnimationPlayable* playable)
{
    return static_cast<AnimatorControllerPlayable*>(playable);
}
} // namespace

// False means there is no graph root. True does not promise a controller playable, so callers that
// read entry 0 also test for an empty list. A filled list is reused as it stands; after a change
// of the graph it has to be emptied before this walk runs again.
bool Animator::CollectControllerPlayables()
{
    auto* root = static_cast<AnimationPlayable*>(m_Playable);
    if (root == nullptr)
        return false;
    if (m_ControllerPlayables.empty())
        root->CollectControllerPlayables(m_ControllerPlayables);
    return true;
}

// The codes are combined with OR and no playable is skipped after a failure. Answers of 0 and c
// give c, so one failing playable is enough to make the result nonzero, while two different
// failures blend into one value.
template <class T> static int32_t SetOnAll(dynamic_array<AnimationPlayable*>& playables, T&& set)
{
    if (playables.empty())
        return Animator::kNoControllerPlayable;
    int32_t code = 0;
    for (AnimationPlayable* playable : playables)
        code |= set(*AsController(playable));
    return code;
}

// The signed hash keeps its bits in the cast to unsigned: -1 becomes 0xFFFFFFFF. The value is
// passed by address and lives until the last playable has been called.
int32_t Animator::SetFloat(int32_t hash, float value)
{
    if (!CollectControllerPlayables())
        return kNoPlayable;
    return SetOnAll(m_ControllerPlayables,
                    [&](AnimatorControllerPlayable& playable) { return playable.SetFloat(uint32_t(hash), &value); });
}

int32_t Animator::SetBool(int32_t hash, bool value)
{
    if (!CollectControllerPlayables())
        return kNoPlayable;
    return SetOnAll(m_ControllerPlayables,
                    [&](AnimatorControllerPlayable& playable) { return playable.SetBool(uint32_t(hash), &value); });
}

int32_t Animator::SetInteger(int32_t hash, int32_t value)
{
    if (!CollectControllerPlayables())
        return kNoPlayable;
    return SetOnAll(m_ControllerPlayables,
                    [&](AnimatorControllerPlayable& playable) { return playable.SetInteger(uint32_t(hash), &value); });
}

// The output is cleared before the checks, so a caller without a playable reads false, not an old
// value. Later entries are not asked when the first one reports an error.
int32_t Animator::GetBool(int32_t hash, bool& value)
{
    value = false;
    if (!CollectControllerPlayables() || m_ControllerPlayables.empty())
        return kNoPlayable;
    return AsController(m_ControllerPlayables[0])->GetBool(uint32_t(hash), &value);
}

int32_t Animator::GetFloat(int32_t hash, float& value)
{
    value = 0.0f;
    if (!CollectControllerPlayables() || m_ControllerPlayables.empty())
        return kNoPlayable;
    return AsController(m_ControllerPlayables[0])->GetFloat(uint32_t(hash), &value);
}

int32_t Animator::GetInteger(int32_t hash, int32_t& value)
{
    value = 0;
    if (!CollectControllerPlayables() || m_ControllerPlayables.empty())
        return kNoPlayable;
    return AsController(m_ControllerPlayables[0])->GetInteger(uint32_t(hash), &value);
}

int32_t Animator::SetTrigger(int32_t hash)
{
    if (!CollectControllerPlayables() || m_ControllerPlayables.empty())
        return kNoPlayable;
    return AsController(m_ControllerPlayables[0])->SetTrigger(uint32_t(hash));
}

void Animator::SetLayerWeight(int32_t layer, float weight)
{
    if (!CollectControllerPlayables())
        return;
    for (AnimationPlayable* playable : m_ControllerPlayables)
    {
        // The index is checked per playable because layer counts may differ within one graph: a
        // layer one controller has can be missing from its neighbour, which is then skipped.
        AnimatorControllerPlayable& controller = *AsController(playable);
        if (controller.ValidateLayerIndex(layer))
            controller.SetLayerWeight(layer, weight);
    }
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer)
{
    AnimatorStateInfo info;
    if (!CollectControllerPlayables() || m_ControllerPlayables.empty())
        return info;
    // A failed query may have written part of the record; replacing it gives the caller the
    // all-zero state info.
    if (!AsController(m_ControllerPlayables[0])->GetAnimatorStateInfo(layer, kCurrentAnimatorState, info))
        info = AnimatorStateInfo();
    return info;
}

void Animator::Play(int32_t stateHash, int32_t layer, float normalizedTime)
{
    // Beyond a graph, this needs a controller asset and the animator's own controller playable.
    // Once these exist, the request goes to the whole list, not just to that playable.
    if (m_Controller.GetInstanceID() == 0 || m_ControllerPlayable == nullptr || !CollectControllerPlayables())
        return;
    for (AnimationPlayable* playable : m_ControllerPlayables)
        AsController(playable)->GotoState(layer, uint32_t(stateHash), normalizedTime, 0.0f, 0.0f);
}

void Animator::SetSpeed(float speed)
{
    // Not greater than 0 (NaN included) stops the animator.
    m_Speed = speed > 0.0f ? speed : 0.0f;
    // m_Speed is stored by now, so a call made before the controller has memory and input still
    // records the speed. The time scale is written just when both exist.
    if (m_Controller.GetInstanceID() != 0 && m_ControllerPlayable != nullptr &&
        m_ControllerPlayable->GetMemory().m_ControllerMemory != nullptr &&
        m_ControllerPlayable->GetMemory().m_ControllerInput != nullptr)
        m_ControllerPlayable->GetMemory().m_ControllerInput->m_TimeScale = m_Speed;
}

void Animator::ReportParameterError(int32_t code, const char* name) const
{
    const char* format = nullptr;
    switch (code)
    {
    case kParameterCurveDriven: format = "Parameter '%s' is controlled by a curve."; break;
    case kParameterNotFound: format = "Parameter '%s' does not exist."; break;
    case kParameterTypeMismatch: format = "Parameter type '%s' does not match."; break;
    default: return; // success, no controller, or several answers at once
    }
    // A null pointer for %s is undefined in printf-style formatting, so a missing name is printed
    // as an empty one.
    NUVRA_LOG_AT(FormatString(format, name != nullptr ? name : "").c_str(), kLogModeWarning, GetInstanceID());
}

// --- The script face's seam ----------------------------------------------------

namespace
{
// A managed Animator whose native object is not an Animator (a stand-in)
// is answered as an animator without a controller.
class AnimatorComponentScripting final : public AnimatorScripting
{
public:
    static Animator* Of(Behaviour& behaviour) { return dynamic_cast<Animator*>(&behaviour); }

    void SetApplyRootMotion(Behaviour& behaviour, bool apply) override
    {
        if (Animator* animator = Of(behaviour))
            animator->SetApplyRootMotion(apply);
    }
    void SetLayerWeight(Behaviour& behaviour, int32_t layer, float weight) override
    {
        if (Animator* animator = Of(behaviour))
            animator->SetLayerWeight(layer, weight);
    }
    // Success means that a playable is set, not that the layer was found: a failed layer query
    // yields a zeroed info with the success code. Without a playable the caller's info stays
    // untouched.
    int32_t GetCurrentStateInfo(Behaviour& behaviour, int32_t layer, AnimatorStateInfo& info) override
    {
        Animator* animator = Of(behaviour);
        if (animator == nullptr || animator->GetPlayable() == nullptr)
            return kAnimatorNoController;
        info = animator->GetCurrentAnimatorStateInfo(layer);
        return kAnimatorSuccess;
    }
    float GetSpeed(Behaviour& behaviour) override
    {
        Animator* animator = Of(behaviour);
        // An object that is no Animator reports 1, the neutral playback speed.
        return animator != nullptr ? animator->GetSpeed() : 1.0f;
    }
    void SetSpeed(Behaviour& behaviour, float speed) override
    {
        if (Animator* animator = Of(behaviour))
            animator->SetSpeed(speed);
    }
    void Play(Behaviour& behaviour, int32_t stateHash, int32_t layer, float normalizedTime, float, float) override
    {
        if (Animator* animator = Of(behaviour))
            animator->Play(stateHash, layer, normalizedTime);
    }
    int32_t SetBool(Behaviour& behaviour, int32_t nameHash, bool value) override
    {
        Animator* animator = Of(behaviour);
        return animator != nullptr ? animator->SetBool(nameHash, value) : kAnimatorNoController;
    }
    int32_t SetInteger(Behaviour& behaviour, int32_t nameHash, int32_t value) override
    {
        Animator* animator = Of(behaviour);
        return animator != nullptr ? animator->SetInteger(nameHash, value) : kAnimatorNoController;
    }
    int32_t SetTrigger(Behaviour& behaviour, int32_t nameHash) override
    {
        Animator* animator = Of(behaviour);
        return animator != nullptr ? animator->SetTrigger(nameHash) : kAnimatorNoController;
    }
    int32_t GetBool(Behaviour& behaviour, int32_t nameHash, bool& value) override
    {
        Animator* animator = Of(behaviour);
        if (animator == nullptr)
            return kAnimatorNoController;
        // Animator::GetBool clears its output even when it fails. Reading into a local first keeps
        // the caller's value unchanged unless the code is success.
        bool read = false;
        const int32_t code = animator->GetBool(nameHash, read);
        if (code == kAnimatorSuccess)
            value = read;
        return code;
    }
    void Update(Behaviour& behaviour, float deltaTime) override
    {
        if (Animator* animator = Of(behaviour))
            animator->Update(deltaTime);
    }
};

AnimatorComponentScripting s_AnimatorComponentScripting;
} // namespace

void InstallAnimatorScripting()
{
    // The registered object has static storage and no fields, so the pointer stays valid after
    // this call, and installing it again changes nothing.
    SetAnimatorScripting(&s_AnimatorComponentScripting);
}
} // namespace Nuvra
