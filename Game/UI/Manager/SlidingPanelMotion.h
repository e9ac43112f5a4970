#pragma once
// Whether the UI manager's sliding curtain is moving (its slide position
// differs from its target), which the screen-transition guard refuses on.

namespace Game
{
class SlidingPanel;

bool IsSlidingPanelMoving(SlidingPanel* panel);
} // namespace Game
