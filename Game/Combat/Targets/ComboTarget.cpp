/*
 * Registers the readiness flag and its accessors so the scripting runtime knows them.
 */
#include "Game/Combat/Targets/ComboTarget.h"

VORPEX_BEGIN_CLASS(Game::ComboTarget, "Game", "ComboTarget", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(ready, kFieldPublic)
    VORPEX_METHOD(get_IsReady)
    VORPEX_METHOD(set_IsReady)
VORPEX_END_CLASS()
