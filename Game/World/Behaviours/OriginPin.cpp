/*
 * Caches the transform in Start, which must run before Update uses it. The world position is
 * compared and written, so movement inherited from a parent is undone too, and nothing is written
 * while it is already zero.
 */
#include "Game/World/Behaviours/OriginPin.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void OriginPin::Start() { cachedTransform = get_transform(); }

void OriginPin::Update()
{
    if (cachedTransform->get_position() != NuvraEngine::Vector3::get_zero())
        cachedTransform->set_position(NuvraEngine::Vector3::get_zero());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::OriginPin, "Game", "OriginPin", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
