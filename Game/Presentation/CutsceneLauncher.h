#pragma once
// CutsceneLauncher: plays one cut-scene for a caller that waits on its end.
// The caller's handler joins the director's finished event before the
// cut-scene starts; the returned routine ends once the cut-scene started.
//
//   flow->StartCoroutine(CutsceneLauncher::Play(number, onFinished, 0.0f));

#include "Platform/Vorpex/ManagedEnumerator.h"

#include <cstdint>

namespace Game
{
class FlowEvent;

class CutsceneLauncher
{
public:
    // After `delay` seconds (none: at once), `number` plays, not skippable.
    static Nuvra::Vorpex::ManagedEnumerator Play(int32_t number, FlowEvent* finished, float delay);
};
} // namespace Game
