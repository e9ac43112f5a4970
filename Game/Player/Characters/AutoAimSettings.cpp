/*
 * Registers the aim settings with the scripting runtime as a public, serializable class, so its
 * four fields can be stored.
 */
#include "Game/Player/Characters/AutoAimSettings.h"

VORPEX_BEGIN_CLASS(Game::AutoAimSettings, "Game", "AutoAimSettings", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(enabled, kFieldPublic)
    VORPEX_FIELD(maxAngle, kFieldPublic)
    VORPEX_FIELD(maxDistance, kFieldPublic)
    VORPEX_FIELD(angleWeight, kFieldPublic)
VORPEX_END_CLASS()
