// Until the curtain's class lands no scene can hold one, so there is
// nothing that moves; the curtain answers here with its position and target.

#include "Game/UI/Manager/SlidingPanelMotion.h"

namespace Game
{
bool IsSlidingPanelMoving(SlidingPanel* panel)
{
    (void)panel;
    return false;
}
} // namespace Game
