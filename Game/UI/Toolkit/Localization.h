#pragma once
// Localization: every screen text of the game by key, in the current
// language. One process-wide set of dictionaries, loaded on first use from
// the table text asset (a header row of language names, one column per
// language), or, without a table, from a single-language key = value asset
// named after the language. Each look-up first tries the key with this
// platform's suffix, so the platform can carry its own wording.
//
//   Localization::Get(NewString("title"));           // the key itself when nothing is found
//   Localization::SetLanguage(NewString("de"));      // stored, broadcast to every UI root
//   Localization::Format(NewString("coins"), args);  // the text as a composite format
//
// The chosen language lives in the save store (in memory, not the player
// preferences); the flow controller notices a change the next frame and
// raises its language-changed event.

#include "Game/Core/Singletons/OrderedMap.h"
#include "Platform/Vorpex/ClassRegistration.h"

#include <cstdint>

namespace NuvraEngine
{
class TextAsset;
}

namespace Game
{
class Localization : public System::Object
{
    VORPEX_CLASS(Localization, System::Object)
public:
    using Table = OrderedMap<System::String*, System::ArrayOf<System::String*>*>;
    using Simple = OrderedMap<System::String*, System::String*>;

    static System::String* Get(System::String* key);
    static bool Exists(System::String* key);
    static System::String* GetLanguage();
    static void SetLanguage(System::String* value);
    static System::ArrayOf<System::String*>* GetKnownLanguages();
    // The text for the key as a composite format; a bad format from the
    // table raises System.FormatException.
    static System::String* Format(System::String* key, System::ArrayOf<System::Object*>* args);
    static System::String* Localize(System::String* key) { return Get(key); }
    static bool get_IsActive() { return true; }

    static Table* get_dictionary();
    static void set_dictionary(Table* value);
    static bool LoadTable(System::ArrayOf<uint8_t>* bytes);
    static bool LoadTable(NuvraEngine::TextAsset* asset);
    static void LoadSimple(NuvraEngine::TextAsset* asset);
    static void SetSimple(System::String* language, System::ArrayOf<uint8_t>* bytes);

    // Back to nothing loaded (a new process as far as the class goes).
    static void Reset();

    // Class state, in this order.
    static bool loaded;
    static System::ArrayOf<System::String*>* knownLanguages;
    static Simple* simple;
    static Table* table;
    static int32_t languageIndex;
    static System::String* language;

private:
    static System::String* StoredLanguage(System::String* fallback);
    static bool LoadDictionary(System::String* name);
    static bool LoadAndSelect(System::String* name);
    static bool SelectLanguage(System::String* name);
    static void AddRecord(System::Collections::Generic::List<System::String*>* cells);
    static void Install(System::String* name, Simple* entries);
    static void EnsureLanguage();
};
} // namespace Game
