#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/Vorpex.h"
#include "Tests/Platform/Vorpex/CleanCollection.h"
#include "Tests/Platform/Vorpex/TestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
using namespace VorpexTests;

// Makes owners, optionally in a ring, that nothing keeps; answers their tokens.
__attribute__((noinline)) std::vector<int32_t> DropOwners(int count, bool ring)
{
    std::vector<int32_t> tokens;
    TestNativeOwner* first = nullptr;
    TestNativeOwner* previous = nullptr;
    for (int i = 0; i < count; ++i)
    {
        TestNativeOwner* owner = Vorpex::New<TestNativeOwner>();
        owner->m_Token = NextNativeToken();
        tokens.push_back(owner->m_Token);
        if (previous != nullptr)
            previous->m_Partner = owner;
        else
            first = owner;
        previous = owner;
    }
    if (ring && previous != nullptr)
        previous->m_Partner = first;
    return tokens;
}

// Tokens of `tokens` finalised so far, and how many of those ran off the main thread.
struct FinalizedCount
{
    size_t m_Finalized = 0;
    size_t m_OffMainThread = 0;
};

FinalizedCount CountFinalized(const std::vector<int32_t>& tokens)
{
    FinalizedCount count;
    for (const FinalizedToken& finalized : FinalizedTokens())
    {
        if (std::find(tokens.begin(), tokens.end(), finalized.m_Token) == tokens.end())
            continue;
        ++count.m_Finalized;
        if (!finalized.m_OnMainThread)
            ++count.m_OffMainThread;
    }
    return count;
}

TEST(Finalizers, UnreachableOwnersWaitForTheMainThreadDrainCyclesIncluded)
{
    struct Case
    {
        const char* m_Name;
        int m_Count;
        bool m_Ring;
    };
    const Case cases[] = {
        {"single owner", 1, false},
        {"chain of owners", 3, false},
        {"ring of owners", 3, true},
        {"owner that reaches itself", 1, true},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_Name);
        Vorpex::RunPendingFinalizers();
        // Made on a thread that has ended, so no stale copy of an owner's
        // address in this thread's frames or registers keeps one alive.
        std::vector<int32_t> tokens;
        MakeOnAnEndedThread([&] { tokens = DropOwners(testCase.m_Count, testCase.m_Ring); });
        // Found unreachable, but nothing runs until the drain.
        EXPECT_TRUE(CollectAndDrainUntil([&] { return CountFinalized(tokens).m_Finalized == tokens.size(); },
                                         [&] { EXPECT_EQ(CountFinalized(tokens).m_Finalized, 0u); }));
        EXPECT_FALSE(Vorpex::HasPendingFinalizers());
    }
}

TEST(Finalizers, ReachableOwnerIsNotFinalized)
{
    TestNativeOwner* kept = Vorpex::New<TestNativeOwner>();
    kept->m_Token = NextNativeToken();
    const uint32_t handle = Vorpex::GCHandleNew(kept, Vorpex::GCHandleKind::kStrong);
    const std::vector<int32_t> tokens{kept->m_Token};
    kept = nullptr;
    CollectFromCleanStack();
    Vorpex::RunPendingFinalizers();
    EXPECT_EQ(CountFinalized(tokens).m_Finalized, 0u);
    Vorpex::GCHandleFree(handle);
}

TEST(Finalizers, NeverRunOffTheMainThread)
{
    // Started here, so this thread is the main thread when run on its own.
    Vorpex::RunPendingFinalizers();
    ConsoleCapture console;
    LogCapture log;
    std::vector<int32_t> tokens;
    size_t ranOnWorker = 1;
    std::thread worker(
        [&]
        {
            AttachCurrentThreadToScripting(ScriptingCurrentDomain());
            tokens = DropOwners(4, true);
            ScrubStack();
            // The worker collects and allocates (so the collector notices its
            // queue), then tries to drain: it is refused.
            Vorpex::CollectGarbage();
            DropOwners(64, false);
            ranOnWorker = Vorpex::RunPendingFinalizers();
            DetachCurrentThreadFromScripting();
        });
    worker.join();
    EXPECT_EQ(ranOnWorker, 0u);
    EXPECT_EQ(CountFinalized(tokens).m_Finalized, 0u);

    EXPECT_TRUE(
        CollectAndDrainUntil([&] { return CountFinalized(tokens).m_Finalized == tokens.size(); }, [] {}));
    const FinalizedCount count = CountFinalized(tokens);
    EXPECT_EQ(count.m_OffMainThread, 0u);

    std::vector<std::string> asserts;
    for (const LogCapture::Entry& entry : log.Entries())
    {
        if (entry.m_LogType == kLogTypeAssert)
            asserts.push_back(entry.m_Message);
    }
    EXPECT_EQ(asserts, std::vector<std::string>{"RunPendingFinalizers must be called on the main thread"});
}
} // namespace
} // namespace Nuvra
