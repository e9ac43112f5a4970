// Where a room index stands on the board: the rows of the triangle, the
// extra row and the bonus card, and the indices that fit none of them.

#include "Game/Run/CardMap/BoardGeometry.h"
#include "Game/Run/Generation/RunGenerator.h"

#include <gtest/gtest.h>

#include <climits>

namespace Game::Testing
{
namespace
{
TEST(CardMapGeometry, EveryIndexHasOneSlotAndMainIndicesTheirTriangleRow)
{
    struct Case
    {
        int32_t index;
        BoardSlot slot;
        int32_t row;
    };
    const Case cases[] = {
        {0, BoardSlot::Main, 1},     {1, BoardSlot::Main, 2},     {2, BoardSlot::Main, 2},
        {3, BoardSlot::Main, 3},     {5, BoardSlot::Main, 3},     {6, BoardSlot::Main, 4},
        {34, BoardSlot::Main, 8},    {35, BoardSlot::Main, 8},    {36, BoardSlot::Main, 9},
        {989, BoardSlot::Main, 44},  {990, BoardSlot::Main, 45},  {999, BoardSlot::Main, 45},
        {1000, BoardSlot::Extra, 0}, {1002, BoardSlot::Extra, 0}, {INT_MAX, BoardSlot::Extra, 0},
        {-1, BoardSlot::Bonus, 0},   {-2, BoardSlot::None, 0},    {INT_MIN, BoardSlot::None, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BoardGeometry::SlotOf(c.index), c.slot) << "index " << c.index;
        EXPECT_EQ(BoardGeometry::RowOf(c.index), c.row) << "index " << c.index;
        // The generator places rooms on the same rows.
        EXPECT_EQ(RunGenerator::RowOfPosition(c.index), c.row) << "index " << c.index;
    }
}

TEST(CardMapGeometry, EachRowHoldsAsManyIndicesAsItsNumberAndTheRowsTileTheMainIndices)
{
    int32_t next = 0;
    for (int32_t row = 1; next < BoardGeometry::kFirstExtraIndex; ++row)
    {
        ASSERT_EQ(BoardGeometry::RowStart(row), next) << "row " << row;
        for (int32_t k = 0; k < row && next < BoardGeometry::kFirstExtraIndex; ++k, ++next)
            ASSERT_TRUE(BoardGeometry::IsInRow(next, row)) << "index " << next;
        EXPECT_FALSE(BoardGeometry::IsInRow(next, row)) << "the row after " << row;
    }
    // A search that never ends on outside indices would not reach here.
    EXPECT_FALSE(BoardGeometry::IsInRow(-1, 0));
}
} // namespace
} // namespace Game::Testing
