/*
 * Checks how AsyncOperation runs, drops and replaces a coroutine continuation, and when its
 * reference count destroys it. The fixture puts a fake instance ID lookup in place, makes one
 * behaviour and one operation, and empties the shared event list that the continuation functions
 * append to. A test sets a continuation, invokes it or cleans it up, and compares the whole list,
 * so order and number of calls are checked together. TearDown releases the operation while the
 * fake lookup is still installed, because the fixture's members outlive that call. The last two
 * tests use no fixture and count destructions in a local variable.
 */
#include "Runtime/Player/AsyncOperation.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Player/InstanceIDLookup.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Stands in for the object model: behaviours are plain addresses with IDs,
// and a destroyed one no longer dereferences.
class FakeObjectModel : public InstanceIDLookup
{
public:
    // The lookup is process-wide, so the one found here is kept and put back by the destructor.
    // Instances must therefore end in the reverse order of their creation.
    FakeObjectModel() { m_Previous = SetInstanceIDLookup(this); }
    ~FakeObjectModel() override { SetInstanceIDLookup(m_Previous); }

    // The number of IDs handed out so far picks the slot: the first behaviour gets slot 0, the
    // second slot 1, and there are eight. No object is constructed there, so the pointer serves as
    // an identity and must not be dereferenced.
    Object* MakeBehaviour(int32_t instanceID)
    {
        Object* object = reinterpret_cast<Object*>(&m_Storage[m_IDs.size()]);
        m_IDs[object] = instanceID;
        m_Alive[instanceID] = object;
        return object;
    }
    // Only the living entry goes. The address keeps its ID, so GetInstanceID still answers for a
    // destroyed behaviour while Dereference returns null for it.
    void Destroy(Object* object) { m_Alive.erase(m_IDs.at(object)); }

    int32_t GetInstanceID(const Object& object) override { return m_IDs.at(&object); }
    Object* Dereference(int32_t instanceID) override
    {
        auto found = m_Alive.find(instanceID);
        return found != m_Alive.end() ? found->second : nullptr;
    }

private:
    alignas(16) char m_Storage[8][16] = {};
    std::map<const Object*, int32_t> m_IDs;
    std::map<int32_t, Object*> m_Alive;
    InstanceIDLookup* m_Previous = nullptr;
};

class TestOperation : public AsyncOperation
{
public:
    // The counter belongs to the caller and is written by the destructor, so it must outlive the
    // last reference to the operation.
    explicit TestOperation(int* destroyed) : AsyncOperation(kMemDefault), m_Destroyed(destroyed) {}
    ~TestOperation() override { ++*m_Destroyed; }
    float GetProgress() const override { return m_Progress; }
    float m_Progress = 0.25f;

private:
    int* m_Destroyed;
};

// What the continuation functions saw, in order.
std::vector<std::string> s_Events;
Object* s_ResumedBehaviour = nullptr;

// The user data must be a C string. Tests pass literals through const_cast because the parameter
// is a plain void pointer; neither function writes to them.
void Resume(Object* behaviour, void* userData)
{
    s_ResumedBehaviour = behaviour;
    s_Events.push_back(std::string("resume ") + static_cast<const char*>(userData));
}

void Release(void* userData) { s_Events.push_back(std::string("cleanup ") + static_cast<const char*>(userData)); }

class AsyncOperationContinuation : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Events.clear();
        s_ResumedBehaviour = nullptr;
        // The new operation carries one reference, which the single Release in TearDown gives
        // back.
        m_Operation = NUVRA_NEW(TestOperation, kMemDefault)(&m_Destroyed);
        m_Behaviour = m_Objects.MakeBehaviour(12);
    }
    void TearDown() override
    {
        AsyncOperation::Release(m_Operation);
        // Exactly one: zero would mean that a continuation had left an extra reference behind.
        EXPECT_EQ(m_Destroyed, 1);
    }

    FakeObjectModel m_Objects;
    int m_Destroyed = 0;
    TestOperation* m_Operation = nullptr;
    Object* m_Behaviour = nullptr;
};

TEST_F(AsyncOperationContinuation, ResumesALiveBehaviourThenCleansUpOnce)
{
    AsyncOperation::SetCoroutineCallback(m_Operation, &Resume, m_Behaviour, const_cast<char*>("A"), &Release);
    m_Operation->SetDone();

    AsyncOperation::InvokeCoroutineCallback(m_Operation);
    AsyncOperation::InvokeCoroutineCallback(m_Operation); // nothing left to run
    // The invocation has already run the clean-up, so this call must not run it a second time.
    AsyncOperation::CleanupCoroutineCallback(m_Operation);

    EXPECT_EQ(s_Events, (std::vector<std::string>{"resume A", "cleanup A"}));
    EXPECT_EQ(s_ResumedBehaviour, m_Behaviour);
    EXPECT_FALSE(m_Operation->HasCoroutineCallback());
}

TEST_F(AsyncOperationContinuation, ADestroyedBehaviourIsNotResumedButItsCleanupRuns)
{
    AsyncOperation::SetCoroutineCallback(m_Operation, &Resume, m_Behaviour, const_cast<char*>("A"), &Release);
    // Destroyed after the continuation was set, so whether the behaviour lives has to be decided
    // at the invocation, not when it was recorded.
    m_Objects.Destroy(m_Behaviour);

    AsyncOperation::InvokeCoroutineCallback(m_Operation);

    EXPECT_EQ(s_Events, (std::vector<std::string>{"cleanup A"}));
}

