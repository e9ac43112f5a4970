// AsyncOperation from scripts: the calls on a live operation, the "GetRef"
// refusal of a zero handle, the finaliser's one release, and coroutines
// that yield an operation: resumed by its completion, continued next frame
// when it is finished or missing, a second waiter refused, and a stopped
// or destroyed waiter dropped from the operation at once.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Player/Bindings/AsyncOperationBindings.h"
#include "Runtime/Scripting/Coroutine.h"
#include "ScriptingAPI/Platform/AsyncOperation.h"
#include "Tests/Runtime/Player/Bindings/PlayerBindingsTestSupport.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::PlayerBindingTests
{
using ScriptingTests::NativeOf;
using ScriptingTests::Record;

// A script component whose coroutine yields the operation it is given.
class OperationWaiter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OperationWaiter, NuvraEngine::ScriptBehaviour)
    Vorpex::ManagedEnumerator Wait(System::Object* operation, const char* name)
    {
        Record(std::string(name) + " waits");
        co_yield operation;
        Record(std::string(name) + " resumes");
    }
};

VORPEX_BEGIN_CLASS(OperationWaiter, "Tests", "OperationWaiter", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()

namespace
{
using ScriptingTests::CatchManaged;
using ScriptingTests::Events;
using Events_ = std::vector<std::string>;

// Operations outlive the tests that made them (their managed objects are
// finalised later), so they count into process-wide state.
int s_DestroyedOperations = 0;

class TestOperation final : public AsyncOperation
{
public:
    TestOperation() : AsyncOperation(kMemDefault) {}
    ~TestOperation() override { ++s_DestroyedOperations; }
    float GetProgress() const override { return 0.25f; }
    int32_t GetPriority() const override { return m_Priority; }
    void SetPriority(int32_t priority) override { m_Priority = priority; }
    bool GetAllowSceneActivation() const override { return m_AllowActivation; }
    void SetAllowSceneActivation(bool allow) override { m_AllowActivation = allow; }

    int32_t m_Priority = 3;
    bool m_AllowActivation = true;
};

TestOperation* NewOperation()
{
    return NUVRA_NEW(TestOperation, kMemDefault)();
}

// The managed face of the operation, holding a reference of its own.
NuvraEngine::AsyncOperation* ManagedOf(AsyncOperation* operation)
{
    operation->AddRef();
    return static_cast<NuvraEngine::AsyncOperation*>(CreateManagedAsyncOperation(operation));
}

TEST(AsyncOperationBindings, TheCallsReachTheOperation)
{
    TestOperation* operation = NewOperation();
    NuvraEngine::AsyncOperation* managed = ManagedOf(operation);
    EXPECT_FALSE(managed->get_isDone());
    EXPECT_EQ(managed->get_progress(), 0.25f);
    managed->set_priority(7);
    EXPECT_EQ(managed->get_priority(), 7);
    managed->set_allowSceneActivation(false);
    EXPECT_FALSE(operation->m_AllowActivation);
    EXPECT_FALSE(managed->get_allowSceneActivation());
    operation->SetDone();
    EXPECT_TRUE(managed->get_isDone());

    LogCapture log;
    ConsoleCapture quiet;
    managed->set_priority(-5);
    EXPECT_EQ(managed->get_priority(), 0);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Priority can't be set to negative value");
    EXPECT_EQ(log.Entries()[0].m_LogType, kLogTypeError);
    AsyncOperation::Release(operation);
}

TEST(AsyncOperationBindings, AZeroHandleRaisesGetRefFromEveryCall)
{
    auto* managed = static_cast<NuvraEngine::AsyncOperation*>(
        Vorpex::AllocateObjectOrRaise(NuvraEngine::AsyncOperation::VorpexClass()));
    ASSERT_EQ(managed->m_NativeHandle, nullptr);
    const std::vector<std::pair<const char*, void (*)(NuvraEngine::AsyncOperation*)>> calls = {
        {"get_isDone", [](NuvraEngine::AsyncOperation* m) { m->get_isDone(); }},
        {"get_progress", [](NuvraEngine::AsyncOperation* m) { m->get_progress(); }},
        {"get_priority", [](NuvraEngine::AsyncOperation* m) { m->get_priority(); }},
        {"set_priority", [](NuvraEngine::AsyncOperation* m) { m->set_priority(1); }},
        {"get_allowSceneActivation", [](NuvraEngine::AsyncOperation* m) { m->get_allowSceneActivation(); }},
        {"set_allowSceneActivation", [](NuvraEngine::AsyncOperation* m) { m->set_allowSceneActivation(true); }},
        {"InternalDestroy", [](NuvraEngine::AsyncOperation* m) { m->InternalDestroy(); }},
    };
    for (const auto& [name, call] : calls)
    {
        const ScriptingTests::RaisedException raised = CatchManaged([&, call = call] { call(managed); });
        EXPECT_EQ(raised.m_ClassName, "NullReferenceException") << name;
        EXPECT_EQ(raised.m_Message, "GetRef") << name;
    }

    // A negative priority is reported before the receiver is looked at.
    LogCapture log;
    ConsoleCapture quiet;
    EXPECT_EQ(CatchManaged([&] { managed->set_priority(-1); }).m_Message, "GetRef");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Priority can't be set to negative value");
    // Something the collector's finaliser can give back.
    managed->m_NativeHandle = NewOperation();
}

TEST(AsyncOperationBindings, TheFinaliserGivesBackExactlyOneReference)
{
    const int destroyedBefore = s_DestroyedOperations;
    TestOperation* operation = NewOperation();           // ours
    NuvraEngine::AsyncOperation* managed = ManagedOf(operation); // and the managed object's
    managed->Finalize();
    EXPECT_EQ(s_DestroyedOperations, destroyedBefore);   // ours is still held
    EXPECT_EQ(managed->m_NativeHandle, operation);        // the handle stays
    AsyncOperation::Release(operation);
    EXPECT_EQ(s_DestroyedOperations, destroyedBefore + 1);
    // Something the collector's finaliser can give back.
    managed->m_NativeHandle = NewOperation();
}

// --- Coroutines yielding operations ---------------------------------------------

class OperationYield : public ScriptingTests::ScriptFrameTest
{
protected:
    void SetUp() override
    {
        ScriptFrameTest::SetUp();
        m_Waiter = AddScript(OperationWaiter::VorpexClass());
        m_Operation = NewOperation();
        m_Managed = ManagedOf(m_Operation);
    }
    void TearDown() override
    {
        AsyncOperation::Release(m_Operation);
        ScriptFrameTest::TearDown();
    }

    // Starts a coroutine of the waiter yielding the operation; its handle.
    ScriptingObjectPtr StartWaiting(const char* name, System::Object* operation = nullptr)
    {
        OperationWaiter* waiter = InstanceOf<OperationWaiter>(m_Waiter);
        return m_Waiter->StartCoroutine_Auto(
            waiter->Wait(operation != nullptr ? operation : m_Managed, name).Get());
    }

    void Complete()
    {
        m_Operation->SetDone();
        AsyncOperation::InvokeCoroutineCallback(m_Operation);
    }

    ScriptBehaviour* m_Waiter = nullptr;
    TestOperation* m_Operation = nullptr;
    NuvraEngine::AsyncOperation* m_Managed = nullptr;
};

TEST_F(OperationYield, AWaitingCoroutineResumesWhenTheOperationCompletes)
{
    ASSERT_NE(StartWaiting("A"), nullptr);
    EXPECT_TRUE(m_Operation->HasCoroutineCallback());
    RunFrames(3);
    EXPECT_EQ(Events(), (Events_{"setup A waits"}));
    Complete();
    EXPECT_EQ(Events(), (Events_{"setup A waits", "between A resumes"}));
    EXPECT_EQ(CountCoroutines(*m_Waiter), 0);
}

TEST_F(OperationYield, AFinishedOrMissingOperationContinuesNextFrame)
{
    auto* missing = static_cast<NuvraEngine::AsyncOperation*>(
        Vorpex::AllocateObjectOrRaise(NuvraEngine::AsyncOperation::VorpexClass()));
    m_Operation->SetDone();
    StartWaiting("finished");
    StartWaiting("missing", missing);
    EXPECT_FALSE(m_Operation->HasCoroutineCallback());
    RunFrame();
    EXPECT_EQ(Events(), (Events_{"setup finished waits", "setup missing waits", "f1 after-update finished resumes",
                                 "f1 after-update missing resumes"}));
    missing->m_NativeHandle = NewOperation(); // for its finaliser
}

TEST_F(OperationYield, ASecondWaiterIsRefusedAndContinuesNextFrame)
{
    LogCapture log;
    StartWaiting("A");
    StartWaiting("B");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "This asynchronous operation is already being yielded from another "
                                          "coroutine. An asynchronous operation can only be yielded once.");
    EXPECT_EQ(log.Entries()[0].m_LogType, kLogTypeError);
    RunFrame();
    Complete();
    EXPECT_EQ(Events(), (Events_{"setup A waits", "setup B waits", "f1 after-update B resumes", "between A resumes"}));
}

// Regression: a stopped waiter stayed on the operation, which later resumed
// a record whose component was gone ("Coroutine continue failure") and
// released it a second time.
TEST_F(OperationYield, AStoppedOrDestroyedWaiterIsDroppedFromTheOperation)
{
    for (const bool destroy : {false, true})
    {
        if (m_Waiter == nullptr)
            m_Waiter = AddScript(OperationWaiter::VorpexClass());
        Events().clear();
        ScriptingObjectPtr handle = StartWaiting("A");
        ASSERT_NE(handle, nullptr);
        Coroutine* record = GetCoroutineOfHandle(handle);
        if (destroy)
        {
            DestroyObjectChecked(m_Waiter, false);
            m_Waiter = nullptr;
        }
        else
            m_Waiter->StopAllCoroutines();
        // The continuation's clean-up ran: the record has ended and the
        // operation no longer carries it.
        EXPECT_TRUE(record->m_DoneRunning) << destroy;
        EXPECT_FALSE(m_Operation->HasCoroutineCallback()) << destroy;

        LogCapture log;
        AsyncOperation::InvokeCoroutineCallback(m_Operation);
        RunFrame();
        EXPECT_TRUE(log.Entries().empty()) << destroy;
        ASSERT_EQ(Events().size(), 1u) << destroy; // "A waits" only
        EXPECT_NE(Events()[0].find("A waits"), std::string::npos);
        static_cast<NuvraEngine::Coroutine*>(handle)->Finalize();
    }
}
} // namespace
} // namespace Nuvra::PlayerBindingTests
