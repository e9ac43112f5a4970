#pragma once
// Creating game objects from code, and the small helpers around game objects
// that the engine and the scripting layer share.
//
//   GameObject* go = CreateGameObjectWithTransform(nullptr);  // "New Game Object", one Transform
//   GameObject* camera = CreateGameObject("Main", "Transform", "Camera", nullptr);
//   GetHierarchyPath(*camera);                                 // "Main"
//
// Creation gives the game object a runtime instance ID, resets it, names
// it, awakes it (mode 4), activates it and then adds the named components
// through the component rules, so each component wakes once with mode 8
// (attached to an active game object) and once with mode 4. Main thread only.

#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdarg>
#include <cstdint>

namespace Nuvra
{
class GameObject;
class Object;
struct MessageData;
struct MessageIdentifier;

// An active game object with the components named in the null-terminated list.
GameObject* CreateGameObject(const char* name, ...) __attribute__((sentinel));
// The same; the hide flags are set first and, unless activate, it stays inactive.
GameObject* CreateGameObjectWithHideFlags(const char* name, bool activate, uint32_t hideFlags, ...) __attribute__((sentinel));
// The scripting constructor: the name ("New Game Object" for null) and one Transform.
GameObject* CreateGameObjectWithTransform(const char* name);

// The message to every loaded game object that is active in the hierarchy,
// in the order of the instance-ID map; game objects destroyed on the way are skipped.
void SendMessageToAllActiveGameObjects(const MessageIdentifier& message, const MessageData& data);

// For a game object (or a component's game object): the names from the root
// down to it joined by "/"; empty for other objects and without a transform.
EngineString GetHierarchyPath(const Object& object);
// "Scene hierarchy path \"<path>\"", or empty when the path is.
EngineString DescribeHierarchyPath(const Object& object);
} // namespace Nuvra
