/*
 * Looks up display texts by key from two sources: a table with one column per language, and simple
 * entries that hold a single language. Loading is lazy: the first look-up reads the saved language
 * name, loads the table or else an asset of that name, and selects the column. All state is static
 * and shared, so a language change reaches every later look-up. Selecting a column or installing
 * simple entries saves the name and then broadcasts, so listeners find the new state in place.
 */
#include "Game/UI/Toolkit/Localization.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Support/CompositeFormat.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Progression/SaveStore.h"
#include "Game/World/Text/TextReader.h"
#include "Kits/Kite/ToolkitRoot.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <array>
#include <cstring>
#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;

bool Localization::loaded = false;
System::ArrayOf<System::String*>* Localization::knownLanguages = nullptr;
Localization::Simple* Localization::simple = nullptr;
Localization::Table* Localization::table = nullptr;
// Index into a row's texts, which leave out the key cell; -1 means no column is selected and Get
// skips the table.
int32_t Localization::languageIndex = -1;
System::String* Localization::language = nullptr;

namespace
{
bool IsEmpty(const System::String* text)
{
    return text == nullptr || text->GetLength() == 0;
}

Localization::Simple* SimpleEntries()
{
    if (Localization::simple == nullptr)
        Localization::simple = Nuvra::Vorpex::New<Localization::Simple>();
    return Localization::simple;
}

Localization::Table* TableEntries()
{
    if (Localization::table == nullptr)
        Localization::table = Nuvra::Vorpex::New<Localization::Table>();
    return Localization::table;
}

System::String* LanguageKey()
{
    return NewString(Names::kLocalizationLanguageKey);
}

bool StartsWith(const System::String* text, const char* prefix)
{
    // The search from position 0 tries only the start of the text, not every place in it.
    const std::string utf8 = Nuvra::Vorpex::StringToUtf8(text).c_str();
    return utf8.rfind(prefix, 0) == 0;
}

// This platform's suffix as UTF-16 units (the suffix is ASCII).
constexpr int32_t kSuffixLength =
    static_cast<int32_t>(std::char_traits<char>::length(Names::kLocalizationPlatformSuffix));
constexpr std::array<char16_t, kSuffixLength> kSuffixUnits = [] {
    std::array<char16_t, kSuffixLength> units{};
    for (int32_t i = 0; i < kSuffixLength; ++i)
        units[i] = static_cast<char16_t>(Names::kLocalizationPlatformSuffix[i]);
    return units;
}();

// One look-up key in its two forms, the key with this platform's suffix and
// the plain key. Every look-up probes both, so the key is hashed once (the
// suffix carries the key's hash on) and the platform form is matched in
// place instead of being put together as a text of its own.
class LookupKey
{
public:
    // The key must not be null, since IsPlatform reads its length; Get and Exists turn null away
    // first. The hashes must agree with the map's own, or FindHashed would miss stored keys.
    explicit LookupKey(System::String* key)
        : m_Key(key), m_Hash(TextHash(key)),
          m_PlatformHash(TextHashMore(m_Hash, kSuffixUnits.data(), kSuffixLength))
    {
    }

    template <class V>
    int32_t FindPlatform(OrderedMap<System::String*, V>* map) const
    {
        return map->FindHashed(m_PlatformHash, [this](const System::String* stored) { return IsPlatform(stored); });
    }
    template <class V>
    int32_t FindPlain(OrderedMap<System::String*, V>* map) const
    {
        return map->FindHashed(m_Hash, [this](const System::String* stored) { return TextEquals(stored, m_Key); });
    }

private:
    bool IsPlatform(const System::String* stored) const
    {
        const int32_t length = m_Key->GetLength();
        // The length test comes first because it keeps both comparisons inside the stored text.
        // For a key of 5 units, the suffix is compared from unit 5 on and the key over units 0 to
        // 4.
        if (stored == nullptr || stored->GetLength() != length + kSuffixLength)
            return false;
        const char16_t* units = stored->GetChars();
        return std::memcmp(units + length, kSuffixUnits.data(), sizeof(kSuffixUnits)) == 0 &&
               std::memcmp(units, m_Key->GetChars(), sizeof(char16_t) * static_cast<size_t>(length)) == 0;
    }

    System::String* m_Key;
    // Must stay declared before m_PlatformHash: members are initialised in declaration order, and
    // that hash is continued from this one.
    uint32_t m_Hash;
    uint32_t m_PlatformHash;
};

NuvraEngine::TextAsset* LoadTextAsset(System::String* path)
{
    // An asset of another type gives null, just as a missing one does.
    return dynamic_cast<NuvraEngine::TextAsset*>(NuvraEngine::Resources::Load(path));
}

void BroadcastLocalize()
{
    Kite::ToolkitRoot::Broadcast(NewString(Names::kLocalizationMessage));
}
} // namespace

void Localization::Reset()
{
    // The saved language is not touched, so the next look-up starts again from it.
    loaded = false;
    knownLanguages = nullptr;
    simple = nullptr;
    table = nullptr;
    languageIndex = -1;
    language = nullptr;
}

