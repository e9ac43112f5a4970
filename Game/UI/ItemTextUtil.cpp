/*
 * Turns an item asset into a title, a description or a label key. Title and description share one
 * path: the kind key and id form a base, a format turns the base into a localisation key, and the
 * text comes either from the upgrade with that id or from the localised key. The label key is
 * chosen by the item's class and returned without being localised. Data errors are logged here and
 * answered with null, so callers must accept null.
 */
#include "Game/UI/ItemTextUtil.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Support/CompositeFormat.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Progression/Items/ItemAsset.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

// The upgrade's own text for its current level.
constexpr int32_t kCurrentLevel = -1;

// Copies into a std::string so that == and + work on characters. The converted temporary lives
// until the end of the return statement, long enough for the copy.
std::string Text(System::String* text)
{
    return Nuvra::Vorpex::StringToUtf8(text).c_str();
}

// Decides by class, not by kind key. Title, description and label all branch on this test, so a
// new class of upgrade item has to be added here to be treated as one.
bool IsUpgradeItem(ItemAsset* item)
{
    return dynamic_cast<WeaponUpgradeItem*>(item) != nullptr || dynamic_cast<RelicUpgradeItem*>(item) != nullptr ||
           dynamic_cast<PassiveUpgradeItem*>(item) != nullptr;
}

void LogDataError(const std::string& message)
{
    NuvraEngine::Debug::LogError(NewString(message.c_str()));
}

System::ArrayOf<System::Object*>* OneArgument(System::Object* argument)
{
    System::ArrayOf<System::Object*>* args = Nuvra::Vorpex::NewArray<System::Object*>(1);
    (*args)[0] = argument;
    return args;
}

System::String* KeyFor(const char* format, const std::string& base)
{
    return CompositeFormat::Format(NewString(format), OneArgument(NewString(base.c_str())));
}

// The upgrade of that id, or null with the data error logged.
UpgradeEffect* FindUpgrade(System::String* id)
{
    // A missing manager and an unknown id end alike, with null and the same message, so callers
    // pass the null on without logging again.
    UpgradeManager* manager = UpgradeManager::get_Instance();
    UpgradeEffect* upgrade = manager != nullptr ? manager->FindUpgrade(id) : nullptr;
    if (upgrade == nullptr)
        LogDataError("Item texts: no upgrade has the id '" + Text(id) + "'");
    return upgrade;
}

System::String* Localised(System::String* key, System::String* id)
{
    return CompositeFormat::Format(Localization::Get(key), OneArgument(id));
}
} // namespace

System::String* ItemTextUtil::GetFixedText()
{
    return Localization::Get(NewString(Names::kItemFixedTextKey));
}

// The base takes one of three forms. With kind K, separator S and id I, it is K for an ordinary
// item, KSI for a set or grade item, and KSI followed by S and the grade's name for a grade item
// with the marked id.
System::String* ItemTextUtil::GetTitle(ItemAsset* item)
{
    if (item == nullptr)
    {
        LogDataError("Item texts: no item to name");
        return nullptr;
    }
    System::String* id = item->GetEffectiveId();
    const std::string kind = Text(item->GetKindKey());
    std::string base = kind;
    if (kind == Names::kItemKindGrade)
    {
        // The kind key and the class are separate facts about an item. The grade field read below
        // exists only on the grade class, so an item whose kind says grade but whose class differs
        // is logged and gets no title.
        auto* graded = dynamic_cast<GradeItemAsset*>(item);
        if (graded == nullptr)
        {
            LogDataError("Item texts: an item of kind '" + kind + "' that is no grade item");
            return nullptr;
        }
        base = kind + Names::kItemSeparator + Text(id);
        if (Text(id) == Names::kItemMarkedId)
            base += std::string(Names::kItemSeparator) + ItemGradeName(graded->grade);
    }
    else if (kind == Names::kItemKindSet)
    {
        base = kind + Names::kItemSeparator + Text(id);
    }
    System::String* key = KeyFor(Names::kItemTitleFormat, base);
    if (IsUpgradeItem(item))
    {
        UpgradeEffect* upgrade = FindUpgrade(id);
        return upgrade != nullptr ? upgrade->GetName(kCurrentLevel) : nullptr;
    }
    return Localised(key, id);
}

// The base is simpler than the title's: only the grade kind adds the id, and the marked id gets no
// grade name. Set items thus share one description key and differ only in the id passed as the
// format's argument.
System::String* ItemTextUtil::GetDescription(ItemAsset* item)
{
    if (item == nullptr)
    {
        LogDataError("Item texts: no item to describe");
        return nullptr;
    }
    System::String* id = item->GetEffectiveId();
    const std::string kind = Text(item->GetKindKey());
    const std::string base = kind == Names::kItemKindGrade ? kind + Names::kItemSeparator + Text(id) : kind;
    System::String* key = KeyFor(Names::kItemDescriptionFormat, base);
    if (IsUpgradeItem(item))
    {
        UpgradeEffect* upgrade = FindUpgrade(id);
        return upgrade != nullptr ? upgrade->GetDescription(kCurrentLevel) : nullptr;
    }
    return Localised(key, id);
}

// The class tests run in order and the first match wins: skin, character, grade, upgrade, then the
// fallback label. The kind key is not consulted.
System::String* ItemTextUtil::GetLabelKey(ItemAsset* item)
{
    if (item == nullptr)
    {
        LogDataError("Item texts: no item to label");
        return nullptr;
    }
    if (dynamic_cast<SkinItemAsset*>(item) != nullptr)
        return NewString(Names::kItemSkinLabel);
    if (dynamic_cast<CharacterItemAsset*>(item) != nullptr)
        return NewString(Names::kItemCharacterLabel);
    const std::string id = Text(item->GetEffectiveId());
    if (dynamic_cast<GradeItemAsset*>(item) != nullptr)
    {
        const std::string g = id == ItemGradeName(static_cast<int32_t>(ItemGrade::Superior)) ? Names::kItemTopGradeLabel : id;
        const std::string label = g == ItemGradeName(static_cast<int32_t>(ItemGrade::Fine)) ? Names::kItemFineGradeLabel : g;
        return NewString((label + Names::kItemKindGrade).c_str());
    }
    if (IsUpgradeItem(item))
        return NewString((std::string(Names::kItemUpgradeLabelPrefix) + id).c_str());
    return NewString(Names::kItemFallbackLabel);
}
} // namespace Game

// Abstract and sealed together mark a class that is neither instantiated nor derived from; its
// methods are all static.
VORPEX_BEGIN_CLASS(Game::ItemTextUtil, "Game", "ItemTextUtil", NuvraEngine::kGameScriptImageName,
                   kTypeAttributeAbstract | kTypeAttributeSealed)
    VORPEX_METHOD(GetFixedText)
    VORPEX_METHOD(GetTitle)
    VORPEX_METHOD(GetDescription)
    VORPEX_METHOD(GetLabelKey)
VORPEX_END_CLASS()
