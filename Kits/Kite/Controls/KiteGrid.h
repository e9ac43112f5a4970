#pragma once
// KiteGrid: places its children in cells of a fixed size, row by row (or
// column by column), maxPerLine to a line (0: one line).
//
//   grid->cellWidth = 60; grid->cellHeight = 40; grid->maxPerLine = 2;
//   grid->set_RepositionNow(true);   // placed in its next update

#include "Kits/Kite/Controls/KiteLayout.h"

#include <cstdint>

namespace Kite
{
enum class KiteArrangement : int32_t
{
    Horizontal = 0,
    Vertical = 1,
};

class KiteGrid : public KiteLayout
{
    VORPEX_CLASS(KiteGrid, KiteLayout)
    void ManagedConstructor() override;
    void Reposition() override;

    // Serialized, after the layout's.
    int32_t arrangement;
    int32_t maxPerLine;
    float cellWidth;
    float cellHeight;
};
} // namespace Kite