System::String* Localization::StoredLanguage(System::String* fallback)
{
    return SaveStore::GetStringOrDefault(LanguageKey(), fallback, false);
}

void Localization::EnsureLanguage()
{
    // Install leaves loaded false, yet its entries survive this call: the name it saved equals the
    // current language, so SetLanguage returns at once.
    if (!loaded)
        SetLanguage(StoredLanguage(NewString(Names::kLocalizationDefaultLanguage)));
}

System::String* Localization::Get(System::String* key)
{
    EnsureLanguage();
    if (key == nullptr)
        return nullptr;
    const LookupKey lookup(key);
    // Without a column the table has nothing to say.
    Table* rows = languageIndex != -1 ? TableEntries() : nullptr;
    // The order is platform form before plain form, and table before simple entries within each. A
    // platform row found here, even one too short for the column, means the simple platform entry
    // is not tried.
    const int32_t platformRow = rows != nullptr ? lookup.FindPlatform(rows) : -1;
    if (platformRow >= 0)
    {
        System::ArrayOf<System::String*>* row = rows->GetValueAt(platformRow);
        if (languageIndex < row->GetLength())
            return (*row)[languageIndex];
        // A platform row without this column: the plain row answers.
    }
    else
    {
        const int32_t entry = lookup.FindPlatform(SimpleEntries());
        if (entry >= 0)
            return SimpleEntries()->GetValueAt(entry);
    }
    const int32_t plainRow = rows != nullptr ? lookup.FindPlain(rows) : -1;
    if (plainRow >= 0)
    {
        System::ArrayOf<System::String*>* row = rows->GetValueAt(plainRow);
        // A short plain row ends the search with the key itself. With column 2 selected, a row of
        // one text has length 1, so the key is shown.
        return languageIndex < row->GetLength() ? (*row)[languageIndex] : key;
    }
    const int32_t entry = lookup.FindPlain(SimpleEntries());
    return entry >= 0 ? SimpleEntries()->GetValueAt(entry) : key;
}

bool Localization::Exists(System::String* key)
{
    EnsureLanguage();
    if (key == nullptr)
        return false;
    const LookupKey lookup(key);
    // Asks only whether the key is stored, whatever column is selected, so a key can exist while
    // Get still answers with the key itself.
    return lookup.FindPlatform(TableEntries()) >= 0 || lookup.FindPlatform(SimpleEntries()) >= 0 ||
           lookup.FindPlain(TableEntries()) >= 0 || lookup.FindPlain(SimpleEntries()) >= 0;
}

System::String* Localization::GetLanguage()
{
    if (IsEmpty(language))
    {
        System::ArrayOf<System::String*>* known = GetKnownLanguages();
        System::String* fallback = known != nullptr && known->GetLength() > 0
                                       ? (*known)[0]
                                       : NewString(Names::kLocalizationDefaultLanguage);
        language = StoredLanguage(fallback);
        // Called directly because language has just been assigned: SetLanguage would see equal
        // names and load nothing.
        LoadAndSelect(language);
    }
    return language;
}

void Localization::SetLanguage(System::String* value)
{
    if (TextEquals(value, language))
        return;
    // Assigned before loading and kept if loading fails, so asking for the same name again does
    // not retry.
    language = value;
    LoadAndSelect(value);
}

System::ArrayOf<System::String*>* Localization::GetKnownLanguages()
{
    if (!loaded)
        LoadDictionary(StoredLanguage(NewString(Names::kLocalizationDefaultLanguage)));
    return knownLanguages;
}

System::String* Localization::Format(System::String* key, System::ArrayOf<System::Object*>* args)
{
    return CompositeFormat::Format(Get(key), args);
}

Localization::Table* Localization::get_dictionary()
{
    // Outside play nothing is loaded, and the caller may get an empty table, but not null.
    if (!loaded && NuvraEngine::Application::get_isPlaying())
        LoadDictionary(StoredLanguage(NewString(Names::kLocalizationDefaultLanguage)));
    return TableEntries();
}

void Localization::set_dictionary(Table* value)
{
    table = value;
    // A table handed in counts as loaded, which keeps the asset from being read over it; null lets
    // the next use load again.
    loaded = value != nullptr;
}

bool Localization::LoadDictionary(System::String* name)
{
    System::ArrayOf<uint8_t>* bytes = nullptr;
    if (!loaded)
    {
        // Looked for once per process, found or not.
        if (NuvraEngine::TextAsset* asset = LoadTextAsset(NewString(Names::kLocalizationTable)))
            bytes = asset->get_bytes();
        loaded = true;
    }
    // When the table was already looked for, bytes is still null, so this fails and the asset
    // named after the language is tried.
    if (LoadTable(bytes))
        return true;
    if (IsEmpty(name))
        return false;
    NuvraEngine::TextAsset* single = LoadTextAsset(name);
    if (single == nullptr)
        return false;
    SetSimple(name, single->get_bytes());
    return true;
}

