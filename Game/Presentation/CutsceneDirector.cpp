#include "Game/Presentation/CutsceneDirector.h"

#include "Game/Orchestration/Flow/FlowEvents.h"
#include "Game/Presentation/GameAudioManager.h"

namespace Game
{
namespace
{
// Static storage, where the collector sees the subscribers.
FlowEvent* s_Finished = nullptr;
} // namespace

void CutsceneDirector::PlayCutscene(bool skippable, int32_t number)
{
    GetPresentationServices().PlayCutscene(skippable, number);
}

void CutsceneDirector::add_Finished(FlowEvent* handler)
{
    s_Finished = static_cast<FlowEvent*>(System::Delegate::Combine(s_Finished, handler));
}

void CutsceneDirector::remove_Finished(FlowEvent* handler)
{
    s_Finished = static_cast<FlowEvent*>(System::Delegate::Remove(s_Finished, handler));
}

void CutsceneDirector::RaiseFinished()
{
    // A handler may unsubscribe itself while it runs: raise the list as it was.
    FlowEvent* subscribers = s_Finished;
    Raise(subscribers);
}
} // namespace Game
