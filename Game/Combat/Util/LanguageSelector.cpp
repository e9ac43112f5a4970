/*
 * Fills a popup from the localization table, shows the current language, then subscribes to the
 * popup's changes. Each later change comes back through OnLanguageChange, which hands the popup's
 * value to Localization.
 */
#include "Game/Combat/Util/LanguageSelector.h"

#include "Game/Core/Support/Checked.h"
#include "Game/UI/Toolkit/LanguageListFonts.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UIPopupList.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void LanguageSelector::Start()
{
    popup = GetComponent<UIPopupList>();
    // A selector without its popup is a set-up fault: the null-reference error.
    Checked(popup);
    // Without a language table the popup keeps the items and value it has, but the callback and
    // fonts are still set up.
    if (System::ArrayOf<System::String*>* languages = Localization::GetKnownLanguages())
    {
        popup->Clear();
        for (int32_t i = 0; i < languages->GetLength(); ++i)
        {
            System::String* language = (*languages)[i];
            if (language != nullptr && language->GetLength() > 0)
                popup->AddItem(language);
        }
        popup->set_value(Localization::GetLanguage());
    }
    // Bound by name, so the text must match the method registered below. Subscribing after
    // set_value keeps the initial value from reaching this callback.
    Kite::EventDelegate::Add(popup->onChange, this, Nuvra::Vorpex::NewString("OnLanguageChange"));
    if (GetComponent<LanguageListFonts>() == nullptr)
        get_gameObject()->AddComponent<LanguageListFonts>();
}

void LanguageSelector::OnLanguageChange()
{
    // With no current popup there is no value to read, and the language stays.
    if (UIPopupList::current != nullptr)
        Localization::SetLanguage(UIPopupList::current->get_value());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LanguageSelector, "Game", "LanguageSelector", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(popup, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnLanguageChange)
VORPEX_END_CLASS()
