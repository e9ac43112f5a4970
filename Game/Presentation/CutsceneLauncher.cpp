/*
 * Holds one cut-scene request behind an optional wait and passes it on without waiting for the
 * end.
 */
#include "Game/Presentation/CutsceneLauncher.h"

#include "Game/Orchestration/Flow/FlowEvents.h"
#include "Game/Presentation/CutsceneDirector.h"

#include "ScriptingAPI/Coroutine.h"

namespace Game
{
Nuvra::Vorpex::ManagedEnumerator CutsceneLauncher::Play(int32_t number, FlowEvent* finished, float delay)
{
    if (delay > 0.0f)
        co_yield NuvraEngine::WaitForSeconds::New(delay);
    // Joined before the request, which raises the event at once when no director is live.
    if (finished != nullptr)
        CutsceneDirector::add_Finished(finished);
    CutsceneDirector::PlayCutscene(false, number);
}
} // namespace Game
