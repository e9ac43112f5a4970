#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/Vorpex.h"
#include "Tests/Platform/Vorpex/CleanCollection.h"
#include "Tests/Platform/Vorpex/TestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra
{
namespace
{
using namespace VorpexTests;
using Vorpex::CoroutineEnumerator;
using Vorpex::ManagedEnumerator;

constexpr int32_t kNodeCount = 4;
// Enough fresh objects to reuse the memory of any node wrongly reclaimed.
constexpr int kChurnObjects = 1000;

// A native resource held by a coroutine local: its destructor hands it back.
struct NativeGuard
{
    explicit NativeGuard(int* released) : m_Released(released) {}
    NativeGuard(const NativeGuard&) = delete;
    NativeGuard& operator=(const NativeGuard&) = delete;
    ~NativeGuard() { ++*m_Released; }
    int* m_Released;
};

// Makes kNodeCount nodes held only by the frame's locals, yielding each; the
// weak handles let the test see whether they are still alive. At the end
// the body checks every local still holds its own node.
ManagedEnumerator YieldNodes(uint32_t* weakHandles, bool* localsIntact)
{
    TestNode* nodes[kNodeCount] = {};
    for (int32_t i = 0; i < kNodeCount; ++i)
    {
        nodes[i] = Vorpex::New<TestNode>();
        nodes[i]->m_Damage = i + 1;
        weakHandles[i] = Vorpex::GCHandleNew(nodes[i], Vorpex::GCHandleKind::kWeak);
        co_yield nodes[i];
    }
    bool intact = true;
    for (int32_t i = 0; i < kNodeCount; ++i)
        intact =
            intact && nodes[i]->GetScriptingClass() == TestNode::VorpexClass() && nodes[i]->m_Damage == i + 1;
    *localsIntact = intact;
}

__attribute__((noinline)) uint32_t StartYieldNodes(uint32_t* weakHandles, bool* localsIntact)
{
    return Vorpex::GCHandleNew(YieldNodes(weakHandles, localsIntact), Vorpex::GCHandleKind::kStrong);
}

CoroutineEnumerator* EnumeratorBehind(uint32_t handle)
{
    return static_cast<CoroutineEnumerator*>(Vorpex::GCHandleTarget(handle));
}

// One step; answers MoveNext and the Current node's damage (0 for none).
__attribute__((noinline)) bool StepNodes(uint32_t handle, int32_t* currentDamage)
{
    CoroutineEnumerator* enumerator = EnumeratorBehind(handle);
    const bool moved = enumerator->MoveNext();
    const TestNode* current = static_cast<const TestNode*>(enumerator->get_Current());
    *currentDamage = current != nullptr ? current->m_Damage : 0;
    return moved;
}

__attribute__((noinline)) void Churn()
{
    for (int i = 0; i < kChurnObjects; ++i)
        Vorpex::New<TestNode>();
}

__attribute__((noinline)) bool IsAlive(uint32_t weakHandle)
{
    const TestNode* node = static_cast<const TestNode*>(Vorpex::GCHandleTarget(weakHandle));
    return node != nullptr && node->GetScriptingClass() == TestNode::VorpexClass();
}

TEST(CoroutineEnumerators, LocalsSurviveAFullCollectionBetweenSteps)
{
    uint32_t weakHandles[kNodeCount] = {};
    bool localsIntact = false;
    const uint32_t handle = StartYieldNodes(weakHandles, &localsIntact);
    for (int32_t step = 0; step < kNodeCount; ++step)
    {
        int32_t damage = 0;
        ASSERT_TRUE(StepNodes(handle, &damage));
        EXPECT_EQ(damage, step + 1);
        CollectFromCleanStack();
        Churn();
        for (int32_t i = 0; i <= step; ++i)
            EXPECT_TRUE(IsAlive(weakHandles[i])) << "node " << i << " after step " << step;
    }
    int32_t damage = 0;
    EXPECT_FALSE(StepNodes(handle, &damage));
    EXPECT_TRUE(localsIntact);
    EXPECT_TRUE(EnumeratorBehind(handle)->IsFinished());

    // The destroyed frame no longer keeps the earlier nodes: the weak
    // handles above could tell a dead node from a live one.
    CollectFromCleanStack();
    EXPECT_FALSE(IsAlive(weakHandles[0]));
    Vorpex::GCHandleFree(handle);
    for (uint32_t weak : weakHandles)
        Vorpex::GCHandleFree(weak);
}

ManagedEnumerator Letters(const char* letters)
{
    for (const char* letter = letters; *letter != '\0'; ++letter)
        co_yield ScriptingStringNew(std::string(1, *letter).c_str());
}

// Steps an inner enumerator of its own, held only by a local, between its
// own yields; then yields a fresh enumerator itself, for the caller to step.
ManagedEnumerator Bracketed(const char* letters)
{
    co_yield ScriptingStringNew("<");
    CoroutineEnumerator* inner = Letters(letters);
    while (inner->MoveNext())
        co_yield inner->get_Current();
    co_yield ScriptingStringNew(">");
    co_yield Letters("!?").Get();
}

// Steps the enumerator to its end, collecting between steps; strings are
// appended, enumerators stepped in turn (as the engine nests coroutines).
__attribute__((noinline)) void Drain(CoroutineEnumerator* enumerator, std::string* text)
{
    while (enumerator->MoveNext())
    {
        CollectFromCleanStack();
        System::Object* current = enumerator->get_Current();
        if (ScriptingObjectClass(current) == System::String::VorpexClass())
            *text += ScriptingStringToUtf8(current).c_str();
        else if (ScriptingClassIsSubclassOf(ScriptingObjectClass(current),
                                            System::Collections::IEnumerator::VorpexClass()))
        {
            *text += "[";
            Drain(static_cast<CoroutineEnumerator*>(current), text);
            *text += "]";
        }
    }
}

TEST(CoroutineEnumerators, NestedEnumeratorsStepThroughCollections)
{
    std::string text;
    Drain(Bracketed("abc"), &text);
    EXPECT_EQ(text, "<abc>[!?]");
}

ManagedEnumerator RaiseInSecondStep(int* released)
{
    NativeGuard guard(released);
    co_yield nullptr;
    Vorpex::RaiseOverflowException();
}

TEST(CoroutineEnumerators, ExceptionInAStepReachesTheCallerOfMoveNext)
{
    // Resolved as the engine resolves a coroutine's step: the IEnumerator
    // method, then the enumerator's implementation of it.
    ScriptingMethodPtr interfaceMoveNext =
        System::Collections::IEnumerator::VorpexClass()->FindMethod("MoveNext", 0, 0);
    ASSERT_NE(interfaceMoveNext, nullptr);
    int unused = 0;
    ScriptingMethodPtr moveNextByName =
        ScriptingObjectVirtualMethod(RaiseInSecondStep(&unused).Get(), interfaceMoveNext);
    ASSERT_NE(moveNextByName, nullptr);
    EXPECT_EQ(moveNextByName->m_Class, CoroutineEnumerator::VorpexClass());
    for (const bool byInvocation : {false, true})
    {
        SCOPED_TRACE(byInvocation ? "invoked by name" : "called directly");
        int released = 0;
        CoroutineEnumerator* enumerator = RaiseInSecondStep(&released);
        ASSERT_TRUE(enumerator->MoveNext());
        ScriptingClassPtr raisedClass = nullptr;
        if (byInvocation)
        {
            ScriptingObjectPtr exception = nullptr;
            ScriptingMethodInvokeNoArgs(moveNextByName, enumerator, &exception);
            raisedClass = exception != nullptr ? ScriptingObjectClass(exception) : nullptr;
        }
        else
        {
            try
            {
                enumerator->MoveNext();
            }
            catch (const Vorpex::ManagedException& raised)
            {
                raisedClass = ScriptingObjectClass(raised.GetException());
            }
        }
        EXPECT_EQ(raisedClass, System::OverflowException::VorpexClass());
        // The raising step ended the enumerator and destroyed its frame.
        EXPECT_EQ(released, 1);
        EXPECT_TRUE(enumerator->IsFinished());
        EXPECT_FALSE(enumerator->MoveNext());
    }
}

ManagedEnumerator GuardedCount(int* released, int* steps)
{
    NativeGuard guard(released);
    for (int i = 0; i < 3; ++i)
    {
        ++*steps;
        co_yield nullptr;
    }
}

TEST(CoroutineEnumerators, FinishedOrStoppedFramesAreDestroyedAtOnce)
{
    struct Case
    {
        const char* m_Name;
        int m_StepsBeforeStop; // -1: step to the end
        int m_Released;        // the guard exists only once the body has started
        int m_Steps;
    };
    const Case cases[] = {
        {"stepped to the end", -1, 1, 3},
        {"stopped between steps", 2, 1, 2},
        {"stopped before the first step", 0, 0, 0},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_Name);
        int released = 0;
        int steps = 0;
        CoroutineEnumerator* enumerator = GuardedCount(&released, &steps);
        if (testCase.m_StepsBeforeStop < 0)
        {
            while (enumerator->MoveNext())
            {
            }
        }
        else
        {
            for (int i = 0; i < testCase.m_StepsBeforeStop; ++i)
                ASSERT_TRUE(enumerator->MoveNext());
            enumerator->Stop();
        }
        EXPECT_EQ(released, testCase.m_Released);
        EXPECT_EQ(steps, testCase.m_Steps);
        EXPECT_TRUE(enumerator->IsFinished());
        EXPECT_FALSE(enumerator->MoveNext());
        enumerator->Stop(); // stopping a finished enumerator does nothing
        EXPECT_EQ(released, testCase.m_Released);
    }
}

__attribute__((noinline)) void DropAfterOneStep(int* released, int* steps)
{
    CoroutineEnumerator* enumerator = GuardedCount(released, steps);
    enumerator->MoveNext();
}

TEST(CoroutineEnumerators, DroppedUnfinishedEnumeratorReleasesItsResourcesOnTheDrain)
{
    Vorpex::RunPendingFinalizers();
    int released = 0;
    int steps = 0;
    DropAfterOneStep(&released, &steps);
    ASSERT_EQ(steps, 1);
    // A collection alone never releases it: the frame waits for the main
    // thread's drain.
    EXPECT_TRUE(CollectAndDrainUntil([&] { return released != 0; }, [&] { EXPECT_EQ(released, 0); }));
    EXPECT_EQ(released, 1);
    EXPECT_EQ(steps, 1); // destroyed where it stood, not run on
}

ManagedEnumerator StepsItself(CoroutineEnumerator** self, bool* innerResult)
{
    co_yield nullptr;
    *innerResult = (*self)->MoveNext();
    (*self)->Stop();
    co_yield nullptr;
}

TEST(CoroutineEnumerators, SteppingOrStoppingItselfFromItsOwnStepIsRefused)
{
    ConsoleCapture console;
    LogCapture log;
    CoroutineEnumerator* self = nullptr;
    bool innerResult = true;
    self = StepsItself(&self, &innerResult);
    ASSERT_TRUE(self->MoveNext());
    EXPECT_TRUE(self->MoveNext()); // the outer step goes on to the next yield
    EXPECT_FALSE(innerResult);
    EXPECT_FALSE(self->IsFinished());
    std::vector<std::string> errors;
    for (const LogCapture::Entry& entry : log.Entries())
        errors.push_back(entry.m_Message);
    EXPECT_EQ(errors, (std::vector<std::string>{"An enumerator cannot be stepped from inside its own step",
                                                "An enumerator cannot be stopped from inside its own step"}));
    EXPECT_FALSE(self->MoveNext());
}
} // namespace
} // namespace Nuvra
