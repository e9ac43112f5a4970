#pragma once
// Process-wide state of the application shell: the system-version flags,
// the optional-feature switches and the controller's life-cycle and
// rendering flags. Written on the main thread; the version flags and
// feature switches are set once before the first application callback and
// read without locking afterwards.
//
//   SetSystemVersionFlags("9.3");   // every flag but iosAtLeast10_0
//   if (iosAtLeast8_0) ...

#include <cstdint>

namespace Nuvra
{
// The system version the shell runs as. There is no mobile system under the
// shell here, so the version is an emulated text; every decision that
// depends on it reads the flags below.
inline constexpr const char* kDefaultSystemVersion = "10.0";

extern bool iosAtLeast7_0;
extern bool iosAtLeast8_0;
extern bool iosAtLeast8_1;
extern bool iosAtLeast9_0;
extern bool iosAtLeast9_1;
extern bool iosAtLeast10_0;

// Optional shell features: off at start-up.
extern bool featureGyroscope;
extern bool featureTouchType;

// Life cycle (the application controller).
extern bool engineReady;        // the game UI is shown; never cleared
extern bool startScheduled;     // the engine start has been scheduled; never cleared
extern bool appInactive;        // no repaints while set
extern bool pausedWhenResigned; // the player was already paused at the last resign

// Rendering (the frame driver).
extern bool renderingInitialized;
extern bool skipPresent;
extern bool pumpRunLoop;

// Numeric comparison of dotted version texts, component by component
// ("10.0" is later than "9.1"; missing components count as 0):
// -1, 0 or 1 as a is earlier, equal or later.
int32_t CompareVersionNumeric(const char* a, const char* b);
// Sets the six version flags from a version text.
void SetSystemVersionFlags(const char* version);

// Back to the start-up values: for a fresh controller in tests.
void ResetShellFlags();
} // namespace Nuvra
