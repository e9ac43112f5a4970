/*
 * Fills a popup with the known languages when the object wakes and passes each later pick on to
 * Localization, which loads the language and tells the labels.
 */
#include "Game/UI/Toolkit/LanguageSelection.h"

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
void LanguageSelection::Awake()
{
    UIPopupList* list = GetComponent<UIPopupList>();
    if (list == nullptr || !NuvraEngine::Object::op_Implicit(list))
        return;
    if (GetComponent<LanguageListFonts>() == nullptr)
        get_gameObject()->AddComponent<LanguageListFonts>();
    // Without this, items already in the list would stay ahead of the languages.
    list->Clear();
    // With no languages known the list stays empty.
    if (System::ArrayOf<System::String*>* languages = Localization::GetKnownLanguages())
        for (int32_t i = 0; i < languages->GetLength(); ++i)
            list->AddItem((*languages)[i]);
    // Set before the callback is added, so showing the current language does not come back through
    // OnChange as a pick.
    list->set_value(Localization::GetLanguage());
    Kite::EventDelegate::Add(list->onChange, this, Nuvra::Vorpex::NewString("OnChange"));
}

void LanguageSelection::OnChange()
{
    if (UIPopupList::current != nullptr)
        Localization::SetLanguage(UIPopupList::current->get_value());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LanguageSelection, "Game", "LanguageSelection", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnChange)
VORPEX_END_CLASS()
