/*
 * Checks the rules of the callback arrays by registering plain functions that append to the shared
 * list s_Calls, then comparing that list with the expected sequence after Invoke. The typed tests
 * run each rule on both the plain and the concurrent array. Plain function pointers carry no
 * state, so callbacks that change an array during a run reach it through a static pointer, which
 * the test sets before the run and clears afterwards. The last test does a round trip through the
 * process-wide global callbacks.
 */
#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Callbacks/ConcurrentCallbackArray.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Every function records its number; 64 + 1 distinct functions come from
// the template below.
std::vector<int> s_Calls;

// Each N gives a function with its own address, which is how the array tells entries apart. The
// record holds both number and argument: Numbered<3> called with 7 adds 3007.
template <int N>
void Numbered(int argument)
{
    s_Calls.push_back(N * 1000 + argument);
}

// The fold over the comma operator runs from left to right, so the functions are registered in the
// order 0, 1, 2 and so on.
template <class Array, int... N>
void RegisterNumbered(Array& array, std::integer_sequence<int, N...>)
{
    (array.Register(&Numbered<N>), ...);
}

// s_Calls is shared by all tests in the file, so it is emptied before and after each one.
template <class Array>
class CallbackArrayRules : public testing::Test
{
protected:
    void SetUp() override { s_Calls.clear(); }
    void TearDown() override { s_Calls.clear(); }
    Array m_Array;
};

// The plain array and the one any thread may run follow the same rules.
using ArrayKinds = testing::Types<CallbackArray<void(int)>, ConcurrentCallbackArray<void(int)>>;
TYPED_TEST_SUITE(CallbackArrayRules, ArrayKinds);

TYPED_TEST(CallbackArrayRules, The65thRegistrationIsRefusedAndTheFirst64RunInOrder)
{
    LogCapture log;
    ConsoleCapture console;
    RegisterNumbered(this->m_Array, std::make_integer_sequence<int, 64>());
    ASSERT_TRUE(log.Entries().empty());

    // Number 64 is the 65th function, since counting starts at 0. It must leave one log entry and
    // change nothing in the array.
    this->m_Array.Register(&Numbered<64>);

    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message, "Callback registration failed. Increase kMaxCallback.");
    EXPECT_EQ(entries[0].m_Mode, 0x11u);
    EXPECT_EQ(this->m_Array.GetCount(), 64u);
    EXPECT_FALSE(this->m_Array.Contains(&Numbered<64>));

    this->m_Array.Invoke(7);
    ASSERT_EQ(s_Calls.size(), 64u);
    // Position i must hold function i, so the last entry is 63 * 1000 + 7 = 63007.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(s_Calls[static_cast<size_t>(i)], i * 1000 + 7);
}

TYPED_TEST(CallbackArrayRules, UnregisteringKeepsTheOrderOfTheOthers)
{
    this->m_Array.Register(&Numbered<1>);
    this->m_Array.Register(&Numbered<2>);
    this->m_Array.Register(&Numbered<3>);

    this->m_Array.Unregister(&Numbered<2>);
    this->m_Array.Unregister(&Numbered<9>); // never registered: ignored
    this->m_Array.Invoke(0);

    EXPECT_EQ(s_Calls, (std::vector<int>{1000, 3000}));
    EXPECT_EQ(this->m_Array.GetCount(), 2u);
}

TYPED_TEST(CallbackArrayRules, ADuplicateIsAddedAgainAndRemovedOneAtATime)
{
    this->m_Array.Register(&Numbered<1>);
    this->m_Array.Register(&Numbered<2>);
    this->m_Array.Register(&Numbered<1>);

    this->m_Array.Invoke(0);
    EXPECT_EQ(s_Calls, (std::vector<int>{1000, 2000, 1000}));

    s_Calls.clear();
    this->m_Array.Unregister(&Numbered<1>); // the first occurrence
    this->m_Array.Invoke(0);
    EXPECT_EQ(s_Calls, (std::vector<int>{2000, 1000}));
}

