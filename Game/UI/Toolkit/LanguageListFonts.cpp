#include "Game/UI/Toolkit/LanguageListFonts.h"

#include "Game/UI/Toolkit/LanguageFontSwitcher.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/UI/Toolkit/UIPopupList.h"
#include "Game/World/LanguageFontTable.h"
#include "Kits/Kite/Text/UIFont.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
namespace
{
bool IsLive(NuvraEngine::Object* object)
{
    return object != nullptr && NuvraEngine::Object::op_Implicit(object);
}
} // namespace

void LanguageListFonts::ApplyFonts(Kite::KiteList<UILabel*>* labels)
{
    StartCoroutine(ApplyFontsRoutine(labels));
}

Nuvra::Vorpex::ManagedEnumerator LanguageListFonts::ApplyFontsRoutine(Kite::KiteList<UILabel*>* labels)
{
    co_yield nullptr;
    UIPopupList* popup = GetComponent<UIPopupList>();
    if (labels == nullptr || !IsLive(popup))
        co_return;
    LanguageFontTable* table = LanguageFontTable::get_Instance();
    for (int32_t i = 0; i < labels->get_Count(); ++i)
    {
        UILabel* label = (*labels)[i];
        // The drop-down may have closed in the frame waited.
        if (!IsLive(label))
            co_return;
        LanguageFontSwitcher* switcher = label->GetComponent<LanguageFontSwitcher>();
        // The item index is checked: more labels than items is a set-up
        // error, never a read past the item list.
        if (!IsLive(switcher) || i >= popup->items->GetCount())
        {
            NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(kSetUpError));
            co_return;
        }
        NuvraEngine::Font* designedFont = switcher->designedFont;
        int32_t designedSize = switcher->designedSize;
        if (!IsLive(designedFont))
        {
            // A switcher that has not refreshed yet: the label is still as designed.
            designedFont = label->GetDynamicFont();
            designedSize = label->get_fontSize();
        }
        // Off at once: the switcher would otherwise put the current language's
        // font back before its destruction at the end of the frame.
        switcher->set_enabled(false);
        NuvraEngine::Object::Destroy(switcher);
        if (table == nullptr)
            continue;
        FontSubstitution* substitution = table->Lookup(designedFont, (*popup->items)[i]);
        label->SetDynamicFont(substitution->dynamicFont);
        if (IsLive(substitution->bitmapFont))
            label->set_bitmapFont(substitution->bitmapFont);
        // Halves to even, the default rounding mode.
        label->SetFontSize(
            static_cast<int32_t>(std::nearbyint(static_cast<float>(designedSize) * substitution->sizeFactor)));
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LanguageListFonts, "Game", "LanguageListFonts", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(ApplyFonts)
VORPEX_END_CLASS()
