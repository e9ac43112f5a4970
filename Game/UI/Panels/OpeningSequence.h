#pragma once
// OpeningSequence: the short opening of a first start, placed in the hub's
// level scene. It plays at most once per process and never after a
// suspended run: a second one (a later scene) switches itself off. On game
// time from its start: the animation and the opening sound after the sound
// delay, a fade to the overlay colour after the fade delay, and at the end
// delay the controlled behaviour back on and the in-run state's level start.
//
// SkipButtonState turns an on-screen button's press into a class-wide flag
// the flow's skip test reads; OverlayComponentDisabler switches a set of
// behaviours off while the debug overlay shows.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

namespace NuvraEngine
{
class Animator;
}

namespace Game
{
class OpeningSequence : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OpeningSequence, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kAnimatorState = "Opening";
    static constexpr const char* kOpeningSound = "RevealSound";

    void ManagedConstructor() override;
    void Start();
    void Update();

    // False once played or with a suspended run saved (which marks it
    // played); else true on the hub without a console hide flag.
    static bool ShouldPlay();
    static Nuvra::Vorpex::ManagedEnumerator OpeningRoutine();
    // Game mode 0 is always ready; the guided modes wait for their cut-scene.
    static bool IsCutsceneReady();

    NuvraEngine::Behaviour* controlledBehaviour;
    NuvraEngine::Animator* animator;
    float fadeRate;
    NuvraEngine::Color overlayColour;
    float soundDelay;
    float fadeDelay;
    float endDelay;
    float startTime;
    bool soundPlayed;
    bool fadeStarted;

    static inline bool played = false;
};

class SkipButtonState : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SkipButtonState, NuvraEngine::ScriptBehaviour)
public:
    void Press() { pressed = true; }
    void Release() { pressed = false; }
    void Cancel() { pressed = false; }

    static inline bool pressed = false;
};

class OverlayComponentDisabler : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OverlayComponentDisabler, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kBehaviourCount = 9;
    void ManagedConstructor() override;
    // While the debug overlay shows, every behaviour off, in order.
    void Apply();

    System::ArrayOf<NuvraEngine::Behaviour*>* behaviours;
};
} // namespace Game
