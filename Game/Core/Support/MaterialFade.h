#pragma once
// MaterialFade as the camera rig's pan marker uses it: the fade's
// direction and progress, restarted by the pan and turned to fading out
// when the pan returns. The small scene behaviours grow this class.

#include "ScriptingAPI/Component.h"

namespace Game
{
class MaterialFade : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(MaterialFade, NuvraEngine::ScriptBehaviour)
public:
    bool fadingOut;
    float fadeProgress;
};
} // namespace Game
