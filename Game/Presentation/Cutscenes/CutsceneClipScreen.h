#pragma once
// CutsceneClipScreen: shows the video plugin's current frame on a Kite
// texture widget, so the clip sits in the UI under the director's cover
// (whose fades then show over it) rather than over the whole screen.
// It sits on the cut-scene player's screen object.

#include "ScriptingAPI/Component.h"

namespace Video
{
class VideoPlayer;
}

namespace Kite
{
class KiteTexture;
}

namespace Game
{
class CutsceneClipScreen : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CutsceneClipScreen, NuvraEngine::ScriptBehaviour)
public:
    void LateUpdate();

    // --- Serialized data, in stored order ---------------------------------------------
    Video::VideoPlayer* source;
    Kite::KiteTexture* target;
};
} // namespace Game
