#pragma once
// An animator for the script face's tests, installed in the AnimatorScripting
// slot for its lifetime: it records every call as a line and keeps typed
// parameters by hash, answering the result codes an animator with a
// controller would (missing, wrong type, driven by a curve), and a fixed
// number of layers whose current state record the test sets.
//
//   FakeAnimatorScripting animator;
//   animator.AddParameter(AnimatorStringToHash("Grounded"), FakeAnimatorScripting::kBool);
//   ... managed calls ...
//   EXPECT_EQ(animator.m_Calls, (std::vector<std::string>{"SetBool 12345 1"}));

#include "Runtime/Animation/Bindings/AnimatorScripting.h"

#include <map>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
class FakeAnimatorScripting final : public AnimatorScripting
{
public:
    enum ParameterType
    {
        kBool,
        kInt,
        kTrigger,
    };
    struct Parameter
    {
        ParameterType m_Type = kBool;
        int32_t m_Value = 0;
        bool m_ControlledByCurve = false;
    };

    FakeAnimatorScripting();
    ~FakeAnimatorScripting() override;
    FakeAnimatorScripting(const FakeAnimatorScripting&) = delete;
    FakeAnimatorScripting& operator=(const FakeAnimatorScripting&) = delete;

    void AddParameter(int32_t hash, ParameterType type, bool controlledByCurve = false)
    {
        m_Parameters[hash] = Parameter{type, 0, controlledByCurve};
    }

    void SetApplyRootMotion(Behaviour& animator, bool apply) override;
    void SetLayerWeight(Behaviour& animator, int32_t layer, float weight) override;
    int32_t GetCurrentStateInfo(Behaviour& animator, int32_t layer, AnimatorStateInfo& info) override;
    float GetSpeed(Behaviour& animator) override;
    void SetSpeed(Behaviour& animator, float speed) override;
    void Play(Behaviour& animator, int32_t stateHash, int32_t layer, float normalizedTime,
              float transitionDuration, float transitionTime) override;
    int32_t SetBool(Behaviour& animator, int32_t nameHash, bool value) override;
    int32_t SetInteger(Behaviour& animator, int32_t nameHash, int32_t value) override;
    int32_t SetTrigger(Behaviour& animator, int32_t nameHash) override;
    int32_t GetBool(Behaviour& animator, int32_t nameHash, bool& value) override;
    void Update(Behaviour& animator, float deltaTime) override;

    std::vector<std::string> m_Calls;
    std::map<int32_t, Parameter> m_Parameters;
    // The current state of every layer; layers past the end are invalid.
    std::vector<AnimatorStateInfo> m_Layers;
    float m_Speed = 1.0f;
    Behaviour* m_LastAnimator = nullptr;

private:
    int32_t Write(int32_t hash, ParameterType type, int32_t value);
    void Record(Behaviour& animator, const std::string& line);

    AnimatorScripting* m_Previous = nullptr;
};
} // namespace Nuvra::Testing
