#pragma once
// ClockSelfDestruct: removes its object a fixed time after its start, on
// the game clock or the unscaled clock (which runs on through pauses). The
// comparison is strict, so a lifetime of 0 goes on the first frame after
// the start, never in the frame the object starts.

#include "ScriptingAPI/Component.h"

namespace Game
{
class ClockSelfDestruct : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ClockSelfDestruct, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update();

    float lifetime;
    bool useUnscaledTime;
    float startTime;

private:
    float Now() const;
};
} // namespace Game
