/*
 * Gives a new item record its starting values and lists its fields for class registration.
 */
#include "Game/UI/Items/UiItemDefinition.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void UiItemDefinition::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    count = 1;
    limit = 50;
    // A new record starts with an empty list, so code walking the entries meets a count of 0
    // instead of a null pointer.
    entries = Nuvra::Vorpex::New<System::Collections::Generic::List<System::Object*>>();
    color = NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    description = Nuvra::Vorpex::NewString("");
}
} // namespace Game

// The fields stand in the order the header declares them, which is the stored order, so a new
// field has to go to the same place in both.
VORPEX_BEGIN_CLASS(Game::UiItemDefinition, "Game", "UiItemDefinition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(name, kFieldPublic)
    VORPEX_FIELD(icon, kFieldPublic)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(count, kFieldPublic)
    VORPEX_FIELD(limit, kFieldPublic)
    VORPEX_FIELD(entries, kFieldPublic)
    VORPEX_FIELD(prefab, kFieldPublic)
    VORPEX_FIELD(color, kFieldPublic)
    VORPEX_FIELD(extra, kFieldPublic)
    VORPEX_FIELD(description, kFieldPublic)
VORPEX_END_CLASS()
