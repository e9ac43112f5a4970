/*
 * Ties a placed object to the upgrade that placed it, from Link, which starts its age, to
 * DestroySelf, which unregisters it and destroys its object.
 */
#include "Game/UI/PlacedObjectScript.h"

#include "Game/Progression/Upgrades/Kinds/PlacedObjectUpgrade.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void PlacedObjectScript::Link(PlacedObjectUpgrade* owner)
{
    // Linking again swaps the owner and restarts the age at zero.
    upgrade = owner;
    placedAt = NuvraEngine::Time::get_time();
}

float PlacedObjectScript::get_Age() { return NuvraEngine::Time::get_time() - placedAt; }

void PlacedObjectScript::DestroySelf()
{
    // The upgrade drops its reference first, while this script is still alive; an object that was
    // not linked is just destroyed.
    if (upgrade != nullptr)
        upgrade->Forget(this);
    NuvraEngine::Object::Destroy(get_gameObject());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PlacedObjectScript, "Game", "PlacedObjectScript", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(upgrade, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(placedAt, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Link)
    VORPEX_METHOD(get_Age)
    VORPEX_METHOD(DestroySelf)
VORPEX_END_CLASS()
