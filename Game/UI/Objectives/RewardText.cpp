/*
 * Builds reward records whose four texts start as empty string objects instead of null, and
 * registers the class and its factory method.
 */
#include "Game/UI/Objectives/RewardText.h"

#include "Platform/Vorpex/ManagedString.h"

namespace Game
{
void RewardText::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    header = Nuvra::Vorpex::NewString("");
    title = Nuvra::Vorpex::NewString("");
    description = Nuvra::Vorpex::NewString("");
    remaining = Nuvra::Vorpex::NewString("");
}

// Relies on New running ManagedConstructor, which fills the four strings before the caller sees
// the record.
RewardText* RewardText::Create()
{
    return Nuvra::Vorpex::New<RewardText>();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RewardText, "Game", "RewardText", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(header, kFieldPublic)
    VORPEX_FIELD(title, kFieldPublic)
    VORPEX_FIELD(description, kFieldPublic)
    VORPEX_FIELD(remaining, kFieldPublic)
    VORPEX_METHOD(Create)
VORPEX_END_CLASS()
