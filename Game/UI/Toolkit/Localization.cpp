#include "Game/UI/Toolkit/Localization.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Support/CompositeFormat.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Progression/SaveStore.h"
#include "Game/World/Text/TextReader.h"
#include "Platform/Kite/ToolkitRoot.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstring>
#include <string>
#include <string_view>

namespace Game
{
using Nuvra::Vorpex::NewString;

bool Localization::loaded = false;
System::ArrayOf<System::String*>* Localization::knownLanguages = nullptr;
Localization::Simple* Localization::simple = nullptr;
Localization::Table* Localization::table = nullptr;
int32_t Localization::languageIndex = -1;
System::String* Localization::language = nullptr;
System::ArrayOf<System::String*>* Localization::platformScratch = nullptr;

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
    const std::string utf8 = Nuvra::Vorpex::StringToUtf8(text).c_str();
    return utf8.rfind(prefix, 0) == 0;
}

// Every look-up probes with the platform key. The probe text is only ever
// a look-up key, never stored or returned, so one scratch string per length
// is rewritten in place instead of allocating a new one for each call (main
// thread only, like the rest of the class).
constexpr int32_t kScratchLengths = 64;

System::String* WithPlatformSuffix(System::String* key)
{
    constexpr std::string_view kSuffix = Names::kLocalizationPlatformSuffix; // ASCII
    const int32_t length = key->GetLength();
    const int32_t total = length + static_cast<int32_t>(kSuffix.size());
    System::String* joined = nullptr;
    if (total < kScratchLengths)
    {
        if (Localization::platformScratch == nullptr)
            Localization::platformScratch = Nuvra::Vorpex::NewArray<System::String*>(kScratchLengths);
        joined = (*Localization::platformScratch)[total];
        if (joined == nullptr)
            (*Localization::platformScratch)[total] = joined = System::NewStringOfLength(total);
    }
    else
    {
        joined = System::NewStringOfLength(total);
    }
    char16_t* units = joined->GetChars();
    std::memcpy(units, key->GetChars(), sizeof(char16_t) * static_cast<size_t>(length));
    for (size_t i = 0; i < kSuffix.size(); ++i)
        units[length + static_cast<int32_t>(i)] = static_cast<char16_t>(kSuffix[i]);
    return joined;
}

NuvraEngine::TextAsset* LoadTextAsset(System::String* path)
{
    return dynamic_cast<NuvraEngine::TextAsset*>(NuvraEngine::Resources::Load(path));
}

void BroadcastLocalize()
{
    Kite::ToolkitRoot::Broadcast(NewString(Names::kLocalizationMessage));
}
} // namespace

void Localization::Reset()
{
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
    if (!loaded)
        SetLanguage(StoredLanguage(NewString(Names::kLocalizationDefaultLanguage)));
}

System::String* Localization::Get(System::String* key)
{
    EnsureLanguage();
    if (key == nullptr)
        return nullptr;
    System::String* platformKey = WithPlatformSuffix(key);
    System::ArrayOf<System::String*>* row = nullptr;
    if (languageIndex != -1 && TableEntries()->TryGetValue(platformKey, row))
    {
        if (languageIndex < row->GetLength())
            return (*row)[languageIndex];
        // A platform row without this column: the plain row answers.
    }
    else
    {
        System::String* value = nullptr;
        if (SimpleEntries()->TryGetValue(platformKey, value))
            return value;
    }
    if (languageIndex != -1 && TableEntries()->TryGetValue(key, row))
        return languageIndex < row->GetLength() ? (*row)[languageIndex] : key;
    System::String* value = nullptr;
    return SimpleEntries()->TryGetValue(key, value) ? value : key;
}

bool Localization::Exists(System::String* key)
{
    EnsureLanguage();
    if (key == nullptr)
        return false;
    System::String* platformKey = WithPlatformSuffix(key);
    return TableEntries()->ContainsKey(platformKey) || SimpleEntries()->ContainsKey(platformKey) ||
           TableEntries()->ContainsKey(key) || SimpleEntries()->ContainsKey(key);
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
        LoadAndSelect(language);
    }
    return language;
}

void Localization::SetLanguage(System::String* value)
{
    if (TextEquals(value, language))
        return;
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
    if (!loaded && NuvraEngine::Application::get_isPlaying())
        LoadDictionary(StoredLanguage(NewString(Names::kLocalizationDefaultLanguage)));
    return TableEntries();
}

void Localization::set_dictionary(Table* value)
{
    table = value;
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
        if (TableEntries()->get_Count() == 0 && !LoadDictionary(name))
            return false;
        if (SelectLanguage(name))
            return true;
    }
    if (SimpleEntries()->get_Count() > 0)
        return true;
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
    if (!TableEntries()->TryGetValue(NewString(Names::kLocalizationHeaderKey), header))
        return false;
    for (int32_t column = 0; column < header->GetLength(); ++column)
    {
        if (!TextEquals((*header)[column], name))
            continue;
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
    if (header == nullptr || header->GetCount() < 2)
        return false;
    TableEntries()->Clear();
    (*header)[0] = NewString(Names::kLocalizationHeaderKey);
    knownLanguages = Nuvra::Vorpex::NewArray<System::String*>(header->GetCount() - 1);
    for (int32_t column = 1; column < header->GetCount(); ++column)
        (*knownLanguages)[column - 1] = (*header)[column];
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
    if (IsEmpty(key) || StartsWith(key, Names::kTextCommentPrefix))
        return;
    System::ArrayOf<System::String*>* texts = Nuvra::Vorpex::NewArray<System::String*>(cells->GetCount() - 1);
    for (int32_t column = 1; column < cells->GetCount(); ++column)
        (*texts)[column - 1] = (*cells)[column];
    if (TableEntries()->ContainsKey(key))
    {
        const std::string message = std::string(Names::kLocalizationRepeatedKeyStart) +
                                    Nuvra::Vorpex::StringToUtf8(key).c_str() + Names::kLocalizationRepeatedKeyEnd;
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
    loaded = false;
    languageIndex = -1;
    knownLanguages = Nuvra::Vorpex::NewArray<System::String*>(1);
    (*knownLanguages)[0] = name;
    BroadcastLocalize();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::Localization, "Game", "Localization", NuvraEngine::kGameScriptImageName,
                   kTypeAttributeAbstract | kTypeAttributeSealed)
    VORPEX_FIELD(loaded, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(knownLanguages, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(simple, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(table, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(languageIndex, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(language, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(platformScratch, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Get)
    VORPEX_METHOD(Exists)
    VORPEX_METHOD(GetLanguage)
    VORPEX_METHOD(SetLanguage)
    VORPEX_METHOD(GetKnownLanguages)
    VORPEX_METHOD(Format)
VORPEX_END_CLASS()
