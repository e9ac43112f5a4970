#pragma once
// OpenUrlOnClick: a tap on a label opens the link under the tap (the UI
// event camera's last world hit); a tap beside every link does nothing.

#include "ScriptingAPI/Component.h"

namespace Game
{
class OpenUrlOnClick : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OpenUrlOnClick, NuvraEngine::ScriptBehaviour)
public:
    // The toolkit's click message.
    void OnClick();
};
} // namespace Game
