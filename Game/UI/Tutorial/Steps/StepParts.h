#pragma once
// The small scene parts the tutorial steps drive: the step marker (armed
// when its step opens; completing it hides its panel), the HUD's effect
// (played when a touch step finishes) and the step spawner (the objects a
// hint step brings in one per frame).

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class StepMarker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StepMarker, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kMarkerPanel = "TutorialStepMarker";

    // Sets done and hides the marker's panel (made when missing).
    void Complete();

    bool armed;
    bool done;
};

class HudEffect : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HudEffect, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kPlayedLog = "HUD effect: played";

    // Shows the effect object (off and on again, so its animation restarts).
    void Play();

    NuvraEngine::GameObject* effect;
    int32_t playCount;
};

class StepSpawner : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StepSpawner, NuvraEngine::ScriptBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;

    // Activates each listed object, one per frame; a destroyed one is
    // skipped.
    Nuvra::Vorpex::ManagedEnumerator SpawnRoutine();

    ObjectList* objects;
    int32_t spawned;
};
} // namespace Game
