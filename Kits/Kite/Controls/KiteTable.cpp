/*
 * Lays children out in two passes: the first measures them and finds the widest per column and the
 * tallest per row, the second places them. Two are needed because a late row can still widen a
 * column that earlier rows use. Cells fill row by row in GetChildList's order.
 */
#include "Kits/Kite/Controls/KiteTable.h"

#include "Kits/Kite/KiteTools.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <vector>

namespace Kite
{
void KiteTable::Reposition()
{
    KiteLayout::Reposition();
    System::ArrayOf<NuvraEngine::Transform*>* children = GetChildList();
    const int32_t count = children->GetLength();
    // Leaving here also keeps perRow from being 0 in the division below.
    if (count == 0)
        return;
    const int32_t perRow = columns > 0 ? columns : count;
    // Rounds up: 5 children in 2 columns need (5 + 1) / 2 = 3 rows.
    const int32_t rows = (count + perRow - 1) / perRow;
    // Plain bounds (no managed references), sized once from the child count.
    std::vector<NuvraEngine::Bounds> bounds(static_cast<size_t>(count));
    std::vector<float> columnWidth(static_cast<size_t>(perRow), 0.0f), rowHeight(static_cast<size_t>(rows), 0.0f);
    for (int32_t i = 0; i < count; ++i)
    {
        NuvraEngine::Transform* child = (*children)[i];
        // Measured relative to the child itself, so where it stands now does not affect the
        // result.
        bounds[i] = KiteTools::CalculateRelativeWidgetBounds(child, child);
        const NuvraEngine::Vector3 size = bounds[i].get_size();
        columnWidth[i % perRow] = std::fmax(columnWidth[i % perRow], size.x);
        rowHeight[i / perRow] = std::fmax(rowHeight[i / perRow], size.y);
    }
    const bool up = static_cast<KiteTableDirection>(direction) == KiteTableDirection::Up;
    float y = 0.0f;
    for (int32_t row = 0; row < rows; ++row)
    {
        float x = 0.0f;
        for (int32_t column = 0; column < perRow; ++column)
        {
            const int32_t i = row * perRow + column;
            if (i >= count)
                break;
            NuvraEngine::Transform* child = (*children)[i];
            const NuvraEngine::Bounds& b = bounds[i];
            // The child's bounds start at the cell's left edge and its top
            // (going down) or bottom (going up) edge, inside the padding.
            const float left = x + padding.x - b.get_min().x;
            // Going down from y 0 with padding 4, bounds reaching up to 10 give -14, which puts
            // the top edge at -4. Going up, bounds reaching down to -10 give 14 and a bottom edge
            // at 4.
            const float vertical = up ? y + padding.y - b.get_min().y : -y - padding.y - b.get_max().y;
            child->set_localPosition(NuvraEngine::Vector3(left, vertical, child->get_localPosition().z));
            // Padding counts on both sides: after a 50 wide column with padding 4, the next starts
            // 58 further on.
            x += columnWidth[column] + padding.x * 2.0f;
        }
        y += rowHeight[row] + padding.y * 2.0f;
    }
}
} // namespace Kite

VORPEX_BEGIN_CLASS(Kite::KiteTable, "Kite", "KiteTable", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(columns, kFieldPublic)
    VORPEX_FIELD(direction, kFieldPublic)
    VORPEX_FIELD(padding, kFieldPublic)
VORPEX_END_CLASS()
