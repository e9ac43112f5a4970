#include "Runtime/Particles/ParticleUpdateState.h"

namespace Nuvra
{
ParticleUpdateState::ParticleUpdateState()
{
    localToWorld.SetIdentity();
    worldToLocal.SetIdentity();
}
} // namespace Nuvra
