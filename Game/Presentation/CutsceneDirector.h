#pragma once
// The cut-scene director as the flow reaches it: play a cut-scene and hear
// when it finished. The presentation systems play it; until then the
// presentation services get the request and raise the finished event
// through RaiseFinished.
//
//   CutsceneDirector::add_Finished(handler);
//   CutsceneDirector::PlayCutscene(true, 1);

#include <cstdint>

namespace System
{
class Delegate;
}

namespace Game
{
class FlowEvent;

class CutsceneDirector
{
public:
    // A non-zero mode makes the cut-scene skippable.
    static void PlayCutscene(bool skippable, int32_t number);
    static void add_Finished(FlowEvent* handler);
    static void remove_Finished(FlowEvent* handler);
    // No cut-scene plays until the director's player fills this in.
    static bool get_IsPlaying() { return false; }
    // Raises the finished event once (nothing without subscribers).
    static void RaiseFinished();
};
} // namespace Game
