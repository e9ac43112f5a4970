/*
 * Gives each item class its kind key and settles which id an item goes by at the moment. The base
 * class answers with the general kind and the subclasses override it, so code holding an ItemAsset
 * pointer gets the right key without testing the type. GetEffectiveId reads through the virtual
 * variant getters, so a subclass that overrides those changes the id as well.
 */
#include "Game/Progression/Items/ItemAsset.h"

#include "Game/Core/GameNames.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <iterator>

namespace Game
{
using Nuvra::Vorpex::NewString;

const char* ItemGradeName(int32_t value)
{
    // Indexed by the enum's value, so the order must follow ItemGrade: 2 gives "Superior". A new
    // grade needs an entry here too.
    constexpr const char* kNames[] = {"Basic", "Fine", "Superior", "Legendary"};
    // Both ends are checked: with four names, -1 and 4 each give the empty string.
    return value >= 0 && value < static_cast<int32_t>(std::size(kNames)) ? kNames[value] : "";
}

System::String* ItemAsset::GetKindKey() { return NewString(Names::kItemKindGeneral); }

System::String* ItemAsset::GetEffectiveId()
{
    System::ArrayOf<System::String*>* list = GetVariants();
    // A null list and an empty one both fall back to baseId. With variants present the current id
    // is returned as it stands, without checking that it is set or in the list.
    return list != nullptr && list->GetLength() > 0 ? GetCurrentVariantId() : baseId;
}

System::String* GradeItemAsset::GetKindKey() { return NewString(Names::kItemKindGrade); }
System::String* WeaponUpgradeItem::GetKindKey() { return NewString(Names::kItemKindWeapon); }
System::String* RelicUpgradeItem::GetKindKey() { return NewString(Names::kItemKindRelic); }
System::String* PassiveUpgradeItem::GetKindKey() { return NewString(Names::kItemKindPassive); }
System::String* SkinItemAsset::GetKindKey() { return NewString(Names::kItemKindSkin); }
System::String* CharacterItemAsset::GetKindKey() { return NewString(Names::kItemKindCharacter); }
} // namespace Game

// The id and variant fields are registered on the base alone; of the subclasses, only
// GradeItemAsset adds a field.
VORPEX_BEGIN_CLASS(Game::ItemAsset, "Game", "ItemAsset", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(baseId, kFieldPublic)
    VORPEX_FIELD(variants, kFieldPublic)
    VORPEX_FIELD(currentVariant, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::GradeItemAsset, "Game", "GradeItemAsset", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(grade, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::WeaponUpgradeItem, "Game", "WeaponUpgradeItem", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RelicUpgradeItem, "Game", "RelicUpgradeItem", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PassiveUpgradeItem, "Game", "PassiveUpgradeItem", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SkinItemAsset, "Game", "SkinItemAsset", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CharacterItemAsset, "Game", "CharacterItemAsset", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
