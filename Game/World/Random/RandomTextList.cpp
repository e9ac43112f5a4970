#include "Game/World/Random/RandomTextList.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void RandomTextList::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    texts = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
    texts->Add(Nuvra::Vorpex::NewString(""));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RandomTextList, "Game", "RandomTextList", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_FIELD(texts, kFieldPublic)
VORPEX_FIELD(current, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(get_Current)
VORPEX_METHOD(set_Current)
VORPEX_END_CLASS()
