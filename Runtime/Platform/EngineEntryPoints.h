#pragma once
// The plain functions through which a shell drives the engine, in the order
// it calls them over a run:
//
//   EngineInitRuntime(argc, argv);                      // RuntimeInitialize.h
//   EngineInitApplicationNoGraphics(bundlePath);        // scripting, "res:", global managers
//   EngineSelectRenderingAPI(maxCount, apis);
//   EngineInitApplicationGraphics();                    // device, manager assets
//   EngineLoadApplication();                            // the first scene
//   while (running) { EngineUpdateInputs(); EnginePlayerLoop(); }
//   EngineCleanup();
//
// Main thread only; nothing here throws. A start-up failure prints
// "   <reason>" on the console and ends the process with exit code 1.

#include <cstdint>

namespace Nuvra
{
// Shell rendering-API codes.
enum ShellRenderingAPI : int32_t
{
    kShellAPINone = 0,
    kShellAPIOpenGLES2 = 2,
    kShellAPIOpenGLES3 = 3,
    kShellAPIMetal = 4,
};

void EngineInitApplicationNoGraphics(const char* bundlePath);
// Writes at most maxCount codes from the build's graphics list; the count written.
int32_t EngineSelectRenderingAPI(int32_t maxCount, int32_t* apis);
// The shell's rendering-API choice; none (the default) installs the
// stand-in device that draws nothing.
void EngineSetRenderingAPI(int32_t api);
void EngineInitApplicationGraphics();
void EngineLoadApplication();
int32_t EngineDisplayLinkFrameRate();
void EngineSetFocus(bool focused);
bool EngineIsPaused();
void EngineSetPause(bool paused);
void EngineWillResignActive();
void EngineDidBecomeActive();
void EngineUpdateInputs();
// One frame; true while the engine runs, false once a quit request ended it
// (EngineCleanup has then run and the shell takes its quit path).
bool EnginePlayerLoop();
void EngineCleanup();

// The loop's hook: the platform events recorded since the last frame reach scripts.
void DeliverPlatformEvents();

// Events other shell parts record for the next frame.
enum PlatformEvent : int32_t
{
    kPlatformEventDisplaysUpdated,
    kPlatformEventBannerClicked,
    kPlatformEventBannerLoaded,
    kPlatformEventBannerFailedToLoad,
    kPlatformEventInterstitialLoaded,
    kPlatformEventInterstitialViewed,
    kPlatformEventWillResignActive,
    kPlatformEventDidBecomeActive,
    kPlatformEventCount,
};
void SetPlatformEventPending(PlatformEvent event);
bool IsPlatformEventPending(PlatformEvent event);
} // namespace Nuvra
