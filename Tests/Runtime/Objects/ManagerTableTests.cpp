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
    const int32_t expected[kManagerCount] = {129, 13, 78, 11, 94, 116, 30, 5,  98,  55,  141, 47, 147, 149,
                                             155, -1, 19, -1, -1, 300, -1, -1, -1, -1, 104, 157, -1};
    for (int32_t index = 0; index < kManagerCount; ++index)
    {
        SCOPED_TRACE(GetManagerClassName(index));
        EXPECT_EQ(GetManagerClassID(index), expected[index]);
    }
    EXPECT_EQ(GetManagerClassID(kManagerCount), -1);
    EXPECT_EQ(GetManagerFromTable(17), nullptr);
}

TEST(ManagerTable, ADestroyedManagerLeavesEveryIndexThatHoldsIt)
{
    Object* timeManager = ProduceStandIn<StandInTimeManager>();
    Object* tagManager = ProduceStandIn<StandInTagManager>();
    SetManagerInTable(kTimeManagerIndex, timeManager);
    SetManagerInTable(kAudioManagerIndex, timeManager);
    SetManagerInTable(kTagManagerIndex, tagManager);
    EXPECT_EQ(GetManagerFromTableRaw(kAudioManagerIndex), timeManager);
    EXPECT_STREQ(GetManagerFromTable(kTagManagerIndex)->GetName(), "TagManager");

    DestroySingleObject(timeManager);
    EXPECT_FALSE(HasManagerInTable(kTimeManagerIndex));
    EXPECT_FALSE(HasManagerInTable(kAudioManagerIndex));
    EXPECT_EQ(GetManagerFromTable(kTagManagerIndex), tagManager);

    DestroySingleObject(tagManager);
    EXPECT_EQ(GetManagerFromTable(kTagManagerIndex), nullptr);
}

TEST(ManagerTable, IndicesOutsideTheTableAndNonManagersAreRefused)
{
    ConsoleCapture console;
    LogCapture log;
    Object* tagManager = ProduceStandIn<StandInTagManager>();
    Object* texture = ProduceStandIn<StandInTexture2D>();

    SetManagerInTable(kManagerCount, tagManager);
    SetManagerInTable(-1, tagManager);
    SetManagerInTable(kTagManagerIndex, texture);
    EXPECT_EQ(log.Entries().size(), 3u);
    EXPECT_EQ(GetManagerFromTableRaw(kManagerCount), nullptr);
    EXPECT_EQ(GetManagerFromTableRaw(-1), nullptr);
    EXPECT_FALSE(HasManagerInTable(kTagManagerIndex));

    SetManagerInTable(kTagManagerIndex, tagManager);
    ClearManagerTable();
    EXPECT_FALSE(HasManagerInTable(kTagManagerIndex));
    EXPECT_EQ(GetManagerClassID(kTagManagerIndex), 78); // class IDs stay

    DestroySingleObject(tagManager);
    DestroySingleObject(texture);
}
} // namespace
} // namespace Nuvra::Testing
