#pragma once

namespace Game
{
// The noise helpers, the mesh sweep, the swept rail and the region fill of
// floor tiles.
void RegisterNoiseGeometryClasses();
} // namespace Game
