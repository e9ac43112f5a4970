/*
 * Turns each animator call into a text line and answers parameter and layer queries from tables
 * that the test fills. Construction puts the object in the global scripting slot, and destruction
 * hands the slot back to its former holder. The setters log first and then share one checked
 * write, so a refused call still appears in the log. All animators share the same speed, layers
 * and parameters; only the last animator's address tells them apart.
 */
#include "Tests/Support/FakeAnimatorScripting.h"

#include <cstdio>

namespace Nuvra::Testing
{
namespace
{
std::string Number(double value)
{
    // The %g format drops trailing zeros and keeps six significant digits, so 1.0f is logged as
    // "1" and 0.5f as "0.5". Expected lines in tests must use that form.
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}
} // namespace

FakeAnimatorScripting::FakeAnimatorScripting() : m_Previous(SetAnimatorScripting(this)) {}

FakeAnimatorScripting::~FakeAnimatorScripting()
{
    // Nested fakes must end in reverse order of creation, or the slot would be left pointing at
    // one that is gone.
    SetAnimatorScripting(m_Previous);
}

void FakeAnimatorScripting::Record(Behaviour& animator, const std::string& line)
{
    // Only the address is kept, so the pointer is good for no longer than the animator itself.
    m_LastAnimator = &animator;
    m_Calls.push_back(line);
}

void FakeAnimatorScripting::SetApplyRootMotion(Behaviour& animator, bool apply)
{
    // std::to_string promotes the bool to int, which makes the logged text "1" or "0".
    Record(animator, "SetApplyRootMotion " + std::to_string(apply));
}

void FakeAnimatorScripting::SetLayerWeight(Behaviour& animator, int32_t layer, float weight)
{
    Record(animator, "SetLayerWeight " + std::to_string(layer) + " " + Number(weight));
}

int32_t FakeAnimatorScripting::GetCurrentStateInfo(Behaviour& animator, int32_t layer,
                                                   AnimatorStateInfo& info)
{
    Record(animator, "GetCurrentStateInfo " + std::to_string(layer));
    // An empty layer table plays the part of an animator without a controller, so even layer 0
    // gets this answer rather than the invalid layer code.
    if (m_Layers.empty())
        return kAnimatorNoController;
    if (layer < 0 || static_cast<size_t>(layer) >= m_Layers.size())
    {
        // What a real animator may leave behind in a record it gave up on.
        info.m_Length = 99.0f;
        return kAnimatorInvalidLayer;
    }
    info = m_Layers[static_cast<size_t>(layer)];
    return kAnimatorSuccess;
}

float FakeAnimatorScripting::GetSpeed(Behaviour& animator)
{
    Record(animator, "GetSpeed");
    return m_Speed;
}

void FakeAnimatorScripting::SetSpeed(Behaviour& animator, float speed)
{
    Record(animator, "SetSpeed " + Number(speed));
    m_Speed = speed;
}

void FakeAnimatorScripting::Play(Behaviour& animator, int32_t stateHash, int32_t layer, float normalizedTime,
                                 float transitionDuration, float transitionTime)
{
    Record(animator, "Play " + std::to_string(stateHash) + " " + std::to_string(layer) + " " +
                         Number(normalizedTime) + " " + Number(transitionDuration) + " " +
                         Number(transitionTime));
}

int32_t FakeAnimatorScripting::Write(int32_t hash, ParameterType type, int32_t value)
{
    // The checks run from general to specific, and the first that fails decides the code: a bool
    // written to a curve-driven trigger reports the type mismatch, not the curve. A failed write
    // leaves the stored value as it was.
    if (m_Parameters.empty())
        return kAnimatorNoController;
    const auto found = m_Parameters.find(hash);
    if (found == m_Parameters.end())
        return kAnimatorParameterNotFound;
    if (found->second.m_Type != type)
        return kAnimatorTypeMismatch;
    if (found->second.m_ControlledByCurve)
        return kAnimatorParameterControlledByCurve;
    found->second.m_Value = value;
    return kAnimatorSuccess;
}

int32_t FakeAnimatorScripting::SetBool(Behaviour& animator, int32_t nameHash, bool value)
{
    Record(animator, "SetBool " + std::to_string(nameHash) + " " + std::to_string(value));
    return Write(nameHash, kBool, value ? 1 : 0);
}

int32_t FakeAnimatorScripting::SetInteger(Behaviour& animator, int32_t nameHash, int32_t value)
{
    Record(animator, "SetInteger " + std::to_string(nameHash) + " " + std::to_string(value));
    return Write(nameHash, kInt, value);
}

int32_t FakeAnimatorScripting::SetTrigger(Behaviour& animator, int32_t nameHash)
{
    Record(animator, "SetTrigger " + std::to_string(nameHash));
    // The trigger stays at 1 after this, as no method here consumes it.
    return Write(nameHash, kTrigger, 1);
}

int32_t FakeAnimatorScripting::GetBool(Behaviour& animator, int32_t nameHash, bool& value)
{
    Record(animator, "GetBool " + std::to_string(nameHash));
    // Same order as in Write but without the curve check, since a curve-driven parameter can still
    // be read. On failure the caller's value is not touched.
    if (m_Parameters.empty())
        return kAnimatorNoController;
    const auto found = m_Parameters.find(nameHash);
    if (found == m_Parameters.end())
        return kAnimatorParameterNotFound;
    if (found->second.m_Type != kBool)
        return kAnimatorTypeMismatch;
    value = found->second.m_Value != 0;
    return kAnimatorSuccess;
}

void FakeAnimatorScripting::Update(Behaviour& animator, float deltaTime)
{
    Record(animator, "Update " + Number(deltaTime));
}
} // namespace Nuvra::Testing
