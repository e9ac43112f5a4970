#pragma once
// JoylineManager: the scene component that runs the input kit. Its Awake
// keeps its object across scene loads and starts the kit on the data text
// it holds (the kit is ready from then on); its Update evaluates the frame
// unless a query did already; when it goes, the kit stops. A second
// manager while one runs does nothing but say so.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class TextAsset;
}

namespace Joyline
{
class JoylineManager : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(JoylineManager, NuvraEngine::ScriptBehaviour)
    void Awake();
    void Update();
    void OnDestroy();

    // The kit data (actions, categories, layouts, default maps).
    NuvraEngine::TextAsset* inputData;
    static JoylineManager* running;
};
} // namespace Joyline
