#include "Game/World/Geometry/NoiseGeometryClasses.h"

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
}
} // namespace Game
