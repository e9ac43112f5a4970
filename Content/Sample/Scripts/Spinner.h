#pragma once
// The sample's script component: it turns its transform about the up axis
// every frame; every `logEvery`-th frame it logs the frame count, the game
// time, its turn and how many steps its start coroutine has taken; the
// coroutine steps every half second of game time. A touch that begins, the
// space key going down, or the input kit's "Reverse" action pressed on a
// game controller reverses the turn (once per frame) and logs it.
// On start it logs what the graphics calls give a script: the built-in clear
// shader found by name and a temporary render texture drawn into and read
// back; it tints the textured cube it turns (its renderer's material,
// loaded from Resources) through Material.SetColor; and when the input
// kit's first joystick arrives it logs what a remapping screen would find:
// the element "Reverse" is bound to, whether moving it to another button
// conflicts, and what would be stored. It also logs once where the main
// camera puts it on the screen, and builds a quad beside itself at run time.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class Spinner : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(Spinner, NuvraEngine::ScriptBehaviour)
public:
    void Update();
    // The cause of a reversal this frame ("touch", "key" or "controller"), or null.
    static const char* ReverseRequest();
    // A Start that returns an enumerator runs as a coroutine.
    System::Collections::IEnumerator* Start()
    {
        ReportGraphics();
        TintCrate();
        ReportOnScreen();
        BuildQuadBeside();
        return StepEveryHalfSecond();
    }
    static void TintCrate();
    // A quad mesh built at run time on a new object beside the spinner,
    // drawn with the renderer's own tinted instance of the crate material.
    void BuildQuadBeside();
    // Where the main camera shows the spinner, in pixels and depth.
    void ReportOnScreen();
    static void ReportGraphics();
    static void ReportInputRemapping();
    Nuvra::Vorpex::ManagedEnumerator StepEveryHalfSecond();

    float degreesPerSecond; // the turn about the up axis
    int32_t logEvery;       // frames between two log lines; 0 logs nothing
    int32_t stepsTaken;     // the coroutine's steps so far (not stored)
    int32_t joysticksSeen;  // the kit's joystick count last frame (not stored)
};
} // namespace Game
