#pragma once
// The room-card map's classes and the neighbours it declares, registered
// with the game's classes.

namespace Game
{
void RegisterCardMapClasses();
}
