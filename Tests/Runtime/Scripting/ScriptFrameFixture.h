#pragma once
// Script components driven frame by frame as the player loop drives them:
// a manual clock, the behaviour managers, the delayed-call manager and the
// script assembly manager, and frames run in the loop's order (mask 4, one
// fixed step with its behaviours and mask 1, the update behaviours, mask
// 2, the late update behaviours, mask 2 again, mask 32 at the end of the
// frame, then the finaliser drain). Test scripts record what they do, with
// the pass it happened in, into Events().

#include "Platform/Vorpex/Finalization.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "ScriptingAPI/Component.h"
#include "Tests/Runtime/Scripting/ScriptManagerScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::ScriptingTests
{
class ScriptFrameClock : public TimeManagerInterface
{
public:
    double GetFixedTime() const override { return m_FixedTime; }
    double GetFrameTime() const override { return m_FrameTime; }
    double GetActiveTime() const override { return m_InFixedStep ? m_FixedTime : m_FrameTime; }
    int32_t GetFrameCount() const override { return m_FrameCount; }

    double m_FixedTime = 0.0;
    double m_FrameTime = 0.0;
    int32_t m_FrameCount = 0;
    bool m_InFixedStep = false;
};

// "<pass> <what>" in order; the pass is "f<frame> <name>" while a frame
// runs ("setup" outside frames).
std::vector<std::string>& Events();
void Record(const std::string& what);

// The native component of a test script.
inline ScriptBehaviour* NativeOf(NuvraEngine::Object* script)
{
    return static_cast<ScriptBehaviour*>(script->m_NativeObject);
}

class ScriptFrameTest : public ::testing::Test
{
protected:
    static constexpr double kFrameLength = 0.02;

    void SetUp() override;
    void TearDown() override;

    // Runs one whole frame.
    void RunFrame();
    void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            RunFrame();
    }
    // A script component of the class on the fixture's game object, added
    // through the component rules (awake as adding awakes it).
    ScriptBehaviour* AddScript(ScriptingClassPtr klass, GameObject* gameObject = nullptr);
    // The component's script instance as its managed class.
    template <class T> static T* InstanceOf(ScriptBehaviour* component)
    {
        return static_cast<T*>(component->GetInstance());
    }
    static int CountCoroutines(const ScriptBehaviour& component);

    ScriptManagerScope m_Scripts;
    ScriptFrameClock m_Clock;
    TimeManagerInterface* m_PreviousClock = nullptr;
    DelayedCallManager* m_Calls = nullptr;
    GameObject* m_GameObject = nullptr;
    int32_t m_GameObjectID = 0;
};
} // namespace Nuvra::ScriptingTests
