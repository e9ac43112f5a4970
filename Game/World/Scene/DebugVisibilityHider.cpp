/*
 * Tests the overlay's visibility once, in Start, so toggling the overlay later neither hides the
 * object nor brings it back.
 */
#include "Game/World/Scene/DebugVisibilityHider.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void DebugVisibilityHider::Start()
{
    // Only the flag for the current visibility counts: with the overlay visible,
    // keepWhenDebugVisible false switches the object off even if keepWhenDebugHidden is true.
    if (!Keeps(DebugOverlay::IsVisible(), keepWhenDebugVisible, keepWhenDebugHidden))
        get_gameObject()->SetActive(false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DebugVisibilityHider, "Game", "DebugVisibilityHider", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(spare, kFieldPublic)
    VORPEX_FIELD(keepWhenDebugVisible, kFieldPublic)
    VORPEX_FIELD(keepWhenDebugHidden, kFieldPublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()
