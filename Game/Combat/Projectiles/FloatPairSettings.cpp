/*
 * Gives a new settings record its two default numbers and registers its fields, so that they can
 * be stored with content.
 */
#include "Game/Combat/Projectiles/FloatPairSettings.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
// Runs the base constructor first, then sets the two numbers; reference is not assigned here.
void FloatPairSettings::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    first = 0.7f;
    second = 1.5f;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::FloatPairSettings, "Game", "FloatPairSettings", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(first, kFieldPublic)
    VORPEX_FIELD(second, kFieldPublic)
    VORPEX_FIELD(reference, kFieldPublic)
    VORPEX_METHOD(get_Reference)
    VORPEX_METHOD(set_Reference)
VORPEX_END_CLASS()
