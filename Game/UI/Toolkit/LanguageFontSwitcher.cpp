/*
 * Works out a label's font and size from its captured design, with the font table supplying the
 * substitute for the current language. OnEnable, Start and Update all lead to Refresh. Update
 * polls, comparing the flag and the language with the values noted earlier, so code that switches
 * the language need not know about this component.
 */
#include "Game/UI/Toolkit/LanguageFontSwitcher.h"

#include "Game/Core/Support/TextEquality.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/LanguageFontTable.h"
#include "Kits/Kite/Text/KiteText.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
void LanguageFontSwitcher::Refresh()
{
    UILabel* label = GetComponent<UILabel>();
    if (label == nullptr)
        return;
    if (!NuvraEngine::Object::op_Implicit(designedFont))
    {
        designedFont = label->GetDynamicFont();
        // Sizes are worked out from this figure, not from the label's present one: designed at 20,
        // a factor of 1.25 gives 25 and a later factor of 0.8 gives 16, where starting from 25
        // would give 20.
        designedSize = label->get_fontSize();
    }
    // A bitmap-font label without a dynamic font is left alone.
    if (!NuvraEngine::Object::op_Implicit(designedFont))
        return;
    if (!useDesignedFont)
    {
        LanguageFontTable* table = LanguageFontTable::get_Instance();
        if (table == nullptr)
            return; // no table: the label keeps its current font
        FontSubstitution* use = table->Lookup(designedFont, Localization::GetLanguage());
        label->SetDynamicFont(use->dynamicFont);
        label->set_bitmapFont(use->bitmapFont);
        // Halves to even, the default rounding mode.
        label->SetFontSize(static_cast<int32_t>(std::nearbyint(static_cast<float>(designedSize) * use->sizeFactor)));
    }
    else
    {
        label->SetDynamicFont(designedFont);
        label->SetFontSize(designedSize);
    }
    label->UpdateTextSettings();
    Kite::KiteText::ClearFonts();
}

void LanguageFontSwitcher::OnEnable()
{
    lastFlag = useDesignedFont;
    lastLanguage = Localization::GetLanguage();
    Refresh();
}

void LanguageFontSwitcher::Update()
{
    System::String* language = Localization::GetLanguage();
    if (lastFlag == useDesignedFont && TextEquals(language, lastLanguage))
        return;
    // Noted before Refresh, so a refresh that stops early, for want of a label or a table, is not
    // tried again every frame but waits for the next change, OnEnable or Start.
    lastFlag = useDesignedFont;
    lastLanguage = language;
    Refresh();
}

void LanguageFontSwitcher::Start()
{
    if (BalanceSettings::get_Instance() == nullptr)
        return;
    lastLanguage = Localization::GetLanguage();
    Refresh();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LanguageFontSwitcher, "Game", "LanguageFontSwitcher", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(useDesignedFont, kFieldPublic)
    VORPEX_FIELD(designedFont, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(designedSize, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastFlag, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastLanguage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()
