#pragma once
// BoardGeometry: where a room index stands on the floor's triangular board.
// Row r (from 1) holds the r indices r(r-1)/2 .. r(r+1)/2 - 1; indices from
// 1000 are the extra row beside the board and -1 is the bonus card. Indices
// reach the board from saved runs too, so every answer here is bounded: an
// index that fits no slot is reported as such, never searched for.
//
//   const int32_t row = BoardGeometry::RowOf(index);     // 0: not on the board
//   if (BoardGeometry::SlotOf(index) == BoardSlot::None) ...   // refuse it

#include <cstdint>

namespace Game
{
enum class BoardSlot : int32_t
{
    None,
    Main,
    Extra,
    Bonus,
};

namespace BoardGeometry
{
inline constexpr int32_t kFirstExtraIndex = 1000;
inline constexpr int32_t kBonusIndex = -1;
// Main indices stop below the extra row, so 45 rows hold every one of them
// (row 45 starts at 990).
inline constexpr int32_t kMaxRows = 45;

// The first index of a row (rows 1 .. kMaxRows).
constexpr int32_t RowStart(int32_t row) { return row * (row - 1) / 2; }

// The row of a main index, or 0 for an index outside 0 .. 999.
constexpr int32_t RowOf(int32_t index)
{
    if (index < 0 || index >= kFirstExtraIndex)
        return 0;
    int32_t row = 1;
    while (row < kMaxRows && index >= RowStart(row + 1))
        ++row;
    return row;
}

constexpr BoardSlot SlotOf(int32_t index)
{
    if (index == kBonusIndex)
        return BoardSlot::Bonus;
    if (index >= kFirstExtraIndex)
        return BoardSlot::Extra;
    return index >= 0 ? BoardSlot::Main : BoardSlot::None;
}

// Whether a main index lies in the given row.
constexpr bool IsInRow(int32_t index, int32_t row) { return row > 0 && RowOf(index) == row; }
} // namespace BoardGeometry
} // namespace Game
