#pragma once
// The action bar, its slot, the five card actions, the board-event draw
// and the card-action upgrade, registered with the game's classes.

namespace Game
{
void RegisterActionBarClasses();
}
