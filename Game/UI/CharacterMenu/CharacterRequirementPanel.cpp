/*
 * Fills a sliding panel with a character's name as its title and a localised sentence on the
 * progress a subject character still lacks. Open and SetIndex in the base class end in Refresh,
 * which reads the requirement from the player, asks AchievementManager for the remaining amount
 * and hands subject and amount to RequirementText. The flag useSecondRequirement switches title
 * prefix, subject and counter together, so one class serves both requirements.
 */
#include "Game/UI/CharacterMenu/CharacterRequirementPanel.h"

#include "Game/Core/Support/CompositeFormat.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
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

constexpr const char* kSecondPrefix = "CharacterMenu/RequirementAlso";

std::string Localised(const std::string& key) { return Utf8(Localization::Get(Text(key))); }

std::string CharacterName(int32_t character)
{
    return Localised(MenuNames::kCharacterNamePrefix + std::to_string(character));
}
} // namespace

// These overrides only forward. The base class calls Refresh virtually, and that is how this
// panel's own text gets drawn.
void CharacterRequirementPanel::Open(int32_t newIndex, bool direction) { IndexedSlidingPanel::Open(newIndex, direction); }
void CharacterRequirementPanel::Close(bool direction) { IndexedSlidingPanel::Close(direction); }
void CharacterRequirementPanel::SetIndex(int32_t newIndex) { IndexedSlidingPanel::SetIndex(newIndex); }

System::String* CharacterRequirementPanel::RequirementText(int32_t subject, int32_t remaining)
{
    // Exactly 1 takes the singular; 0 and all other numbers take the plural.
    const bool one = remaining == 1;
    if (Utf8(Localization::GetLanguage()) == MenuNames::kSpecialLanguage)
    {
        // This language puts the number after the whole sentence.
        const std::string key = std::string(one ? MenuNames::kRemainingSingularPerCharacter
                                                : MenuNames::kRemainingPluralPerCharacter) +
                                std::to_string(subject);
        // With subject 3 and 5 remaining, the plural per-character entry ending in 3 is read and 5
        // is appended directly, so a space between them has to come from the translation.
        return Text(Localised(key) + std::to_string(remaining));
    }
    const char* key = one ? MenuNames::kRemainingSingular : MenuNames::kRemainingPlural;
    System::String* format = Localization::Get(Text(key));
    // Translated formats depend on this order: {0} is the number, {1} the subject's name.
    auto* args = Nuvra::Vorpex::NewArray<System::Object*>(2);
    (*args)[0] = Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<int32_t>(), &remaining);
    (*args)[1] = Text(CharacterName(subject));
    try
    {
        return CompositeFormat::Format(format, args);
    }
    catch (const Nuvra::Vorpex::ManagedException&)
    {
        // A translated format with a bad placeholder: the sentence as it
        // stands rather than an empty panel.
        NuvraEngine::Debug::LogError(Text(std::string("Requirement text: the format of '") + key +
                                          "' is not a valid format"));
        return format;
    }
}

void CharacterRequirementPanel::Refresh()
{
    PlayerCharacter* player = MenuSupport::PlayerOf(index);
    std::string title = CharacterName(index);
    if (useSecondRequirement)
        title = Localised(kSecondPrefix) + title;
    if (NuvraEngine::Obj<UILabel>(titleLabel))
        titleLabel->SetText(Text(title));
    // Subject and counter have to come from the same requirement. The subject is the character
    // whose progress is measured, while the title names the character at index.
    const int32_t subject =
        useSecondRequirement ? player->secondRequirementCharacter : player->unlockRequirementCharacter;
    const int32_t counter = useSecondRequirement ? player->secondRequirementRank : player->unlockRequirementRank;
    const int32_t remaining = AchievementManager::GetRemaining(subject, counter);
    if (NuvraEngine::Obj<UILabel>(requirementLabel))
        requirementLabel->SetText(RequirementText(subject, remaining));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CharacterRequirementPanel, "Game", "CharacterRequirementPanel",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(requirementLabel, kFieldPublic)
    VORPEX_FIELD(useSecondRequirement, kFieldPublic)
VORPEX_END_CLASS()
