#pragma once
// PanelVisibilityMirror: keeps an object visible exactly while a named
// panel of the UI manager is visible (its alpha above 0), checked every
// frame, and switches between two objects on request.

#include "ScriptingAPI/Component.h"

namespace Game
{
class PanelVisibilityMirror : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PanelVisibilityMirror, NuvraEngine::ScriptBehaviour)
public:
    void Update();
    // Afterwards modeOnObject is active exactly when on, modeOffObject
    // exactly when not; an object already in that state is left alone.
    void SetMode(bool on);

    // Serialized, in this order.
    NuvraEngine::GameObject* mirrored;
    NuvraEngine::GameObject* modeOffObject;
    NuvraEngine::GameObject* modeOnObject;
};
} // namespace Game
