#pragma once
// ScreenTimeUtil: the reference resolution the game's screen-space layout
// is designed for (1536 units high, as wide as the screen's aspect asks)
// with the conversions to and from it, snapping a world point onto the
// navigation graph, and the two waits that count game time differently:
// game seconds (frame time × the player's time factor) and console
// seconds (unscaled time × the console's TimeScale, so they run while the
// game is paused). Both waits run as coroutines on the flow controller, so
// a wait outlives the object that asked; the caller yields on the handle.
//
//   co_yield ScreenTimeUtil::WaitGameSeconds(0.33f);
//   Vector2 pixels = ScreenTimeUtil::ReferenceToScreen(0.0f, 0.0f); // the screen's centre

#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Coroutine;
}

namespace Game
{
class ScreenTimeUtil
{
public:
    // (Screen width × 1536 / Screen height, 1536), computed on first use;
    // the first use also starts the UI manager's layout refresh.
    static NuvraEngine::Vector2 get_ReferenceResolution();
    // Screen pixels per reference unit (Screen height / 1536), and its
    // inverse (0 while the screen has no height).
    static float GetScreenScale();
    static float GetReferenceScale();
    // Reference units with the origin at the screen's centre to screen
    // pixels from the lower left, and back.
    static NuvraEngine::Vector2 ReferenceToScreen(float x, float y);
    static NuvraEngine::Vector2 ScreenToReference(float x, float y);
    // Degrees from a (unit length) to b flattened onto the ground plane;
    // positive when b lies counter-clockwise of a seen from above.
    static float SignedFlatAngle(NuvraEngine::Vector3 a, NuvraEngine::Vector3 b);
    // The nearest walkable point of the first navigation graph, or the
    // position unchanged without a path finder or a node.
    static NuvraEngine::Vector3 SnapToNavGraph(NuvraEngine::Vector3 position);

    // End on the first frame whose summed steps reach `seconds` (at once
    // for 0 or less).
    static NuvraEngine::Coroutine* WaitGameSeconds(float seconds);
    static NuvraEngine::Coroutine* WaitConsoleSeconds(float seconds);
    // One frame's step of each clock: Time.deltaTime × the current player's
    // time factor (1 while there is no player), and Time.unscaledDeltaTime
    // × the console's TimeScale.
    static float GameFrameStep();
    static float ConsoleFrameStep();

    // The flow controller's screen-size handler: a reference resolution
    // already computed follows a turned or resized screen.
    static void RefreshScreenMetrics();
};
} // namespace Game
