// The database's one live instance and its class record.

#include "Game/Run/LevelDatabase.h"

#include "Game/Run/Definitions/AltModeFloorDefinition.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
// Keeps one LevelDatabase alive across scene loads and sets up the state its lookups rely on. The
// constructor fills NoPosition and creates empty cache lists, then Awake either claims Instance or
// destroys the newcomer's whole game object.
LevelDatabase* LevelDatabase::Instance = nullptr;

void LevelDatabase::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    NoPosition = get_NoPosition();
    // The prefab lookups call GetCount and Add on these lists without a null check, so all six
    // must exist before the first lookup.
    PrefabNames = Nuvra::Vorpex::New<NameList>();
    PrefabLoads = Nuvra::Vorpex::New<PrefabList>();
    Prefabs = Nuvra::Vorpex::New<PrefabList>();
    WorldPrefabs = Nuvra::Vorpex::New<PrefabList>();
    UiPrefabs = Nuvra::Vorpex::New<PrefabList>();
    BuilderPrefabs = Nuvra::Vorpex::New<PrefabList>();
}

void LevelDatabase::Awake()
{
    // The second test lets the object already held in Instance run Awake again without destroying
    // itself.
    if (NuvraEngine::Obj<LevelDatabase>(Instance) && Instance != this)
    {
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    Instance = this;
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LevelDatabase, "Game", "LevelDatabase", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(NoPosition, kFieldPublic)
    VORPEX_FIELD(SpawnPrefabA, kFieldPublic)
    VORPEX_FIELD(SpawnPrefabB, kFieldPublic)
    VORPEX_FIELD(AuthoredFloor, kFieldPublic)
    VORPEX_FIELD(SharedAsset, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
VORPEX_END_CLASS()
