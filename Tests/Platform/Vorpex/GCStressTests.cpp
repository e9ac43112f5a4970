#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/Vorpex.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Tests/Platform/Vorpex/CleanCollection.h"
#include "Tests/Platform/Vorpex/TestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace Nuvra
{
namespace
{
using namespace VorpexTests;

// Sets the stress interval for one test and puts back the suite's own
// (the stress run of the suite sets it through the environment).
class StressInterval
{
public:
    explicit StressInterval(uint32_t interval) : m_Saved(Vorpex::GetGCStressInterval())
    {
        Vorpex::SetGCStressInterval(interval);
    }
    ~StressInterval() { Vorpex::SetGCStressInterval(m_Saved); }

private:
    uint32_t m_Saved;
};

// Sets or clears an environment variable for one test.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value) : m_Name(name)
    {
        if (const char* saved = std::getenv(name))
            m_Saved = saved;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (m_Saved)
            setenv(m_Name, m_Saved->c_str(), 1);
        else
            unsetenv(m_Name);
    }

private:
    const char* m_Name;
    std::optional<std::string> m_Saved;
};

TEST(GCStress, IntervalFromTheEnvironment)
{
    struct Case
    {
        const char* m_Value;
        uint32_t m_Expected; // 7: the interval set beforehand, left alone
        bool m_Warns;
    };
    const Case cases[] = {
        {"1", 1, false}, {"64", 64, false}, {nullptr, 7, false}, {"", 7, false},
        {"0", 7, true},  {"-3", 7, true},   {"often", 7, true},  {"12x", 7, true},
    };
    StressInterval restore(0);
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_Value != nullptr ? testCase.m_Value : "(unset)");
        ConsoleCapture console;
        LogCapture log;
        ScopedEnvironment environment("NUVRA_GC_STRESS", testCase.m_Value);
        Vorpex::SetGCStressInterval(7);
        Vorpex::ReadGCStressSetting();
        EXPECT_EQ(Vorpex::GetGCStressInterval(), testCase.m_Expected);
        EXPECT_EQ(log.Entries().size(), testCase.m_Warns ? 1u : 0u);
    }
}

TEST(GCStress, CollectsBeforeEveryNthAllocationAndEveryInvocation)
{
    Vorpex::InitializeCollector();
    ScriptingMethodPtr find = TestBase::VorpexClass()->FindMethod("Find", 0, 0);
    ASSERT_NE(find, nullptr);
    TestBase* receiver = Vorpex::New<TestBase>();
    StressInterval stress(4);
    const size_t before = Vorpex::GetCollectionCount();
    for (int i = 0; i < 8; ++i)
        ScriptingStringNew("x");
    EXPECT_EQ(Vorpex::GetCollectionCount() - before, 2u);
    ScriptingObjectPtr exception = nullptr;
    ScriptingMethodInvokeNoArgs(find, receiver, &exception);
    EXPECT_EQ(exception, nullptr);
    // The invocation collected once more (and boxed its result: the 9th allocation).
    EXPECT_EQ(Vorpex::GetCollectionCount() - before, 3u);
}

TEST(GCStress, CountsSmallObjectsTakenFromTheThreadsBatches)
{
    Vorpex::InitializeCollector();
    StressInterval stress(2);
    const size_t before = Vorpex::GetCollectionCount();
    for (int i = 0; i < 6; ++i)
        ASSERT_NE(Vorpex::AllocateManagedMemory(24, true), nullptr);
    EXPECT_EQ(Vorpex::GetCollectionCount() - before, 3u);
}

// A test-only fault: the one reference to a node kept in malloc'd memory,
// which the collector does not scan, disguised so that no conservative
// scan can mistake it for a pointer. A weak handle tells whether the node
// is still there.
struct UnrootedReference
{
    uintptr_t m_Disguised;
    uint32_t m_Weak;
};
constexpr uintptr_t kDisguise = ~uintptr_t(0);

__attribute__((noinline)) UnrootedReference* KeepUnrooted()
{
    auto* reference = static_cast<UnrootedReference*>(NUVRA_MALLOC(kMemDefault, sizeof(UnrootedReference)));
    TestNode* node = Vorpex::New<TestNode>();
    reference->m_Disguised = reinterpret_cast<uintptr_t>(node) ^ kDisguise;
    reference->m_Weak = Vorpex::GCHandleNew(node, Vorpex::GCHandleKind::kWeak);
    return reference;
}

__attribute__((noinline)) bool StillReachesItsNode(const UnrootedReference* reference)
{
    System::Object* target = Vorpex::GCHandleTarget(reference->m_Weak);
    return target != nullptr && reinterpret_cast<uintptr_t>(target) == (reference->m_Disguised ^ kDisguise);
}

TEST(GCStress, FindsADeliberatelyUnrootedReference)
{
    struct Case
    {
        const char* m_Name;
        uint32_t m_Interval;
        bool m_Found;
    };
    const Case cases[] = {
        // Without the mode the fault hides: a few small allocations are far
        // from the heap's next collection.
        {"stress off", 0, false},
        {"stress on", 1, true},
    };
    Vorpex::InitializeCollector();
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_Name);
        StressInterval stress(testCase.m_Interval);
        UnrootedReference* reference = KeepUnrooted();
        ScrubStack();
        // The next allocation, anywhere in the program, is where the mode strikes.
        ScriptingStringNew("next allocation");
        EXPECT_EQ(!StillReachesItsNode(reference), testCase.m_Found);
        Vorpex::GCHandleFree(reference->m_Weak);
        NUVRA_FREE(kMemDefault, reference);
    }
}
} // namespace
} // namespace Nuvra
