#pragma once
// What the scripted scenes share: a live check, the live game camera and
// player (null while there is none), and switching an optional object.

namespace NuvraEngine
{
class GameObject;
class Object;
} // namespace NuvraEngine

namespace Game
{
class GameCamera;
class PlayerCharacter;

namespace Scenes
{
bool Live(NuvraEngine::Object* object);
GameCamera* LiveCamera();
PlayerCharacter* LivePlayer();
// Nothing for a missing object.
void SetActive(NuvraEngine::GameObject* object, bool active);
} // namespace Scenes
} // namespace Game
