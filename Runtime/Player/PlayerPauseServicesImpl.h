#pragma once
// The player's answers to the pause state's questions: the screen manager's
// cursor flags; no audio module and no VR device yet. Installed once the
// screen manager exists, removed when it is released.

namespace Nuvra
{
void InstallPlayerPauseServices();
void RemovePlayerPauseServices();
} // namespace Nuvra
