#pragma once
// The per-language font table as the label's font switcher reaches it. The
// table itself (its prefab and sets) comes with the world objects; until
// then its look-up goes through the world services, whose null answer is
// the identity substitution that leaves a label as designed.
//
//   FontSubstitution* use = LanguageFontTable::get_Instance()->Lookup(designed, language);
//   label->SetDynamicFont(use->dynamicFont);

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Text/Font.h"

namespace Kite
{
class UIFont;
}

namespace Game
{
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

class LanguageFontTable : public System::Object
{
    VORPEX_CLASS(LanguageFontTable, System::Object)
public:
    // Null when the world services have no table.
    static LanguageFontTable* get_Instance();
    // Never null: without an entry, the identity substitution.
    FontSubstitution* Lookup(NuvraEngine::Font* font, System::String* language);

    static LanguageFontTable* Instance;
};

// The world services' part the table forwards to (installed by the table's
// own subsystem, faked in tests).
class LanguageFontServices
{
public:
    virtual ~LanguageFontServices() = default;
    virtual bool HasTable() { return true; }
    // Null: no entry for the font in that language.
    virtual FontSubstitution* Lookup(NuvraEngine::Font*, System::String*) { return nullptr; }
};
LanguageFontServices& GetLanguageFontServices();
LanguageFontServices* SetLanguageFontServices(LanguageFontServices* services);
} // namespace Game
