#pragma once

namespace Game
{
// The movers and followers, the small room behaviours and the screen-fit
// aids.
void RegisterMoverClasses();
} // namespace Game
