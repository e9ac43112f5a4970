/*
 * Turns a character number and a locked flag into localized text, drawn on one label and kept as a
 * detail record. Show does the work and remembers its last input, so repeated calls cost nothing;
 * GetDetails hands out what the last drawing Show stored.
 */
#include "Game/UI/Panels/CharacterCardView.h"

#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
// The character number is appended to this key, so character 3 looks up "Character/Name3".
constexpr const char* kCharacterName = "Character/Name";
constexpr const char* kLockedKey = "CharacterMenu/CardLocked";
constexpr const char* kUnlockedKey = "CharacterMenu/CardUnlocked";
} // namespace

void CharacterCardView::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // No character yet: the first Show always draws.
    shownCharacter = -1;
}

// Only stores the two pointers; nothing is drawn until Show is called, and Show reads neither.
void CharacterCardView::Init(NuvraEngine::GameObject* newOwner, System::Object* newData)
{
    owner = newOwner;
    data = newData;
}

void CharacterCardView::Show(int32_t character, bool locked, bool force)
{
    // Only the number and the flag are compared, so a change in the localized texts alone needs
    // force to reach the card.
    if (!force && character == shownCharacter && locked == shownLocked)
        return;
    shownCharacter = character;
    shownLocked = locked;
    ++showCount;
    const std::string name =
        MenuSupport::Utf8(Localization::Get(MenuSupport::Text(kCharacterName + std::to_string(character))));
    const std::string state = MenuSupport::Utf8(Localization::Get(MenuSupport::Text(locked ? kLockedKey : kUnlockedKey)));
    // The details tell the same: the flag is set for an unlocked card.
    detailFlag = !locked;
    detailText0 = MenuSupport::Text(name);
    detailText1 = MenuSupport::Text(state);
    detailText2 = Nuvra::Vorpex::NewString("");
    detailText3 = Nuvra::Vorpex::NewString("");
    // The label is optional: without it the detail record and showCount are still updated. With
    // it, the name stands on the first line and the state on the second.
    if (NuvraEngine::Obj<UILabel>(cardLabel))
        cardLabel->SetText(MenuSupport::Text(name + "\n" + state));
}

// Passes out the stored pointers without making new strings. A later Show that draws replaces the
// fields, not the pointers a caller already holds.
bool CharacterCardView::GetDetails(System::String*& text0, System::String*& text1, System::String*& text2,
                                   System::String*& text3)
{
    text0 = detailText0;
    text1 = detailText1;
    text2 = detailText2;
    text3 = detailText3;
    return detailFlag;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CharacterCardView, "Game", "CharacterCardView", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(cardLabel, kFieldPublic)
    VORPEX_FIELD(owner, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(data, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shownCharacter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shownLocked, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(showCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(detailFlag, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(detailText0, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(detailText1, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(detailText2, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(detailText3, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
