#pragma once
// A stand-in for a script component with "OnAnimatorIK" (the class ID of
// CharacterController); a suite registers its handler before it builds the
// message table:
//
//   RegisterMessageHandler(ClassIDs::CharacterController, kOnAnimatorIK, &IKHandlerScript::OnIK,
//                          kMessageParameterInt);

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Tests/Support/FakeHumanEvaluation.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
// Stands for a script with "OnAnimatorIK": it records each layer it is
// called for and how many skeleton writes the humanoid steps of the fake
// human evaluation had made by then.
class IKHandlerScript : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(IKHandlerScript, ClassIDs::CharacterController, Component)
public:
    IKHandlerScript(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void OnIK(Object& receiver, int32_t, const MessageData& data)
    {
        auto& script = static_cast<IKHandlerScript&>(receiver);
        script.m_Layers.push_back(data.GetInt());
        script.m_WritesBefore.push_back(script.CountWrites());
        if (script.m_Observe)
            script.m_Observe(data.GetInt());
    }
    int CountWrites() const
    {
        return m_Human == nullptr ? 0
                                  : int(std::count(m_Human->m_Calls.begin(), m_Human->m_Calls.end(),
                                                   std::string("HumanTwistDistribute")));
    }
    std::vector<int32_t> m_Layers;
    std::vector<int> m_WritesBefore;
    const FakeHumanEvaluation* m_Human = nullptr;
    // Called with the layer at each call, to look at the pose as it stands.
    std::function<void(int32_t)> m_Observe;
};

} // namespace Nuvra::Testing
