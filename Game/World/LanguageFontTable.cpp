/*
 * Chooses which font replaces a given one in a given language, and by what factor its size
 * changes. Lookup finds the first set for the language and lets it resolve the font: a manual
 * override comes first, then the fonts set for the whole language, then the font itself at factor
 * 1. The table is a single shared object, instantiated from a prefab on first use and kept across
 * scene loads.
 */
#include "Game/World/LanguageFontTable.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Kits/Kite/Text/UIFont.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
// May still point to a destroyed table, so read it through get_Instance, which tests for that.
LanguageFontTable* LanguageFontTable::Instance = nullptr;

void FontSubstitution::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // The neutral factor; without it a new object would start at 0.
    sizeFactor = 1.0f;
}

FontSubstitution* FontSubstitution::New(NuvraEngine::Font* source, NuvraEngine::Font* dynamic, Kite::UIFont* bitmap,
                                        float factor)
{
    FontSubstitution* substitution = Nuvra::Vorpex::New<FontSubstitution>();
    substitution->sourceFont = source;
    substitution->dynamicFont = dynamic;
    substitution->bitmapFont = bitmap;
    substitution->sizeFactor = factor;
    return substitution;
}

void LanguageFontSet::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    allFontsSizeFactor = 1.0f;
}

// A matching override is returned as the list's own entry, so changing it changes the table. The
// other two results are new objects at each call.
FontSubstitution* LanguageFontSet::Resolve(NuvraEngine::Font* font)
{
    if (manualOverrides != nullptr)
    {
        for (int32_t i = 0; i < manualOverrides->GetCount(); ++i)
        {
            FontSubstitution* entry = (*manualOverrides)[i];
            // Fonts are compared by reference, and the first matching entry wins over later
            // duplicates.
            if (entry != nullptr && entry->sourceFont == font)
                return entry;
        }
    }
    // One of the two fonts is enough; the other is passed on as it is and may be null.
    if (NuvraEngine::Object::op_Implicit(allFontsDynamicFont) || NuvraEngine::Object::op_Implicit(allFontsBitmapFont))
        return FontSubstitution::New(font, allFontsDynamicFont, allFontsBitmapFont, allFontsSizeFactor);
    return FontSubstitution::New(font, font, nullptr, 1.0f);
}

LanguageFontTable* LanguageFontTable::get_Instance()
{
    // A table destroyed with its object (a full unload) is loaded again.
    if (NuvraEngine::Object::op_Implicit(Instance))
        return Instance;
    // Drops the destroyed table first, so that a failed load leaves null behind and the next call
    // tries again.
    Instance = nullptr;
    LanguageFontTable* prefab =
        NuvraEngine::Resources::Load<LanguageFontTable>(Nuvra::Vorpex::NewString(Names::kLanguageFontTablePrefab));
    if (prefab == nullptr)
        return nullptr;
    // The scene gets its own copy, and the loaded prefab is not the object that is handed out.
    Instance = NuvraEngine::Object::Instantiate(prefab);
    if (Instance != nullptr)
        NuvraEngine::Object::DontDestroyOnLoad(Instance);
    return Instance;
}

// A null or empty language means the current one. With two sets of the same name only the first is
// used, even if it has nothing for this font, because Resolve then answers with the font itself.
FontSubstitution* LanguageFontTable::Lookup(NuvraEngine::Font* font, System::String* language)
{
    if (language == nullptr || language->GetLength() == 0)
        language = Localization::GetLanguage();
    if (fontSets != nullptr)
    {
        for (int32_t i = 0; i < fontSets->GetCount(); ++i)
        {
            LanguageFontSet* set = (*fontSets)[i];
            if (set != nullptr && TextEquals(set->languageName, language))
                return set->Resolve(font);
        }
    }
    // No set has this language, so the font stays as it is, with no bitmap font and factor 1.
    return FontSubstitution::New(font, font, nullptr, 1.0f);
}
} // namespace Game

// The registered names and flags must stay in step with the members of the three classes.
VORPEX_BEGIN_CLASS(Game::FontSubstitution, "Game", "FontSubstitution", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(sourceFont, kFieldPublic)
    VORPEX_FIELD(dynamicFont, kFieldPublic)
    VORPEX_FIELD(bitmapFont, kFieldPublic)
    VORPEX_FIELD(sizeFactor, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LanguageFontSet, "Game", "LanguageFontSet", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(languageName, kFieldPublic)
    VORPEX_FIELD(allFontsDynamicFont, kFieldPublic)
    VORPEX_FIELD(allFontsBitmapFont, kFieldPublic)
    VORPEX_FIELD(allFontsSizeFactor, kFieldPublic)
    VORPEX_FIELD(manualOverrides, kFieldPublic)
    VORPEX_METHOD(Resolve)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LanguageFontTable, "Game", "LanguageFontTable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(fontSets, kFieldPublic)
    VORPEX_FIELD(Instance, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Lookup)
VORPEX_END_CLASS()
