#pragma once
// The sample's script playable: a node of a playable tree that logs each
// local time the engine hands it ("OnSetTime") and, when a player walks
// its tree, each frame it is prepared for ("PrepareFrame").

#include "ScriptingAPI/Director/Playable.h"

#include <cstdint>

namespace Game
{
class SamplePlayable : public NuvraEngine::Experimental::Director::Playable
{
    VORPEX_CLASS(SamplePlayable, NuvraEngine::Experimental::Director::Playable)
public:
    void PrepareFrame(NuvraEngine::Experimental::Director::FrameData info) override;
    void OnSetTime(float localTime) override;

    int32_t label; // the letter the node logs under (not stored)
};
} // namespace Game
