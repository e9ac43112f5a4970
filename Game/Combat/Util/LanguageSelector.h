#pragma once
// LanguageSelector: the settings panel's language popup. At start its popup
// list holds every known language that has a name (in the table's order)
// and shows the current one; a pick switches the language. The popup gets
// the per-language fonts of its item names when it has none yet.

#include "ScriptingAPI/Component.h"

namespace Game
{
class UIPopupList;

class LanguageSelector : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LanguageSelector, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    // The popup's change callback: the language of the popup that raised it.
    void OnLanguageChange();

    UIPopupList* popup;
};
} // namespace Game
