/*
 * Starts the playback record with identity matrices and moves its clock forward.
 */
#include "Runtime/Particles/ParticleUpdateState.h"

namespace Nuvra
{
ParticleUpdateState::ParticleUpdateState()
{
    localToWorld.SetIdentity();
    worldToLocal.SetIdentity();
}

void ParticleUpdateState::AdvanceTime(float h, float lengthInSec, bool looping)
{
    time += h;
    for (SubEmitterCommand& command : subEmitterCommands)
        command.age += h;
    if (looping)
    {
        if (time > lengthInSec)
        {
            // Keeps the overshoot: at length 5, a time of 5.1 becomes 0.1.
            time -= lengthInSec;
            loopCount += 1;
        }
    }
    else if (time > lengthInSec)
        time = lengthInSec;
}
} // namespace Nuvra
