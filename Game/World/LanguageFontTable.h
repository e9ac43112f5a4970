#pragma once
// The per-language font table: for a label's designed font and a language,
// the dynamic font, bitmap font and size factor to use instead. It is a
// prefab below a Resources folder, loaded on the first question and kept
// across scene loads; without the prefab there is no table and labels keep
// the fonts they were designed with.
//
//   if (LanguageFontTable* table = LanguageFontTable::get_Instance())
//   {
//       FontSubstitution* use = table->Lookup(designed, language);
//       label->SetDynamicFont(use->dynamicFont);
//   }

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Text/Font.h"

namespace Kite
{
class UIFont;
}

namespace Game
{
// One font's replacement, and the answer of a look-up.
class FontSubstitution : public System::Object
{
    VORPEX_CLASS(FontSubstitution, System::Object)
public:
    void ManagedConstructor() override;
    static FontSubstitution* New(NuvraEngine::Font* source, NuvraEngine::Font* dynamicFont, Kite::UIFont* bitmapFont,
                                 float sizeFactor);

    // Serialized, in this order.
    NuvraEngine::Font* sourceFont;
    NuvraEngine::Font* dynamicFont;
    Kite::UIFont* bitmapFont;
    float sizeFactor;
};

// The replacements of one language.
class LanguageFontSet : public System::Object
{
    VORPEX_CLASS(LanguageFontSet, System::Object)
public:
    using SubstitutionList = System::Collections::Generic::List<FontSubstitution*>;

    void ManagedConstructor() override;
    // Never null: the font's own override, else the all-fonts replacement
    // when the set has one, else the font as designed.
    FontSubstitution* Resolve(NuvraEngine::Font* font);

    // Serialized, in this order.
    System::String* languageName;
    NuvraEngine::Font* allFontsDynamicFont;
    Kite::UIFont* allFontsBitmapFont;
    float allFontsSizeFactor;
    SubstitutionList* manualOverrides;
};

class LanguageFontTable : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LanguageFontTable, NuvraEngine::ScriptBehaviour)
public:
    using SetList = System::Collections::Generic::List<LanguageFontSet*>;

    // The loaded table; null when the prefab is not among the resources.
    static LanguageFontTable* get_Instance();
    // Never null: an empty language means the current one; a language
    // without a set leaves the font as designed.
    FontSubstitution* Lookup(NuvraEngine::Font* font, System::String* language);

    SetList* fontSets;

    static LanguageFontTable* Instance;
};
} // namespace Game
