#pragma once
// The scene settings manager (entry kSceneSettingsIndex of the manager
// table) that would carry a scene's occlusion data and static-renderer
// list. No class fills that entry in this system: the raw accessor answers
// null, and callers ask it before reading the typed one.
//
//   if (GetSceneSettingsRaw() != nullptr)
//       GameManager* settings = GetSceneSettings();

namespace Nuvra
{
class GameManager;
class Object;

GameManager* GetSceneSettings();
// Null when no scene settings manager is loaded.
Object* GetSceneSettingsRaw();
} // namespace Nuvra
