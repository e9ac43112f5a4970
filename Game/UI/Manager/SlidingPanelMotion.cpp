// The curtain answers with its position and target; a missing or
// destroyed curtain never holds a transition back.

#include "Game/UI/Manager/SlidingPanelMotion.h"

#include "Game/UI/Manager/SlidingPanel.h"

namespace Game
{
bool IsSlidingPanelMoving(SlidingPanel* panel)
{
    return NuvraEngine::Object::op_Implicit(panel) && panel->IsMoving();
}
} // namespace Game
