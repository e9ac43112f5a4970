/*
 * Turns a stored prefab reference and pose into a live object. New only fills in an entry and
 * looks nothing up, so a missing prefab shows at Spawn and not when the entry is made. Spawn finds
 * the prefab, stops with a logged error if there is none, and otherwise makes a fresh copy on each
 * call; the entry keeps no reference to it.
 */
#include "Game/Run/Rooms/PlacedObjectEntry.h"

#include "Game/Run/LevelDatabase.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Core/Resources.h"

#include <string>

namespace Game
{
using NuvraEngine::GameObject;

namespace
{
std::string Utf8(System::String* text)
{
    return Nuvra::Vorpex::StringToUtf8(text).c_str();
}
} // namespace

PlacedObjectEntry* PlacedObjectEntry::New(System::String* folder, System::String* name, NuvraEngine::Vector3 position,
                                          NuvraEngine::Quaternion rotation, NuvraEngine::Vector3 scale)
{
    PlacedObjectEntry* entry = Nuvra::Vorpex::New<PlacedObjectEntry>();
    entry->PrefabFolder = folder;
    entry->PrefabName = name;
    entry->Position = position;
    entry->Rotation = rotation;
    entry->Scale = scale;
    return entry;
}

GameObject* PlacedObjectEntry::Spawn()
{
    // Before the run data exists the prefab is read straight from its folder.
    LevelDatabase* database = LevelDatabase::get_Instance();
    // The direct load joins folder and name with nothing between them, so the folder must bring
    // its own slash: "Props/" and "Crate" load "Props/Crate".
    GameObject* prefab = NuvraEngine::Obj<LevelDatabase>(database)
                             ? database->GetBuilderPrefab(PrefabFolder, PrefabName)
                             : NuvraEngine::Resources::Load<GameObject>(
                                   Nuvra::Vorpex::NewString((Utf8(PrefabFolder) + Utf8(PrefabName)).c_str()));
    if (!NuvraEngine::Obj<GameObject>(prefab))
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(
            (std::string(kMissingPrefabError) + Utf8(PrefabName) + " in " + Utf8(PrefabFolder)).c_str()));
        return nullptr;
    }
    auto* copy = NuvraEngine::CheckedCastTo<GameObject>(NuvraEngine::Object::Instantiate(prefab, Position, Rotation));
    // Instantiate is given only position and rotation, so the scale is set on the copy afterwards.
    copy->get_transform()->set_localScale(Scale);
    return copy;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PlacedObjectEntry, "Game", "PlacedObjectEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(PrefabName, kFieldPublic)
    VORPEX_FIELD(PrefabFolder, kFieldPublic)
    VORPEX_FIELD(Position, kFieldPublic)
    VORPEX_FIELD(Rotation, kFieldPublic)
    VORPEX_FIELD(Scale, kFieldPublic)
VORPEX_END_CLASS()
