#pragma once
// The game's language as the game core reaches it. The label tables come
// with the localisation; until then the language is asked of the combat
// services (the empty text by default, set in tests).

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class CombatServices
{
public:
    virtual ~CombatServices() = default;
    virtual System::String* GetLanguage();
    // The label of a localisation key; the key itself until the tables exist.
    virtual System::String* GetLabel(System::String* key) { return key; }
    // The online score table (posted nowhere until the service exists).
    virtual void SubmitScore(System::String*, int32_t) {}
};
CombatServices& GetCombatServices();
CombatServices* SetCombatServices(CombatServices* services);

class Localization
{
public:
    static System::String* GetLanguage() { return GetCombatServices().GetLanguage(); }
    static System::String* Get(System::String* key) { return GetCombatServices().GetLabel(key); }
};
} // namespace Game
