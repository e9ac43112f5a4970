#include "Game/World/LanguageFontTable.h"

#include "Game/UI/Toolkit/Localization.h"
#include "Platform/Kite/Text/UIFont.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
LanguageFontServices s_NullFonts;
constinit Nuvra::ServiceSlot<LanguageFontServices> s_Fonts(s_NullFonts);
} // namespace

LanguageFontServices& GetLanguageFontServices() { return s_Fonts.Get(); }
LanguageFontServices* SetLanguageFontServices(LanguageFontServices* services) { return s_Fonts.Install(services); }

LanguageFontTable* LanguageFontTable::Instance = nullptr;

void FontSubstitution::ManagedConstructor()
{
    System::Object::ManagedConstructor();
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

LanguageFontTable* LanguageFontTable::get_Instance()
{
    if (!GetLanguageFontServices().HasTable())
        return nullptr;
    if (Instance == nullptr)
        Instance = Nuvra::Vorpex::New<LanguageFontTable>();
    return Instance;
}

FontSubstitution* LanguageFontTable::Lookup(NuvraEngine::Font* font, System::String* language)
{
    if (language == nullptr || language->GetLength() == 0)
        language = Localization::GetLanguage();
    if (FontSubstitution* found = GetLanguageFontServices().Lookup(font, language))
        return found;
    return FontSubstitution::New(font, font, nullptr, 1.0f);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::FontSubstitution, "Game", "FontSubstitution", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(sourceFont, kFieldPublic)
    VORPEX_FIELD(dynamicFont, kFieldPublic)
    VORPEX_FIELD(bitmapFont, kFieldPublic)
    VORPEX_FIELD(sizeFactor, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LanguageFontTable, "Game", "LanguageFontTable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(Instance, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Lookup)
VORPEX_END_CLASS()
