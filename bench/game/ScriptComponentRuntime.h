#pragma once
// The game library's runtime with what script components need beyond it:
// the behaviour managers and the delayed calls (coroutines queue on them),
// as a loaded scene has them. Once per process, before the first component.

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Tests/Support/Game/GameLibraryRuntime.h"

namespace Bench
{
inline void StartScriptComponentRuntime()
{
    Game::Testing::StartGameLibraryRuntime();
    Nuvra::InitializeBehaviourManagers();
    Nuvra::SetManagerInTable(Nuvra::kDelayedCallManagerIndex,
                             static_cast<Nuvra::DelayedCallManager*>(
                                 Nuvra::ProduceObject(Nuvra::ClassIDs::DelayedCallManager, 0, Nuvra::kMemBaseObject,
                                                      Nuvra::kCreateObjectDefault)));
}
} // namespace Bench
