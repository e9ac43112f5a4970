// The database's prefab caches: prefabs loaded by name from the engine's
// resources, each name asked for at most once.

#include "Game/Run/LevelDatabase.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game
{
namespace
{
using NuvraEngine::GameObject;

std::string Utf8(System::String* text)
{
    return Nuvra::Vorpex::StringToUtf8(text).c_str();
}

GameObject* LoadGameObject(const std::string& path)
{
    return NuvraEngine::Resources::Load<GameObject>(Nuvra::Vorpex::NewString(path.c_str()));
}

GameObject* FirstNamed(LevelDatabase::PrefabList* prefabs, System::String* name)
{
    for (int32_t i = 0; i < prefabs->GetCount(); ++i)
    {
        GameObject* prefab = (*prefabs)[i];
        if (NuvraEngine::Object::op_Implicit(prefab) && TextEquals(prefab->get_name(), name))
            return prefab;
    }
    return nullptr;
}

int32_t IndexOf(LevelDatabase::NameList* names, System::String* name)
{
    for (int32_t i = 0; i < names->GetCount(); ++i)
        if (TextEquals((*names)[i], name))
            return i;
    return -1;
}

// The enemies each floor level loads before it starts (levels 1 to 6).
const char* const kLevel1[] = {"Crawler", "CrawlerFast", "Spitter", "Brute", "Hopper", "Turret", "Swarmer", "Shield", "Boss1"};
const char* const kLevel2[] = {"Crawler", "Spitter", "Brute", "Hopper", "Turret", "Swarmer",
                               "Shield", "Charger", "Bomber", "Sniper", "Boss2"};
const char* const kLevel3[] = {"Spitter", "Brute", "Turret", "Swarmer", "Shield", "Charger", "Bomber", "Sniper", "Boss3"};
const char* const kLevel4[] = {"Brute", "Turret", "Shield", "Charger", "Bomber", "Sniper", "Summoner", "Leaper", "Boss4"};
const char* const kLevel5[] = {"Turret", "Shield", "Charger", "Bomber", "Sniper", "Summoner", "Leaper", "Splitter", "Boss5"};
const char* const kLevel6[] = {"Shield", "Charger", "Bomber", "Sniper", "Summoner",
                               "Leaper", "Splitter", "Warden", "Phantom", "Boss6"};
} // namespace

GameObject* LevelDatabase::LoadPrefab(System::String* name, bool returnExisting, NuvraEngine::Object* asker)
{
    const bool fresh = IndexOf(PrefabNames, name) < 0;
    GameObject* prefab = LoadPrefabQuietly(name, returnExisting);
    // Content that names a prefab it lacks: said when the name first fails
    // (a failed name is cached, so once), and the asker goes on without it.
    if (fresh && prefab == nullptr)
    {
        const std::string who = NuvraEngine::Object::op_Implicit(asker) ? Utf8(asker->get_name()) : "an unnamed caller";
        NuvraEngine::Debug::LogError(
            Nuvra::Vorpex::NewString(("No prefab \"" + Utf8(name) + "\" in the content, asked by " + who).c_str()));
    }
    return prefab;
}

GameObject* LevelDatabase::LoadPrefabQuietly(System::String* name, bool returnExisting)
{
    if (IndexOf(PrefabNames, name) >= 0)
        return returnExisting ? LoadedAs(name) : nullptr;
    PrefabNames->Add(name);
    GameObject* prefab = LoadGameObject(kPrefabFolder + Utf8(name));
    PrefabLoads->Add(prefab);
    if (prefab == nullptr)
        return nullptr;
    Prefabs->Add(prefab);
    return prefab;
}

GameObject* LevelDatabase::LoadedAs(System::String* name)
{
    // What that name loaded, by what it asked (a path below the prefab
    // folder included: a prefab's object need not carry the name it was
    // loaded by); else a cached prefab carrying that object name.
    const int32_t asked = IndexOf(PrefabNames, name);
    GameObject* loaded = asked >= 0 && asked < PrefabLoads->GetCount() ? (*PrefabLoads)[asked] : nullptr;
    return NuvraEngine::Object::op_Implicit(loaded) ? loaded : FirstNamed(Prefabs, name);
}

GameObject* LevelDatabase::GetPrefab(System::String* name)
{
    // A look-up by object name that may miss (the UI manager's probes):
    // the caller decides what a miss means.
    if (GameObject* cached = LoadedAs(name))
        return cached;
    return LoadPrefabQuietly(name, true);
}

EnemyCharacter* LevelDatabase::GetPrefabComponent(System::String* name)
{
    GameObject* prefab = GetPrefab(name);
    return NuvraEngine::Object::op_Implicit(prefab) ? prefab->GetComponent<EnemyCharacter>() : nullptr;
}

void LevelDatabase::PreloadLevelPrefabs(int32_t level)
{
    struct LevelList
    {
        const char* const* m_Names;
        size_t m_Count;
    };
    static const LevelList kLists[] = {{kLevel1, std::size(kLevel1)}, {kLevel2, std::size(kLevel2)},
                                       {kLevel3, std::size(kLevel3)}, {kLevel4, std::size(kLevel4)},
                                       {kLevel5, std::size(kLevel5)}, {kLevel6, std::size(kLevel6)}};
    if (level < 1 || level > 6)
        return;
    const LevelList& list = kLists[level - 1];
    for (size_t i = 0; i < list.m_Count; ++i)
        LoadPrefabQuietly(Nuvra::Vorpex::NewString((std::string(kLevelPrefabPrefix) + list.m_Names[i]).c_str()), false);
}

void LevelDatabase::FlushPrefabCacheIfDebug()
{
    if (!DebugOverlay::IsVisible())
        return;
    Prefabs->Clear();
    PrefabNames->Clear();
    PrefabLoads->Clear();
}

GameObject* LevelDatabase::GetWorldPrefab(System::String* name)
{
    if (GameObject* cached = FirstNamed(WorldPrefabs, name))
        return cached;
    // A failed name is not remembered: the world objects are few and a
    // later content load may bring it.
    GameObject* prefab = LoadGameObject(kWorldFolder + Utf8(name));
    if (prefab != nullptr)
        WorldPrefabs->Add(prefab);
    return prefab;
}

GameObject* LevelDatabase::GetUiPrefab(System::String* name)
{
    const bool debug = DebugOverlay::IsVisible();
    if (!debug)
        if (GameObject* cached = FirstNamed(UiPrefabs, name))
            return cached;
    GameObject* prefab = LoadGameObject(kUiFolderA + Utf8(name));
    if (prefab == nullptr)
        prefab = LoadGameObject(kUiFolderB + Utf8(name));
    if (prefab == nullptr)
    {
        NuvraEngine::Debug::LogError(
            Nuvra::Vorpex::NewString(("LevelDatabase: no UI prefab named " + Utf8(name)).c_str()));
        return nullptr;
    }
    if (!debug)
        UiPrefabs->Add(prefab);
    return prefab;
}

GameObject* LevelDatabase::GetBuilderPrefab(System::String* folder, System::String* name)
{
    if (GameObject* cached = FirstNamed(BuilderPrefabs, name))
        return cached;
    return LoadGameObject(Utf8(folder) + Utf8(name));
}

GameObject* LevelDatabase::GetSharedAsset()
{
    if (!NuvraEngine::Object::op_Implicit(SharedAsset))
        SharedAsset = LoadGameObject(kSharedAssetPath);
    return SharedAsset;
}
} // namespace Game