TEST_F(AsyncOperationContinuation, CleanupRunsOnlyTheCleanupAndNothingWithoutAContinuation)
{
    // Nothing has been set yet, so both calls must do nothing.
    AsyncOperation::CleanupCoroutineCallback(m_Operation);
    AsyncOperation::InvokeCoroutineCallback(m_Operation);
    EXPECT_TRUE(s_Events.empty());

    AsyncOperation::SetCoroutineCallback(m_Operation, &Resume, m_Behaviour, const_cast<char*>("A"), &Release);
    // Cleaning up also removes the continuation: the invocation that follows finds nothing to
    // resume.
    AsyncOperation::CleanupCoroutineCallback(m_Operation);
    AsyncOperation::InvokeCoroutineCallback(m_Operation);

    EXPECT_EQ(s_Events, (std::vector<std::string>{"cleanup A"}));
}

TEST_F(AsyncOperationContinuation, ClearingWithNullsRunsNothing)
{
    AsyncOperation::SetCoroutineCallback(m_Operation, &Resume, m_Behaviour, const_cast<char*>("A"), &Release);

    // Replacing a continuation with nulls drops it without its clean-up, so "cleanup A" never
    // appears.
    AsyncOperation::SetCoroutineCallback(m_Operation, nullptr, nullptr, nullptr, nullptr);
    AsyncOperation::InvokeCoroutineCallback(m_Operation);
    AsyncOperation::CleanupCoroutineCallback(m_Operation);

    EXPECT_TRUE(s_Events.empty());
}

// The continuation function receives just the behaviour and its user data, so the operation to
// yield again reaches it through these globals.
AsyncOperation* s_YieldedAgain = nullptr;
Object* s_YieldingBehaviour = nullptr;

// The resumed coroutine yields the same operation once more.
void ResumeAndYieldAgain(Object* behaviour, void* userData)
{
    Resume(behaviour, userData);
    AsyncOperation::SetCoroutineCallback(s_YieldedAgain, &Resume, s_YieldingBehaviour, const_cast<char*>("B"),
                                         &Release);
}

// Guards against the invocation clearing the callback after running it,
// which would wipe the continuation the resumed coroutine just installed
// (that coroutine would never resume and its cleanup would never run).
TEST_F(AsyncOperationContinuation, AContinuationInstalledByTheResumedCoroutineSurvives)
{
    s_YieldedAgain = m_Operation;
    s_YieldingBehaviour = m_Behaviour;
    AsyncOperation::SetCoroutineCallback(m_Operation, &ResumeAndYieldAgain, m_Behaviour, const_cast<char*>("A"),
                                         &Release);

    // While this runs, "B" is installed before the clean-up of "A" happens. That clean-up must
    // still use the function and data of "A", and "B" must be left for the second invocation.
    AsyncOperation::InvokeCoroutineCallback(m_Operation);
    EXPECT_TRUE(m_Operation->HasCoroutineCallback());
    AsyncOperation::InvokeCoroutineCallback(m_Operation);

    EXPECT_EQ(s_Events, (std::vector<std::string>{"resume A", "cleanup A", "resume B", "cleanup B"}));
    // TearDown may destroy the operation, so its address is not kept in a global beyond the test.
    s_YieldedAgain = nullptr;
}

TEST(AsyncOperation, TheLastReleaseDestroysTheOperation)
{
    int destroyed = 0;
    TestOperation* operation = NUVRA_NEW(TestOperation, kMemDefault)(&destroyed);
    // The count goes from one to two, so the first Release leaves one reference and the second
    // destroys the operation.
    operation->AddRef();

    AsyncOperation::Release(operation);
    EXPECT_EQ(destroyed, 0);
    AsyncOperation::Release(operation);
    EXPECT_EQ(destroyed, 1);
    // Releasing null is allowed and does nothing.
    AsyncOperation::Release(nullptr);
}
// Through the base: progress is the operation's own, priority stays 0 and
// scene activation stays allowed whatever is set.
TEST(AsyncOperation, TheBaseAnswersItsQueriesThroughTheSubclass)
{
    int destroyed = 0;
    TestOperation* test = NUVRA_NEW(TestOperation, kMemDefault)(&destroyed);
    // The queries go through a base pointer: GetProgress reaches the override, while TestOperation
    // leaves priority and scene activation to the base.
    AsyncOperation* operation = test;
    test->m_Progress = 0.5f;
    EXPECT_FLOAT_EQ(operation->GetProgress(), 0.5f);
    operation->SetPriority(7);
    EXPECT_EQ(operation->GetPriority(), 0);
    operation->SetAllowSceneActivation(false);
    EXPECT_TRUE(operation->GetAllowSceneActivation());
    EXPECT_FALSE(operation->IsDone());
    test->SetDone();
    EXPECT_TRUE(operation->IsDone());
    AsyncOperation::Release(operation);
    EXPECT_EQ(destroyed, 1);
}
} // namespace
} // namespace Nuvra
