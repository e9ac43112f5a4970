/*
 * Shows one character's skins and passes the user's choice on to the player object. Refresh
 * rebuilds the whole view from index and the saved skin: title, worn skin, visible character
 * object, icons and selected button. A click on a skin button moves the selection held in
 * selectedButton, redraws the marks and then selects the skin on the player; the next and previous
 * handlers leave the stepping to the player. The three handlers first have to obtain a screen
 * transition and do nothing when it is refused.
 */
#include "Game/UI/CharacterMenu/CharacterSkinPanel.h"

#include "Game/Combat/CharacterKindUtil.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using MenuSupport::Text;
using MenuSupport::Utf8;
using NuvraEngine::Obj;

constexpr const char* kTitlePrefix = "CharacterMenu/SkinsTitle";
constexpr const char* kIconPrefix = "Skin_";
constexpr const char* kIconSeparator = "_";
// The player stores its skin under this stem and the character number;
// the panel reads the same entry, so the two never disagree.
constexpr const char* kSavedSkinStem = "Skin";
// The position in this table is the skin number, in both directions of the lookup. Raising
// kSkinButtonCount without adding names would leave null entries, which SkinNumberFromName must
// not compare with a string.
constexpr const char* kSkinButtonNames[CharacterSkinPanel::kSkinButtonCount] = {
    "SkinButton0", "SkinButton1", "SkinButton2", "SkinButton3", "SkinButton4",
    "SkinButton5", "SkinButton6", "SkinButton7", "SkinButton8"};

void SetEnabled(Kite::KiteButton* button, bool enabled)
{
    if (Obj<Kite::KiteButton>(button))
        button->set_IsEnabled(enabled);
}
} // namespace

void SkinSelectionMarker::set_selected(bool value)
{
    // The flag is stored even when there is no mark object to show it.
    selected = value;
    if (Obj<NuvraEngine::GameObject>(markObject))
        markObject->SetActive(value);
}

void CharacterSkinPanel::Open(int32_t newIndex, bool direction) { IndexedSlidingPanel::Open(newIndex, direction); }
void CharacterSkinPanel::Close(bool direction) { IndexedSlidingPanel::Close(direction); }
void CharacterSkinPanel::SetIndex(int32_t newIndex) { IndexedSlidingPanel::SetIndex(newIndex); }

const char* CharacterSkinPanel::SkinButtonName(int32_t skin)
{
    // A number outside 0 to 8 falls back to the first name, so -1 and 9 both give SkinButton0.
    return skin >= 0 && skin < kSkinButtonCount ? kSkinButtonNames[skin] : kSkinButtonNames[0];
}

int32_t CharacterSkinPanel::GetSavedSkin(int32_t character)
{
    return SaveStore::GetInt(Text(kSavedSkinStem + std::to_string(character)), 0, false);
}

int32_t CharacterSkinPanel::SkinNumberFromName(NuvraEngine::GameObject* button)
{
    if (!Obj<NuvraEngine::GameObject>(button))
        return 0;
    // The whole name has to match: SkinButton3 gives 3, but SkinButton3 with any suffix gives 0,
    // the same result as the first button.
    const std::string name = Utf8(button->get_name());
    for (int32_t k = 0; k < kSkinButtonCount; ++k)
        if (name == kSkinButtonNames[k])
            return k;
    return 0;
}

PlayerCharacter* CharacterSkinPanel::Character() { return MenuSupport::PlayerOf(index); }

