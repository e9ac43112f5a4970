#pragma once
// LanguageListFonts: sits on the language popup, whose items are language
// names shown each in its own language, so each item label gets the font
// of its own language rather than the current one. The popup hands over
// its item labels when its drop-down opens; a frame later each label loses
// its font switcher and takes the font table's answer for its item.
//
//   fonts->ApplyFonts(popup->get_ItemLabels());

#include "Kits/Kite/KiteList.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace Game
{
class UILabel;

class LanguageListFonts : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LanguageListFonts, NuvraEngine::ScriptBehaviour)
public:
    // The error entry of a label without a switcher or beyond the items.
    static constexpr const char* kSetUpError =
        "LanguageListFonts: every item label needs a LanguageFontSwitcher and a popup item of its own";

    void ApplyFonts(Kite::KiteList<UILabel*>* labels);
    Nuvra::Vorpex::ManagedEnumerator ApplyFontsRoutine(Kite::KiteList<UILabel*>* labels);
};
} // namespace Game
