#pragma once
// The scripted sequences' classes, registered with the game's.

namespace Game
{
void RegisterSequenceClasses();
}
