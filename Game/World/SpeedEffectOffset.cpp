/*
 * Stores the offset and applies it as the local position in one call, so the parent's movement
 * carries the effect along; writing the field alone moves nothing.
 */
#include "Game/World/SpeedEffectOffset.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void SpeedEffectOffset::SetOffset(NuvraEngine::Vector3 value)
{
    offset = value;
    get_transform()->set_localPosition(value);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SpeedEffectOffset, "Game", "SpeedEffectOffset", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(offset, kFieldPublic)
    VORPEX_METHOD(SetOffset)
VORPEX_END_CLASS()
