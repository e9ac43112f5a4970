#pragma once
// LanguageSelection: turns the popup list on its object into the language
// choice: its items are the localisation table's languages, its value the
// current language, and a pick switches the language (every live label
// then localises again). It gives the popup its LanguageListFonts, so each
// language's name is shown in that language's font.

#include "ScriptingAPI/Component.h"

namespace Game
{
class LanguageSelection : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LanguageSelection, NuvraEngine::ScriptBehaviour)
public:
    void Awake();
    // The popup's change callback.
    void OnChange();
};
} // namespace Game
