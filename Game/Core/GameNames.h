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

namespace Game::Names
{
// The analytics collector: host, API version, routes per event category,
// the reachability probe, the signature header and the answer texts.
inline constexpr const char* kAnalyticsHost = "collector.nuvra.invalid";
inline constexpr const char* kAnalyticsApiVersion = "v1";
inline constexpr const char* kAnalyticsPathSeparator = "/";
inline constexpr const char* kAnalyticsPlainScheme = "http://";
inline constexpr const char* kAnalyticsSecureScheme = "https://";
inline constexpr const char* kAnalyticsRoutes[] = {"user", "design", "purchase", "error"};
inline constexpr const char* kAnalyticsProbePath = "/ping";
inline constexpr const char* kAnalyticsSignatureHeader = "X-Signature";
inline constexpr const char* kAnalyticsStatusKey = "status";
inline constexpr const char* kAnalyticsAcceptedText = "ok";
// A refusal: the message key holding this text and the status key the second.
inline constexpr const char* kAnalyticsRefusalMessage = "unknown game key";
inline constexpr const char* kAnalyticsRefusalStatus = "refused";
// Transport error texts that begin with one of these still mean the
// collector took the batch.
inline constexpr const char* kAnalyticsDeliveredStatusTexts[] = {"200", "201", "202", "203", "204", "205"};
// The status-line key of the response headers.
inline constexpr const char* kAnalyticsStatusLineKey = "STATUS";
// A transport error containing this stops the client (the key was not accepted).
inline constexpr const char* kAnalyticsStopErrorText = "Unauthorized";
// The client's scene objects.
inline constexpr const char* kAnalyticsStartObject = "Analytics Start";
inline constexpr const char* kAnalyticsPostStartObject = "Analytics Session";
inline constexpr const char* kAnalyticsRunnerObject = "Analytics Runner";
} // namespace Game::Names
