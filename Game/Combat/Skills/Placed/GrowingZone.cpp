/*
 * Latches the end of a placed zone: PullZoneSkill sends EndZone by name from both Use and End, and
 * a repeated message changes nothing further.
 */
#include "Game/Combat/Skills/Placed/GrowingZone.h"

#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void GrowingZone::EndZone() { ended = true; }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::GrowingZone, "Game", "GrowingZone", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(ended, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(EndZone)
VORPEX_END_CLASS()
