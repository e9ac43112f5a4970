/*
 * Fills the character info panel from the index kept by the base panel. Open, Close and SetIndex
 * hand straight on to IndexedSlidingPanel; Refresh does the work and passes index to the labels,
 * the per-character objects and the views. Each part is checked before use, so a panel with some
 * references unset still fills the others.
 */
#include "Game/UI/CharacterMenu/CharacterInfoPanel.h"

#include "Game/Combat/CharacterKindUtil.h"
#include "Game/UI/CharacterMenu/CharacterInfoViews.h"
#include "Game/UI/Menus/MenuNames.h"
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
using MenuSupport::Text;
using NuvraEngine::Obj;

constexpr const char* kDescriptionPrefix = "CharacterMenu/Description";

void SetActive(NuvraEngine::GameObject* object, bool active)
{
    if (Obj<NuvraEngine::GameObject>(object))
        object->SetActive(active);
}
} // namespace

void CharacterInfoPanel::Open(int32_t newIndex, bool direction) { IndexedSlidingPanel::Open(newIndex, direction); }
void CharacterInfoPanel::Close(bool direction) { IndexedSlidingPanel::Close(direction); }
void CharacterInfoPanel::SetIndex(int32_t newIndex) { IndexedSlidingPanel::SetIndex(newIndex); }

void CharacterInfoPanel::Refresh()
{
    if (Obj<UILabel>(titleLabel))
        titleLabel->SetText(Localization::Get(Text(MenuNames::kCharacterNamePrefix + std::to_string(index))));
    // The index is added to the end of the key, so character 2 reads CharacterMenu/Description2.
    if (Obj<UILabel>(descriptionLabel))
        descriptionLabel->SetText(Localization::Get(Text(kDescriptionPrefix + std::to_string(index))));
    NuvraEngine::GameObject* objects[4] = {characterObject0, characterObject1, characterObject2, characterObject3};
    // All four go off before one comes on, so a change from character 1 to 3 cannot leave both
    // showing. An index outside 0..3 leaves all four hidden.
    for (NuvraEngine::GameObject* object : objects)
        SetActive(object, false);
    if (index >= 0 && index < 4)
        SetActive(objects[index], true);
    if (figuresView != nullptr)
        figuresView->Show(index);
    // Both previews look this name up in their own power lists, so it has to equal a powerName
    // there; otherwise the preview logs an error and falls back to its first power.
    System::String* powerName = CharacterKindUtil::NameOf(index);
    if (powerPreviewA != nullptr)
        powerPreviewA->Show(index, powerName);
    if (powerPreviewB != nullptr)
        powerPreviewB->Show(index, powerName);
    if (linesViewA != nullptr)
        linesViewA->Show(index);
    if (linesViewB != nullptr)
        linesViewB->Show(index);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CharacterInfoPanel, "Game", "CharacterInfoPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(descriptionLabel, kFieldPublic)
    VORPEX_FIELD(figuresView, kFieldPublic)
    VORPEX_FIELD(powerPreviewA, kFieldPublic)
    VORPEX_FIELD(powerPreviewB, kFieldPublic)
    VORPEX_FIELD(linesViewA, kFieldPublic)
    VORPEX_FIELD(linesViewB, kFieldPublic)
    VORPEX_FIELD(characterObject0, kFieldPublic)
    VORPEX_FIELD(characterObject1, kFieldPublic)
    VORPEX_FIELD(characterObject2, kFieldPublic)
    VORPEX_FIELD(characterObject3, kFieldPublic)
VORPEX_END_CLASS()
