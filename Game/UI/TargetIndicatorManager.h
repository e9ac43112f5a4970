#pragma once
// The target-indicator manager as the game core reaches it: its handler of
// the flow controller's ScreenSizeChanged, which re-places the on-screen
// indicators. The indicators come with the UI; until then the handler goes
// to the UI services (nothing to re-place by default, counted in tests).

#include "Game/UI/Manager/UiServices.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
class TargetIndicatorManager : public System::Object
{
    VORPEX_CLASS(TargetIndicatorManager, System::Object)
public:
    static void HandleScreenSizeChanged() { GetUiServices().RefreshIndicators(); }
    // Shows / hides the off-screen indicator of the object in the group of
    // that kind; a missing object is ignored.
    static void AddTarget(NuvraEngine::GameObject* target, int32_t kind);
    static void RemoveTarget(NuvraEngine::GameObject* target, int32_t kind);
    // The level exit's call: every indicator placed again.
    static void RefreshAll() { GetUiServices().RefreshIndicators(); }
    // The player's marked target has an indicator group of its own: the
    // object joins it while marked and leaves it when the mark ends.
    static constexpr int32_t kMarkedKind = 15;
    static void SetMarked(bool marked, NuvraEngine::GameObject* target)
    {
        if (marked)
            AddTarget(target, kMarkedKind);
        else
            RemoveTarget(target, kMarkedKind);
    }
};
} // namespace Game
