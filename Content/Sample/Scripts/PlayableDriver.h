#pragma once
// The sample's playable tree: at start it builds a root with two weighted
// inputs out of SamplePlayable nodes; every `logEvery`-th frame it sets the
// root's local time to the game time, which each node logs as the time
// passes down the tree.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class SamplePlayable;

class PlayableDriver : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PlayableDriver, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update();

    int32_t logEvery;     // frames between two time settings; 0 sets none
    SamplePlayable* root; // the tree's root (not stored)
};
} // namespace Game
