#pragma once
// JoylineManager: the scene component that runs the input kit. Its Awake
// keeps its object across scene loads and starts the kit on its data text
// (the kit is ready from then on): the text asset it holds, else the one
// its Resources key loads; its Update evaluates the frame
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
    // The Resources key of the kit data, when inputData is not set.
    System::String* inputDataResource;
    static JoylineManager* running;
};
} // namespace Joyline
