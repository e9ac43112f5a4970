#pragma once
// CoroutineHost: runs a routine on an object of its own, so that the
// routine outlives whoever started it (stopping the caller's coroutines
// or loading another scene leaves it running). The host object removes
// itself once the routine has finished.
//
//   CoroutineHost::RunDetached(StartupRoutine());

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace Game
{
class CoroutineHost : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CoroutineHost, NuvraEngine::ScriptBehaviour)
public:
    // A new object with a host, running the routine; the host answers.
    static CoroutineHost* RunDetached(System::Collections::IEnumerator* routine);
    // Starts the routine as a coroutine of its own and destroys this
    // host's object once it ended.
    void Run(System::Collections::IEnumerator* routine);

private:
    Nuvra::Vorpex::ManagedEnumerator RunThenRemove(System::Collections::IEnumerator* routine);
};
} // namespace Game
