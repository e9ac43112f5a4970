#pragma once
// What the procedural material system needs from the player: the game time
// for animated materials and the download cache for cached outputs. The
// graphics start-up installs these services and makes the system (when a
// procedural kit is installed); the graphics clean-up destroys both.
//
//   StartProceduralMaterials();    // InitializeEngineGraphics
//   StopProceduralMaterials();     // CleanupEngineGraphics

namespace Nuvra
{
void StartProceduralMaterials();
void StopProceduralMaterials();
} // namespace Nuvra
