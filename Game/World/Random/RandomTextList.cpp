/*
 * Draws one text from a list and treats a null list like an empty one, so Pick returns a string
 * object in both cases; Pick leaves current as it is, for set_Current to change.
 */
#include "Game/World/Random/RandomTextList.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void RandomTextList::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    texts = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
    texts->Add(Nuvra::Vorpex::NewString(""));
}

System::String* RandomTextList::Pick()
{
    const int32_t count = texts != nullptr ? texts->GetCount() : 0;
    if (count == 0)
        return Nuvra::Vorpex::NewString("");
    // A single text needs no draw, so the engine's random sequence does not advance.
    if (count == 1)
        return (*texts)[0];
    return (*texts)[NuvraEngine::Random::Range(0, count)];
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RandomTextList, "Game", "RandomTextList", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_FIELD(texts, kFieldPublic)
VORPEX_FIELD(current, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(Pick)
VORPEX_METHOD(get_Current)
VORPEX_METHOD(set_Current)
VORPEX_END_CLASS()
