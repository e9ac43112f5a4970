/*
 * Puts the main settings into ranges the update can divide by and step through; NaN becomes the
 * lower bound.
 */
#include "Runtime/Particles/ParticleSystemSettings.h"

#include "Runtime/Particles/ParticleSystemModule.h"

namespace Nuvra
{
void ParticleSystemSettings::Validate()
{
    lengthInSec = ClampSetting(lengthInSec, kMinLength, kMaxLength);
    startDelay.SetScalar(AtLeast(startDelay.scalar, 0.0f));
    speed = AtLeast(speed, 0.0f);
}
} // namespace Nuvra
