/*
 * Checks the global table that gives each manager index a class ID and a slot for a manager
 * object. The slots are shared by the tests, so a test empties what it filled, by destroying the
 * manager or clearing the table.
 */
#include "Runtime/Objects/ManagerTable.h"

#include "Runtime/Objects/GameManager.h"
#include "Tests/Runtime/Objects/StandInClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
TEST(ManagerTable, EachIndexExpectsTheClassOfItsName)
{
    // The position is the manager index, and -1 marks an index without a class. Index 17 is one of
    // these, which is why it is asked for a manager below.
    const int32_t expected[kManagerCount] = {129, 13, 78, 11, 94, 116, 30, 5,  98,  55,  141, 47, 147, 149,
                                             155, -1, 19, -1, -1, 300, -1, -1, -1, -1, 104, 157, -1};
    for (int32_t index = 0; index < kManagerCount; ++index)
    {
        SCOPED_TRACE(GetManagerClassName(index));
        EXPECT_EQ(GetManagerClassID(index), expected[index]);
    }
    // The count is one past the last index and gets the same -1 as an index without a class.
    EXPECT_EQ(GetManagerClassID(kManagerCount), -1);
    EXPECT_EQ(GetManagerFromTable(17), nullptr);
}

TEST(ManagerTable, ADestroyedManagerLeavesEveryIndexThatHoldsIt)
{
    Object* timeManager = ProduceStandIn<StandInTimeManager>();
    Object* audioManager = ProduceStandIn<StandInAudioManager>();
    SetManagerInTable(kTimeManagerIndex, timeManager);
    // A slot takes a manager whose class isn't the one expected for that index, and one manager
    // may sit in several slots. Destroying it therefore has to search the whole table.
    SetManagerInTable(kAudioManagerIndex, timeManager);
    SetManagerInTable(kTagManagerIndex, audioManager);
    EXPECT_EQ(GetManagerFromTableRaw(kAudioManagerIndex), timeManager);
    EXPECT_STREQ(GetManagerFromTable(kTagManagerIndex)->GetName(), "AudioManager");

    DestroySingleObject(timeManager);
    EXPECT_FALSE(HasManagerInTable(kTimeManagerIndex));
    EXPECT_FALSE(HasManagerInTable(kAudioManagerIndex));
    EXPECT_EQ(GetManagerFromTable(kTagManagerIndex), audioManager);

    DestroySingleObject(audioManager);
    EXPECT_EQ(GetManagerFromTable(kTagManagerIndex), nullptr);
}

TEST(ManagerTable, IndicesOutsideTheTableAndNonManagersAreRefused)
{
    ConsoleCapture console;
    LogCapture log;
    Object* audioManager = ProduceStandIn<StandInAudioManager>();
    Object* texture = ProduceStandIn<StandInTexture2D>();

    SetManagerInTable(kManagerCount, audioManager);
    SetManagerInTable(-1, audioManager);
    SetManagerInTable(kTagManagerIndex, texture);
    // One error for each refused call: past the end, below zero, and a texture, which is no
    // manager.
    EXPECT_EQ(log.Entries().size(), 3u);
    EXPECT_EQ(GetManagerFromTableRaw(kManagerCount), nullptr);
    EXPECT_EQ(GetManagerFromTableRaw(-1), nullptr);
    EXPECT_FALSE(HasManagerInTable(kTagManagerIndex));

    SetManagerInTable(kTagManagerIndex, audioManager);
    // Clearing empties the slots but doesn't destroy the managers, so the test still has to do
    // that itself.
    ClearManagerTable();
    EXPECT_FALSE(HasManagerInTable(kTagManagerIndex));
    EXPECT_EQ(GetManagerClassID(kTagManagerIndex), 78); // class IDs stay

    DestroySingleObject(audioManager);
    DestroySingleObject(texture);
}
} // namespace
} // namespace Nuvra::Testing
