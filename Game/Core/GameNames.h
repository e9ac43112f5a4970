#pragma once
// Every fixed text the game uses, by role: one constant each, so a scene,
// object, tag or layer is named in one place and content can be checked
// against the same list (the lists below name what must exist in the Data
// folder the game starts from).
//
//   GameObject::Find(NewString(Names::kMainCameraObject));

#include <cstddef>

namespace Game::Names
{
// Scenes, by their build name.
inline constexpr const char* kMainScene = "Main";

// Objects of the main scene found by name.
inline constexpr const char* kMainCameraObject = "Main Camera";
inline constexpr const char* kGameManagerObject = "Game Manager";
// The object whose children the entity registry collects as named objects.
inline constexpr const char* kNamedObjectRoot = "Named Objects";

// Tags of the project's tag manager.
inline constexpr const char* kEnemyTag = "Enemy";
inline constexpr const char* kFloorTag = "Floor";
inline constexpr const char* kWallTag = "Wall";

// Layers of the project's tag manager.
inline constexpr const char* kPlayersLayer = "Players";
inline constexpr const char* kEnemiesLayer = "Enemies";
inline constexpr const char* kFloorLayer = "Floor";
inline constexpr const char* kWallsLayer = "Walls";

// What the Data folder must hold, by role.
inline constexpr const char* kScenes[] = {kMainScene};
inline constexpr const char* kMainSceneObjects[] = {kMainCameraObject, kGameManagerObject, kNamedObjectRoot};
inline constexpr const char* kTags[] = {kEnemyTag, kFloorTag, kWallTag};
inline constexpr const char* kLayers[] = {kPlayersLayer, kEnemiesLayer, kFloorLayer, kWallsLayer};
} // namespace Game::Names

namespace Game::Names
{
// The object that holds the entity registry and the persistent root.
inline constexpr const char* kRegistryObject = kGameManagerObject;
// The camera object the registry finds the game camera on.
inline constexpr const char* kCameraObject = kMainCameraObject;
// The name of an object made for a locked singleton: prefix + type name.
inline constexpr const char* kSingletonPrefix = "(singleton) ";
} // namespace Game::Names
