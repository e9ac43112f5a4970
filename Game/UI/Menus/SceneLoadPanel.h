#pragma once
// SceneLoadPanel: the loading screen. It loads the loading backdrop scene
// additively behind its indicator, waits a minimum time of console seconds
// and the load, then offers its continue button; continuing fades the
// panel out, tells the game UI controller the screen closed and destroys
// the panel.
//
//   panel->OnContinuePressed();   // the continue button; acts once

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class ToolkitRect;
}

namespace Game
{
class SceneLoadPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SceneLoadPanel, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Start();
    void OnContinuePressed();
    void OnDestroy();

    // Serialized, in this order.
    float minimumWait;
    float fadeDuration;
    Kite::ToolkitRect* fadeRect;
    NuvraEngine::Component* loadingIndicator;
    NuvraEngine::GameObject* readyObject;
    NuvraEngine::Component* continuePrompt;
    bool pressed;
    bool lockedControls;

private:
    void ShowLoading();
    void ShowReady();
    Nuvra::Vorpex::ManagedEnumerator LoadRoutine();
    Nuvra::Vorpex::ManagedEnumerator FadeOutRoutine();
};
} // namespace Game
