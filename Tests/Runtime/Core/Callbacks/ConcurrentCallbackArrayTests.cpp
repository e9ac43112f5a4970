#include "Runtime/Core/Callbacks/ConcurrentCallbackArray.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace Nuvra
{
namespace
{
struct HeldCall
{
    std::atomic<bool> m_Entered{false};
    std::atomic<bool> m_Release{false};
    std::atomic<bool> m_Finished{false};
};
HeldCall* s_Held = nullptr;

// Stays inside the call until the test lets it go.
void HoldingCallback()
{
    s_Held->m_Entered.store(true);
    while (!s_Held->m_Release.load())
        std::this_thread::yield();
    s_Held->m_Finished.store(true);
}

// Guards against Unregister returning while another thread is still inside
// the removed function (its owner would then free what the call is using).
TEST(ConcurrentCallbackArrayThreaded, UnregisterReturnsOnlyAfterCallsInFlightHaveFinished)
{
    ConcurrentCallbackArray<void()> array;
    HeldCall held;
    s_Held = &held;
    array.Register(&HoldingCallback);

    std::thread runner([&] { array.Invoke(); });
    while (!held.m_Entered.load())
        std::this_thread::yield();

    bool finishedWhenUnregisterReturned = false;
    std::thread owner([&] {
        array.Unregister(&HoldingCallback);
        finishedWhenUnregisterReturned = held.m_Finished.load();
    });
    // The slot is gone at once; only the return waits for the running call.
    while (array.GetCount() != 0)
        std::this_thread::yield();
    held.m_Release.store(true);

    owner.join();
    runner.join();
    s_Held = nullptr;
    EXPECT_TRUE(finishedWhenUnregisterReturned);
}

ConcurrentCallbackArray<void()>* s_SelfRemovingArray = nullptr;
int s_SelfRemovingCalls = 0;

void RemovesItself()
{
    ++s_SelfRemovingCalls;
    s_SelfRemovingArray->Unregister(&RemovesItself);
}

TEST(ConcurrentCallbackArray, AFunctionMayRemoveItselfWhileRunning)
{
    ConcurrentCallbackArray<void()> array;
    s_SelfRemovingArray = &array;
    s_SelfRemovingCalls = 0;
    array.Register(&RemovesItself);

    array.Invoke(); // must not wait for its own run
    array.Invoke();

    EXPECT_EQ(s_SelfRemovingCalls, 1);
    EXPECT_EQ(array.GetCount(), 0u);
    s_SelfRemovingArray = nullptr;
}
} // namespace
} // namespace Nuvra
