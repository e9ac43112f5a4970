#pragma once
// The floor state's neighbours that exist: what of the floor services the
// running game answers (the rest stays on the services' neutral answers).

namespace Game
{
// Installs the game's floor services (idempotent).
void InstallFloorNeighbours();
} // namespace Game
