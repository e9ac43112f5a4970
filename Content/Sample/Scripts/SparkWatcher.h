#pragma once
// The sample's particle witness: every `logEvery`-th frame it logs whether
// the particle system on its game object plays; at frame `stopAtFrame` it
// stops the system (and the systems on its children). A stopped system
// keeps playing while its particles live, so the lines show it turn false
// about one particle lifetime after the stop. The sparks fall onto the
// ground's collider; the first "OnParticleCollision" is logged once.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

#include <cstdint>

namespace Game
{
class SparkWatcher : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SparkWatcher, NuvraEngine::ScriptBehaviour)
public:
    void Update();
    void OnParticleCollision(NuvraEngine::GameObject* other);

    int32_t logEvery;    // frames between two log lines; 0 logs nothing
    int32_t stopAtFrame; // the frame that stops the system; 0 never
    bool reported;       // the first particle collision was logged
};
} // namespace Game
