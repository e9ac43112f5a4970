#pragma once
// RunResultPanel: the script of the results panel. When it starts it shows
// the run's collection goal (the achievement manager's counter), the amount
// of resource kind 5 and whether the goal's two conditions held (the
// counter reached its target, no room was rebuilt); with both it shows the
// reward instead of the conditions. Then an object flies from a start
// point to an end point in unscaled time, so it arrives while the game is
// paused, and the animator hears the arrival shortly before it lands.
// Setting replayRequested plays the flight again.
//
// Every entry is an engine message: Start and Update, and ApplyAspectOffset,
// which the panel's animation or inspector sends.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace NuvraEngine
{
class Animator;
class GameObject;
} // namespace NuvraEngine

namespace Kite
{
class ToolkitWidget;
}

namespace Game
{
class CounterRecord;
class UILabel;

// The panel's horizontal offsets by the screen's aspect ratio.
struct AspectOffsets
{
    VORPEX_VALUE_TYPE(AspectOffsets)
    int32_t wide;
    int32_t medium;
    int32_t narrow;
    bool operator==(const AspectOffsets&) const = default;
};

class RunResultPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RunResultPanel, NuvraEngine::ScriptBehaviour)
public:
    // The animator's triggers: the flying object's arrival, and a replay.
    static constexpr const char* kArrivalTrigger = "ResultArrive";
    static constexpr const char* kReplayTrigger = "ResultReplay";
    // The resource kind the panel counts and the results music.
    static constexpr int32_t kShownResourceKind = 5;
    static constexpr int32_t kResultsMusicTrack = 11;
    // Aspect ratios above the first are wide, below the second narrow;
    // both ends belong to the medium range.
    static constexpr float kWideAspect = 1.7f;
    static constexpr float kNarrowAspect = 1.4f;

    void Start();
    void Update();
    void ApplyAspectOffset();
    // The flight of flyingObject from flightStart to flightEnd.
    System::Collections::IEnumerator* FlightRoutine() { return Flight(); }

    // Serialized, in this order.
    UILabel* goalLabel;
    UILabel* goalConditionLabel;
    UILabel* rebuildConditionLabel;
    UILabel* countLabel;
    UILabel* resourceLabel;
    Kite::ToolkitWidget* layoutGroup;
    NuvraEngine::Color metColour;
    NuvraEngine::Color unmetColour;
    NuvraEngine::GameObject* rebuildMarkA;
    NuvraEngine::GameObject* rebuildMarkB;
    NuvraEngine::GameObject* rewardObject;
    NuvraEngine::GameObject* conditionsObject;
    // Taken from the achievement manager at start.
    CounterRecord* counter;
    NuvraEngine::Animator* animator;
    NuvraEngine::GameObject* flyingObject;
    NuvraEngine::Component* flightStart;
    NuvraEngine::Component* flightEnd;
    float triggerLead;
    float flightDuration;
    AspectOffsets aspectOffsets;
    bool replayRequested;

private:
    Nuvra::Vorpex::ManagedEnumerator Flight();
    void FireTrigger(const char* name);
};
} // namespace Game
