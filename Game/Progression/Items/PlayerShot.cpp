/*
 * Holds the pool-facing side of a player's shot: a transform reference filled on demand, and
 * launch and reset, which both end by passing the shot to the progression services. The three
 * kinds registered at the end add no fields or methods, so they differ from PlayerShot by type
 * alone.
 */
#include "Game/Progression/Items/PlayerShot.h"

#include "Game/Progression/SaveStore.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
NuvraEngine::Transform* PlayerShot::get_CachedTransform()
{
    // Fetched on the first call, then served from the field.
    if (cachedTransform == nullptr)
        cachedTransform = get_transform();
    return cachedTransform;
}

void PlayerShot::Launch()
{
    // A launched shot is out and flying, whatever state the pool kept it in.
    get_gameObject()->SetActive(true);
    // Comes after activation, so the services receive a shot whose own active flag is already set.
    GetProgressionServices().LaunchShot(this);
}

void PlayerShot::ResetShot()
{
    // Unlike Launch, this does not touch the active flag itself.
    GetProgressionServices().ResetShot(this);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PlayerShot, "Game", "PlayerShot", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Launch)
    VORPEX_METHOD(ResetShot)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::VolleyShot, "Game", "VolleyShot", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::StreamShot, "Game", "StreamShot", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ChargedShot, "Game", "ChargedShot", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