bool Localization::LoadAndSelect(System::String* name)
{
    if (!IsEmpty(name))
    {
        // A table that already has rows is not read again; changing the language then only selects
        // another column.
        if (TableEntries()->get_Count() == 0 && !LoadDictionary(name))
            return false;
        if (SelectLanguage(name))
            return true;
    }
    if (SimpleEntries()->get_Count() > 0)
        return true;
    // Reached when no column was selected and there are no simple entries. With both sources
    // empty, Get answers with the keys.
    TableEntries()->Clear();
    SimpleEntries()->Clear();
    if (IsEmpty(name))
        SaveStore::SetString(LanguageKey(), nullptr, false);
    return false;
}

bool Localization::SelectLanguage(System::String* name)
{
    languageIndex = -1;
    if (TableEntries()->get_Count() == 0)
        return false;
    System::ArrayOf<System::String*>* header = nullptr;
    // The header is stored as a row like the others, so a column found in it is the index of that
    // language's text in every row.
    if (!TableEntries()->TryGetValue(NewString(Names::kLocalizationHeaderKey), header))
        return false;
    for (int32_t column = 0; column < header->GetLength(); ++column)
    {
        if (!TextEquals((*header)[column], name))
            continue;
        // Simple entries left from before would still answer: their platform forms are tried ahead
        // of the table's plain rows.
        SimpleEntries()->Clear();
        languageIndex = column;
        language = name;
        SaveStore::SetString(LanguageKey(), name, false);
        BroadcastLocalize();
        return true;
    }
    return false;
}

bool Localization::LoadTable(System::ArrayOf<uint8_t>* bytes)
{
    if (bytes == nullptr)
        return false;
    TextReader* reader = TextReader::New(bytes);
    System::Collections::Generic::List<System::String*>* header = reader->ReadCSV();
    // Fewer than two cells means no language column. The test precedes the clearing, so a rejected
    // file leaves the present rows alone.
    if (header == nullptr || header->GetCount() < 2)
        return false;
    TableEntries()->Clear();
    (*header)[0] = NewString(Names::kLocalizationHeaderKey);
    knownLanguages = Nuvra::Vorpex::NewArray<System::String*>(header->GetCount() - 1);
    for (int32_t column = 1; column < header->GetCount(); ++column)
        (*knownLanguages)[column - 1] = (*header)[column];
    // Starts with the header itself, whose first cell now holds the fixed key SelectLanguage asks
    // for. Header cells K, A, B give the known languages A and B, with B at index 1.
    for (auto* cells = header; cells != nullptr; cells = reader->ReadCSV())
        AddRecord(cells);
    return true;
}

bool Localization::LoadTable(NuvraEngine::TextAsset* asset)
{
    return LoadTable(asset != nullptr ? asset->get_bytes() : nullptr);
}

void Localization::AddRecord(System::Collections::Generic::List<System::String*>* cells)
{
    if (cells->GetCount() < 2)
        return;
    System::String* key = (*cells)[0];
    // Blank keys and comment lines are skipped without a warning.
    if (IsEmpty(key) || StartsWith(key, Names::kTextCommentPrefix))
        return;
    System::ArrayOf<System::String*>* texts = Nuvra::Vorpex::NewArray<System::String*>(cells->GetCount() - 1);
    for (int32_t column = 1; column < cells->GetCount(); ++column)
        (*texts)[column - 1] = (*cells)[column];
    if (TableEntries()->ContainsKey(key))
    {
        const std::string message = std::string(Names::kLocalizationRepeatedKeyStart) +
                                    Nuvra::Vorpex::StringToUtf8(key).c_str() + Names::kLocalizationRepeatedKeyEnd;
        // Only a warning: the later row is still set below.
        NuvraEngine::Debug::LogWarning(NewString(message.c_str()));
    }
    TableEntries()->Set(key, texts);
}

void Localization::LoadSimple(NuvraEngine::TextAsset* asset)
{
    if (asset == nullptr)
        return;
    SetSimple(asset->get_name(), asset->get_bytes());
}

void Localization::SetSimple(System::String* name, System::ArrayOf<uint8_t>* bytes)
{
    Install(name, TextReader::New(bytes)->ReadDictionary());
}

void Localization::Install(System::String* name, Simple* entries)
{
    language = name;
    SaveStore::SetString(LanguageKey(), name, false);
    simple = entries;
    // Lets a later GetKnownLanguages look for the table asset again.
    loaded = false;
    // Table rows may remain, but without a column Get passes over them and uses the new entries.
    languageIndex = -1;
    knownLanguages = Nuvra::Vorpex::NewArray<System::String*>(1);
    (*knownLanguages)[0] = name;
    BroadcastLocalize();
}
} // namespace Game

// Abstract and sealed together mark a static class, one without instances.
VORPEX_BEGIN_CLASS(Game::Localization, "Game", "Localization", NuvraEngine::kGameScriptImageName,
                   kTypeAttributeAbstract | kTypeAttributeSealed)
    VORPEX_FIELD(loaded, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(knownLanguages, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(simple, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(table, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(languageIndex, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(language, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Get)
    VORPEX_METHOD(Exists)
    VORPEX_METHOD(GetLanguage)
    VORPEX_METHOD(SetLanguage)
    VORPEX_METHOD(GetKnownLanguages)
    VORPEX_METHOD(Format)
VORPEX_END_CLASS()
