#pragma once
// The engine's side of the game service's social platform: which kinds of
// object the installed social service offers (resolved once), the platform
// state (availability, the local player's image), the pending-callback
// queue that the player loop drains one entry per frame, the calls into
// the managed GameCenterPlatform by method name, and the texture helpers.
//
//   QueueGameCenterCallback("ProgressCallbackWrapper", 1);   // any thread
//   DispatchPendingGameCenterCallback();                      // player loop, once a frame
//   CallGameCenterMethod("ClearFriends", 3);                  // at once
//
// Textures are engine objects: they are made on the main thread only. The
// queue is the one locked structure; everything else is main-thread state.

#include "Platform/Social/Service/SocialService.h"
#include "Platform/Vorpex/ScriptingServices.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace NuvraEngine
{
class Texture2D;
}

namespace Nuvra
{
// The no-argument mark of a queue entry.
inline constexpr int32_t kGameCenterNoArgument = -1000;
inline constexpr int32_t kPlaceholderUserImageSize = 76;

// The service's kinds, asked once (the first call that needs them).
struct GameCenterClassTable
{
    bool m_Resolved = false;
    uint32_t m_Kinds = 0;
    bool Has(uint32_t kind) const { return (m_Kinds & kind) != 0; }
};
const GameCenterClassTable& GetGameCenterClasses();

struct GameCenterPlatformState
{
    bool m_Available = false;
    // GC handle of the local player's image texture wrapper (0: none).
    uint32_t m_LocalUserImage = 0;
};
GameCenterPlatformState& GetGameCenterState();
// Forgets the class table, the state and the queue (tests, a new service).
void ResetGameCenterPlatform();

// The queue: any thread.
void QueueGameCenterCallback(const char* name, int32_t value);
void QueueGameCenterCallbackNoArg(const char* name);
size_t GetPendingGameCenterCallbackCount();
// The player loop's step: delivers at most the front entry.
void DispatchPendingGameCenterCallback();

// Calls a static method of the managed GameCenterPlatform at once. A bool
// parameter gets value != 0. The calling thread is attached to the runtime
// for the call when it is not. False when the method is missing.
bool CallGameCenterMethod(const char* name);
bool CallGameCenterMethod(const char* name, int32_t value);
// arguments: one pointer per parameter, at the value.
bool CallGameCenterMethodWith(const char* name, void** arguments, int argumentCount);
// The same on an instance method of a managed object.
bool CallManagedInstanceMethod(ScriptingObjectPtr object, const char* name, void** arguments, int argumentCount);

// A new 76 by 76 texture of format 5 (no pixels written), as its wrapper.
NuvraEngine::Texture2D* CreatePlaceholderUserTexture();
// A texture of the image's size in points, then its PNG decoded into it by
// the engine's checked decoders; a 0 by 0 texture for no image.
NuvraEngine::Texture2D* SocialImageToTexture(const std::optional<Social::SocialImage>& image);
// No error: the image (0 by 0 without one); an error: the image when one
// came anyway, else the placeholder.
NuvraEngine::Texture2D* PhotoResultToTexture(const std::optional<Social::SocialImage>& image,
                                             const Social::SocialError& error);

// Runs the work at once on the main thread; from any other thread it is
// handed to the main thread's callback queue (textures are made there only).
void RunOnMainThread(std::function<void()> work);

// The platform log's line for a service error ("Failed to load scores %@\n").
void LogGameCenterError(const char* format, const Social::SocialError& error);
} // namespace Nuvra
