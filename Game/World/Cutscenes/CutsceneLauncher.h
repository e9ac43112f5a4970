#pragma once
// CutsceneLauncher: plays a cut-scene over a menu and brings the menu back.
// Play is a routine the caller starts on its own component: music stops,
// the UI manager's sliding panel leaves, the director's cover fades in,
// after `delay` unscaled seconds the director plays. When the director
// reports the end, the finish runs on the game flow controller (it outlives
// the menu): one game second later every callback handed to Play since the
// last finish runs once, sound and music resume and the auxiliary object
// goes off.
//
//   CutsceneLauncher* launcher = CutsceneLauncher::get_Instance();
//   menu->StartCoroutine(launcher->Play(number, onFinished, 1.0f));

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"

#include <cstdint>

namespace Game
{
class FlowEvent;

class CutsceneLauncher : public System::Object
{
    VORPEX_CLASS(CutsceneLauncher, System::Object)
public:
    // Created on first use; lives for the whole process.
    static CutsceneLauncher* get_Instance();

    Nuvra::Vorpex::ManagedEnumerator Play(int32_t videoNumber, FlowEvent* onFinished, float delay);
    // The director's finished handler: starts the finish on the flow controller.
    void OnCutsceneFinished();
    Nuvra::Vorpex::ManagedEnumerator FinishRoutine();

    FlowEvent* get_Pending() { return pending; }

    // The callbacks of the Play calls since the last finish.
    FlowEvent* pending;

private:
    FlowEvent* Handler();
    FlowEvent* handler;
    static CutsceneLauncher* Instance;
};
} // namespace Game
