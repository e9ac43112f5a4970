/*
 * Lays the children out in fixed cells, taking them in the order and with the filtering that
 * KiteLayout::GetChildList gives. Two counters, the place in the line and the line number, are
 * turned into a local position for each child.
 */
#include "Kits/Kite/Controls/KiteGrid.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Kite
{
void KiteGrid::ManagedConstructor()
{
    KiteLayout::ManagedConstructor();
    cellWidth = 200.0f;
    cellHeight = 200.0f;
}

void KiteGrid::Reposition()
{
    KiteLayout::Reposition();
    System::ArrayOf<NuvraEngine::Transform*>* children = GetChildList();
    const bool horizontal = static_cast<KiteArrangement>(arrangement) == KiteArrangement::Horizontal;
    int32_t along = 0, across = 0;
    for (int32_t i = 0; i < children->GetLength(); ++i)
    {
        NuvraEngine::Transform* child = (*children)[i];
        // Only x and y are laid out; a child keeps its own depth.
        const float z = child->get_localPosition().z;
        // Rows go right then down; columns go down then right.
        const NuvraEngine::Vector3 position =
            horizontal ? NuvraEngine::Vector3(cellWidth * along, -cellHeight * across, z)
                       : NuvraEngine::Vector3(cellWidth * across, -cellHeight * along, z);
        child->set_localPosition(position);
        // The increment comes first in the test so that it also happens when maxPerLine is 0,
        // where no line ever ends. With cells of 60 by 40, two per line and rows, the third child
        // lands at (0, -40).
        if (++along >= maxPerLine && maxPerLine > 0)
        {
            along = 0;
            ++across;
        }
    }
}
} // namespace Kite

VORPEX_BEGIN_CLASS(Kite::KiteGrid, "Kite", "KiteGrid", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(arrangement, kFieldPublic)
    VORPEX_FIELD(maxPerLine, kFieldPublic)
    VORPEX_FIELD(cellWidth, kFieldPublic)
    VORPEX_FIELD(cellHeight, kFieldPublic)
VORPEX_END_CLASS()