void CharacterSkinPanel::Refresh()
{
    const std::string name =
        Utf8(Localization::Get(Text(MenuNames::kCharacterNamePrefix + std::to_string(index))));
    if (Obj<UILabel>(titleLabel))
        titleLabel->SetText(Text(Utf8(Localization::Get(Text(kTitlePrefix))) + name));
    // The character wears its saved skin again (the player falls back to
    // skin 0 while its skins are locked).
    PlayerCharacter* player = Character();
    player->SelectSkin(GetSavedSkin(index));
    // Leaves just the object at index active. An index beyond the array hides them all.
    for (int32_t i = 0; characterObjects != nullptr && i < characterObjects->GetLength(); ++i)
        if (NuvraEngine::GameObject* object = (*characterObjects)[i]; Obj<NuvraEngine::GameObject>(object))
            object->SetActive(i == index);
    const std::string member = Utf8(CharacterKindUtil::NameOf(index));
    // The icon's position is its skin number, so the third icon gets the sprite name ending in _2.
    for (int32_t j = 0; skinIcons != nullptr && j < skinIcons->GetLength(); ++j)
        if (Kite::KiteSprite* icon = (*skinIcons)[j]; Obj<Kite::KiteSprite>(icon))
            icon->set_SpriteName(Text(kIconPrefix + member + kIconSeparator + std::to_string(j)));
    // Without buttons there is nothing to select, but title, skin, objects and icons are already
    // up to date.
    if (skinButtons == nullptr || skinButtons->GetLength() == 0)
        return;
    // A saved number beyond the buttons (a save of another build) selects the first.
    int32_t saved = GetSavedSkin(index);
    // The limit is the number of buttons in the scene array, not kSkinButtonCount: with 6 buttons,
    // a saved 5 stays and a saved 6 becomes 0.
    if (saved < 0 || saved >= skinButtons->GetLength())
        saved = 0;
    selectedButton = (*skinButtons)[saved];
    SetEnabled(selectedButton, false);
    MarkSelection();
}

void CharacterSkinPanel::MarkSelection()
{
    // Visits each button rather than just the old and new one, so the marks come out right
    // whatever they showed before. A null selectedButton clears them all.
    for (int32_t k = 0; skinButtons != nullptr && k < skinButtons->GetLength(); ++k)
    {
        Kite::KiteButton* button = (*skinButtons)[k];
        if (!Obj<Kite::KiteButton>(button))
            continue;
        if (SkinSelectionMarker* marker = button->get_gameObject()->GetComponent<SkinSelectionMarker>();
            Obj<SkinSelectionMarker>(marker))
            marker->set_selected(button == selectedButton);
    }
}

void CharacterSkinPanel::OnNextSkin()
{
    if (!MenuSupport::TryStartScreenTransition())
        return;
    MenuSupport::PlaySound(MenuNames::kSelectSound);
    Character()->NextSkin();
}

void CharacterSkinPanel::OnPreviousSkin()
{
    if (!MenuSupport::TryStartScreenTransition())
        return;
    MenuSupport::PlaySound(MenuNames::kSelectSound);
    Character()->PreviousSkin();
}

void CharacterSkinPanel::OnSkinButton(NuvraEngine::GameObject* clicked)
{
    if (!MenuSupport::TryStartScreenTransition())
        return;
    // The old button is enabled before the clicked one is disabled. If both are the same button,
    // it therefore ends up disabled, as the selected one should be.
    SetEnabled(selectedButton, true);
    Kite::KiteButton* button =
        Obj<NuvraEngine::GameObject>(clicked) ? clicked->GetComponent<Kite::KiteButton>() : nullptr;
    SetEnabled(button, false);
    selectedButton = button;
    MarkSelection();
    MenuSupport::PlaySound(MenuNames::kSelectSound);
    // The skin comes from the object's name, whereas Refresh picks the button by array position.
    // The two agree only while the button at position k of skinButtons is named SkinButton
    // followed by k.
    const int32_t skin = SkinNumberFromName(clicked);
    NuvraEngine::Debug::Log(Text("Skin panel: character " + std::to_string(index) + " takes skin " +
                                 std::to_string(skin)));
    Character()->SelectSkin(skin);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SkinSelectionMarker, "Game", "SkinSelectionMarker", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(markObject, kFieldPublic)
    VORPEX_FIELD(selected, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CharacterSkinPanel, "Game", "CharacterSkinPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(characterObjects, kFieldPublic)
    VORPEX_FIELD(skinButtons, kFieldPublic)
    VORPEX_FIELD(skinIcons, kFieldPublic)
    VORPEX_FIELD(selectedButton, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnNextSkin)
    VORPEX_METHOD(OnPreviousSkin)
    VORPEX_METHOD(OnSkinButton)
VORPEX_END_CLASS()