// A variable template, so each kind of array has a pointer of its own.
template <class Array>
Array* s_GrowingArray = nullptr;

// The Contains check keeps a later call from adding Numbered<5> a second time.
template <class Array>
void RegistersAnother(int argument)
{
    s_Calls.push_back(argument);
    if (!s_GrowingArray<Array>->Contains(&Numbered<5>))
        s_GrowingArray<Array>->Register(&Numbered<5>);
}

TYPED_TEST(CallbackArrayRules, AFunctionRegisteredDuringARunIsCalledInTheSamePass)
{
    using Array = TypeParam;
    s_GrowingArray<Array> = &this->m_Array;
    this->m_Array.Register(&RegistersAnother<Array>);

    this->m_Array.Invoke(1);

    // 5001 is Numbered<5> called with the same argument 1, which shows that the pass reached the
    // entry added behind it.
    EXPECT_EQ(s_Calls, (std::vector<int>{1, 5001}));
    s_GrowingArray<Array> = nullptr;
}

CallbackArray<void(int)>* s_ShrinkingArray = nullptr;

void UnregistersItself(int argument)
{
    s_Calls.push_back(argument);
    s_ShrinkingArray->Unregister(&UnregistersItself);
}

// The entry that moves into the place of a function unregistering itself
// during a run is skipped in that pass, and runs in the next.
TEST(CallbackArray, TheEntryMovingIntoAnUnregisteredPlaceSkipsThatPass)
{
    s_Calls.clear();
    CallbackArray<void(int)> array;
    s_ShrinkingArray = &array;
    array.Register(&Numbered<1>);
    array.Register(&UnregistersItself);
    array.Register(&Numbered<3>);
    array.Register(&Numbered<4>);

    // UnregistersItself sits at index 1 and records the plain argument 0. Its removal moves
    // Numbered<3> from index 2 to 1, and the pass goes on to index 2, where Numbered<4> now
    // stands.
    array.Invoke(0);
    EXPECT_EQ(s_Calls, (std::vector<int>{1000, 0, 4000}));

    s_Calls.clear();
    array.Invoke(0);
    EXPECT_EQ(s_Calls, (std::vector<int>{1000, 3000, 4000}));
    s_ShrinkingArray = nullptr;
    s_Calls.clear();
}

TEST(GlobalCallbacks, HasFortyTwoArraysThatAllAcceptRegistrations)
{
    EXPECT_EQ(kGlobalCallbackArrayCount, 42);
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    EXPECT_EQ(&callbacks, &GetGlobalCallbacks());

    // One array of each signature kind, registered, run and left empty again.
    static int pauseCalls = 0;
    // Static locals can be used by a lambda without a capture, and only a lambda without captures
    // converts to a function pointer.
    static bool lastPause = false;
    void (*onPause)(bool) = [](bool paused) {
        ++pauseCalls;
        lastPause = paused;
    };
    callbacks.m_PauseStateChanged.Register(onPause);
    callbacks.m_PauseStateChanged.Invoke(true);
    callbacks.m_PauseStateChanged.Unregister(onPause);
    // Runs after the removal: a callback still registered would raise the count to 2 and turn
    // lastPause to false.
    callbacks.m_PauseStateChanged.Invoke(false);
    EXPECT_EQ(pauseCalls, 1);
    EXPECT_TRUE(lastPause);

    static int contextCalls = 0;
    // Packs both arguments into one number, so swapped ones would show: 1 and 8 give 1 * 10 + 8 =
    // 18, the other way round 81.
    void (*onContext)(int, int) = [](int destroyed, int rendererKind) { contextCalls += destroyed * 10 + rendererKind; };
    callbacks.m_GraphicsContextChanged.Register(onContext);
    callbacks.m_GraphicsContextChanged.Invoke(1, 8);
    callbacks.m_GraphicsContextChanged.Unregister(onContext);
    EXPECT_EQ(contextCalls, 18);
    EXPECT_EQ(callbacks.m_GraphicsContextChanged.GetCount(), 0u);
}
} // namespace
} // namespace Nuvra
