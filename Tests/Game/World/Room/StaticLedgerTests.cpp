// The static ledger: counters move from the first table to the second, a
// missing counter stays missing through the arithmetic, a never-written key
// raises as a dictionary does and changes neither table.

#include "Game/World/Room/StaticLedger.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"

#include <gtest/gtest.h>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using Count = StaticLedger::Count;

Nuvra::Vorpex::ScriptingClass* RaisedClass(void (*action)())
{
    try
    {
        action();
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        return raised.GetException()->GetScriptingClass();
    }
    return nullptr;
}

class StaticLedgerTest : public ::testing::Test
{
protected:
    void SetUp() override { StaticLedger::Reset(); }
};

TEST_F(StaticLedgerTest, SpendAndTransferMoveCountsAndAMissingSideStaysMissing)
{
    struct Case
    {
        const char* name;
        Count first;
        Count second;
        bool spend;
        Count amount;
        Count firstAfter;
        Count secondAfter;
    };
    const Case cases[] = {
        {"spend", 3, 0, true, {}, 2, 1},
        {"spend below zero", 0, 5, true, {}, -1, 6},
        {"transfer", 10, 2, false, 4, 6, 6},
        {"transfer a negative amount", 1, 1, false, -3, 4, -2},
        {"transfer nothing", 10, 2, false, {}, Count(), Count()},
        {"spend from a missing first", Count(), 1, true, {}, Count(), 2},
        {"spend into a missing second", 4, Count(), true, {}, 3, Count()},
    };
    for (const Case& c : cases)
    {
        System::String* key = NewString(c.name);
        StaticLedger::SetFirst(key, c.first);
        StaticLedger::SetSecond(key, c.second);
        if (c.spend)
            StaticLedger::Spend(key);
        else
            StaticLedger::Transfer(key, c.amount);
        // Looked up with a new text of the same characters.
        EXPECT_EQ(StaticLedger::GetFirst(NewString(c.name)), c.firstAfter) << c.name;
        EXPECT_EQ(StaticLedger::GetSecond(NewString(c.name)), c.secondAfter) << c.name;
    }
}

TEST_F(StaticLedgerTest, ANeverWrittenKeyRaisesAndChangesNeitherTableAndResetSecondWritesZero)
{
    const auto keyNotFound = System::Collections::Generic::KeyNotFoundException::VorpexClass();
    EXPECT_EQ(RaisedClass([] { StaticLedger::Spend(NewString("unknown")); }), keyNotFound);
    EXPECT_EQ(RaisedClass([] { StaticLedger::GetSecond(NewString("unknown")); }), keyNotFound);
    EXPECT_EQ(RaisedClass([] { StaticLedger::Spend(nullptr); }), System::ArgumentNullException::VorpexClass());

    // Only the first table knows the key: the transfer raises before it
    // takes anything from the first.
    StaticLedger::SetFirst(NewString("half"), 7);
    EXPECT_EQ(RaisedClass([] { StaticLedger::Transfer(NewString("half"), 2); }), keyNotFound);
    EXPECT_EQ(StaticLedger::GetFirst(NewString("half")), Count(7));

    // Resetting writes the second even for a key it never held.
    StaticLedger::ResetSecond(NewString("half"));
    EXPECT_EQ(StaticLedger::GetSecond(NewString("half")), Count(0));
    StaticLedger::Spend(NewString("half"));
    EXPECT_EQ(StaticLedger::GetFirst(NewString("half")), Count(6));
    EXPECT_EQ(StaticLedger::GetSecond(NewString("half")), Count(1));

    // A reset of the class starts the tables empty again.
    StaticLedger::Reset();
    EXPECT_EQ(RaisedClass([] { StaticLedger::GetFirst(NewString("half")); }), keyNotFound);
}
} // namespace
} // namespace Game::Testing
