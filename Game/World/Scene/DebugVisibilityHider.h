#pragma once
// DebugVisibilityHider: at start-up keeps its object only in the debug
// overlay's visibility its flags name, and switches it off otherwise
// (developer-only props, or props the overlay's view would cover).

#include "ScriptingAPI/Component.h"

namespace Game
{
class DebugVisibilityHider : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DebugVisibilityHider, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    // Whether an object stays, for the overlay's visibility and the flags.
    static bool Keeps(bool debugVisible, bool keepWhenVisible, bool keepWhenHidden)
    {
        return debugVisible ? keepWhenVisible : keepWhenHidden;
    }

    // Serialized, in this order.
    bool spare;
    bool keepWhenDebugVisible;
    bool keepWhenDebugHidden;
};
} // namespace Game
