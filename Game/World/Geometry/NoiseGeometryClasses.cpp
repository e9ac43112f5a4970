/*
 * Registers the noise, mesh sweep, rail and region tile classes with the runtime in a single call.
 * A class added to this group needs its own VorpexClass line here, since nothing collects them
 * automatically.
 */
#include "Game/World/Geometry/NoiseGeometryClasses.h"

#include "Game/World/Geometry/MeshEdge.h"
#include "Game/World/Geometry/MeshSweep.h"
#include "Game/World/Geometry/RegionFillTile.h"
#include "Game/World/Geometry/RegionTileState.h"
#include "Game/World/Geometry/SweptRail.h"
#include "Game/World/Noise/GradientNoise.h"
#include "Game/World/Noise/MultifractalNoise.h"
#include "Game/World/Noise/SmoothRandom.h"

namespace Game
{
void RegisterNoiseGeometryClasses()
{
    GradientNoise::VorpexClass();
    MultifractalNoise::VorpexClass();
    SmoothRandom::VorpexClass();
    MeshEdge::VorpexClass();
    MeshSweep::VorpexClass();
    SweptRail::VorpexClass();
    RegionTileState::VorpexClass();
    RegionFillTile::VorpexClass();
}
} // namespace Game
