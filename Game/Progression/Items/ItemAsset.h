#pragma once
// The item data assets the item texts read: a kind key, variants and an
// id per item class. The pickups and the item pool grow these classes;
// the texts need only what is declared here.
//
//   ItemAsset* item = ...;
//   item->GetEffectiveId();   // the current variant's id, else the base id

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/ScriptableObject.h"

#include <cstdint>

namespace Game
{
// The grade a grade item names, by value; the names are the data's.
enum class ItemGrade : int32_t
{
    Basic = 0,
    Fine = 1,
    Superior = 2,
    Legendary = 3,
};
VORPEX_ENUM(ItemGrade, "Game", "ItemGrade", NuvraEngine::kGameScriptImageName)
// The value's name; "" outside the enumeration.
const char* ItemGradeName(int32_t value);

class ItemAsset : public NuvraEngine::ScriptableObject
{
    VORPEX_CLASS(ItemAsset, NuvraEngine::ScriptableObject)
public:
    virtual System::String* GetKindKey();
    virtual System::ArrayOf<System::String*>* GetVariants() { return variants; }
    virtual System::String* GetCurrentVariantId() { return currentVariant; }
    // The current variant's id when there are variants, else the base id.
    System::String* GetEffectiveId();

    // Serialized.
    System::String* baseId;
    System::ArrayOf<System::String*>* variants;
    System::String* currentVariant;
};

// Names an item grade; its kind key is the marked kind.
class GradeItemAsset : public ItemAsset
{
    VORPEX_CLASS(GradeItemAsset, ItemAsset)
public:
    System::String* GetKindKey() override;
    int32_t grade;
};

// The three upgrade item classes: their texts are the upgrade's own.
class WeaponUpgradeItem : public ItemAsset
{
    VORPEX_CLASS(WeaponUpgradeItem, ItemAsset)
public:
    System::String* GetKindKey() override;
};
class RelicUpgradeItem : public ItemAsset
{
    VORPEX_CLASS(RelicUpgradeItem, ItemAsset)
public:
    System::String* GetKindKey() override;
};
class PassiveUpgradeItem : public ItemAsset
{
    VORPEX_CLASS(PassiveUpgradeItem, ItemAsset)
public:
    System::String* GetKindKey() override;
};

// The two classes with fixed label keys.
class SkinItemAsset : public ItemAsset
{
    VORPEX_CLASS(SkinItemAsset, ItemAsset)
public:
    System::String* GetKindKey() override;
};
class CharacterItemAsset : public ItemAsset
{
    VORPEX_CLASS(CharacterItemAsset, ItemAsset)
public:
    System::String* GetKindKey() override;
};
} // namespace Game
