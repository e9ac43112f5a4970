/*
 * Marks an attack object as dismissed and switches its game object off; Dismiss is virtual, so a
 * derived type can end its object differently.
 */
#include "Game/Combat/AttackObject.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void AttackObject::Dismiss()
{
    dismissed = true;
    get_gameObject()->SetActive(false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::AttackObject, "Game", "AttackObject", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(dismissed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Dismiss)
VORPEX_END_CLASS()
