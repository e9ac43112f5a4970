#pragma once
// KiteTable: places its children in a table of `columns` columns (0: one
// row), each cell as large as the largest widget bounds in its column and
// row, plus padding; rows go down (or up).
//
//   table->columns = 2; table->padding = Vector2(4, 4);
//   table->Reposition();

#include "Kits/Kite/Controls/KiteLayout.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Kite
{
enum class KiteTableDirection : int32_t
{
    Down = 0,
    Up = 1,
};

class KiteTable : public KiteLayout
{
    VORPEX_CLASS(KiteTable, KiteLayout)
    void Reposition() override;

    // Serialized, after the layout's.
    int32_t columns;
    int32_t direction;
    NuvraEngine::Vector2 padding;
};
} // namespace Kite
