#pragma once
// ModeTwoObjectivePopup: the popup of game mode 2 that offers the objective
// with id 1, presents it on its entry, shows it completed, fades it out and
// closes its panel. Outside mode 2, or with objectives switched off, it
// closes in its first frame.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class ObjectiveEntry;
class ProgressGoal;

class ModeTwoObjectivePopup : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ModeTwoObjectivePopup, NuvraEngine::ScriptBehaviour)
public:
    // The id of the objective the popup offers.
    static constexpr int32_t kOfferedId = 1;
    // Scaled seconds before the objective shows completed, and after.
    static constexpr float kCompleteAfter = 0.5f;
    static constexpr float kShownAfterCompletion = 3.0f;

    void Start();
    // Destroys the popup's panel through the UI manager.
    static void Close();
    Nuvra::Vorpex::ManagedEnumerator PresentationRoutine();
    Nuvra::Vorpex::ManagedEnumerator ClosingRoutine();

    // Serialized.
    ObjectiveEntry* entry;
    // Run time: the objective offered.
    ProgressGoal* objective;
};
} // namespace Game
