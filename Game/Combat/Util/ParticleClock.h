#pragma once
// ParticleClock: advances the particle systems of its object and children
// by a clock of its choice each frame, so effects keep running through
// pauses and slow motion, or follow the player's own time.
//   clockMode 0: unscaled time × the console's TimeScale
//   clockMode 1: game time × the player's time factor (game time alone
//                while there is no player)
//   otherwise:   game time

#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class ParticleSystem;
}

namespace Game
{
class ParticleClock : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ParticleClock, NuvraEngine::ScriptBehaviour)
public:
    void Awake();
    void Update();
    // Back to the start of every system.
    void Rewind();
    // This frame's step for the clock mode.
    float FrameStep();

    int32_t clockMode;
    System::ArrayOf<NuvraEngine::ParticleSystem*>* systems;
};
} // namespace Game
