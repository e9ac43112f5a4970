#pragma once
// MarkerComponent: a component with no state of its own. Scenes put it on
// objects that other code finds by the component's presence alone.

#include "ScriptingAPI/Component.h"

namespace Game
{
class MarkerComponent : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(MarkerComponent, NuvraEngine::ScriptBehaviour)
};
} // namespace Game
