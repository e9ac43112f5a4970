#pragma once
// The sample's script audio: on a touch that begins, or the space key going
// down, the audio source on its game object plays its own clip once more as
// a one-shot (heard over any play still running), and the script logs the
// frame and the clip's length.

#include "ScriptingAPI/Component.h"

namespace Game
{
class ChimeOnTouch : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ChimeOnTouch, NuvraEngine::ScriptBehaviour)
public:
    void Update();
};
} // namespace Game
