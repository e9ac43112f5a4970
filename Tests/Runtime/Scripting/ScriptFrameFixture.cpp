/*
 * Sets up the managers, clock and game object that script tests share, and steps them by hand one
 * frame at a time. SetUp must run first, because RunFrame and AddScript use the managers and the
 * object it makes, and TearDown takes them down again. RunFrame rewrites the shared s_Pass label
 * before each stage, and Record puts that label in front of the text a script reports, so an event
 * shows the stage it came from.
 */
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"

#include "Runtime/Objects/MessageHandler.h"

namespace Nuvra::ScriptingTests
{
namespace
{
std::string s_Pass = "setup";
} // namespace

std::vector<std::string>& Events()
{
    static std::vector<std::string> s_Events;
    return s_Events;
}

void Record(const std::string& what)
{
    Events().push_back(s_Pass + " " + what);
}

void ScriptFrameTest::SetUp()
{
    Events().clear();
    s_Pass = "setup";
    m_PreviousClock = SetTimeManagerInterface(&m_Clock);
    InitializeBehaviourManagers();
    m_Calls = static_cast<DelayedCallManager*>(
        ProduceObject(ClassIDs::DelayedCallManager, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInTable(kDelayedCallManagerIndex, m_Calls);
    m_GameObject = CreateGameObjectWithTransform("Hero");
    m_GameObjectID = m_GameObject->GetInstanceID();
}

void ScriptFrameTest::TearDown()
{
    // A test may have destroyed the game object from a script.
    if (Object* gameObject = FindInObjectIDMap(m_GameObjectID))
        DestroyGameObjectHierarchy(*static_cast<GameObject*>(gameObject));
    DestroySingleObject(m_Calls); // tear-down; leaves the table
    CleanupBehaviourManagers();
    SetTimeManagerInterface(m_PreviousClock);
    Vorpex::RunPendingFinalizers();
    s_Pass = "setup";
}

void ScriptFrameTest::RunFrame()
{
    ++m_Clock.m_FrameCount;
    m_Clock.m_FrameTime += kFrameLength;
    // The count has already gone up, so the first frame is labelled "f1"; after two frames
    // m_FrameTime is 0.04.
    const std::string frame = "f" + std::to_string(m_Clock.m_FrameCount);

    s_Pass = frame + " start";
    m_Calls->Update(kRunStartupFrame);

    // While this flag is set, GetActiveTime answers with the fixed time, so it must be cleared
    // again before the update stage.
    m_Clock.m_InFixedStep = true;
    m_Clock.m_FixedTime += kFrameLength;
    s_Pass = frame + " fixed";
    GetFixedBehaviourManager().Update();
    m_Calls->Update(kRunFixedFrameRate);
    m_Clock.m_InFixedStep = false;

    s_Pass = frame + " update";
    GetBehaviourManager().Update();
    s_Pass = frame + " after-update";
    m_Calls->Update(kRunDynamicFrameRate);
    s_Pass = frame + " late";
    GetLateBehaviourManager().Update();
    s_Pass = frame + " after-late";
    m_Calls->Update(kRunDynamicFrameRate);
    s_Pass = frame + " end";
    m_Calls->Update(kEndOfFrame);

    s_Pass = frame + " drain";
    Vorpex::RunPendingFinalizers();
    s_Pass = "between";
}

ScriptBehaviour* ScriptFrameTest::AddScript(ScriptingClassPtr klass, GameObject* gameObject)
{
    EngineString error;
    GameObject* target = gameObject != nullptr ? gameObject : m_GameObject;
    Component* component = target->AddComponent(ClassIDs::ScriptBehaviour, klass, &error);
    // A failed expectation does not end the test, so the result is returned even after an error;
    // ScriptLivenessTest::SetUp checks it for null.
    EXPECT_EQ(error, "");
    return static_cast<ScriptBehaviour*>(component);
}

int ScriptFrameTest::CountCoroutines(const ScriptBehaviour& component)
{
    int count = 0;
    const CoroutineListNode& head = component.GetActiveCoroutines();
    // The list is a ring and head is only its anchor, not a coroutine: the walk stops on coming
    // back to it, and a head linked to itself counts 0.
    for (const CoroutineListNode* node = head.m_Next; node != &head; node = node->m_Next)
        ++count;
    return count;
}
} // namespace Nuvra::ScriptingTests
