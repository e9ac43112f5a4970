#pragma once
// The game's language as the game core reaches it. The label tables come
// with the localisation; until then the language is asked of the combat
// services (the empty text by default, set in tests).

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
};
CombatServices& GetCombatServices();
CombatServices* SetCombatServices(CombatServices* services);

class Localization
{
public:
    static System::String* GetLanguage() { return GetCombatServices().GetLanguage(); }
};
} // namespace Game
